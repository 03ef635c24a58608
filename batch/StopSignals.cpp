#include "batch/StopSignals.h"

#ifdef Q_OS_UNIX
#include "batch/RunTemporaries.h"
#include "common/AtomicFileBatch.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <sys/types.h>
#include <sys/wait.h>

namespace {

std::atomic<pid_t> documentsProcess{0};

void stopRun(int signalNumber)
{
    if (const pid_t child = documentsProcess.load(); child > 0) {
        ::kill(child, signalNumber);
        // The run has ended once that program has removed its temporary
        // files too; a few seconds at most, should it hang.
        const timespec pause{0, 10 * 1000 * 1000};
        for (int waited = 0; waited < 500 && ::waitpid(child, nullptr, WNOHANG) == 0; ++waited)
            ::nanosleep(&pause, nullptr);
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
