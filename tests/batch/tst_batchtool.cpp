// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Windows1251.h"
#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"

#include "DocumentText.h"
#include "TestFiles.h"
#include "WriteFault.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using Sex = StudentRecord::Sex;
using Encoding = CharacteristicFile::Encoding;

// Outcome of one run of the tool. If the run did not end normally, the exit code stays -1 and err
// holds the reason, so a failed comparison of err shows what happened instead of an empty text.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a user who reads English, or Russian.
QProcessEnvironment inLocale(const QString &locale,
                             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
#ifdef Q_OS_WIN
    // Windows takes the language from the user's display language, not
    // from these variables; under Wine they would only change the code page
    // of the Linux file names (plain C has no Cyrillic letters).
    Q_UNUSED(locale);
    return environment;
#endif
    // LC_ALL overrides LC_MESSAGES and LANG, but LANGUAGE can still outrank it for messages.
    // Removing all three leaves the given locale as the one source of the language.
    for (const QString &variable : {u"LANGUAGE"_s, u"LC_MESSAGES"_s, u"LANG"_s})
        environment.remove(variable);
    environment.insert(u"LC_ALL"_s, locale);
    return environment;
}

// Starts the built tool, waits for its end and collects both outputs as text. The default
// environment is the C locale, in which the tool speaks English; a test that passes another
// environment has to expect the language which that one brings.
ToolRun runTool(const QStringList &arguments, const QProcessEnvironment &environment = inLocale(u"C"_s))
{
    QProcess process;
    process.setProcessEnvironment(environment);
#ifdef Q_OS_UNIX
    // As a shell starts it: a file size limit the test set ignores its
    // signal here, which the tool is to ignore by itself.
    process.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_DFL); });
#endif
    process.start(QStringLiteral(STELMAR_BATCH_TOOL), arguments);
    ToolRun run;
    // A timeout of two minutes and a crash both end here. The exit code is left at -1, which
    // differs from the 0, 1 and 2 the tests expect, so such a run cannot pass for an ordinary
    // refusal.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = u"the tool did not finish normally: "_s + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = TestFiles::consoleText(process.readAllStandardOutput());
    run.err = TestFiles::consoleText(process.readAllStandardError());
    return run;
}

// Lines on the standard error, each after the program's name.
QString errors(const QString &lines)
{
    // Splitting "a\nb\n" gives "a", "b" and an empty last piece. That piece gets no prefix, and
    // joining restores the final newline, so text with or without a newline at its end keeps its
    // form.
    QStringList prefixed = lines.split(u'\n');
    for (QString &line : prefixed) {
        if (!line.isEmpty())
            line.prepend(u"stelmar-batch: "_s);
    }
    return prefixed.join(u'\n');
}

// A reason of the core, which the tool gives in English to an English user.
QString inEnglish(const QString &russianReason)
{
    // Works once initTestCase() has installed the English translator. Without a translation for
    // the reason, translate() returns the Russian text unchanged, and the comparison with the
    // tool's English output then fails.
    return QCoreApplication::translate("FileErrorText", russianReason.toUtf8().constData());
}

// Turns the answer cells of a row into numbers. The array starts as zeros and toInt() gives 0 for
// an empty cell, so "2;;3" becomes 2, 0, 3 and zeros after them. Cells beyond the last question
// are ignored.
CharacteristicComposer::Answers answers(const QString &cells)
{
    CharacteristicComposer::Answers parsed{};
    const QStringList list = cells.split(u';');
    for (int question = 0; question < QuestionnaireSize::questionCount && question < list.size(); ++question)
        parsed[question] = list.at(question).toInt();
    return parsed;
}

// A pupil in the two forms the tests need: the record and the answer cells exactly as typed in a
// class file. row() writes both into the tool's input and expectedFile() computes the output from
// the same data, so a test that changes a pupil changes both sides together.
struct Pupil
{
    StudentRecord record;
    QString answerCells;

    // The bytes the tool should write for this pupil, made by calling the composer and the encoder
    // directly. A comparison with them therefore checks what the tool does around these classes,
    // such as parsing, style and encoding, and not the wording of the text itself.
    QByteArray expectedFile(Encoding encoding = Encoding::Windows1251) const
    {
        return CharacteristicFile::encode(CharacteristicComposer::compose(record, answers(answerCells)), encoding);
    }
};

// Fills in the school, teacher, director and grade that the whole class shares; only the pupil's
// own details vary. row() writes the same school name out literally, so the two texts have to be
// changed together.
Pupil pupil(const QString &birthYear, const QString &address, const QString &surname, const QString &firstName,
            const QString &patronymic, Sex sex, const QString &answerCells)
{
    return {StudentRecord{u"МБОУ \"Средняя школа № 5\""_s, u"Петрова Ирина Викторовна"_s, u"Соколов Павел Андреевич"_s,
                          u"7 А"_s, birthYear, address, surname, firstName, patronymic, sex},
            answerCells};
}

// The pupils of the sample class files, as a teacher typed them there.
QList<Pupil> samplePupils()
{
    return {
        pupil(u"2011"_s, u"г. Тверь, ул. Мира, д. 3, кв. 12"_s, u"Иванова"_s, u"Анна"_s, u"Сергеевна"_s, Sex::Girl,
              u"2;1;3;1;2;1;1;2;1;1;2;1;1;2;1;1;1;1;2;2;3;1;2;2;3;2;1;2;1;1;1;2"_s),
        pupil(u"2011"_s, u"г. Тверь, пр. Победы, д. 40"_s, u"Смирнов"_s, u"Дмитрий"_s, u"Алексеевич"_s, Sex::Boy,
              u"1;3;1;2;3;2;3;2;2;1;1;2;2;1;3;2;2;2;1;3;2;2;1;3;2;3;2;3;2;2;3;3"_s),
        pupil(u"2010"_s, u"г. Тверь, ул. Советская, д. 7"_s, u"Кузнецова"_s, u"Мария"_s, u"Игоревна"_s, Sex::Girl,
              u"3;2;;1;1;1;2;1;1;2;1;1;1;1;1;1;1;2;1;1;1;2;1;1;1;1;1;1;1;;1;1"_s),
        pupil(u"2011"_s, u"д. Ключи, ул. Школьная, д. 1"_s, u"Попов"_s, u"Пётр"_s, u"Николаевич"_s, Sex::Boy,
              u"2;2;2;3;2;2;2;3;3;2;2;3;1;2;2;2;3;1;3;2;2;3;2;2;2;2;3;2;3;3;2;2"_s),
    };
}

// Ten named columns followed by one column for each question, Q1 onwards. With 32 questions that
// is 42 columns, the number that the message about too many fields names.
QString header()
{
    QString text = u"School;Teacher;Director;Grade;BirthYear;Address;Surname;FirstName;Patronymic;Sex"_s;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        text += u";Q"_s + QString::number(question);
    return text;
}

// A row of a semicolon class file; the test pupils hold no ';' or quotes
// outside the school's name.
QString row(const Pupil &pupil)
{
    const StudentRecord &r = pupil.record;
    // The school's name contains quotes, so the whole field is quoted and each inner quote
    // doubled. The answer cells already carry their own semicolons, so this one list entry adds as
    // many fields as there are questions.
    return QStringList{u"\"МБОУ \"\"Средняя школа № 5\"\"\""_s,
                       r.Teacher,
                       r.Director,
                       r.Grade,
                       r.BirthYear,
                       r.Address,
                       r.Surname,
                       r.FirstName,
                       r.Patronymic,
                       r.sex == Sex::Girl ? u"жен"_s : u"муж"_s,
                       pupil.answerCells}
        .join(u';');
}

QByteArray classFile(const QStringList &rows)
{
    return (header() + u'\n' + rows.join(u'\n') + u'\n').toUtf8();
}

// Hidden and system entries are listed too, so that a temporary file whose name begins with a dot
// counts as a file left behind.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The tool's closing line in English, with its newline. Tests whose output continues after the
// folder cut that newline off first.
QString summary(int written, int skipped, const QString &folder)
{
    return QString::number(written) + u" written, "_s + QString::number(skipped) + u" skipped, in "_s
        + QDir::toNativeSeparators(folder) + u'\n';
}

// A class of rows many pupils long, that takes a while to write as PDF
// (for the tests of runs stopped by a signal, which are Unix's, as the next).
[[maybe_unused]] QByteArray largeClass(int rowCount)
{
    QStringList rows;
    // Grows by whole rounds of the sample, so the result is the first multiple of four that
    // reaches rowCount: 1000 gives 1000 rows, while 1001 would give 1004.
    while (rows.size() < rowCount) {
        for (const Pupil &each : samplePupils())
            rows += row(each);
    }
    return classFile(rows);
}

// The temporary files of the tool's runs in a folder, read anew each time.
[[maybe_unused]] QStringList runTemporaries(const QString &folder)
{
    return QDir(folder, u".stelmar-batch-*.tmp"_s, QDir::Name, QDir::Files | QDir::Hidden | QDir::System).entryList();
}

#ifdef Q_OS_LINUX
// The processes whose parent is parent, from /proc.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        // /proc also holds entries such as "self" and "meminfo"; only those named by a number are
        // processes.
        if (!number)
            continue;
        const QByteArray stat = TestFiles::readAll(u"/proc/"_s + entry + u"/stat"_s);
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // After the name's closing bracket, field 0 is the state and field 1 the parent. An empty
        // text, as for a process that ended after the listing, splits into a single field and is
        // passed over.
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.append(id);
    }
    return children;
}

// The state letter of a process, from /proc; empty once it is gone.
QByteArray stateOf(qint64 process)
{
    const QByteArray stat = TestFiles::readAll(u"/proc/"_s + QString::number(process) + u"/stat"_s);
    // Skips the closing bracket and the blank after it and takes one letter, so "12 (a b) S 1"
    // gives "S". Searching from the end keeps a bracket inside the name from misleading it.
    return stat.isEmpty() ? QByteArray() : stat.mid(stat.lastIndexOf(')') + 2, 1);
}

// True for a process that is stopped as well, since its state "T" is neither empty nor "Z". The
// test that stops the documents program relies on this when it checks that the program is really
// gone.
bool isRunning(qint64 process)
{
    // A zombie has ended; only its parent's wait is missing.
    const QByteArray state = stateOf(process);
    return !state.isEmpty() && state != "Z";
}

// A PDF run of a large class, caught while its printed formats' program
// writes temporary files.
struct PdfRun
{
    // The folder comes first because both paths below are built from it. Members are destroyed in
    // reverse, so the tool's QProcess goes, ending a tool that still runs, before the folder is
    // removed under it.
    QTemporaryDir folder;
    QString classPath = folder.filePath(u"class.csv"_s);
    QString outDir = folder.filePath(u"out"_s);
    QProcess tool;
    // The printed formats' program.
    qint64 documents = 0;

    // A failed test leaves no program of the run behind, stopped or not.
    ~PdfRun()
    {
        // The test for 0 matters: kill() with process number 0 would signal the whole process
        // group of the test itself. Asking isRunning() first avoids a signal to a program that has
        // already ended.
        if (documents != 0 && isRunning(documents))
            ::kill(pid_t(documents), SIGKILL);
    }

    // False when the run ended first.
    bool start()
    {
        if (!TestFiles::writeAll(classPath, largeClass(1000)))
            return false;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(QStringLiteral(STELMAR_BATCH_TOOL), {u"--format"_s, u"pdf"_s, classPath, outDir});
        if (!tool.waitForStarted())
            return false;
        QDeadlineTimer deadline(60000);
        // Five temporary files at once show that the documents program is in the middle of its
        // work. The folder is polled every 2 ms; the loop also stops when the tool has ended or a
        // minute has passed.
        while (runTemporaries(outDir).size() < 5 && tool.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(2);
        const QList<qint64> children = childrenOf(tool.processId());
        // Exactly one child is taken to be the documents program. With no child, with several, or
        // with a tool that has ended, the number stays 0 and start() returns false, upon which the
        // tests skip themselves.
        documents = tool.state() == QProcess::Running && children.size() == 1 ? children.first() : 0;
        return documents != 0;
    }
};
#endif

// What stands under a pupil's output name before the run.
enum class Planted { LinkToAFileOutside, DanglingLink, NamedPipe, Device, Socket };

} // namespace

// Lets the two enumerations travel through the test tables as columns. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Planted)
Q_DECLARE_METATYPE(WriteFault::Kind)

class TestBatchTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesWhatTheProgramSaves_data();
    void writesWhatTheProgramSaves();
    void aSecondRunReplacesTheFirst();
    void badRowsAreSkipped_data();
    void badRowsAreSkipped();
    void equalNamesGetASuffix();
    void aLargeClassIsWrittenInTheOrderOfItsRows();
    void aStoppedRunLeavesNoTemporaryFile_data();
    void aStoppedRunLeavesNoTemporaryFile();
    void aKilledToolStopsItsDocumentsProgram();
    void aKilledToolEndsOnlyAfterItsStoppedDocumentsProgram();
    void aLaterRunRemovesTheTemporariesOfAKilledRunAndNothingElse();
    void thousandsOfBrokenRowsAreCountedBeyondTheFirstThousand();
    void safeNamesKeepTheFormatsExtension_data();
    void safeNamesKeepTheFormatsExtension();
    void textBeyondWindows1251IsWrittenInUtf8();
    void plantedEntriesAreNeverOpened_data();
    void plantedEntriesAreNeverOpened();
    void failedWritesAreErrors_data();
    void failedWritesAreErrors();
    void refusesWithoutWritingAnything_data();
    void refusesWithoutWritingAnything();
    void aFolderThatTakesNoNewFileIsRefused();
    void misuseIsNamedInOneLine_data();
    void misuseIsNamedInOneLine();
    void helpAndVersionAreNoError_data();
    void helpAndVersionAreNoError();
    void optionsAfterTheOperandsAreTaken();
    void messagesSpeakTheUsersLanguage_data();
    void messagesSpeakTheUsersLanguage();
    void placesAreListedAfterWritingAndCounted();
    void finishedPlacesNameBothContradictingLinesAndTheFactsToCheck();
    void eachFormatWritesTheClassWithoutADisplay_data();
    void eachFormatWritesTheClassWithoutADisplay();
    void theClassPdfHoldsEveryPupilFromANewPage_data();
    void theClassPdfHoldsEveryPupilFromANewPage();
    void withoutItsDocumentsProgramNoPrintedFormatIsWritten();
    void withoutAnyFontNoPrintedFormatIsWritten();
};

// Qt Test calls this before the first test and runs none of them if it fails. The translator
// affects this process alone, where inEnglish() looks up the expected reasons; the tool is a
// separate process and chooses its language from its environment.
void TestBatchTool::initTestCase()
{
    // The core's reasons as the tool gives them to an English user.
    auto *english = new QTranslator(this);
    QVERIFY(english->load(u":/translations/stelmar_en.qm"_s));
    QCoreApplication::installTranslator(english);
}

void TestBatchTool::writesWhatTheProgramSaves_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("finished");
    QTest::newRow("the UTF-8 sample") << u"class-7a-utf8.csv"_s << false;
    QTest::newRow("the Windows-1251 sample with CR LF") << u"class-7a-cp1251.csv"_s << false;
    QTest::newRow("the UTF-8 sample as finished texts") << u"class-7a-utf8.csv"_s << true;
    QTest::newRow("the Windows-1251 sample as finished texts") << u"class-7a-cp1251.csv"_s << true;
}

// Converts a sample class file and compares each file written with the bytes expected for that
// pupil. Both samples hold the same four pupils, so one list serves for the UTF-8 and the
// Windows-1251 input, and the output has to be the same for both.
void TestBatchTool::writesWhatTheProgramSaves()
{
    QFETCH(QString, sample);
    QFETCH(bool, finished);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Neither "out" nor the folder inside it exists yet, so the tool has to create the whole path,
    // here with a blank and a Cyrillic letter in it.
    const QString outDir = folder.filePath(u"out/7 А"_s);

    QStringList arguments{QStringLiteral(STELMAR_SAMPLES) + u"/"_s + sample, outDir};
    if (finished)
        arguments.prepend(u"--finished"_s);
    const ToolRun run = runTool(arguments);

    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, summary(4, 0, outDir));
    QCOMPARE(filesIn(outDir),
             QStringList({u"Иванова_Анна_Сергеевна.doc"_s, u"Кузнецова_Мария_Игоревна.doc"_s,
                          u"Попов_Пётр_Николаевич.doc"_s, u"Смирнов_Дмитрий_Алексеевич.doc"_s}));
    for (Pupil each : samplePupils()) {
        const QString name =
            each.record.Surname + u'_' + each.record.FirstName + u'_' + each.record.Patronymic + u".doc"_s;
        // The expected text has to be composed in the style the tool was asked for, or the
        // comparison below would set a draft against a finished text.
        each.record.style = finished ? StudentRecord::Style::Finished : StudentRecord::Style::Draft;
        const QByteArray written = TestFiles::readAll(QDir(outDir).filePath(name));
        QCOMPARE(written, each.expectedFile());
        // The finished text names the pupil in the genitive; the draft keeps the brackets.
        const QString text = Windows1251::decode(written);
        // One comparison covers both directions: a draft must contain at least one of the
        // bracketed endings, and a finished text must contain neither.
        QCOMPARE(text.contains(u"(ой) "_s) || text.contains(u"(а,я) "_s), !finished);
    }
}

// Numbers such as (2) are for equal names within a single run. A second run with the same input
// has to replace the files already there, so the two snapshots of the folder are equal and no
// numbered copies appear.
void TestBatchTool::aSecondRunReplacesTheFirst()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString sample = QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s;
    const QString outDir = folder.filePath(u"out"_s);
    QCOMPARE(runTool({sample, outDir}).exitCode, 0);
    const QStringList first = TestFiles::snapshot(outDir);

    const ToolRun again = runTool({sample, outDir});

    QCOMPARE(again.err, QString());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(TestFiles::snapshot(outDir), first);
}

void TestBatchTool::badRowsAreSkipped_data()
{
    QTest::addColumn<QString>("badRow");
    QTest::addColumn<QString>("message");

    Pupil outOfRange = samplePupils().at(2);
    // Twelve answers are typed, the last of them 6, and the 20 semicolons add 20 empty ones. That
    // makes the full 32, so the range of Q12 is the one thing wrong with this row.
    outOfRange.answerCells = u"3;2;;1;1;1;2;1;1;2;1;6"_s + QString(20, u';');
    QTest::newRow("an answer out of range") << row(outOfRange) << u"line 3: Q12: '6' is not an option 1–5\n"_s;
    // One field more than the 42 of the header. The message hints at quotes because an unquoted
    // semicolon inside a text has the same effect.
    QTest::newRow("a row with too many fields")
        << row(samplePupils().at(2)) + u";лишнее"_s
        << u"line 3: too many fields: 43, the header has 42; a text that holds ';' must be in double quotes\n"_s;
    Pupil escaping = samplePupils().at(2);
    QTest::newRow("a Sex cell that would clear the terminal is shown escaped")
        << row(escaping).replace(u";жен;"_s, u";\x1b[2J\x1b[H;"_s)
        << u"line 3: Sex: '\\x1b[2J\\x1b[H' is not муж or жен\n"_s;
}

void TestBatchTool::badRowsAreSkipped()
{
    QFETCH(QString, badRow);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"class.csv"_s);
    const QList<Pupil> pupils = samplePupils();
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(pupils.at(0)), badRow, row(pupils.at(3))})));
    const QString outDir = folder.filePath(u"out"_s);

    const ToolRun run = runTool({classPath, outDir});

    QVERIFY2(run.err.startsWith(errors(message)), qPrintable(run.err));
    // Together with the check of the beginning, a single newline proves that this message is the
    // whole error output.
    QCOMPARE(run.err.count(u'\n'), 1);
    // In these tests the exit code is 0 when every row was written, 1 when some were and others
    // were skipped, and 2 when the run was refused or no file could be written.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, summary(2, 1, outDir));
    QCOMPARE(filesIn(outDir), QStringList({u"Иванова_Анна_Сергеевна.doc"_s, u"Попов_Пётр_Николаевич.doc"_s}));
    QCOMPARE(TestFiles::readAll(outDir + u"/Иванова_Анна_Сергеевна.doc"_s), pupils.at(0).expectedFile());
    QCOMPARE(TestFiles::readAll(outDir + u"/Попов_Пётр_Николаевич.doc"_s), pupils.at(3).expectedFile());
}

void TestBatchTool::equalNamesGetASuffix()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Pupil first = samplePupils().at(0);
    Pupil second = first;
    // A different birth year makes the second characteristic differ from the first, so the
    // comparisons below would notice if two namesakes' files were exchanged.
    second.record.BirthYear = u"2012"_s;
    Pupil shouting = first;
    shouting.record.Surname = u"ИВАНОВА"_s;
    shouting.record.FirstName = u"АННА"_s;
    shouting.record.Patronymic = u"СЕРГЕЕВНА"_s;
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(first), row(second), row(shouting)})));
    const QString outDir = folder.filePath(u"out"_s);

    const ToolRun run = runTool({classPath, outDir});

    QCOMPARE(run.err,
             errors(u"line 3: Иванова_Анна_Сергеевна.doc is already taken by line 2; "
                    u"written as Иванова_Анна_Сергеевна (2).doc\n"
                    u"line 4: ИВАНОВА_АННА_СЕРГЕЕВНА.doc is already taken by line 2; "
                    u"written as ИВАНОВА_АННА_СЕРГЕЕВНА (3).doc\n"_s));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, summary(3, 0, outDir));
    QCOMPARE(TestFiles::readAll(outDir + u"/Иванова_Анна_Сергеевна.doc"_s), first.expectedFile());
    QCOMPARE(TestFiles::readAll(outDir + u"/Иванова_Анна_Сергеевна (2).doc"_s), second.expectedFile());
    QCOMPARE(TestFiles::readAll(outDir + u"/ИВАНОВА_АННА_СЕРГЕЕВНА (3).doc"_s), shouting.expectedFile());
    QCOMPARE(filesIn(outDir).size(), 3);
}

void TestBatchTool::aStoppedRunLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("format");
#ifdef Q_OS_UNIX
    QTest::newRow("Ctrl+C") << int(SIGINT) << u"txt"_s;
    QTest::newRow("a kill") << int(SIGTERM) << u"txt"_s;
    QTest::newRow("the terminal closed") << int(SIGHUP) << u"txt"_s;
    QTest::newRow("a kill while the printed formats' program writes PDF: it stops too") << int(SIGTERM) << u"pdf"_s;
#endif
}

// Starts the tool on a class large enough to be caught at work, waits until a temporary file shows
// up and sends the signal. Afterwards no temporary file may be left, and a characteristic from an
// earlier run must be whole.
void TestBatchTool::aStoppedRunLeavesNoTemporaryFile()
{
#ifndef Q_OS_UNIX
    QSKIP("stopping by a signal is Unix's");
#else
    QFETCH(int, signalNumber);
    QFETCH(QString, format);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QList<Pupil> sample = samplePupils();
    QStringList rows;
    // Plain text is written much faster than PDF, so it needs many more rows to keep the run going
    // until the signal arrives.
    while (rows.size() < (format == u"txt"_s ? 20000 : 1000)) {
        for (const Pupil &each : sample)
            rows += row(each);
    }
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));
    const QString outDir = folder.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(outDir));
    // A file of an earlier run: the stopped run leaves it whole, old or new.
    const Pupil &first = sample.first();
    // The plain text format is saved with the extension .doc; for PDF the extension is the
    // format's own name. The path has to be the one the tool will use for the first row.
    const QString earlier = outDir + u'/' + first.record.Surname + u'_' + first.record.FirstName + u'_'
        + first.record.Patronymic + u'.' + (format == u"txt"_s ? u"doc"_s : format);
    QVERIFY(TestFiles::writeAll(earlier, "an earlier characteristic"));

    QProcess process;
    // Its messages are not read here: they must not fill a pipe and hold it.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(STELMAR_BATCH_TOOL), {u"--format"_s, format, classPath, outDir});
    QVERIFY(process.waitForStarted());
    // Read anew each time: a QDir keeps the list it read first.
    const auto temporaries = [&] {
        return QDir(outDir, u".stelmar-*"_s, QDir::Name, QDir::Files | QDir::Hidden | QDir::System).entryList();
    };
    QDeadlineTimer deadline(60000);
    // The first temporary file shows that writing has begun. A signal sent earlier could reach the
    // tool before there was anything to clean up, and the test would prove nothing.
    while (temporaries().isEmpty() && process.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(2);
    if (process.state() != QProcess::Running)
        QSKIP("the run ended before it could be stopped");
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(60000));

    // QProcess reports death by a signal as CrashExit. The tool therefore has to end by the signal
    // itself once it has cleaned up, rather than turn it into an ordinary exit code.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(temporaries(), QStringList());
    // Nothing goes on writing once the tool has ended.
    QThread::msleep(500);
    QCOMPARE(temporaries(), QStringList());
    const QByteArray left = TestFiles::readAll(earlier);
    // Plain text can be compared byte for byte with both the old and the new content. A PDF
    // carries the moment of its making, so only its first bytes can tell that the new file is in
    // place.
    if (format == u"txt"_s)
        QVERIFY2(left == "an earlier characteristic" || left == first.expectedFile(), left.left(80).constData());
    else
        QVERIFY(left == "an earlier characteristic" || left.startsWith("%PDF"));
#endif
}

// SIGKILL, which no handler sees: the printed formats' program stops with
// the tool instead of replacing the pupils' files after it has ended.
void TestBatchTool::aKilledToolStopsItsDocumentsProgram()
{
#ifndef Q_OS_LINUX
    QSKIP("the parent-death signal is Linux's");
#else
    PdfRun run;
    if (!run.start())
        QSKIP("the run ended before it could be killed");
    const auto pupilFiles = [&] { return QDir(run.outDir, u"*.pdf"_s).entryList(QDir::Files, QDir::Name); };
    // The names are noted while both programs still run, so that the list after the kill can be
    // held against them.
    const QStringList beforeTheKill = pupilFiles();
    QCOMPARE(::kill(pid_t(run.tool.processId()), SIGKILL), 0);
    QVERIFY(run.tool.waitForFinished(10000));

    // The documents program is a child of the tool and not of this test, so it cannot be waited
    // for with QProcess. Its state in /proc is polled instead, for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(run.documents), 10000);
    // It put no more pupil's file in place, removed its temporary files and
    // its lock as it stopped, and nothing changes in the folder afterwards.
    QCOMPARE(pupilFiles(), beforeTheKill);
    QCOMPARE(runTemporaries(run.outDir), QStringList());
    const QStringList left = TestFiles::snapshot(run.outDir);
    QVERIFY2(!left.join(u' ').contains(u".stelmar-batch-"_s), qPrintable(left.join(u' ')));
    QThread::msleep(500);
    QCOMPARE(TestFiles::snapshot(run.outDir), left);
#endif
}

// A printed formats' program stopped (kill -STOP) when the tool is killed
// is woken to stop as well; the tool waits for it, however long, instead of
// ending first and leaving it with its temporary files.
void TestBatchTool::aKilledToolEndsOnlyAfterItsStoppedDocumentsProgram()
{
#ifndef Q_OS_LINUX
    QSKIP("the process states read here are Linux's");
#else
    PdfRun run;
    if (!run.start())
        QSKIP("the run ended before it could be killed");
    QCOMPARE(::kill(pid_t(run.documents), SIGSTOP), 0);
    // The stop takes effect some time after kill() has returned. Waiting for state "T" makes sure
    // that the tool receives its signal while its documents program really stands still.
    QTRY_COMPARE(stateOf(run.documents), QByteArray("T"));
    QCOMPARE(::kill(pid_t(run.tool.processId()), SIGTERM), 0);
    QVERIFY(run.tool.waitForFinished(60000));

    QCOMPARE(run.tool.exitStatus(), QProcess::CrashExit);
    // Checked at once and without a retry, because the order is what matters: when the tool has
    // ended, its documents program must already be gone.
    QVERIFY(!isRunning(run.documents));
    QCOMPARE(runTemporaries(run.outDir), QStringList());
#endif
}

// Killed together (a power cut, or kill -9 of both), the tool and its
// printed formats' program leave their temporary files; the next run into
// the folder removes them, and nothing that is not a dead run's.
void TestBatchTool::aLaterRunRemovesTheTemporariesOfAKilledRunAndNothingElse()
{
#ifndef Q_OS_LINUX
    QSKIP("this kill is Linux's");
#else
    PdfRun run;
    if (!run.start())
        QSKIP("the run ended before it could be killed");
    // SIGKILL cannot be handled, so neither program gets a chance to remove its own files. Unlike
    // in the tests above, those files are wanted here as the input of the next run.
    QCOMPARE(::kill(pid_t(run.documents), SIGKILL), 0);
    QCOMPARE(::kill(pid_t(run.tool.processId()), SIGKILL), 0);
    QVERIFY(run.tool.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(run.documents), 10000);
    // Listed before the test plants files of its own, so the size of this list is exactly the
    // number that the next run has to report as removed.
    const QStringList killed = runTemporaries(run.outDir);
    QVERIFY(!killed.isEmpty());
    // The lock and the temporary files carry the process number of the documents program, which is
    // how the files of one run can be told from those of another.
    QVERIFY(QFileInfo::exists(run.outDir + u"/.stelmar-batch-"_s + QString::number(run.documents) + u".lock"_s));

    // What must stay: names of other patterns, a link of the pattern, and
    // the temporary file of a run that is still going.
    QProcess alive;
    // A process that does nothing but live provides a process number in use, so that a temporary
    // file named after it looks like one of a run still going.
    alive.start(u"sleep"_s, {u"30"_s});
    QVERIFY(alive.waitForStarted());
    const QString aliveTemporary = u".stelmar-batch-"_s + QString::number(alive.processId()) + u"-1.tmp"_s;
    const QStringList kept{u".stelmar-batch-notes.txt"_s, u"Иванова.tmp"_s, aliveTemporary};
    for (const QString &name : kept)
        QVERIFY(TestFiles::writeAll(run.outDir + u'/' + name, "the teacher's"));
    // The name fits the pattern and carries the number of the dead program, so being a link is all
    // that sets this entry apart from the files to be removed.
    const QString link = u".stelmar-batch-"_s + QString::number(run.documents) + u"-999999.tmp"_s;
    QVERIFY(QFile::link(run.classPath, run.outDir + u'/' + link));

    const QString smallClass = run.folder.filePath(u"small.csv"_s);
    QVERIFY(TestFiles::writeAll(smallClass, classFile({row(samplePupils().first())})));
    // This run writes plain text although the killed one wrote PDF, so the clean-up has to happen
    // whatever format the later run is asked for.
    const ToolRun next = runTool({smallClass, run.outDir});
    // Stopped only now, since the process had to be alive while the tool decided which temporary
    // files to remove.
    alive.kill();
    alive.waitForFinished();
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(
        next.err,
        errors(u"removed "_s + QString::number(killed.size()) + u" temporary files left by a run that was killed\n"_s));
    // Both are expected to remain, but runTemporaries() returns its names sorted, so this list is
    // sorted before the comparison.
    QStringList stayed{aliveTemporary, link};
    stayed.sort();
    QCOMPARE(runTemporaries(run.outDir), stayed);
    for (const QString &name : kept)
        QCOMPARE(TestFiles::readAll(run.outDir + u'/' + name), QByteArray("the teacher's"));
    QVERIFY(QFileInfo(run.outDir + u'/' + link).isSymLink());
    const QStringList locks =
        QDir(run.outDir, u".stelmar-batch-*.lock"_s, QDir::Name, QDir::Files | QDir::Hidden | QDir::System).entryList();
    QCOMPARE(locks, QStringList());
#endif
}

void TestBatchTool::thousandsOfBrokenRowsAreCountedBeyondTheFirstThousand()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"class.csv"_s);
    QStringList rows(1500, u"\"a"_s);
    rows.append(row(samplePupils().at(0)));
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));
    const QString outDir = folder.filePath(u"out"_s);

    const ToolRun run = runTool({classPath, outDir});

    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1001);
    QCOMPARE(lines.at(999),
             errors(u"line 1001: School: the quote opened here closes only on line 1002, and text follows it"_s));
    QCOMPARE(lines.last(),
             errors(u"line 1002: this row and 499 more rows below it have errors too, not listed; "
                    u"mend the rows above first"_s));
    QCOMPARE(run.exitCode, 1);
    // The good row after all the broken ones is still written: the limit is on the messages and
    // not on the rows that are read.
    QCOMPARE(run.out, summary(1, 1500, outDir));
}

void TestBatchTool::safeNamesKeepTheFormatsExtension_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain text") << u"txt"_s << u".doc"_s;
    QTest::newRow("PDF") << u"pdf"_s << u".pdf"_s;
    QTest::newRow("OpenDocument") << u"odt"_s << u".odt"_s;
}

void TestBatchTool::safeNamesKeepTheFormatsExtension()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A name that begins with a dot would be a hidden file on Unix, so the dot is expected to
    // become an underscore.
    Pupil hidden = samplePupils().at(0);
    hidden.record.Surname = u".Иванова"_s;
    // Windows reserves "nul" as a device name even when an extension follows, so the expected name
    // has an underscore in front.
    Pupil reserved = samplePupils().at(3);
    reserved.record.Surname = u"nul.Попов"_s;
    Pupil invisible = samplePupils().at(1);
    // A soft hyphen: invisible, and Windows-1251 holds it.
    invisible.record.Surname = u"Смир\u00ADнов"_s;
    // Longer than a file system takes in a name: cut, never refused.
    Pupil longName = samplePupils().at(2);
    longName.record.Surname = QString(200, u'Ж');
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(hidden), row(reserved), row(invisible), row(longName)})));
    const QString outDir = folder.filePath(u"out"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The printed formats need a Qt platform to lay out text; the offscreen one works without a
    // display.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    const ToolRun run = runTool({u"--format"_s, format, classPath, outDir}, environment);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QStringList written = filesIn(outDir);
    // Both lists go through the same sort(), because the order in which QDir sorts names need not
    // be that of QStringList.
    written.sort();
    // The long surname is cut to 100 letters, or 200 bytes in UTF-8, and the first name and
    // patronymic fall away with the rest. The extension is added after the cut and so survives it.
    QStringList expected{u"_nul.Попов_Пётр_Николаевич"_s + extension, u"_Иванова_Анна_Сергеевна"_s + extension,
                         u"Смир_нов_Дмитрий_Алексеевич"_s + extension, QString(100, u'Ж') + extension};
    expected.sort();
    QCOMPARE(written, expected);
}

void TestBatchTool::aLargeClassIsWrittenInTheOrderOfItsRows()
{
    // Enough pupils to be composed on several threads: the numbers of equal
    // names and the messages still follow the rows.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QList<Pupil> sample = samplePupils();
    constexpr int rounds = 60;
    QStringList rows;
    QString expectedErr;
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype index = 0; index < sample.size(); ++index) {
            rows += row(sample.at(index));
            // The first round takes the plain names and causes no message.
            if (round == 0)
                continue;
            const StudentRecord &r = sample.at(index).record;
            const QString name = r.Surname + u'_' + r.FirstName + u'_' + r.Patronymic;
            expectedErr += u"stelmar-batch: line "_s + QString::number(rows.size() + 1) + u": "_s + name
                + u".doc is already taken by line "_s + QString::number(index + 2) + u"; written as "_s + name + u" ("_s
                + QString::number(round + 1) + u").doc\n"_s;
        }
    }
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));
    const QString outDir = folder.filePath(u"out"_s);

    const ToolRun run = runTool({classPath, outDir});

    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, summary(int(rows.size()), 0, outDir));
    // The copies of one pupil are identical, so a single expected content serves for the plain
    // name and for all its numbered files.
    for (const Pupil &each : sample) {
        const QByteArray expected = each.expectedFile();
        const QString name = each.record.Surname + u'_' + each.record.FirstName + u'_' + each.record.Patronymic;
        QCOMPARE(TestFiles::readAll(outDir + u'/' + name + u".doc"_s), expected);
        for (int round = 1; round < rounds; ++round)
            QCOMPARE(TestFiles::readAll(outDir + u'/' + name + u" ("_s + QString::number(round + 1) + u").doc"_s),
                     expected);
    }
    QCOMPARE(filesIn(outDir).size(), rows.size());
}

void TestBatchTool::textBeyondWindows1251IsWrittenInUtf8()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Pupil foreign = samplePupils().at(0);
    foreign.record.Surname = u"Lindqvist"_s;
    foreign.record.FirstName = u"Åsa"_s;
    // An empty patronymic still leaves its separator behind, which is why the expected file name
    // ends in an underscore before the extension.
    foreign.record.Patronymic.clear();
    const Pupil plain = samplePupils().at(1);
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(foreign), row(plain)})));
    const QString outDir = folder.filePath(u"out"_s);

    // The encoding is chosen for each file by itself: one letter outside Windows-1251 moves the
    // first pupil's file to UTF-8, while the second pupil's stays in Windows-1251.
    const ToolRun run = runTool({classPath, outDir});

    QCOMPARE(run.err,
             errors(u"line 2: Windows-1251 cannot hold Å; Lindqvist_Åsa_.doc is written in UTF-8 "
                    u"with a byte-order mark\n"_s));
    QCOMPARE(run.exitCode, 0);
    const QByteArray written = TestFiles::readAll(outDir + u"/Lindqvist_Åsa_.doc"_s);
    // These three bytes are the UTF-8 byte-order mark. It is checked apart from the full
    // comparison, so that the test does not lean on the encoder alone for it.
    QVERIFY(written.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(written, foreign.expectedFile(Encoding::Utf8WithBom));
    QCOMPARE(TestFiles::readAll(outDir + u"/Смирнов_Дмитрий_Алексеевич.doc"_s),
             plain.expectedFile(Encoding::Windows1251));
}

void TestBatchTool::plantedEntriesAreNeverOpened_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside the folder") << Planted::LinkToAFileOutside << u"a symbolic link"_s;
    QTest::newRow("a link to where a new file would be made") << Planted::DanglingLink << u"a symbolic link"_s;
    QTest::newRow("a named pipe, which would wait for a reader") << Planted::NamedPipe << u"a named pipe"_s;
    QTest::newRow("a device") << Planted::Device << u"a device"_s;
    QTest::newRow("a socket") << Planted::Socket << u"a socket"_s;
}

// Puts something other than a regular file where the first pupil's characteristic belongs and runs
// the tool over the sample class. The tool has to report that row, leave the entry and whatever it
// leads to untouched, and still write the other three pupils.
void TestBatchTool::plantedEntriesAreNeverOpened()
{
    QFETCH(Planted, planted);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outside = folder.filePath(u"outside"_s);
    QVERIFY(QDir().mkpath(outside));
    const QString outDir = folder.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(outDir));
    const QString entry = outDir + u"/Иванова_Анна_Сергеевна.doc"_s;
    bool placed = false;
    switch (planted) {
    case Planted::LinkToAFileOutside:
        placed = TestFiles::writeAll(outside + u"/kept.txt"_s, "a file outside")
            && TestFiles::makeSymbolicLink(outside + u"/kept.txt"_s, entry);
        break;
    case Planted::DanglingLink:
        // The target does not exist. Writing through the link would create it in the outside
        // folder, and the snapshot taken afterwards would show the new file.
        placed = TestFiles::makeSymbolicLink(outside + u"/made.txt"_s, entry);
        break;
    case Planted::NamedPipe:
        placed = TestFiles::makePipe(entry);
        break;
    case Planted::Device:
        placed = TestFiles::makeFullDevice(entry);
        break;
    case Planted::Socket:
        placed = TestFiles::makeSocket(entry);
        break;
    }
    // Not every system or user can make each kind of entry; without it the run would be an
    // ordinary one, so the test is skipped.
    if (!placed)
        QSKIP(planted == Planted::LinkToAFileOutside || planted == Planted::DanglingLink
                  ? TestFiles::noSymbolicLinks()
                  : "this entry needs a POSIX system, and a device root's rights");
    // Taken of the whole temporary folder and not of the output folder alone, so that a change
    // behind a link is noticed as well.
    const QStringList before = TestFiles::snapshot(folder.path());

    const ToolRun run = runTool({QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s, outDir});

    QCOMPARE(run.err,
             errors(u"line 2: Could not create the file "_s + QDir::toNativeSeparators(entry)
                    + u"; it is not a regular file but "_s + kind + u'\n'));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, summary(3, 1, outDir));
    // The entry and everything outside are as they were; the others are written.
    QStringList after = TestFiles::snapshot(folder.path());
    for (const Pupil &each : samplePupils().mid(1)) {
        const QString path = outDir + u'/' + each.record.Surname + u'_' + each.record.FirstName + u'_'
            + each.record.Patronymic + u".doc"_s;
        QCOMPARE(TestFiles::readAll(path), each.expectedFile());
        // Takes the line of each newly written file out of the later snapshot. Exactly one line
        // has to match, and the blank after the path keeps a longer name with the same beginning
        // from matching. What then remains must equal the state before the run.
        QVERIFY(after.removeIf([&](const QString &line) { return line.startsWith(path + u' '); }) == 1);
    }
    QCOMPARE(after, before);
}

void TestBatchTool::failedWritesAreErrors_data()
{
    QTest::addColumn<WriteFault::Kind>("fault");
    QTest::addColumn<bool>("answered");
    QTest::newRow("a size limit stops characteristics of some kilobytes") << WriteFault::Kind::SizeLimit << true;
    QTest::newRow("a size limit stops characteristics of a few hundred bytes") << WriteFault::Kind::SizeLimit << false;
    QTest::newRow("a full disk stops characteristics of some kilobytes") << WriteFault::Kind::FullDisk << true;
    QTest::newRow("a full disk stops characteristics of a few hundred bytes") << WriteFault::Kind::FullDisk << false;
}

// Makes every write fail, by a size limit or by a full disk, and expects an error for each row
// with the system's reason. The folder must look as it did before, including the whole file that
// an earlier run left for the first pupil.
void TestBatchTool::failedWritesAreErrors()
{
    QFETCH(WriteFault::Kind, fault);
    QFETCH(bool, answered);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<Pupil> pupils = samplePupils();
    QStringList rows;
    for (Pupil &each : pupils) {
        // 31 semicolons separate 32 empty cells, so the row has its full number of fields while
        // all the questions stay unanswered. This gives the short characteristics of the second
        // case.
        if (!answered)
            each.answerCells = QString(31, u';');
        rows.append(row(each));
    }
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));
    const qsizetype smallest = pupils.first().expectedFile().size();
    // Guards the two sizes that the row names promise. If the texts changed so much that both
    // cases had similar sizes, the test would say so instead of quietly covering one case twice.
    QVERIFY(answered ? smallest > 2000 : smallest < 600);

    // A third of the first pupil's file, so the fault strikes in the middle of a characteristic: a
    // file of 2100 bytes would give a limit of 700.
    WriteFault writeFault(fault, smallest / 3);
    if (const QString unavailable = writeFault.unavailableReason(); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    // An earlier run's file of the first pupil.
    const QString earlier = writeFault.filePath(u"Иванова_Анна_Сергеевна.doc"_s);
    // Has to be written before arm(), since afterwards this write would run into the fault as
    // well. The snapshot follows arm(), so that it shows the folder exactly as the tool finds it.
    QVERIFY(TestFiles::writeAll(earlier, samplePupils().first().expectedFile()));
    QVERIFY(writeFault.arm());
    const QStringList before = TestFiles::snapshot(writeFault.folder());

    const ToolRun run = runTool({classPath, writeFault.folder()});

    QStringList expected;
    for (int line = 2; line <= 5; ++line) {
        const Pupil &each = pupils.at(line - 2);
        expected.append(
            u"stelmar-batch: line "_s + QString::number(line) + u": Could not create the file "_s
            + QDir::toNativeSeparators(writeFault.filePath(each.record.Surname + u'_' + each.record.FirstName + u'_'
                                                           + each.record.Patronymic + u".doc"_s))
            + u"; "_s + inEnglish(writeFault.expectedReason()) + u'\n');
    }
    QCOMPARE(run.err, expected.join(QString()));
    // All four rows failed and nothing was written, so the code is 2 and not the 1 of a partly
    // successful run.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, summary(0, 4, writeFault.folder()));
    QCOMPARE(TestFiles::snapshot(writeFault.folder()), before);
}

void TestBatchTool::refusesWithoutWritingAnything_data()
{
    QTest::addColumn<QByteArray>("classBytes");
    QTest::addColumn<QString>("blockingFile");
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QString>("error");

    const QByteArray good = classFile({row(samplePupils().at(0))});
    // The column is renamed and not removed, so the number of fields still fits and the absent
    // name is the one error.
    QTest::newRow("a class file without the Sex column")
        << QString(QString::fromUtf8(good)).replace(u";Sex;"_s, u";Пол;"_s).toUtf8() << QString() << u"out"_s
        << u"line 1: the header lacks the column Sex\n"_s;
    QTest::newRow("a UTF-8 class file with one stray byte")
        << QByteArray(good).insert(good.indexOf("Иванова"), '\xFF') << QString() << u"out"_s
        << u"line 2, byte "_s + QString::number(good.indexOf("Иванова") - good.indexOf('\n'))
            + u": 0xFF is not UTF-8, though the rest of the class file is; save the file as UTF-8 again, or type that "
              u"character anew\n"_s;
    // The expected text ends after the colon because the reason that follows comes from the
    // system. Empty class bytes tell the test not to create the file at all.
    QTest::newRow("a class file that is not there")
        << QByteArray() << QString() << u"out"_s << u"cannot read the class file %1/class.csv: "_s;
    QTest::newRow("an OUTDIR that is a file")
        << good << u"out"_s << u"out"_s << u"cannot write into %1/out: it is not a folder\n"_s;
    // The parent of the output folder is a regular file, so creating the folder fails even for a
    // user with all rights.
    QTest::newRow("an OUTDIR that cannot be made, below a file")
        << good << u"blocker"_s << u"blocker/out"_s
        << u"cannot create the folder %1/blocker/out: a part of the path is not a folder\n"_s;
}

// Sets up the faulty input of each case, runs the tool and expects one line of error, code 2,
// nothing on the standard output and an unchanged folder. "%1" in the expected text becomes the
// temporary folder, whose path is known only here.
void TestBatchTool::refusesWithoutWritingAnything()
{
    QFETCH(QByteArray, classBytes);
    QFETCH(QString, blockingFile);
    QFETCH(QString, outDir);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"class.csv"_s);
    if (!classBytes.isEmpty())
        QVERIFY(TestFiles::writeAll(classPath, classBytes));
    if (!blockingFile.isEmpty())
        QVERIFY(TestFiles::writeAll(folder.filePath(blockingFile), "a teacher's file"));
    const QStringList before = TestFiles::snapshot(folder.path());

    const ToolRun run = runTool({classPath, folder.filePath(outDir)});

    const QString expected = errors(QDir::toNativeSeparators(error.arg(folder.path())));
    QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(TestFiles::snapshot(folder.path()), before);
}

void TestBatchTool::aFolderThatTakesNoNewFileIsRefused()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(samplePupils().at(0))})));
    const QString outDir = folder.filePath(u"out"_s);
    QVERIFY(QDir().mkdir(outDir));
    if (!TestFiles::forbidNewEntries(outDir))
        QSKIP("this system or user cannot forbid new entries in a folder");

    const ToolRun run = runTool({classPath, outDir});
    // Permission is given back before the first comparison: a failed QCOMPARE leaves the function
    // at once, and the temporary folder might then not be removable.
    TestFiles::allowNewEntries(outDir);

    QCOMPARE(
        run.err,
        errors(u"cannot write into the folder "_s + QDir::toNativeSeparators(outDir) + u": permission denied\n"_s));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(filesIn(outDir), QStringList());
}

void TestBatchTool::misuseIsNamedInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("misuse");
    // No file of this name is created, so these cases also show that the arguments are checked
    // before the class file is opened.
    const QString classFile = u"class.csv"_s;
    QTest::newRow("no arguments") << QStringList() << u"the class file and the output folder are missing"_s;
    QTest::newRow("only the class file") << QStringList{classFile}
                                         << u"the output folder is missing after 'class.csv'"_s;
    QTest::newRow("one operand too many")
        << QStringList{classFile, u"out"_s, u"more"_s} << u"one operand too many: 'more'"_s;
    QTest::newRow("an empty OUTDIR") << QStringList{classFile, QString()} << u"the output folder's name is empty"_s;
    QTest::newRow("an unknown option") << QStringList{u"--bogus"_s, classFile, u"out"_s}
                                       << u"unknown option '--bogus'"_s;
    QTest::newRow("an unknown short option after the operands")
        << QStringList{classFile, u"out"_s, u"-x"_s} << u"unknown option '-x'"_s;
    QTest::newRow("the places listed, but no OUTDIR")
        << QStringList{u"--places"_s, classFile} << u"the output folder is missing after 'class.csv'"_s;
    QTest::newRow("an unknown format") << QStringList{u"--format"_s, u"doc"_s, classFile, u"out"_s}
                                       << u"unknown format 'doc': it must be txt, pdf or odt"_s;
    QTest::newRow("a format without its name")
        << QStringList{u"--format"_s} << u"the option '--format' needs a value: txt, pdf or odt"_s;
    QTest::newRow("two formats") << QStringList{u"--format=pdf"_s, u"--format=odt"_s, classFile, u"out"_s}
                                 << u"the option '--format' is given twice"_s;
    QTest::newRow("a purpose without its text")
        << QStringList{classFile, u"out"_s, u"--purpose"_s}
        << u"the option '--purpose' needs a value: what the characteristic is for"_s;
    // One purpose is given after an equals sign and the other as a separate argument, so both
    // spellings have to count as the same option.
    QTest::newRow("two purposes") << QStringList{u"--purpose=в ДЮСШ"_s, u"--purpose"_s, u"в ПМПК"_s, classFile,
                                                 u"out"_s}
                                  << u"the option '--purpose' is given twice"_s;
    QTest::newRow("a flag given twice") << QStringList{u"--finished"_s, classFile, u"out"_s, u"--finished"_s}
                                        << u"the option '--finished' is given twice"_s;
    QTest::newRow("a value given to a flag")
        << QStringList{u"--places=yes"_s, classFile, u"out"_s} << u"the option '--places' takes no value"_s;
    QTest::newRow("an option that would clear the terminal is shown escaped")
        << QStringList{u"--\x1b[2J"_s, classFile, u"out"_s} << u"unknown option '--\\x1b[2J'"_s;
}

void TestBatchTool::misuseIsNamedInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, misuse);

    const ToolRun run = runTool(arguments);

    // The whole output is compared, so the misuse and the pointer to the help have to be the only
    // two lines.
    QCOMPARE(run.err, u"stelmar-batch: "_s + misuse + u"\nSee 'stelmar-batch --help'.\n"_s);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
}

void TestBatchTool::helpAndVersionAreNoError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    const QString usage =
        u"usage: stelmar-batch [--finished] [--purpose TEXT] [--places] [--format txt|pdf|odt] [--class-pdf]"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << usage;
    QTest::newRow("-h") << QStringList{u"-h"_s} << usage;
    // Asking for help wins over the operands before it, although the class file named there does
    // not exist.
    QTest::newRow("--help after the operands") << QStringList{u"class.csv"_s, u"out"_s, u"--help"_s} << usage;
    QTest::newRow("--version") << QStringList{u"--version"_s} << u"stelmar-batch "_s + QStringLiteral(STELMAR_VERSION);
}

void TestBatchTool::helpAndVersionAreNoError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    const ToolRun run = runTool(arguments);

    QCOMPARE(run.out.section(u'\n', 0, 0), firstLine);
    QVERIFY(run.out.endsWith(u'\n'));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
}

void TestBatchTool::optionsAfterTheOperandsAreTaken()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // After "--" a name that starts with "-" is a name.
    const QString outDir = u"-out"_s;
    // Absolute before the working folder changes: on Windows a path from
    // the root belongs to the current drive.
    const QString sample = QFileInfo(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s).absoluteFilePath();
    QProcess process;
    // This process is set up by hand because runTool() offers no way to choose a working folder,
    // and the relative output name has to be resolved against the temporary one.
    process.setProcessEnvironment(inLocale(u"C"_s));
    process.setWorkingDirectory(folder.path());
    // The option stands after the first operand and still has to be taken as an option. The "--"
    // then ends the options, and "-out" is read as the output folder.
    process.start(QStringLiteral(STELMAR_BATCH_TOOL), {sample, u"--finished"_s, u"--"_s, outDir});
    QVERIFY(process.waitForFinished(120000));

    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    const QString written = folder.filePath(outDir + u"/Иванова_Анна_Сергеевна.doc"_s);
    const Pupil first = samplePupils().first();
    Pupil finished = first;
    finished.record.style = StudentRecord::Style::Finished;
    QCOMPARE(TestFiles::readAll(written), finished.expectedFile());
    // Makes sure that the two styles differ for this pupil. If they were equal, the comparison
    // above would pass even with --finished ignored.
    QVERIFY(finished.expectedFile() != first.expectedFile());
}

void TestBatchTool::messagesSpeakTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");

    // Turns one situation into three rows: the C locale and British English both expect the
    // English texts, and the Russian locale the Russian ones. The situation's name is also a
    // column, since the test picks its set-up by that name.
    const auto both = [](const char *situation, const QString &english, const QString &englishOut,
                         const QString &russian, const QString &russianOut) {
        QTest::addRow("%s, in English", situation) << u"C"_s << QString::fromUtf8(situation) << english << englishOut;
        QTest::addRow("%s, in English for en_GB", situation)
            << u"en_GB.UTF-8"_s << QString::fromUtf8(situation) << english << englishOut;
        QTest::addRow("%s, in Russian", situation)
            << u"ru_RU.UTF-8"_s << QString::fromUtf8(situation) << russian << russianOut;
    };
    both("an unknown option", u"stelmar-batch: unknown option '--bogus'\nSee 'stelmar-batch --help'.\n"_s, QString(),
         u"stelmar-batch: неизвестный параметр «--bogus»\nСправка: «stelmar-batch --help».\n"_s, QString());
    both("a bad row", u"stelmar-batch: line 3: Sex: 'x' is not муж or жен\n"_s, u"1 written, 1 skipped, in %1/out\n"_s,
         u"stelmar-batch: строка 3: Sex: 'x' — не муж и не жен\n"_s, u"записано: 1, пропущено: 1, в папке %1/out\n"_s);
    both("a folder below a file",
         u"stelmar-batch: cannot create the folder %1/blocker/out: a part of the path is not a folder\n"_s, QString(),
         u"stelmar-batch: не удалось создать папку %1/blocker/out: часть пути — не папка\n"_s, QString());
    both("a missing dictionary",
         u"stelmar-batch: unknown words are not listed: The Russian dictionary (ru_RU.aff and ru_RU.dic) is not in "
         u"any of the folders: …. Spell checking is off.\n"_s,
         u"…\n1 written, 0 skipped, … places to check, in %1/out\n"_s,
         u"stelmar-batch: незнакомые слова не перечислены: Русский словарь (ru_RU.aff и ru_RU.dic) не найден ни в "
         u"одной из папок: …. Проверка орфографии отключена.\n"_s,
         u"…\nзаписано: 1, пропущено: 0, мест для проверки: …, в папке %1/out\n"_s);
    both("a pipe where a file goes",
         u"stelmar-batch: line 2: Could not create the file %1/out/Иванова_Анна_Сергеевна.doc; it is not a regular "
         u"file but a named pipe\n…"_s,
         u"0 written, 2 skipped, in %1/out\n"_s,
         u"stelmar-batch: строка 2: Не удалось создать файл %1/out/Иванова_Анна_Сергеевна.doc; это не обычный файл, "
         u"а именованный канал\n…"_s,
         u"записано: 0, пропущено: 2, в папке %1/out\n"_s);
}

void TestBatchTool::messagesSpeakTheUsersLanguage()
{
#ifdef Q_OS_WIN
    QSKIP("Windows takes the language of messages from the user's display language, which a test cannot set for "
          "one program (LC_ALL and LANGUAGE mean nothing there)");
#endif
    QFETCH(QString, locale);
    QFETCH(QString, situation);
    QFETCH(QString, err);
    QFETCH(QString, out);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"class.csv"_s);
    QStringList arguments{classPath, folder.filePath(u"out"_s)};
    const Pupil first = samplePupils().first();
    QProcessEnvironment environment = inLocale(locale);
    // Each branch prepares what its situation needs and adjusts the arguments. The names have to
    // match those in the table exactly: a name that none of the conditions knows would end in the
    // last branch, which sets up the named pipe.
    if (situation == u"an unknown option"_s) {
        arguments.prepend(u"--bogus"_s);
    } else if (situation == u"a missing dictionary"_s) {
        QVERIFY(TestFiles::writeAll(classPath, classFile({row(first)})));
        arguments.prepend(u"--places"_s);
        // The variables that name the system's and the user's data folders now point to a folder
        // that does not exist, which hides any dictionary installed there.
        environment.insert(u"XDG_DATA_DIRS"_s, folder.filePath(u"no-dictionaries"_s));
        environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"no-dictionaries"_s));
    } else if (situation == u"a bad row"_s) {
        QVERIFY(TestFiles::writeAll(classPath,
                                    classFile({row(first), row(samplePupils().at(2)).replace(u";жен;"_s, u";x;"_s)})));
    } else if (situation == u"a folder below a file"_s) {
        QVERIFY(TestFiles::writeAll(classPath, classFile({row(first)})));
        QVERIFY(TestFiles::writeAll(folder.filePath(u"blocker"_s), "a teacher's file"));
        arguments.last() = folder.filePath(u"blocker/out"_s);
    } else {
        // The pipe makes the first row fail and the bad Sex cell the second, which gives the
        // expected 0 written and 2 skipped. The message for the second row falls under the "…" of
        // the expected text.
        QVERIFY(TestFiles::writeAll(classPath, classFile({row(first), row(first).replace(u";жен;"_s, u";?;"_s)})));
        QVERIFY(QDir().mkpath(folder.filePath(u"out"_s)));
        if (!TestFiles::makePipe(folder.filePath(u"out/Иванова_Анна_Сергеевна.doc"_s)))
            QSKIP("named pipes need a POSIX system");
    }

    const ToolRun run = runTool(arguments, environment);

    // "…" stands for what the case is not about: the folders searched, the
    // places listed, the line of a row there only to be skipped.
    const QString shownFolder = QDir::toNativeSeparators(folder.path());
    const auto matching = [&shownFolder](const QString &expected) {
        // The folder is put in before the pieces are escaped, so that dots and backslashes in its
        // path are taken literally. "a…b" becomes \Aa(?s:.*)b\z: the gap may run over several
        // lines, yet the whole output has to match from its start to its end.
        QStringList parts = QString(expected).replace(u"%1"_s, shownFolder).split(u'…');
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        return QRegularExpression(u"\\A"_s + parts.join(u"(?s:.*)"_s) + u"\\z"_s);
    };
    QVERIFY2(matching(err).match(run.err).hasMatch(), qPrintable(run.err));
    QVERIFY2(matching(out).match(run.out).hasMatch(), qPrintable(run.out));
}

void TestBatchTool::placesAreListedAfterWritingAndCounted()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outDir = folder.filePath(u"out"_s);

    const ToolRun run = runTool({u"--places"_s, QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s, outDir});

    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QStringList lines = run.out.split(u'\n');
    // The output ends with a newline, so the last piece is empty. The summary is taken off next,
    // and what remains is one line for each place, whose number the summary has to state.
    QCOMPARE(lines.takeLast(), QString());
    const QString summaryLine = lines.takeLast();
    QCOMPARE(summaryLine,
             u"4 written, 0 skipped, "_s + QString::number(lines.size()) + u" places to check, in "_s
                 + QDir::toNativeSeparators(outDir));

    // The file part is greedy and gives back only as much as the rest needs, so a colon within the
    // path, as after a Windows drive letter, stays in the file name.
    static const QRegularExpression format(
        u"^(.+):(\\d+):(\\d+): (blank|choice|undeclined-name|unsure-name|other-name|unknown-word): (.+)$"_s);
    QSet<QString> filesWithTheGradeBlank;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = format.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // Line and column point at the place in the file as saved.
        const QString file = match.captured(1);
        const QStringList saved = Windows1251::decode(TestFiles::readAll(file)).split(u"\r\n"_s);
        const QString text = match.captured(5);
        // Lines and columns count from 1, hence both subtractions. value() gives an empty string
        // for a line beyond the end, so a wrong line number fails the comparison instead of going
        // out of range.
        QCOMPARE(saved.value(match.captured(2).toInt() - 1).mid(match.captured(3).toInt() - 1, text.size()), text);
        // In the sentence quoted below, 27 characters stand before the two underscores, so the
        // blank begins in column 28. The set keeps each file once, and its size is then the number
        // of files with this blank.
        if (line.endsWith(u":5:28: blank: __"_s))
            filesWithTheGradeBlank.insert(file);
    }
    // "Обучается в данной школе с __ класса." in every file.
    QCOMPARE(filesWithTheGradeBlank.size(), 4);
}

void TestBatchTool::finishedPlacesNameBothContradictingLinesAndTheFactsToCheck()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outDir = folder.filePath(u"out"_s);
    // Public work, yet no part in public affairs; the school's property
    // damaged, which only the teacher can confirm.
    Pupil pupil = samplePupils().first();
    pupil.answerCells = u"2;1;1;5;2;2;2;2;5;1;2;1;1;2;1;1;1;1;2;2;3;1;2;2;3;2;1;2;1;1;1;2"_s;
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(pupil)})));

    const ToolRun run =
        runTool({u"--finished"_s, u"--purpose"_s, u"в спортивную школу"_s, u"--places"_s, classPath, outDir});

    QCOMPARE(run.exitCode, 0);
    const QString file = QDir::toNativeSeparators(QDir(outDir).filePath(u"Иванова_Анна_Сергеевна.doc"_s));
    const QStringList saved = Windows1251::decode(TestFiles::readAll(file)).split(u"\r\n"_s);
    QCOMPARE(saved.at(saved.size() - 6), u"Характеристика выдана для предъявления в спортивную школу."_s);
    // The activities paragraph holds both sentences of the pair.
    const QStringList lines = run.out.split(u'\n');
    const QString work = u"Она занимается общественно полезным трудом: ___."_s;
    const QString affairs = u"В общественных делах участия не принимает, от выполнения поручений уклоняется."_s;
    // indexOf() gives -1 when no line matches, and the added 1 turns that into 0, which the next
    // check rejects. For a line that is found, the same 1 turns the index into a number counted
    // from 1.
    const int line = int(saved.indexOf(QRegularExpression(u"Она занимается общественно полезным трудом.*"_s))) + 1;
    QVERIFY2(line > 0, qPrintable(saved.join(u'\n')));
    // The line names the first sentence with its place and, after "<>", the line and text of the
    // second. Both stand in one paragraph here, so the same line number appears twice.
    const QString contradiction = file + u':' + QString::number(line) + u":1: contradiction: "_s + work + u" <> "_s
        + QString::number(line) + u": "_s + affairs;
    QVERIFY2(lines.contains(contradiction), qPrintable(run.out));
    // Just the end of the line is compared: the test is about the fact being listed for checking,
    // and does not fix its line and column.
    const auto checked = std::find_if(lines.cbegin(), lines.cend(), [](const QString &place) {
        return place.endsWith(u": check: допускает порчу школьного имущества"_s);
    });
    QVERIFY2(checked != lines.cend(), qPrintable(run.out));
}

void TestBatchTool::eachFormatWritesTheClassWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain text asked for by name") << QStringList{u"--format"_s, u"txt"_s} << u".doc"_s;
    QTest::newRow("PDF") << QStringList{u"--format"_s, u"pdf"_s} << u".pdf"_s;
    QTest::newRow("OpenDocument, with the name after an equals sign") << QStringList{u"--format=odt"_s} << u".odt"_s;
}

// Writes a class of five, two of them with one name, in each format and with no display to draw
// on. Plain text is compared byte for byte; for PDF and OpenDocument the text is taken out of the
// file again and searched for every line of the composed characteristic.
void TestBatchTool::eachFormatWritesTheClassWithoutADisplay()
{
    QFETCH(QStringList, options);
    QFETCH(QString, extension);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outDir = folder.filePath(u"out"_s);
    QList<Pupil> pupils = samplePupils();
    // Two pupils of one name: the second gets a number before the extension.
    pupils.append(pupils.first());
    QStringList rows;
    for (const Pupil &each : pupils)
        rows += row(each);
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));
    // No display of any kind, as on a server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(variable);

    const ToolRun run = runTool(options + QStringList{classPath, outDir}, environment);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, summary(5, 0, outDir));
    const QString first = pupils.first().record.Surname + u'_' + pupils.first().record.FirstName + u'_'
        + pupils.first().record.Patronymic;
    QCOMPARE(run.err,
             errors(u"line 6: "_s + first + extension + u" is already taken by line 2; written as "_s + first
                    + u" (2)"_s + extension + u'\n'));
    for (const Pupil &each : samplePupils()) {
        const QString name = each.record.Surname + u'_' + each.record.FirstName + u'_' + each.record.Patronymic;
        const QString path = QDir(outDir).filePath(name + extension);
        const QString text = CharacteristicComposer::compose(each.record, answers(each.answerCells));
        // Empty lines are left out, since they only space the text and could not be looked for in
        // what is extracted from a printed format.
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        if (extension == u".doc"_s) {
            QCOMPARE(TestFiles::readAll(path), each.expectedFile());
        } else if (extension == u".pdf"_s) {
            // An empty result means that the helper program is not installed, so the contents
            // cannot be checked and the rest of the test is skipped.
            const std::optional<QStringList> pages = DocumentText::pdfPages(path);
            if (!pages)
                QSKIP("pdftotext (poppler-utils) is not installed");
            const std::optional<QString> missing = DocumentText::firstMissing(pages->join(u'\n'), lines);
            QVERIFY2(!missing, qPrintable(name + u": "_s + missing.value_or(QString())));
        } else {
            const std::optional<QString> content = DocumentText::zipEntry(path, u"content.xml"_s);
            if (!content)
                QSKIP("unzip is not installed");
            const std::optional<QString> missing =
                DocumentText::firstMissing(DocumentText::odfParagraphs(*content).join(u'\n'), lines);
            QVERIFY2(!missing, qPrintable(name + u": "_s + missing.value_or(QString())));
        }
    }
    QCOMPARE(filesIn(outDir).size(), 5);
}

void TestBatchTool::theClassPdfHoldsEveryPupilFromANewPage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("classFileName");
    QTest::addColumn<QString>("classPdfName");
    QTest::newRow("beside the plain text files") << QStringList{u"--class-pdf"_s} << u"7 А.csv"_s << u"7 А.pdf"_s;
    // The class PDF is named after the class file, here the same name as the first pupil's. The
    // pupil's own PDF keeps the plain name, and the class PDF gets the (2).
    QTest::newRow("beside PDFs, one of them of the class file's name")
        << QStringList{u"--format=pdf"_s, u"--class-pdf"_s} << u"Иванова_Анна_Сергеевна.csv"_s
        << u"Иванова_Анна_Сергеевна (2).pdf"_s;
}

void TestBatchTool::theClassPdfHoldsEveryPupilFromANewPage()
{
    QFETCH(QStringList, options);
    QFETCH(QString, classFileName);
    QFETCH(QString, classPdfName);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outDir = folder.filePath(u"out"_s);
    const QList<Pupil> pupils = samplePupils();
    QStringList rows;
    for (const Pupil &each : pupils)
        rows += row(each);
    // A bad row is left out of the class PDF as it is of the folder.
    rows.insert(1, row(pupils.first()).replace(u";жен;"_s, u";?;"_s));
    const QString classPath = folder.filePath(classFileName);
    QVERIFY(TestFiles::writeAll(classPath, classFile(rows)));

    const ToolRun run = runTool(options + QStringList{classPath, outDir});

    QCOMPARE(run.exitCode, 1);
    // chopped(1) takes the newline off the usual summary, so that the name of the class PDF can
    // follow on the same line.
    QCOMPARE(run.out, summary(4, 1, outDir).chopped(1) + u"; all of them in "_s + classPdfName + u'\n');
    // Four characteristics and the class PDF; the skipped row leaves no file.
    QCOMPARE(filesIn(outDir).size(), 5);
    const std::optional<QStringList> pages = DocumentText::pdfPages(QDir(outDir).filePath(classPdfName));
    if (!pages)
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Each characteristic from a page of its own, in the order of the rows,
    // and counting its own pages.
    QList<qsizetype> firstPages;
    for (qsizetype page = 0; page < pages->size(); ++page) {
        const QString head = pages->at(page).trimmed().section(u'\n', 0, 0).trimmed();
        // A page that begins with the title opens the next characteristic. Any other page has to
        // begin with its number within the current one: if a characteristic starts at index 2, the
        // page at index 3 must show 2.
        if (head == u"Характеристика"_s) {
            firstPages.append(page);
            continue;
        }
        // The very first page has to carry the title; this check also keeps last() from being
        // called on an empty list.
        QVERIFY(!firstPages.isEmpty());
        QCOMPARE(head, QString::number(page - firstPages.last() + 1));
    }
    // Has to hold before the loop below, which looks up the first page of each pupil by index.
    QCOMPARE(firstPages.size(), pupils.size());
    QCOMPARE(firstPages.first(), 0);
    for (qsizetype index = 0; index < pupils.size(); ++index) {
        // A characteristic reaches to the first page of the next one, and the last to the end of
        // the document. Searching only these pages shows that the text stands under its own pupil.
        const qsizetype end = index + 1 < firstPages.size() ? firstPages.at(index + 1) : pages->size();
        const QString text = pages->mid(firstPages.at(index), end - firstPages.at(index)).join(u'\n');
        const QStringList lines =
            CharacteristicComposer::compose(pupils.at(index).record, answers(pupils.at(index).answerCells))
                .split(u'\n', Qt::SkipEmptyParts);
        const std::optional<QString> missing = DocumentText::firstMissing(text, lines);
        QVERIFY2(!missing, qPrintable(pupils.at(index).record.Surname + u": "_s + missing.value_or(QString())));
    }
}

void TestBatchTool::withoutItsDocumentsProgramNoPrintedFormatIsWritten()
{
    // The plain text tool alone, as when the printed formats' program was
    // left out of an installation.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString tool = folder.filePath(u"stelmar-batch"_s);
    // The copy is alone in the temporary folder, so nothing stands beside it. It is started
    // directly because runTool() uses the built tool in its own place.
    QVERIFY(QFile::copy(QStringLiteral(STELMAR_BATCH_TOOL), tool));
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(samplePupils().first())})));
    const QString outDir = folder.filePath(u"out"_s);

    for (const QStringList &options : {QStringList{u"--format=pdf"_s}, QStringList{u"--class-pdf"_s}}) {
        QProcess process;
        process.setProcessEnvironment(inLocale(u"C"_s));
        process.start(tool, options + QStringList{classPath, outDir});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(
            TestFiles::consoleText(process.readAllStandardError()),
            errors(
                u"cannot write PDF or OpenDocument: stelmar-batch-documents is not installed beside stelmar-batch\n"_s));
        // The refusal has to come before the output folder is created, so that a run which cannot
        // succeed leaves nothing behind.
        QVERIFY(!QFileInfo::exists(outDir));
    }
    // Plain text needs no more.
    QCOMPARE(QProcess::execute(tool, {classPath, outDir}), 0);
    QCOMPARE(filesIn(outDir).size(), 1);
}

void TestBatchTool::withoutAnyFontNoPrintedFormatIsWritten()
{
    // Both programs where no font is beside them, on a system whose fonts
    // are hidden from them: the offscreen platform then has none, as on a
    // Windows PC where the fonts folder was left out.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QFileInfo built(QStringLiteral(STELMAR_BATCH_TOOL));
    const QString tool = folder.filePath(built.fileName());
    QVERIFY(QFile::copy(built.filePath(), tool));
    // Carries over the suffix of the built tool, such as .exe on Windows, and adds nothing where
    // programs have none.
    const QString documents =
        u"stelmar-batch-documents"_s + (built.suffix().isEmpty() ? QString() : u'.' + built.suffix());
    QVERIFY(QFile::copy(built.dir().filePath(documents), folder.filePath(documents)));
    const QString classPath = folder.filePath(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classFile({row(samplePupils().first())})));
    const QString noFonts = folder.filePath(u"no-fonts"_s);
    QVERIFY(QDir().mkpath(noFonts));
    const QString fontconfig = folder.filePath(u"fonts.conf"_s);
    // A complete fontconfig file that names a cache folder but no folder with fonts, so that
    // fontconfig finds none at all.
    QVERIFY(TestFiles::writeAll(fontconfig,
                                "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + QFile::encodeName(noFonts)
                                    + "</cachedir></fontconfig>\n"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first variable replaces the system's font configuration, and the second points Qt's own
    // font lookup at the empty folder. Both are set so that neither way leads to an installed
    // font.
    environment.insert(u"FONTCONFIG_FILE"_s, fontconfig);
    environment.insert(u"QT_QPA_FONTDIR"_s, noFonts);
    const QString outDir = folder.filePath(u"out"_s);

    for (const QString &format : {u"pdf"_s, u"odt"_s}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(tool, {u"--format"_s, format, classPath, outDir});
        QVERIFY(process.waitForFinished(120000));
        const QString err = TestFiles::consoleText(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 2);
        // One language a line: the reason too is in the user's English.
        QVERIFY2(err.endsWith(u"cannot write PDF or OpenDocument: no font with Russian letters to lay the text out "
                              u"in pages (Liberation Serif or Times New Roman is needed)\n"_s),
                 qPrintable(err));
        // Holds whether the output folder was never made or was left empty, since the listing of a
        // folder that does not exist is empty too.
        QVERIFY(filesIn(outDir).isEmpty());
    }
}

// A QCoreApplication is enough here, because the PDF and OpenDocument layout happens in the
// programs that the tests start and not in this process.
QTEST_GUILESS_MAIN(TestBatchTool)
#include "tst_batchtool.moc"
