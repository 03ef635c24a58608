// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchCommand.h"
#include "batch/BatchRunner.h"
#include "batch/FolderChanges.h"
#include "batch/RunTemporaries.h"
#include "batch/StopSignals.h"
#include "common/AtomicFile.h"
#include "common/FileErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace Qt::Literals::StringLiterals;

// stelmar-batch: plain text needs no more than Qt Core and so runs anywhere,
// and starts as fast as Qt Core does; the printed formats are left to
// stelmar-batch-documents (DocumentsMain.cpp).

namespace {

// The program that lays out the printed formats: beside this one in the
// build tree (and on Windows), in its own folder once installed.
QString documentsProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    const QString executable = u"stelmar-batch-documents.exe"_s;
#else
    const QString executable = u"stelmar-batch-documents"_s;
#endif
    for (const QString &candidate :
         {folder.filePath(executable),
          folder.filePath(QStringLiteral(STELMAR_BATCH_HELPER_FROM_BIN) + u'/' + executable)}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QString();
}

#ifdef Q_OS_WIN
// A job that the system kills as a whole, every process in it, once its
// last handle is closed: the handle is this process's own and never given
// to a child, so the system closes it when this process ends, however it
// ends (the task manager's "end task" included). Null where none can be made.
HANDLE jobKilledWithThisProcess()
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}
#endif

// The printed formats' program stopped before its end (killed): the files it
// had put in place are whole, as each went in by a rename, and are counted
// and made durable here; its temporaries, of a run now gone, are removed.
int reportStopped(const QString &outputDir, int inPlace, const QString &why, QTextStream &out, QTextStream &err)
{
    if (QFileInfo(outputDir).isDir())
        RunTemporaries(outputDir).removeThoseOfEndedRuns();
    if (inPlace == 0) {
        BatchCommand::sayError(err, BatchCommand::tr("cannot write PDF or OpenDocument: %1").arg(why));
        return int(BatchRunner::Status::Failed);
    }
    BatchCommand::sayError(err,
                           BatchCommand::tr("stelmar-batch-documents stopped before the end (%1): the %2 files "
                                            "it had put in place are whole, the others are not written")
                               .arg(why, QString::number(inPlace)));
    const QString folder = QDir::toNativeSeparators(QDir(outputDir).absolutePath());
    if (const int error = AtomicFile::folderSyncError(outputDir)) {
        BatchCommand::sayError(err,
                               BatchRunner::tr("the disk did not confirm that the files written are durable: %1")
                                   .arg(FileErrorText::notConfirmedDurable(error)));
        out << BatchCommand::tr("%1 written before the stop (%1 not yet confirmed durable), in %2")
                   .arg(QString::number(inPlace), folder)
            << u'\n';
        return int(BatchRunner::Status::Unconfirmed);
    }
    out << BatchCommand::tr("%1 written before the stop, in %2").arg(QString::number(inPlace), folder) << u'\n';
    return int(BatchRunner::Status::SomeSkipped);
}

// Runs the printed formats' program on the same arguments, its output and
// exit status as this program's own. It ends when this program ends, even
// when this one is killed outright: it would go on replacing the pupils'
// files after the tool had stopped.
int runDocumentsProgram(const BatchCommand &command, QTextStream &out, QTextStream &err)
{
    const QString program = documentsProgram();
    if (program.isEmpty()) {
        BatchCommand::sayError(err,
                               BatchCommand::tr("cannot write PDF or OpenDocument: stelmar-batch-documents is "
                                                "not installed beside stelmar-batch"));
        return int(BatchRunner::Status::Failed);
    }
    const QString outputDir = command.outputDir();
    const FolderChanges changes(outputDir);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_LINUX
    // The system sends it SIGTERM when this process ends, on which it
    // removes its temporary files and stops, as after a kill of this one.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // This program may have ended before the signal was asked for.
        if (::getppid() != parent)
            ::_exit(int(BatchRunner::Status::Failed));
    });
#endif
#ifdef Q_OS_WIN
    // This process goes into the job first, so that the program it starts
    // is in the job from its first instruction; where this process cannot
    // join it (a job of its own that forbids it), the program joins it just
    // after it starts.
    HANDLE job = jobKilledWithThisProcess();
    const bool jobHoldsThisProcess = job && AssignProcessToJobObject(job, GetCurrentProcess());
#endif
    process.start(program, QCoreApplication::arguments().mid(1));
#ifdef Q_OS_WIN
    if (job && !jobHoldsThisProcess && process.state() != QProcess::NotRunning) {
        if (HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()))) {
            AssignProcessToJobObject(job, child);
            CloseHandle(child);
        }
    }
#endif
    StopSignals::setChild(process.processId());
    const bool finished = process.waitForFinished(-1);
    StopSignals::setChild(0);
    if (finished && process.exitStatus() == QProcess::NormalExit)
        return process.exitCode();
    return reportStopped(outputDir, changes.filesChanged(), process.errorString(), out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    StopSignals::handle();
    const QCoreApplication application(argc, argv);
    return BatchCommand::execute(nullptr, runDocumentsProgram);
}
