// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// What the fault sweeps share: the program's write paths, each set up in a
// folder of its own and run once in a child process with the failing disk
// preloaded (tests/faults/faultinject.c), and the checks that every run
// must pass whatever failed.
namespace FaultRun {

// A file below the folder as a run left it.
struct FileState
{
    QByteArray bytes;
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
};
// By the path below the folder.
using Snapshot = QMap<QString, FileState>;
Snapshot snapshotOf(const QString &folder);
// Whether the file holds what a write without a fault gave it (a PDF or an
// OpenDocument file, which differ from run to run, whole as such).
bool isWritten(const QString &name, const Snapshot &now, const Snapshot &written);

// Which call fails, and how; none when call is empty.
struct Fault
{
    QString call;
    QString error = QStringLiteral("EIO");
    QString mode = QStringLiteral("fail");
    int nth = 0;
};

struct Outcome
{
    int exitCode = -1;
    bool killed = false;
    QString out;
    QString err;
    // One line for each fault the child met: "write 2 28 0"; a sync by the
    // call's own name, fsync or fdatasync (a lock's, whose failure QLockFile
    // ignores, as nothing is lost by it).
    QStringList injected;
    // The counted calls of every kind, for a run with call "any" that met
    // no fault.
    int callsCounted = 0;
    // What the run left in the system's temporary folder (the lock of a
    // class file in a folder that takes no new files lies there).
    QStringList leftInTemporaryFolder;
};

// A write of the program: the files it starts from, and how it is run.
struct WritePath
{
    QString name;
    // The files the folder holds before the write.
    std::function<void(const QString &folder)> setUp;
    // The program and its arguments, given the folder.
    std::function<QStringList(const QString &folder)> command;
    // The files the write replaces, below the folder; for the batch tool,
    // the folder its files go into.
    QStringList targets;
    bool batch = false;
    // The batch tool's folder holds other runs' files besides: those of runs
    // killed, which it removes, and others, which it must leave.
    bool removesOtherRuns = false;
    // The batch tool's class PDF, below the folder, which "N written" does
    // not count; empty when the path writes none.
    QString classPdf;
    // The replaced files are kept in the folder's "backups" first.
    bool keepsBackups = false;
    // The folder takes no new file: the in-place paths.
    bool noNewFiles = false;
    // Files the write may add that no run needs to match (the drafts'
    // folder for those set aside), below the folder.
    QString variableFolder;
    // The program's environment besides the faults.
    QMap<QString, QString> environment;
};

QList<WritePath> writePaths();
// The write paths by name, for a row.
WritePath writePath(const QString &name);

// Runs path in folder (set up anew) with fault; timeout in milliseconds.
Outcome run(const WritePath &path, const QString &folder, const Fault &fault, int timeout = 60000);

// What a run broke, one sentence each: a file neither old nor new, an
// outcome the disk belies, a temporary file left, a backup cut short or
// not the version replaced, an owner or rights not kept. before is the
// folder set up, after the one written without a fault. With allowTemporaries
// (a killed run) hidden temporary files of the program are not counted.
QStringList violations(const WritePath &path, const QString &folder, const Snapshot &before, const Snapshot &written,
                       const Snapshot &now, const Outcome &outcome, bool allowTemporaries = false);

// Why the failing disk cannot be preloaded here, or empty.
QString unavailableReason();

} // namespace FaultRun
