#include "batch/BatchRunner.h"

#include <QCoreApplication>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

const auto usage = u"usage: stelmar-batch [--finished] CLASS.csv OUTDIR\n"
                   u"Writes the characteristic of every pupil of the class file CLASS.csv into the\n"
                   u"folder OUTDIR (created when missing), one file a pupil, named as the program\n"
                   u"suggests. With --finished the text is ready to sign: the name in the genitive\n"
                   u"and every word agreeing with the pupil's sex. Exit status: 0 all written,\n"
                   u"1 some pupils skipped, 2 nothing done.\n"_s;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
#ifdef Q_OS_WIN
    // The messages name pupils in Cyrillic; a Windows console shows them
    // only when told that they come as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 1 && (arguments.first() == u"--help"_s || arguments.first() == u"-h"_s)) {
        out << usage;
        return 0;
    }
    auto style = StudentRecord::Style::Draft;
    while (!arguments.isEmpty() && arguments.first() == u"--finished"_s) {
        style = StudentRecord::Style::Finished;
        arguments.removeFirst();
    }
    if (!arguments.isEmpty() && arguments.first() == u"--"_s)
        arguments.removeFirst();
    else if (!arguments.isEmpty() && arguments.first().startsWith(u'-') && arguments.first() != u"-"_s)
        arguments.clear();
    if (arguments.size() != 2 || arguments.at(0).isEmpty() || arguments.at(1).isEmpty()) {
        err << usage;
        return int(BatchRunner::Status::Failed);
    }

    BatchRunner runner(arguments.at(0), arguments.at(1), style);
    const BatchRunner::Status status = runner.run();
    for (const QString &message : runner.messages())
        err << message << u'\n';
    err.flush();
    if (const QString summary = runner.summary(); !summary.isEmpty())
        out << summary << u'\n';
    return int(status);
}
