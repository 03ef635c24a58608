// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// Plain file access for tests, where a failure should show up as a wrong
// value in a comparison rather than abort the test.
class TestFiles
{
public:
    static QByteArray readAll(const QString &path);
    static bool writeAll(const QString &path, const QByteArray &bytes);
    // What a program printed, its lines ending in LF: a Windows console
    // program's text lines end in CR LF.
    static QString consoleText(const QByteArray &bytes);
    // True when the tests run with root's rights, which permission bits do not stop.
    static bool runningAsRoot();
    // A device that takes no byte, like /dev/full, made at path, so that a
    // faulty save can never replace the system's own. False where the
    // system or the tester's rights allow none.
    static bool makeFullDevice(const QString &path);
    // A real symbolic link at link naming target (relative to the link's
    // folder, or absolute), not a Windows shortcut as QFile::link makes
    // there. False where the system allows this user none: Windows without
    // developer mode or an administrator's rights, and Wine, whose
    // CreateSymbolicLinkW reports success and makes nothing.
    static bool makeSymbolicLink(const QString &target, const QString &link);
    // Why makeSymbolicLink() gave false, for the test's skip.
    static const char *noSymbolicLinks();
    // Writes at lockPath a lock as QLockFile writes it on this system (the
    // computer's name as Qt gives it here), held by the process processId of
    // the program programName; false when it could not be written.
    static bool writeLockOf(const QString &lockPath, qint64 processId, const QString &programName);
    // Starts this test's own program as a process that only holds on for
    // seconds, as another running copy of a program would, on every system;
    // true once it said it started.
    static bool startHolder(QProcess &process, int seconds);
    // A named pipe (FIFO) at path; false where the system has none.
    static bool makePipe(const QString &path);
    // A Unix-domain socket bound at path; false where the system has none.
    static bool makeSocket(const QString &path);
    // Makes a folder take no new entry while its files stay writable (for
    // root, whom permission bits do not stop, by marking it immutable);
    // false where that cannot be done.
    static bool forbidNewEntries(const QString &folder);
    static void allowNewEntries(const QString &folder);
    // Puts the file at path out of reach of a save, as a teacher meets it:
    // on Unix its folder without write permission (false for root, whom
    // the bits do not stop); on Windows, whose folders have no such bit,
    // the file itself read-only, which refuses a write and a replacement.
    static bool forbidSaving(const QString &path);
    static void allowSaving(const QString &path);
    // Every entry below the folder, with a digest of each regular file's
    // bytes (nothing else is opened: a pipe would wait for a writer), sorted.
    static QStringList snapshot(const QString &folder);
};

// A symbolic link for the test, or the test skipped where the system makes
// none (and failed where it does, but this one was not made).
#define STELMAR_SYMBOLIC_LINK(target, link)                                                                            \
    do {                                                                                                               \
        if (!TestFiles::makeSymbolicLink(target, link))                                                                \
            QSKIP(TestFiles::noSymbolicLinks());                                                                       \
    } while (false)
