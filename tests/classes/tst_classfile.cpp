// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassFile.h"
#include "common/Windows1251.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using Sex = StudentRecord::Sex;

// The ten details followed by the questions Q1 to Q32, 42 columns in all. cells() and the detail
// lists below rely on this order.
QStringList columnNames()
{
    QStringList names{u"School"_s,  u"Teacher"_s, u"Director"_s,  u"Grade"_s,      u"BirthYear"_s,
                      u"Address"_s, u"Surname"_s, u"FirstName"_s, u"Patronymic"_s, u"Sex"_s};
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        names.append(u"Q"_s + QString::number(question));
    return names;
}

// A field as a spreadsheet program writes it: quoted when it has to be.
QString csvField(const QString &value, QChar delimiter)
{
    if (!value.contains(delimiter) && !value.contains(u'"') && !value.contains(u'\n'))
        return value;
    // A quote inside a quoted field is doubled, so МБОУ "Школа; №1" is written as "МБОУ ""Школа;
    // №1""".
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString header(QChar delimiter = u';')
{
    return columnNames().join(delimiter);
}

// The ten detail cells then 32 answer cells; answers holds one character a
// question, '-' for an empty cell, and is padded with empty cells.
QStringList cells(const QStringList &details, const QString &answers)
{
    QStringList row = details;
    for (int question = 0; question < QuestionnaireSize::questionCount; ++question) {
        // Answers shorter than the questionnaire leave the rest empty: "6" gives a 6 for Q1 and
        // empty cells for Q2 to Q32. The number of details is not checked, and the row of empty
        // cells further down passes none at all.
        const QChar answer = question < answers.size() ? answers.at(question) : u'-';
        row.append(answer == u'-' ? QString() : QString(answer));
    }
    return row;
}

QString row(const QStringList &cellValues, QChar delimiter = u';')
{
    QStringList fields;
    for (const QString &value : cellValues)
        fields.append(csvField(value, delimiter));
    return fields.join(delimiter);
}

// The order follows columnNames(), with the sex at index 9. The comma in the address is there on
// purpose: it forces quotes in a comma file and none in a semicolon file.
QStringList annaDetails()
{
    return {u"Школа № 1"_s,   u"Петрова И. В."_s, u"Сидоров П. П."_s, u"5 А"_s,       u"2013"_s,
            u"ул. Мира, 3"_s, u"Иванова"_s,       u"Анна"_s,          u"Сергеевна"_s, u"жен"_s};
}

QStringList petrDetails()
{
    return {u"Школа № 1"_s,      u"Петрова И. В."_s, u"Сидоров П. П."_s, u"5 А"_s,   u"2012"_s,
            u"пр. Победы, 40"_s, u"Смирнов"_s,       u"Пётр"_s,          u"Ильич"_s, u"муж"_s};
}

// One digit a question, 32 in each string. The first three questions have only four options, so
// neither string may have a 5 there; that is why Petr's begins with 443.
const QString annaAnswers = u"12345123451234512345123451234512"_s;
const QString petrAnswers = u"44321543215432154321543215432154"_s;

QString annaRow(QChar delimiter = u';')
{
    return row(cells(annaDetails(), annaAnswers), delimiter);
}

QString petrRow(QChar delimiter = u';')
{
    return row(cells(petrDetails(), petrAnswers), delimiter);
}

// The sex is passed apart from the details, so a test can spell the Sex cell in any way and still
// say what it must be read as. The cell at index 9 is not looked at here.
ClassPupil pupil(int line, const QStringList &details, Sex sex, const QString &answers)
{
    ClassPupil expected;
    expected.line = line;
    expected.record = StudentRecord{details.at(0), details.at(1), details.at(2), details.at(3), details.at(4),
                                    details.at(5), details.at(6), details.at(7), details.at(8), sex};
    // A character that is not a digit stands for no answer, which is 0. Questions past the end of
    // the string keep the value a new ClassPupil has.
    for (int question = 0; question < QuestionnaireSize::questionCount && question < answers.size(); ++question)
        expected.answers[question] = answers.at(question).isDigit() ? answers.at(question).digitValue() : 0;
    return expected;
}

// The line is the one on which the pupil's row starts, counted from 1 with the header included.
ClassPupil anna(int line)
{
    return pupil(line, annaDetails(), Sex::Girl, annaAnswers);
}

ClassPupil petr(int line)
{
    return pupil(line, petrDetails(), Sex::Boy, petrAnswers);
}

// The list is taken by value, so the caller's copy stays as it was and calls can be nested to
// change several cells.
QStringList replaced(QStringList list, int index, const QString &value)
{
    list[index] = value;
    return list;
}

// One line a pupil, every field shown, so that a failed comparison names
// the field that differs.
QStringList described(const QList<ClassPupil> &pupils)
{
    QStringList lines;
    for (const ClassPupil &each : pupils) {
        const StudentRecord &r = each.record;
        QString answers;
        for (const int answer : each.answers)
            answers += QString::number(answer);
        lines.append(QStringList{QString::number(each.line), r.School, r.Teacher, r.Director, r.Grade, r.BirthYear,
                                 r.Address, r.Surname, r.FirstName, r.Patronymic,
                                 r.sex == Sex::Girl ? u"girl"_s : u"boy"_s, answers}
                         .join(u'|'));
    }
    return lines;
}

// Joins the messages of all rows into one list, in order. One row can have several messages, so
// the length says nothing about the number of broken rows.
QStringList messagesOf(const ClassFile &file)
{
    QStringList messages;
    for (const ClassRowError &error : file.rowErrors())
        messages += error.messages;
    return messages;
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// Most tests hand bytes to ClassFile::parse(), which needs no file. ClassFile::read() is tested
// only for what the disk adds: missing files, folders and sizes.
class TestClassFile : public QObject
{
    Q_OBJECT

private slots:
    void readsRows_data();
    void readsRows();
    void rejectsTheWholeFile_data();
    void rejectsTheWholeFile();
    void errorsCarryTheRowsLine();
    void readsAFileFromDisk();
    void cannotReadAMissingFileOrAFolder();
    void aFileBeyondTheCapIsNotRead();
    void aMillionBrokenRowsListTheFirstThousand();
    void readsAHundredThousandRowsInOnePass();
};

// Each of these files is accepted as a whole, even where its rows have errors: a bad row is
// reported and left out, and the good ones around it are still read. Encoding and delimiter are
// expected in each row as the parser should detect them.
void TestClassFile::readsRows_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<ClassPupil>>("pupils");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<ClassFile::Encoding>("encoding");
    QTest::addColumn<QChar>("delimiter");

    const auto Utf8 = ClassFile::Encoding::Utf8;
    const auto Cp1251 = ClassFile::Encoding::Windows1251;
    const QString both = header() + u'\n' + annaRow() + u'\n' + petrRow() + u'\n';

    QTest::newRow("a semicolon file in UTF-8 gives its pupils in order")
        << utf8(both) << QList{anna(2), petr(3)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("a comma file quotes the addresses that hold commas")
        << utf8(header(u',') + u'\n' + annaRow(u',') + u'\n' + petrRow(u',') + u'\n') << QList{anna(2), petr(3)}
        << QStringList() << Utf8 << QChar(u',');
    QTest::newRow("bytes that are not UTF-8 are Windows-1251")
        << Windows1251::encode(both) << QList{anna(2), petr(3)} << QStringList() << Cp1251 << QChar(u';');
    QTest::newRow("a Windows-1251 comma file") << Windows1251::encode(header(u',') + u'\n' + annaRow(u',') + u'\n')
                                               << QList{anna(2)} << QStringList() << Cp1251 << QChar(u',');
    // Left in place, the mark would become part of the name School, and the header would seem to
    // lack that column.
    QTest::newRow("a byte-order mark is not part of the first column's name")
        << QByteArray("\xEF\xBB\xBF") + utf8(both) << QList{anna(2), petr(3)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("CR LF line ends read like LF") << utf8(QString(both).replace(u"\n"_s, u"\r\n"_s))
                                                  << QList{anna(2), petr(3)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("lone CR line ends read like LF") << utf8(QString(both).replace(u"\n"_s, u"\r"_s))
                                                    << QList{anna(2), petr(3)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("the last row needs no line end")
        << utf8(header() + u'\n' + annaRow()) << QList{anna(2)} << QStringList() << Utf8 << QChar(u';');

    const QStringList quotedSchool = replaced(annaDetails(), 0, u"МБОУ \"Школа; №1\""_s);
    QTest::newRow("a quoted field holds the delimiter and doubled quotes")
        << utf8(header() + u'\n' + row(cells(quotedSchool, annaAnswers)) + u'\n' + petrRow())
        << QList{pupil(2, quotedSchool, Sex::Girl, annaAnswers), petr(3)} << QStringList() << Utf8 << QChar(u';');
    const QStringList twoLineAddress = replaced(annaDetails(), 5, u"ул. Мира,\nд. 3"_s);
    QTest::newRow("a quoted line break stays in the field and counts as a line")
        << utf8(header() + u'\n' + row(cells(twoLineAddress, annaAnswers)) + u'\n' + petrRow())
        << QList{pupil(2, twoLineAddress, Sex::Girl, annaAnswers), petr(4)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("a quoted CR LF inside a field reads as one line break")
        << utf8(header() + u"\r\n"_s + row(cells(twoLineAddress, annaAnswers)).replace(u"\n"_s, u"\r\n"_s) + u"\r\n"_s
                + petrRow())
        << QList{pupil(2, twoLineAddress, Sex::Girl, annaAnswers), petr(4)} << QStringList() << Utf8 << QChar(u';');
    // The apostrophe goes only where it guards text that a spreadsheet would take for a formula:
    // '=2+3 is read as =2+3, while '7 in the next row keeps its apostrophe.
    QTest::newRow("a cell guarded from spreadsheets reads as the text it guards")
        << utf8(header() + u'\n' + row(cells(replaced(annaDetails(), 3, u"'=2+3"_s), annaAnswers)))
        << QList{pupil(2, replaced(annaDetails(), 3, u"=2+3"_s), Sex::Girl, annaAnswers)} << QStringList() << Utf8
        << QChar(u';');
    QTest::newRow("an apostrophe before plain text is the teacher's own")
        << utf8(header() + u'\n' + row(cells(replaced(annaDetails(), 3, u"'7"_s), annaAnswers)))
        << QList{pupil(2, replaced(annaDetails(), 3, u"'7"_s), Sex::Girl, annaAnswers)} << QStringList() << Utf8
        << QChar(u';');
    // The blanks around the first name and the empty year of birth are kept as data. Only Sex and
    // the answers are trimmed before they are read.
    const QStringList blanks = replaced(replaced(annaDetails(), 7, u" Анна "_s), 4, QString());
    QTest::newRow("details are taken as they stand, blanks and empty ones included")
        << utf8(header() + u'\n' + row(cells(blanks, annaAnswers))) << QList{pupil(2, blanks, Sex::Girl, annaAnswers)}
        << QStringList() << Utf8 << QChar(u';');

    // Names and cells are reversed alike and get their extra column at the same index, 3, so each
    // cell stays under its own name. The column without a name at the end holds a 7 that must not
    // be taken for an answer. Joining without quotes is possible because no value here holds a
    // semicolon.
    QStringList reordered = columnNames();
    std::reverse(reordered.begin(), reordered.end());
    reordered[reordered.indexOf(u"Surname"_s)] = u"  sURNAME "_s;
    reordered[reordered.indexOf(u"Q7"_s)] = u"q7"_s;
    reordered.insert(3, u"Примечание"_s);
    reordered.append(QString());
    QStringList reorderedCells = cells(annaDetails(), annaAnswers);
    std::reverse(reorderedCells.begin(), reorderedCells.end());
    reorderedCells.insert(3, u"любит рисовать"_s);
    reorderedCells.append(u"7"_s);
    QTest::newRow("columns in another order, in any case, with blanks and extra columns")
        << utf8(reordered.join(u';') + u'\n' + reorderedCells.join(u';')) << QList{anna(2)} << QStringList() << Utf8
        << QChar(u';');

    QString sexes = header();
    QList<ClassPupil> sexPupils;
    const QList<std::pair<QString, Sex>> spellings{{u"муж"_s, Sex::Boy}, {u"жен"_s, Sex::Girl}, {u"м"_s, Sex::Boy},
                                                   {u"ж"_s, Sex::Girl},  {u"МУЖ"_s, Sex::Boy},  {u"Жен"_s, Sex::Girl},
                                                   {u"М"_s, Sex::Boy},   {u" ж "_s, Sex::Girl}};
    for (const auto &[spelling, sex] : spellings) {
        sexes += u'\n' + row(cells(replaced(annaDetails(), 9, spelling), annaAnswers));
        sexPupils.append(pupil(int(sexPupils.size()) + 2, annaDetails(), sex, annaAnswers));
    }
    QTest::newRow("sex spellings: муж, жен, м, ж in any case, with blanks")
        << utf8(sexes) << sexPupils << QStringList() << Utf8 << QChar(u';');

    // The string gives Q1 the answer 0, Q2 an empty cell and Q3 a 3. Q4 is the cell at index 13,
    // where the blanks around the 4 are ignored, so the answers read 0, 0, 3, 4 and then none.
    QStringList noAnswers = cells(annaDetails(), u"0-3"_s);
    noAnswers[13] = u" 4 "_s;
    QTest::newRow("an empty or 0 answer is no answer; blanks around a digit do not count")
        << utf8(header() + u'\n' + row(noAnswers)) << QList{pupil(2, annaDetails(), Sex::Girl, u"0034"_s)}
        << QStringList() << Utf8 << QChar(u';');

    // A question's cell is at its number plus 9, so index 10 is Q1 and index 21 is Q12. The value
    // 05 is refused although it equals 5 as a number: an answer is a single digit. The range in
    // each message is that of its question, 1–4 up to Q3 and 1–5 for the others here.
    QStringList badAnswers = cells(annaDetails(), annaAnswers);
    badAnswers[10] = u"6"_s;
    badAnswers[11] = u"-1"_s;
    badAnswers[12] = u"x"_s;
    badAnswers[13] = u"1.5"_s;
    badAnswers[14] = u"05"_s;
    badAnswers[21] = u"6"_s;
    QTest::newRow("every bad answer of a row is named and the row is skipped")
        << utf8(header() + u'\n' + row(badAnswers) + u'\n' + petrRow()) << QList{petr(3)}
        << QStringList{u"line 2: Q1: '6' is not an option 1–4"_s,  u"line 2: Q2: '-1' is not an option 1–4"_s,
                       u"line 2: Q3: 'x' is not an option 1–4"_s,  u"line 2: Q4: '1.5' is not an option 1–5"_s,
                       u"line 2: Q5: '05' is not an option 1–5"_s, u"line 2: Q12: '6' is not an option 1–5"_s}
        << Utf8 << QChar(u';');
    // Questions 1 to 3 have four options: a fifth would add no line to the text.
    QTest::newRow("an answer past the options of its question is named with the question's range")
        << utf8(header() + u'\n' + row(replaced(replaced(cells(annaDetails(), annaAnswers), 11, u"5"_s), 13, u"5"_s)))
        << QList<ClassPupil>() << QStringList{u"line 2: Q2: '5' is not an option 1–4"_s} << Utf8 << QChar(u';');
    // A cell holding only a blank counts as empty after trimming and gets a message of its own,
    // since quoting it would show nothing to the reader.
    QTest::newRow("a sex that is neither муж nor жен")
        << utf8(header() + u'\n' + row(cells(replaced(annaDetails(), 9, u"девочка"_s), annaAnswers)) + u'\n'
                + row(cells(replaced(annaDetails(), 9, u" "_s), annaAnswers)) + u'\n' + petrRow())
        << QList{petr(4)}
        << QStringList{u"line 2: Sex: 'девочка' is not муж or жен"_s, u"line 3: Sex: empty; it must be муж or жен"_s}
        << Utf8 << QChar(u';');
    // A message may be printed to a terminal, where a raw escape sequence from the file would be
    // carried out and not shown.
    QTest::newRow("a Sex cell with a terminal's escape sequence is shown escaped")
        << utf8(header() + u'\n' + row(cells(replaced(annaDetails(), 9, u"\x1b[2J\x1b]0;x\x07"_s), annaAnswers)))
        << QList<ClassPupil>() << QStringList{u"line 2: Sex: '\\x1b[2J\\x1b]0;x\\x07' is not муж or жен"_s} << Utf8
        << QChar(u';');
    // U+202E would turn round the text after it on the screen. It is shown with four hex digits,
    // and the control character U+009B, which fits in one byte, with two.
    QTest::newRow("a bad answer with a right-to-left override and a C1 control is shown escaped")
        << utf8(header() + u'\n' + row(replaced(cells(annaDetails(), annaAnswers), 10, u"7\u202E8\u009B"_s)))
        << QList<ClassPupil>() << QStringList{u"line 2: Q1: '7\\u202e8\\x9b' is not an option 1–4"_s} << Utf8
        << QChar(u';');
    // The header has 43 columns and Anna's row 42, so the message has to name the last column, the
    // one with the escape sequence.
    QTest::newRow("a header cell with an escape sequence is named escaped")
        << utf8(header() + u";\x1b[31mred\n"_s + annaRow()) << QList<ClassPupil>()
        << QStringList{u"line 2: \\x1b[31mred: missing; the row has 42 fields, the header 43"_s} << Utf8 << QChar(u';');
    // The header has 42 + 2000 = 2042 columns and the row 3 fields, so 2039 are missing: five are
    // named and 2034 counted. The message stays short however wide the header is.
    QTest::newRow("a row cut short under a header of many more columns names five and counts the rest")
        << utf8(header() + u";extra"_s.repeated(2000) + u'\n' + u"Школа № 1;Петрова;Сидоров"_s) << QList<ClassPupil>()
        << QStringList{u"line 2: Grade, BirthYear, Address, Surname, FirstName and 2034 more: missing; "
                       u"the row has 3 fields, the header 2042"_s}
        << Utf8 << QChar(u';');
    // In Windows-1251 «Й»» is the bytes C9 BB and «ПЁ» the bytes CF A8, and each pair is also a
    // well-formed UTF-8 character. Finding a few such pairs must not make the file pass for UTF-8
    // with stray bytes in it.
    QTest::newRow("Windows-1251 capitals before » and Ё, which happen to be valid UTF-8, stay Windows-1251")
        << Windows1251::encode(
               header() + u'\n'
               + row(cells(replaced(replaced(annaDetails(), 0, u"«ЛИЦЕЙ»"_s), 7, u"ПЁТР"_s), annaAnswers)))
        << QList{pupil(2, replaced(replaced(annaDetails(), 0, u"«ЛИЦЕЙ»"_s), 7, u"ПЁТР"_s), Sex::Girl, annaAnswers)}
        << QStringList() << Cp1251 << QChar(u';');
    // Of the fifty digits forty are shown, and an ellipsis stands for the rest.
    QTest::newRow("a long bad value is shortened in the message")
        << utf8(header() + u'\n' + row(replaced(cells(annaDetails(), annaAnswers), 10, QString(50, u'7'))))
        << QList<ClassPupil>() << QStringList{u"line 2: Q1: '"_s + QString(40, u'7') + u"…' is not an option 1–4"_s}
        << Utf8 << QChar(u';');

    // Forty cells are the ten details and Q1 to Q30, which leaves Q31 and Q32 without a field.
    QTest::newRow("too few fields name the missing columns")
        << utf8(header() + u'\n' + row(cells(annaDetails(), annaAnswers).mid(0, 40)) + u'\n' + petrRow())
        << QList{petr(3)} << QStringList{u"line 2: Q31, Q32: missing; the row has 40 fields, the header 42"_s} << Utf8
        << QChar(u';');
    QTest::newRow("a row cut short lists the first missing columns")
        << utf8(header() + u'\n' + u"Школа № 1;Петрова"_s) << QList<ClassPupil>()
        << QStringList{u"line 2: Director, Grade, BirthYear, Address, Surname and 35 more: missing; "
                       u"the row has 2 fields, the header 42"_s}
        << Utf8 << QChar(u';');
    // The extra field cannot be dropped quietly: it most often means that an unquoted delimiter
    // split a text, and then the cells after it are all one column off.
    QTest::newRow("too many fields are an error, not dropped")
        << utf8(header() + u'\n' + annaRow() + u";1\n"_s + petrRow()) << QList{petr(3)}
        << QStringList{u"line 2: too many fields: 43, the header has 42; "
                       u"a text that holds ';' must be in double quotes"_s}
        << Utf8 << QChar(u';');
    // The row is built with semicolons, so the comma in the address gets no quotes. Once the
    // semicolons become commas, that address falls into two fields and the row has 43.
    QTest::newRow("an unquoted comma in a comma file makes too many fields")
        << utf8(header(u',') + u'\n' + row(cells(annaDetails(), annaAnswers), u';').replace(u';', u','))
        << QList<ClassPupil>()
        << QStringList{u"line 2: too many fields: 43, the header has 42; "
                       u"a text that holds ',' must be in double quotes"_s}
        << Utf8 << QChar(u',');

    QTest::newRow("a quote that never closes costs only its own row")
        << utf8(header() + u'\n' + annaRow().replace(u"ул. Мира"_s, u"\"ул. Мира"_s) + u'\n' + petrRow() + u'\n')
        << QList{petr(3)} << QStringList{u"line 2: Address: a quote opens here and is never closed"_s} << Utf8
        << QChar(u';');
    QTest::newRow("text after a closing quote")
        << utf8(header() + u'\n' + annaRow().replace(u"Иванова"_s, u"\"Иванова\" Анна"_s) + u'\n' + petrRow())
        << QList{petr(3)} << QStringList{u"line 2: Surname: text follows the closing quote"_s} << Utf8 << QChar(u';');
    const QStringList quotedPetrSchool = replaced(petrDetails(), 0, u"МБОУ \"Школа № 1\""_s);
    QTest::newRow("a stray quote closed by the next row's quoted field costs only its own row")
        << utf8(header() + u'\n' + annaRow().replace(u"ул. Мира"_s, u"\"ул. Мира"_s) + u'\n'
                + row(cells(quotedPetrSchool, petrAnswers)) + u'\n' + annaRow())
        << QList{pupil(3, quotedPetrSchool, Sex::Boy, petrAnswers), anna(4)}
        << QStringList{u"line 2: Address: the quote opened here closes only on line 3, and text follows it"_s} << Utf8
        << QChar(u';');
    // The literal suffix keeps the full length, so the NUL is part of the string and does not end
    // it.
    QTest::newRow("a NUL byte spoils its row only")
        << utf8(header() + u'\n' + annaRow().replace(u"Анна"_s, u"Ан\0на"_s) + u'\n' + petrRow()) << QList{petr(3)}
        << QStringList{u"line 2: FirstName: holds a NUL byte"_s} << Utf8 << QChar(u';');

    QTest::newRow("blank lines and rows of empty cells are skipped; lines still count")
        << utf8(header() + u"\n\n"_s + annaRow() + u"\n;;;;\n   \n\r\n"_s + row(cells({}, QString())) + u'\n'
                + petrRow() + u"\n\n"_s)
        << QList{anna(3), petr(8)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("blank lines before the header")
        << utf8(u"\n\n"_s + both) << QList{anna(4), petr(5)} << QStringList() << Utf8 << QChar(u';');
    QTest::newRow("a header alone is a class without pupils")
        << utf8(header() + u'\n') << QList<ClassPupil>() << QStringList() << Utf8 << QChar(u';');
}

// The status is checked first, because its error text explains an empty list of pupils. Pupils are
// compared as lines of text so that a failure shows the values.
void TestClassFile::readsRows()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<ClassPupil>, pupils);
    QFETCH(QStringList, errors);

    const ClassFile file = ClassFile::parse(input);
    QVERIFY2(file.status().isOk(), qPrintable(file.status().errorText()));
    QCOMPARE(messagesOf(file), errors);
    QCOMPARE(described(file.pupils()), described(pupils));
    QTEST(file.encoding(), "encoding");
    QTEST(file.delimiter(), "delimiter");
}

// Whatever leaves the columns or the encoding in doubt costs the whole file, as no cell could then
// be assigned with certainty. The same mistake in a row below the header costs that row only.
void TestClassFile::rejectsTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");

    QTest::newRow("a header without the Sex column") << utf8(header().replace(u"Sex;"_s, u"Пол;"_s) + u'\n' + annaRow())
                                                     << u"line 1: the header lacks the column Sex"_s;
    QTest::newRow("a header without several columns")
        << utf8(header().replace(u";Q31;Q32"_s, QString()) + u'\n' + annaRow())
        << u"line 1: the header lacks the columns Q31, Q32"_s;
    // With no known delimiter the header is a single field, so all 42 columns are lacking and the
    // hint about delimiters is added to the list.
    QTest::newRow("a tab-separated file hints at the delimiters") << utf8(header(u'\t') + u'\n')
                                                                  << u"line 1: the header lacks the columns "_s
            + columnNames().join(u", "_s) + u" (columns are separated by ';' or ',')"_s;
    QTest::newRow("an empty file") << QByteArray() << u"the class file is empty: it has no header row"_s;
    // A line of nothing but delimiters is as blank as an empty one and cannot serve as the header.
    QTest::newRow("a file of blank lines")
        << QByteArray("\n\r\n;;\n") << u"the class file is empty: it has no header row"_s;
    QTest::newRow("a header with a quote that never closes")
        << utf8(header().replace(u"Q5"_s, u"\"Q5"_s) + u'\n' + annaRow())
        << u"line 1: the header has a quote that is never closed"_s;
    QTest::newRow("a header with text after a closing quote")
        << utf8(header().replace(u"Q5"_s, u"\"Q\"5"_s) + u'\n' + annaRow())
        << u"line 1: the header has text after a closing quote"_s;
    // Names are compared without regard to case, and the message uses the column's proper
    // spelling, Surname, and not the one in the file.
    QTest::newRow("a column named twice, in another case") << utf8(header() + u";surname\n"_s + annaRow() + u";x"_s)
                                                           << u"line 1: the header names the column Surname twice"_s;
    QTest::newRow("a NUL byte in the header")
        << utf8(header().replace(u"Grade"_s, u"Grade\0"_s)) << u"line 1: the header holds a NUL byte"_s;
    QString utf16 = header() + u'\n' + annaRow();
    // The bytes FF FE are the mark of little-endian UTF-16. The size is doubled because each unit
    // of the string takes two bytes.
    QTest::newRow("a UTF-16 file, as some spreadsheets save 'Unicode text'")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << u"the class file is in UTF-16; save it as CSV in UTF-8 or Windows-1251"_s;
    QTest::newRow("one stray byte in a UTF-8 file is named by its line and byte")
        << utf8(header() + u'\n' + annaRow() + u'\n' + u"Школа"_s) + "\xE9" + utf8(u" № 1;"_s + petrRow().mid(10))
        << u"line 3, byte 11: 0xE9 is not UTF-8, though the rest of the class file is; save the file as UTF-8 "
           u"again, or type that character anew"_s;
    // Ж is the bytes D0 96 and chopped(1) removes the second. Before the D0 stand Petr's row and
    // one semicolon, so its number is the size of the row plus 2. The CR LF ends must count as one
    // line break each for the line to be 3.
    QTest::newRow("a UTF-8 file cut in the middle of its last character")
        << utf8(header() + u"\r\n"_s + annaRow() + u"\r\n"_s + petrRow() + u";Ж"_s).chopped(1)
        << u"line 3, byte "_s + QString::number(utf8(petrRow()).size() + 2)
            + u": 0xD0 is not UTF-8, though the rest of the class file is; save the file as UTF-8 again, or type "
              u"that character anew"_s;
    // The mark promises UTF-8, so the parser may not fall back to Windows-1251 as it does for the
    // same bytes without a mark.
    QTest::newRow("a byte-order mark before bytes that are not UTF-8")
        << QByteArray("\xEF\xBB\xBF") + Windows1251::encode(header() + u'\n' + annaRow())
        << u"the class file starts with a UTF-8 byte-order mark but is not valid UTF-8"_s;
}

// A rejected file gives no pupils and no row errors, so a caller that looks only at the lists
// never works with half a class.
void TestClassFile::rejectsTheWholeFile()
{
    QFETCH(QByteArray, input);

    const ClassFile file = ClassFile::parse(input);
    QVERIFY(!file.status().isOk());
    QTEST(file.status().errorText(), "error");
    QVERIFY(file.pupils().isEmpty());
    QVERIFY(file.rowErrors().isEmpty());
}

void TestClassFile::errorsCarryTheRowsLine()
{
    const QStringList twoLineAddress = replaced(annaDetails(), 5, u"ул. Мира,\nд. 3"_s);
    const QString input = header() + u'\n' + row(cells(twoLineAddress, u"6"_s)) + u'\n'
        + row(cells(replaced(petrDetails(), 9, u"?"_s), u"9"_s));
    const ClassFile file = ClassFile::parse(utf8(input));

    QCOMPARE(file.rowErrors().size(), 2);
    QCOMPARE(file.rowErrors().at(0).line, 2);
    QCOMPARE(file.rowErrors().at(1).line, 4);
    QCOMPARE(file.rowErrors().at(1).messages,
             QStringList({u"line 4: Sex: '?' is not муж or жен"_s, u"line 4: Q1: '9' is not an option 1–4"_s}));
}

void TestClassFile::readsAFileFromDisk()
{
    const QString path = QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-cp1251.csv"_s;
    const ClassFile fromDisk = ClassFile::read(path);

    QVERIFY2(fromDisk.status().isOk(), qPrintable(fromDisk.status().errorText()));
    QCOMPARE(fromDisk.encoding(), ClassFile::Encoding::Windows1251);
    QCOMPARE(fromDisk.pupils().size(), 4);
    // Parsing the same bytes must give the same pupils: read() may add nothing to the result but
    // the reading.
    QCOMPARE(fromDisk.pupils(), ClassFile::parse(TestFiles::readAll(path)).pupils());
}

void TestClassFile::cannotReadAMissingFileOrAFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString missing = folder.filePath(u"нет.csv"_s);

    const ClassFile absent = ClassFile::read(missing);
    QVERIFY(!absent.status().isOk());
    // Only the beginning is compared, as the reason after the colon comes from the system and
    // differs between systems. The text for a folder below is the program's own and is compared
    // whole.
    QVERIFY2(absent.status().errorText().startsWith(u"cannot read the class file "_s + QDir::toNativeSeparators(missing)
                                                    + u": "_s),
             qPrintable(absent.status().errorText()));

    const ClassFile aFolder = ClassFile::read(folder.path());
    QCOMPARE(aFolder.status().errorText(),
             u"cannot read the class file "_s + QDir::toNativeSeparators(folder.path()) + u": it is a folder"_s);
}

void TestClassFile::aFileBeyondTheCapIsNotRead()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A sparse file: its size is all that counts.
    const QString huge = folder.filePath(u"huge.csv"_s);
    QFile file(huge);
    // One byte above the cap is the smallest size that must be refused.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(ClassFile::largestFile + 1));
    file.close();
    QStringList paths{huge};
#ifdef Q_OS_UNIX
    // A device that never ends is read up to the cap and no further.
    paths.append(u"/dev/zero"_s);
#endif
    for (const QString &path : paths) {
        const ClassFile read = ClassFile::read(path);
        QCOMPARE(read.status().errorText(),
                 u"cannot read the class file "_s + QDir::toNativeSeparators(path)
                     + u": it is larger than 64 MB, far more than any class needs"_s);
    }
}

void TestClassFile::aMillionBrokenRowsListTheFirstThousand()
{
    constexpr int brokenRows = 1000 * 1000;
    const QByteArray bytes = utf8(header() + u'\n') + QByteArray("\"a\n").repeated(brokenRows) + utf8(petrRow());

    const ClassFile file = ClassFile::parse(bytes);

    QVERIFY(file.status().isOk());
    QCOMPARE(file.pupils(), QList{petr(brokenRows + 2)});
    QCOMPARE(file.rowErrors().size(), ClassFile::listedRowErrors);
    QCOMPARE(file.rowErrors().last().line, int(ClassFile::listedRowErrors) + 1);
    QCOMPARE(file.unlistedRowErrorCount(), brokenRows - ClassFile::listedRowErrors);
    QCOMPARE(file.firstUnlistedLine(), int(ClassFile::listedRowErrors) + 2);
}

// The address holds quotes, the delimiter and a line break, so each row goes through the slower
// paths of the parser, and the bytes are Windows-1251, so the text is decoded as well.
void TestClassFile::readsAHundredThousandRowsInOnePass()
{
    constexpr int rowCount = 100000;
    QString text = header() + u'\n';
    const QString line = row(cells(replaced(annaDetails(), 5, u"ул. \"Мира\";\nд. 3"_s), annaAnswers)) + u'\n';
    // Reserves the room for all rows at once, so that the loop does not copy the growing text
    // again and again.
    text.reserve(text.size() + line.size() * rowCount);
    for (int i = 0; i < rowCount; ++i)
        text += line;
    const QByteArray bytes = Windows1251::encode(text);

    const ClassFile file = ClassFile::parse(bytes);

    QCOMPARE(file.pupils().size(), rowCount);
    QVERIFY(file.rowErrors().isEmpty());
    QCOMPARE(file.pupils().last().line, 2 * rowCount);
}

QTEST_GUILESS_MAIN(TestClassFile)
#include "tst_classfile.moc"
