#include "batch/BatchRunner.h"
#include "checks/SpellChecker.h"
#include "checks/WordList.h"

#include <QCoreApplication>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

const auto usage = u"usage: stelmar-batch [--finished] [--places] CLASS.csv OUTDIR\n"
                   u"Writes the characteristic of every pupil of the class file CLASS.csv into the\n"
                   u"folder OUTDIR (created when missing), one file a pupil, named as the program\n"
                   u"suggests. With --finished the text is ready to sign: the name in the genitive\n"
                   u"and every word agreeing with the pupil's sex. Exit status: 0 all written,\n"
                   u"1 some pupils skipped, 2 nothing done.\n"
                   u"--places  then lists what is left to fill or check in each file written, one\n"
                   u"          place a line: FILE:LINE:COLUMN: kind: text, the kind one of blank,\n"
                   u"          choice, undeclined-name, other-name, unknown-word.\n"_s;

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
    bool listsPlaces = false;
    for (; !arguments.isEmpty(); arguments.removeFirst()) {
        if (arguments.first() == u"--finished"_s)
            style = StudentRecord::Style::Finished;
        else if (arguments.first() == u"--places"_s)
            listsPlaces = true;
        else
            break;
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
    SpellChecker spellChecker;
    if (listsPlaces) {
        loadSpelling(spellChecker, err);
        runner.listPlaces(&spellChecker);
    }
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
