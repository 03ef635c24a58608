#include "batch/BatchRunner.h"
#include "batch/RunTemporaries.h"
#include "checks/SpellChecker.h"
#include "checks/WordList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#ifdef STELMAR_BATCH_DOCUMENTS
#include "batch/PrintedDocuments.h"

#include <QGuiApplication>
#else
#include <QProcess>
#endif

#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include "common/AtomicFileBatch.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

const auto usage = u"usage: stelmar-batch [--finished] [--places] [--format txt|pdf|odt] [--class-pdf] CLASS.csv OUTDIR\n"
                   u"Writes the characteristic of every pupil of the class file CLASS.csv into the\n"
                   u"folder OUTDIR (created when missing), one file a pupil, named as the program\n"
                   u"suggests. With --finished the text is ready to sign: the name in the genitive\n"
                   u"and every word agreeing with the pupil's sex. --format txt (the default)\n"
                   u"writes the plain Windows-1251 text under the suggested \".doc\" name; pdf and\n"
                   u"odt write a PDF or an OpenDocument text laid out for printing, with \".pdf\"\n"
                   u"or \".odt\" in place of \".doc\". --class-pdf also writes them all into one\n"
                   u"PDF named after CLASS.csv, each from a new page, to print the class at once.\n"
                   u"Exit status: 0 all written, 1 some pupils skipped, 2 nothing written, 3 written\n"
                   u"but the disk did not confirm that the files are durable (its sync failed).\n"
                   u"--places  then lists what is left to fill or check in each file written, one\n"
                   u"          place a line: FILE:LINE:COLUMN: kind: text, the kind one of blank,\n"
                   u"          choice, undeclined-name, unsure-name, other-name, unknown-word.\n"_s;

// The program's Russian dictionary with the teacher's own words, which the
// program keeps under its own name.
void loadSpelling(SpellChecker &checker, QTextStream &err)
{
    if (const Result loaded = checker.loadInstalled(); !loaded) {
        err << u"unknown words are not listed: "_s << loaded.errorText() << u'\n';
        return;
    }
    const QString programName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(u"stelmar"_s);
    WordList teachersWords;
    QCoreApplication::setApplicationName(programName);
    if (const Result read = teachersWords.load(); !read)
        err << read.errorText() << u'\n';
    checker.addWords(teachersWords.words());
}

struct Arguments
{
    bool help = false;
    StudentRecord::Style style = StudentRecord::Style::Draft;
    bool listsPlaces = false;
    DocumentFormat format = DocumentFormat::Text;
    bool classPdf = false;
    QStringList paths;
};

// Empty when the arguments make no sense; the usage is then shown.
std::optional<Arguments> parse(const QStringList &arguments)
{
    Arguments parsed;
    if (arguments.size() == 1 && (arguments.first() == u"--help"_s || arguments.first() == u"-h"_s)) {
        parsed.help = true;
        return parsed;
    }
    bool optionsEnded = false;
    bool formatGiven = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        // Options come before the paths.
        if (optionsEnded || !parsed.paths.isEmpty() || !argument.startsWith(u'-') || argument == u"-"_s) {
            parsed.paths += argument;
            continue;
        }
        if (argument == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        if (argument == u"--finished"_s) {
            parsed.style = StudentRecord::Style::Finished;
            continue;
        }
        if (argument == u"--places"_s) {
            parsed.listsPlaces = true;
            continue;
        }
        if (argument == u"--class-pdf"_s) {
            parsed.classPdf = true;
            continue;
        }
        QString value;
        if (argument == u"--format"_s && index + 1 < arguments.size())
            value = arguments.at(++index);
        else if (argument.startsWith(u"--format="_s))
            value = argument.mid(int(qstrlen("--format=")));
        else
            return std::nullopt;
        const std::optional<DocumentFormat> format = DocumentFormats::fromName(value);
        if (!format || formatGiven)
            return std::nullopt;
        parsed.format = *format;
        formatGiven = true;
    }
    if (parsed.paths.size() != 2 || parsed.paths.at(0).isEmpty() || parsed.paths.at(1).isEmpty())
        return std::nullopt;
    return parsed;
}

#ifdef STELMAR_BATCH_DOCUMENTS
// Qt's notes about the platform it lays out on (no runtime folder on a
// server, say) are no message for the user, whose output is the files and
// the lines below; real failures still come through.
QtMessageHandler qtHandler = nullptr;

void quietNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler)
        qtHandler(type, context, message);
}
#endif

bool needsDocuments(const Arguments &arguments)
{
    return !arguments.help && (arguments.format != DocumentFormat::Text || arguments.classPdf);
}

#ifdef Q_OS_UNIX
// The printed formats' program while it runs for this one.
std::atomic<pid_t> documentsProcess{0};

// Ctrl+C, a terminal closed or a kill: the run ends as the signal says,
// but without the temporary files of the pupils not yet in place, and with
// the printed formats' program stopped too.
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

void handleSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = stopRun;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    // A file size limit is a write error to report, not an end without a word.
    ::signal(SIGXFSZ, SIG_IGN);
}
#endif

#ifndef STELMAR_BATCH_DOCUMENTS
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

// Runs the printed formats' program on the same arguments, its output and
// exit status as this program's own. It ends when this program ends, even
// when this one is killed outright: it would go on replacing the pupils'
// files after the tool had stopped.
int runDocumentsProgram(QTextStream &err)
{
    const QString program = documentsProgram();
    if (program.isEmpty()) {
        err << u"cannot write PDF or OpenDocument: stelmar-batch-documents is not installed beside stelmar-batch"_s
            << u'\n';
        return int(BatchRunner::Status::Failed);
    }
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
#ifdef Q_OS_UNIX
    documentsProcess.store(pid_t(process.processId()));
#endif
    const bool finished = process.waitForFinished(-1);
#ifdef Q_OS_UNIX
    documentsProcess.store(0);
#endif
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        err << u"cannot write PDF or OpenDocument: "_s << process.errorString() << u'\n';
        return int(BatchRunner::Status::Failed);
    }
    return process.exitCode();
}
#endif

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments += QString::fromLocal8Bit(argv[index]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Plain text needs no more than Qt Core and so runs anywhere; the page
    // layout of PDF and OpenDocument needs fonts, which Qt Gui gives on its
    // offscreen platform, without a display.
#ifdef Q_OS_UNIX
    handleSignals();
#endif
    const std::optional<Arguments> early = parse(rawArguments(argc, argv));
    std::unique_ptr<QCoreApplication> application;
#ifdef STELMAR_BATCH_DOCUMENTS
    if (early && needsDocuments(*early)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(quietNotes);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
#else
    application = std::make_unique<QCoreApplication>(argc, argv);
#endif
#ifdef Q_OS_WIN
    // The messages name pupils in Cyrillic; a Windows console shows them
    // only when told that they come as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::optional<Arguments> arguments = parse(QCoreApplication::arguments().mid(1));
    if (arguments && arguments->help) {
        out << usage;
        return 0;
    }
    if (!arguments) {
        err << usage;
        return int(BatchRunner::Status::Failed);
    }

#ifdef STELMAR_BATCH_DOCUMENTS
    const PrintedDocuments documents;
#else
    if (needsDocuments(*arguments))
        return runDocumentsProgram(err);
#endif
    BatchRunner runner(arguments->paths.at(0), arguments->paths.at(1), arguments->style, arguments->format);
#ifdef STELMAR_BATCH_DOCUMENTS
    runner.setDocuments(&documents);
#endif
    SpellChecker spellChecker;
    if (arguments->listsPlaces) {
        loadSpelling(spellChecker, err);
        runner.listPlaces(&spellChecker);
    }
    runner.setClassPdf(arguments->classPdf);
    const BatchRunner::Status status = runner.run();
    for (const QString &message : runner.messages())
        err << message << u'\n';
    err.flush();
    for (const QString &place : runner.placeLines())
        out << place << u'\n';
    if (const QString summary = runner.summary(); !summary.isEmpty())
        out << summary << u'\n';
    return int(status);
}
