// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassFile.h"
#include "common/Windows1251.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A class file the windows open: a list of names that the data window's
// fields complete, with or without the answers and the saved files.
class TestClassList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot whose name ends in _data first, then calls its partner once per row that
    // it added, so the two names must stay in step.
    void readsAListOfNames_data();
    void readsAListOfNames();
    void aListStillNeedsTheNamesAndTheSex_data();
    void aListStillNeedsTheNamesAndTheSex();
    void theBatchToolStillNeedsEveryColumn();
    void tellsWhereEachColumnIs();
};

namespace {

using Sex = StudentRecord::Sex;

ClassPupil pupil(int line, const QString &surname, const QString &firstName, const QString &patronymic, Sex sex)
{
    ClassPupil expected;
    expected.line = line;
    expected.record.Surname = surname;
    expected.record.FirstName = firstName;
    expected.record.Patronymic = patronymic;
    expected.record.sex = sex;
    return expected;
}

// The pupil comes in by value, so the caller's own copy stays without the birth year and the
// address and can serve other rows.
ClassPupil with(ClassPupil each, const QString &birthYear, const QString &address)
{
    each.record.BirthYear = birthYear;
    each.record.Address = address;
    return each;
}

// Joins Q1 to Q32 with no delimiter at either end; the caller puts one on each side.
QString answerColumns(QChar delimiter)
{
    QStringList names;
    for (int question = 1; question <= 32; ++question)
        names.append(u"Q"_s + QString::number(question));
    return names.join(delimiter);
}

} // namespace

void TestClassList::readsAListOfNames_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<ClassPupil>>("pupils");

    const ClassPupil anna = pupil(2, u"Иванова"_s, u"Анна"_s, u"Сергеевна"_s, Sex::Girl);
    const ClassPupil petr = pupil(3, u"Смирнов"_s, u"Пётр"_s, u"Ильич"_s, Sex::Boy);

    QTest::newRow("four columns are enough, the other details read as empty")
        << u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\nСмирнов;Пётр;Ильич;муж\n"_s.toUtf8()
        << QList{anna, petr};
    // The quoted address holds the delimiter and must come back as one cell. The second row ends
    // in a comma, so its address is empty, which compares equal to a null QString.
    QTest::newRow("birth years and addresses come with the names when the list has them")
        << u"Surname,FirstName,Patronymic,Sex,BirthYear,Address\n"
           u"Иванова,Анна,Сергеевна,ж,2013,\"ул. Мира, 3\"\nСмирнов,Пётр,Ильич,м,2012,\n"_s.toUtf8()
        << QList{with(anna, u"2013"_s, u"ул. Мира, 3"_s), with(petr, u"2012"_s, QString())};
    // Sex stands first here, so cells must be found through the header and not by a fixed
    // position.
    QTest::newRow("a spreadsheet's Windows-1251 list reads the same")
        << Windows1251::encode(u"Sex;Surname;FirstName;Patronymic\r\nжен;Иванова;Анна;Сергеевна\r\n"_s) << QList{anna};

    ClassPupil answered = anna;
    // The answers run 1, 2, 3, 4, 5, 1 and so on, ending with 2 for index 31. A shift by one
    // column would therefore show in the comparison.
    for (int question = 0; question < 32; ++question)
        answered.answers[question] = question % 5 + 1;
    answered.savedFile = u"/home/teacher/Иванова_Анна_Сергеевна.doc"_s;
    QString answeredRow = u"Иванова;Анна;Сергеевна;жен"_s;
    for (int question = 0; question < 32; ++question)
        answeredRow += u';' + QString::number(question % 5 + 1);
    QTest::newRow("answers and the saved file's name come back as a written list holds them")
        << (u"Surname;FirstName;Patronymic;Sex;"_s + answerColumns(u';') + u";File\n"_s + answeredRow
            + u";/home/teacher/Иванова_Анна_Сергеевна.doc\n"_s)
               .toUtf8()
        << QList{answered};
}

void TestClassList::readsAListOfNames()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<ClassPupil>, pupils);

    // NamesAtLeast is what makes four columns enough; without this argument the same header is
    // refused, as theBatchToolStillNeedsEveryColumn shows.
    const ClassFile file = ClassFile::parse(input, ClassFile::Columns::NamesAtLeast);
    QVERIFY2(file.status().isOk(), qPrintable(file.status().errorText()));
    QVERIFY(file.rowErrors().isEmpty());
    QCOMPARE(file.pupils(), pupils);
}

void TestClassList::aListStillNeedsTheNamesAndTheSex_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");

    QTest::newRow("a list without the sex is refused")
        << "Surname;FirstName;Patronymic\nA;B;C\n"_ba << u"line 1: the header lacks the column Sex"_s;
    QTest::newRow("a list of surnames alone names every column it lacks")
        << "Surname\nA\n"_ba
        << u"line 1: the header lacks the columns FirstName, Patronymic, Sex (columns are separated by ';' or ',')"_s;
    // Column names match whatever their case, so "File" and "file" are the same column, and the
    // message gives it the spelling "File".
    QTest::newRow("the saved file's column named twice is refused")
        << "Surname;FirstName;Patronymic;Sex;File;file\n"_ba << u"line 1: the header names the column File twice"_s;
}

void TestClassList::aListStillNeedsTheNamesAndTheSex()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, error);

    const ClassFile file = ClassFile::parse(input, ClassFile::Columns::NamesAtLeast);
    // The whole text is compared, so a change of wording in the reader has to be made here too. A
    // refused header must also leave no pupils behind.
    QCOMPARE(file.status().errorText(), error);
    QVERIFY(file.pupils().isEmpty());
}

void TestClassList::theBatchToolStillNeedsEveryColumn()
{
    // Called without the second argument, parse asks for the full set of columns. Just the start
    // of the message is checked, because the list of lacking columns goes on.
    const ClassFile file = ClassFile::parse("Surname;FirstName;Patronymic;Sex\nA;B;C;муж\n"_ba);
    QVERIFY(file.status().errorText().startsWith(u"line 1: the header lacks the columns School, Teacher"_s));
    QVERIFY(file.pupils().isEmpty());
}

void TestClassList::tellsWhereEachColumnIs()
{
    // A header with no rows is still a valid list. Fields count from 0, so "sex" is 1 and "file"
    // is 5. The result is -1 both for Q1, which is absent, and for Note, which is there but is not
    // a column the reader knows.
    const ClassFile file =
        ClassFile::parse("Note;sex;Surname;FIRSTNAME;Patronymic;file\n"_ba, ClassFile::Columns::NamesAtLeast);
    QVERIFY(file.status().isOk());
    QCOMPARE(file.fieldOfColumn(u"Sex"_s), 1);
    QCOMPARE(file.fieldOfColumn(u"FirstName"_s), 3);
    QCOMPARE(file.fieldOfColumn(ClassFile::fileColumn()), 5);
    QCOMPARE(file.fieldOfColumn(u"Q1"_s), -1);
    QCOMPARE(file.fieldOfColumn(u"Note"_s), -1);
}

QTEST_GUILESS_MAIN(TestClassList)
#include "tst_classlist.moc"
