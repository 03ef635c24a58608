// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/StopSignals.h"

#ifdef Q_OS_UNIX
#include "batch/RunTemporaries.h"
#include "common/AtomicFileBatch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

namespace {

std::atomic<pid_t> documentsProcess{0};

void stopRun(int signalNumber)
{
    if (const pid_t child = documentsProcess.load(); child > 0) {
        ::kill(child, signalNumber);
        // Stopped (kill -STOP, a debugger let go), it would never see it.
        ::kill(child, SIGCONT);
        // The run has ended once that program has removed its temporary
        // files and ended too, however long that takes under load: the
        // tool never ends while its helper still writes.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
    }
    AtomicFileBatch::removeTemporariesBeforeExit();
    RunTemporaries::removeLockBeforeExit();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

} // namespace

namespace StopSignals {

void handle()
{
    struct sigaction action
    {
    };
    action.sa_handler = stopRun;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

void setChild(qint64 processId)
{
    documentsProcess.store(pid_t(processId));
}

} // namespace StopSignals

#else

namespace StopSignals {

void handle() { }

void setChild(qint64) { }

} // namespace StopSignals

#endif
