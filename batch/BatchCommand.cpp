// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchCommand.h"

#include "batch/BatchDocuments.h"
#include "batch/BatchRunner.h"
#include "checks/SpellChecker.h"
#include "checks/WordList.h"
#include "common/VisibleText.h"
#include "translations/MessageLanguage.h"

#include <QCommandLineParser>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's Russian dictionary with the teacher's own words, which the
// program keeps under its own name.
void loadSpelling(SpellChecker &checker, QTextStream &err)
{
    // Without the dictionary the teacher's words are not loaded either: one message is said and
    // the run goes on.
    if (const Result loaded = checker.loadInstalled(); !loaded) {
        BatchCommand::sayError(err, BatchCommand::tr("unknown words are not listed: %1").arg(loaded.errorText()));
        return;
    }
    // The application name is process-wide, so it is borrowed only while WordList is constructed
    // and put back at once. The construction has to stay between the two calls, or the list is
    // made under the batch tool's name instead.
    const QString programName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(u"stelmar"_s);
    WordList teachersWords;
    QCoreApplication::setApplicationName(programName);
    // A failed read is said but does not stop here: whatever words() holds is still added.
    if (const Result read = teachersWords.load(); !read)
        BatchCommand::sayError(err, read.errorText());
    checker.addWords(teachersWords.words());
}

// The option as the user typed it, for a message: "--bogus", "-x".
QString typedOption(const QStringList &arguments, const QString &name)
{
    // The parser reports names without dashes, so the arguments are searched for the spelling.
    // After "--" come names of files, which must not be taken for an option.
    for (const QString &argument : arguments) {
        if (argument == u"--"_s)
            break;
        // The value is cut off first: "--format=pdf" is compared, and shown, as "--format".
        const QString typed = argument.section(u'=', 0, 0);
        if (typed.startsWith(u'-') && QStringView(typed).sliced(typed.startsWith(u"--"_s) ? 2 : 1) == name)
            return typed;
    }
    // Nothing matched before "--": the dashes are then chosen by length, "x" giving "-x" and
    // "bogus" giving "--bogus".
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

} // namespace

// Checks run from the command line's form to its content, and the first failure sets m_misuse and
// returns. The order decides which message a line with several mistakes gets.
BatchCommand::BatchCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-help" is then the long option help, not the four options h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    const QCommandLineOption finished(u"finished"_s);
    const QCommandLineOption places(u"places"_s);
    // The third argument, a value's name, is what makes the parser expect a value; the options
    // without one are plain flags.
    const QCommandLineOption format(u"format"_s, QString(), u"FORMAT"_s);
    const QCommandLineOption classPdf(u"class-pdf"_s);
    const QCommandLineOption purpose(u"purpose"_s, QString(), u"TEXT"_s);
    parser.addOptions({help, version, finished, places, format, classPdf, purpose});

    // Set before the first check, so that each early return below leaves a misuse unless it has
    // chosen Help or Version.
    m_action = Action::Misuse;
    // parse() skips the first element as the program's name, so one is put in front. Unlike
    // process(), it returns on an error, which leaves the message and the exit status to this
    // class.
    if (!parser.parse(QStringList{programName()} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            m_misuse = tr("unknown option '%1'").arg(typedOption(arguments, unknown.first()));
            return;
        }
        // Else a value where none belongs, or none after --format or --purpose.
        for (const QString &argument : arguments) {
            if (argument == u"--"_s)
                break;
            // For "--places=yes" this names "--places". The two options that do take a value are
            // passed over.
            if (argument.startsWith(u'-') && argument.contains(u'=') && !argument.startsWith(u"--format="_s)
                && !argument.startsWith(u"--purpose="_s)) {
                m_misuse = tr("the option '%1' takes no value").arg(argument.section(u'=', 0, 0));
                return;
            }
        }
        // An option that needs a value takes the next argument, whatever it is, so only the last
        // argument can be left without one. Looking at the end therefore tells which option it
        // was.
        if (arguments.endsWith(u"--purpose"_s))
            m_misuse = tr("the option '--purpose' needs a value: what the characteristic is for");
        else
            m_misuse = tr("the option '--format' needs a value: txt, pdf or odt");
        return;
    }
    // A second --format could mean either, and a second flag is a slip.
    QStringList seen;
    // optionNames() repeats a name for each time it was given. Both names of "--places -places"
    // are looked up as "places" and get the first spelling, "--places", so the second is caught;
    // "-h --help" has two different names and passes.
    for (const QString &name : parser.optionNames()) {
        const QString shown = typedOption(arguments, name);
        if (seen.contains(shown)) {
            m_misuse = tr("the option '%1' is given twice").arg(shown);
            return;
        }
        seen.append(shown);
    }
    // Asked before the format and the operands are looked at: "--help" needs no class file, and
    // wins over "--version" when both are given.
    if (parser.isSet(help)) {
        m_action = Action::Help;
        return;
    }
    if (parser.isSet(version)) {
        m_action = Action::Version;
        return;
    }
    if (parser.isSet(format)) {
        // The name is checked here, before any file is touched; without --format the member keeps
        // its default, Text.
        const std::optional<DocumentFormat> named = DocumentFormats::fromName(parser.value(format));
        if (!named) {
            m_misuse = tr("unknown format '%1': it must be txt, pdf or odt").arg(parser.value(format));
            return;
        }
        m_format = *named;
    }
    const QStringList operands = parser.positionalArguments();
    // The operands are counted before at(0) and at(1) are read, and each count has its own
    // message. With "a b c" the one named is "c", the first too many.
    if (operands.isEmpty()) {
        m_misuse = tr("the class file and the output folder are missing");
        return;
    }
    if (operands.size() == 1) {
        m_misuse = tr("the output folder is missing after '%1'").arg(operands.first());
        return;
    }
    if (operands.size() > 2) {
        m_misuse = tr("one operand too many: '%1'").arg(operands.at(2));
        return;
    }
    // An argument of "" counts as an operand, so it gets past the counts above. When both are
    // empty, the class file is the one named.
    if (operands.at(0).isEmpty() || operands.at(1).isEmpty()) {
        m_misuse =
            operands.at(0).isEmpty() ? tr("the class file's name is empty") : tr("the output folder's name is empty");
        return;
    }
    m_classPath = operands.at(0);
    m_outputDir = operands.at(1);
    m_style = parser.isSet(finished) ? StudentRecord::Style::Finished : StudentRecord::Style::Draft;
    m_listsPlaces = parser.isSet(places);
    m_classPdf = parser.isSet(classPdf);
    m_purpose = parser.value(purpose);
    // Run is set last: a command with this action has both paths non-empty and a known format.
    m_action = Action::Run;
}

BatchCommand::Action BatchCommand::action() const
{
    return m_action;
}

QString BatchCommand::misuse() const
{
    return m_misuse;
}

bool BatchCommand::needsDocuments() const
{
    // --class-pdf needs the page layout even when the pupils' own files are plain text.
    return m_action == Action::Run && (m_format != DocumentFormat::Text || m_classPdf);
}

QString BatchCommand::outputDir() const
{
    return m_outputDir;
}

// Help and version go to out with status 0, a misuse to err with status 2, so a caller that
// captures the output gets no error text in it.
int BatchCommand::answer(QTextStream &out, QTextStream &err) const
{
    switch (m_action) {
    case Action::Help:
        out << usage();
        return 0;
    case Action::Version:
        out << programName() << u' ' << QStringLiteral(STELMAR_VERSION) << u'\n';
        return 0;
    case Action::Misuse:
        sayError(err, m_misuse);
        err << tr("See '%1 --help'.").arg(programName()) << u'\n';
        return misuseStatus;
    case Action::Run:
        break;
    }
    // Reached only for Run, which execute() hands to run() and not to this method.
    return misuseStatus;
}

int BatchCommand::run(const BatchDocuments *documents, QTextStream &out, QTextStream &err) const
{
    // Pages of empty boxes are no characteristics: nothing is written.
    if (documents && needsDocuments()) {
        // Asked before the runner exists, so a failure here leaves no folder and no file behind.
        if (const QString reason = documents->unavailable(); !reason.isEmpty()) {
            sayError(err, tr("cannot write PDF or OpenDocument: %1").arg(reason));
            return int(BatchRunner::Status::Failed);
        }
    }
    BatchRunner runner(m_classPath, m_outputDir, m_style, m_format);
    runner.setDocuments(documents);
    // Declared outside the block below because the runner keeps a pointer to it, which must stay
    // valid until runner.run() has returned.
    SpellChecker spellChecker;
    if (m_listsPlaces) {
        // The dictionary is loaded only for --places, the one option that uses it.
        loadSpelling(spellChecker, err);
        runner.listPlaces(&spellChecker);
    }
    // The settings must all be made before run(), which reads them.
    runner.setClassPdf(m_classPdf);
    runner.setPurpose(m_purpose);
    const BatchRunner::Status status = runner.run();
    for (const QString &message : runner.messages())
        sayError(err, message);
    // Both streams are buffered: without this flush the places and the summary could appear ahead
    // of the messages on a shared terminal.
    err.flush();
    for (const QString &place : runner.placeLines())
        out << place << u'\n';
    // The summary is empty when the run failed before its folder was ready; then no blank line is
    // printed.
    if (const QString summary = runner.summary(); !summary.isEmpty())
        out << summary << u'\n';
    return int(status);
}

int BatchCommand::execute(
    const BatchDocuments *documents,
    const std::function<int(const BatchCommand &, QTextStream &, QTextStream &)> &printedElsewhere)
{
    // Must precede the command's construction, since the constructor already translates its misuse
    // messages.
    MessageLanguage::installForUser();
#ifdef Q_OS_WIN
    // The messages name pupils in Cyrillic; a Windows console shows them
    // only when told that they come as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first argument is the program's own path; the constructor puts a name of its own in that
    // place.
    const BatchCommand command(QCoreApplication::arguments().mid(1));
    if (command.action() != Action::Run)
        return command.answer(out, err);
    // Handed over only when pages are needed and there is nothing here to make them with. A plain
    // text run stays in this process even if printedElsewhere is given.
    if (command.needsDocuments() && !documents && printedElsewhere)
        return printedElsewhere(command, out, err);
    return command.run(documents, out, err);
}

QString BatchCommand::programName()
{
    return u"stelmar-batch"_s;
}

void BatchCommand::sayError(QTextStream &err, const QString &message)
{
    // An argument or a file's name may hold what would drive the terminal.
    err << programName() << u": "_s << VisibleText::escaped(message) << u'\n';
}

QString BatchCommand::usage()
{
    // The pieces join into one literal, which is the key of its translation: a change to any
    // character here leaves the text untranslated until the catalogue has the same change.
    return tr("usage: stelmar-batch [--finished] [--purpose TEXT] [--places] [--format txt|pdf|odt] [--class-pdf]\n"
              "                     CLASS.csv OUTDIR\n"
              "       stelmar-batch --help | --version\n"
              "Writes the characteristic of every pupil of the class file CLASS.csv into the\n"
              "folder OUTDIR (created when missing), one file a pupil, named as the program\n"
              "suggests. With --finished the text is ready to sign: the name in the genitive,\n"
              "every word agreeing with the pupil's sex, the answers in the paragraphs of a\n"
              "school characteristic and a last line saying what it is for: --purpose TEXT,\n"
              "by default \"по месту требования\". --format txt (the default)\n"
              "writes the plain Windows-1251 text under the suggested \".doc\" name; pdf and\n"
              "odt write a PDF or an OpenDocument text laid out for printing, with \".pdf\"\n"
              "or \".odt\" in place of \".doc\". --class-pdf also writes them all into one\n"
              "PDF named after CLASS.csv, each from a new page, to print the class at once.\n"
              "--places  then lists what is left to fill or check in each file written, one\n"
              "          place a line: FILE:LINE:COLUMN: kind: text, the kind one of blank,\n"
              "          choice, undeclined-name, unsure-name, other-name, unknown-word, check,\n"
              "          contradiction; a contradiction ends with \"<> LINE: \" and the\n"
              "          sentence it contradicts.\n"
              "--help    shows this text; --version the program's version.\n"
              "Options may come before or after CLASS.csv and OUTDIR; after \"--\" every\n"
              "argument is a name, also one that starts with \"-\".\n"
              "Exit status: 0 all written, 1 some pupils skipped, 2 nothing written or the\n"
              "command line is wrong, 3 written but the disk did not confirm that the files\n"
              "are durable (its sync failed).\n");
}
