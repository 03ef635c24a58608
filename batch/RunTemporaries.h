// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The hidden temporary files of runs of the tool in a folder it writes,
// ".stelmar-batch-<process id>-…": a run stopped by a signal removes its
// own, but one killed outright (SIGKILL, a power cut) leaves them. While a
// run writes, it holds a lock beside them, ".stelmar-batch-<process id>.lock",
// and a later run into the folder removes the temporaries of every run
// whose lock it can take over, because its process is gone. Nothing else
// is touched: no name of another pattern, no link or folder, nothing of a
// run still going, on this computer or another sharing the folder.
class RunTemporaries
{
public:
    // Takes this run's lock in folder; a folder that takes no lock leaves
    // the run without one, as before there were locks.
    explicit RunTemporaries(const QString &folder);
    ~RunTemporaries();
    RunTemporaries(const RunTemporaries &) = delete;
    RunTemporaries &operator=(const RunTemporaries &) = delete;

    // The prefix of this run's temporary names.
    static QString prefix();
    // Removes the temporaries and locks of the runs that are gone; the
    // number of temporaries removed.
    int removeThoseOfEndedRuns() const;

    // For a process being stopped by a signal: removes this run's lock,
    // calling only what a signal handler may.
    static void removeLockBeforeExit();

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
