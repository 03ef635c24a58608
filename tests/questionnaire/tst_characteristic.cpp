// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"
#include "questionnaire/FinishedText.h"
#include "questionnaire/StringTextBuffer.h"

#include "SamplePupils.h"
#include "TestFiles.h"
#include "WriteFault.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What stands at the path of a save that must fail.
enum class Obstacle { None, OldFile, Folder, Pipe, ReadOnlyFolder };

// An earlier characteristic of some kilobytes, as a teacher would keep.
QByteArray earlierCharacteristic()
{
    // Windows-1251 takes one byte a letter, so the old file is 3500 bytes long.
    return CharacteristicFile::encode(QString(3500, u'ю'), CharacteristicFile::Encoding::Windows1251);
}

// False means that the obstacle could not be made on this system, and the caller then skips the
// row rather than failing it.
bool placeObstacle(Obstacle obstacle, const QString &path)
{
    switch (obstacle) {
    case Obstacle::None:
        return true;
    case Obstacle::OldFile:
        return TestFiles::writeAll(path, earlierCharacteristic());
    case Obstacle::Folder:
        return QDir().mkdir(path);
    case Obstacle::Pipe:
        return TestFiles::makePipe(path);
    case Obstacle::ReadOnlyFolder:
        // The old file has to be written first, while the folder still accepts it. The test that
        // uses this obstacle must call allowSaving afterwards.
        return TestFiles::writeAll(path, earlierCharacteristic()) && TestFiles::forbidSaving(path);
    }
    return false;
}

} // namespace

// Test tables keep their cells as QVariant, so an enum used as a column has to be declared to the
// meta-type system.
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(WriteFault::Kind)

class TestCharacteristic : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table, then its partner runs
    // once for each row. A renamed slot needs its pair renamed too.
    void openingAndClosingLines_data();
    void openingAndClosingLines();
    void finishedTextHasSingleBlanks_data();
    void finishedTextHasSingleBlanks();
    void closingLinesGoInOnce();
    void closingLinesComeOutWhileNothingFollowsThem_data();
    void closingLinesComeOutWhileNothingFollowsThem();
    void appendRule_data();
    void appendRule();
    void removeAppendedOnlyWhileTheTextEndsWithIt();
    void aFieldOfSeveralLinesComposesAsOneLine_data();
    void aFieldOfSeveralLinesComposesAsOneLine();
    void suggestedFileName_data();
    void suggestedFileName();
    void encoding();
    void unstorableCharacters_data();
    void unstorableCharacters();
    void describeCharacters_data();
    void describeCharacters();
    void savingWritesTheChosenFile_data();
    void savingWritesTheChosenFile();
    void refusedSaveLeavesTheOldFile_data();
    void refusedSaveLeavesTheOldFile();
    void writeFailingHalfwayLeavesTheOldFile_data();
    void writeFailingHalfwayLeavesTheOldFile();
    void savingOntoAFullDeviceFailsAndKeepsTheDevice();
    void processEndedInTheMiddleOfASaveLeavesTheOldFile();
};

void TestCharacteristic::openingAndClosingLines_data()
{
    QTest::addColumn<StudentRecord>("record");
    QTest::addColumn<QString>("expected");

    // Called without a style, samplePupil gives a record that composes as the draft. The blank
    // before the line break after «класса.» is part of the expected text.
    QTest::newRow("a girl's lines carry the bracketed endings")
        << samplePupil(StudentRecord::Sex::Girl)
        << u"Характеристика\n\n"
           u"учащейся 7 в класса МОУ СОШ № 3 Орлова(ой) Мария(и,ы) Игоревна(ы) 2012 года рождения.\n"
           u"Проживающая по адресу: п. Лесной, ул. Мира, д. 4.\n"
           u"Обучается в данной школе с __ класса. \n"
           u"\n"
           u"Директор школы:        / Громов А. И. /\n"
           u"Классный руководитель:        / Белова Н. С. /\n"
           u"дата __________\n"_s;
    QTest::newRow("a boy's patronymic gets a plain ending")
        << samplePupil(StudentRecord::Sex::Boy)
        << u"Характеристика\n\n"
           u"учащегося 7 в класса МОУ СОШ № 3 Орлов(а) Пётр(а,я) Игоревича 2012 года рождения.\n"
           u"Проживающий по адресу: п. Лесной, ул. Мира, д. 4.\n"
           u"Обучается в данной школе с __ класса. \n"
           u"\n"
           u"Директор школы:        / Громов А. И. /\n"
           u"Классный руководитель:        / Белова Н. С. /\n"
           u"дата __________\n"_s;
    // The draft drops in empty fields as they are, so the blanks around them stay doubled and the
    // bracketed endings stand alone. The finished style of the same record, at the end of this
    // table, shows the contrast.
    StudentRecord empty;
    empty.sex = StudentRecord::Sex::Girl;
    QTest::newRow("an empty record leaves the literal pieces alone")
        << empty
        << u"Характеристика\n\n"
           u"учащейся  класса  (ой) (и,ы) (ы)  года рождения.\n"
           u"Проживающая по адресу: .\n"
           u"Обучается в данной школе с __ класса. \n"
           u"\n"
           u"Директор школы:        /  /\n"
           u"Классный руководитель:        /  /\n"
           u"дата __________\n"_s;

    // In the finished style the names are declined outright, so no bracketed endings are left for
    // the teacher to choose from.
    const StudentRecord girl = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    QTest::newRow("a girl's finished lines name her in the genitive and end with what the text is for")
        << girl
        << u"Характеристика\n\n"
           u"учащейся 7 в класса МОУ СОШ № 3 Орловой Марии Игоревны, 2012 года рождения.\n"
           u"Проживает по адресу: п. Лесной, ул. Мира, д. 4. Обучается в данной школе с __ класса.\n"
           u"Характеристика выдана для предъявления по месту требования.\n"
           u"\n"
           u"Директор школы:        / Громов А. И. /\n"
           u"Классный руководитель:        / Белова Н. С. /\n"
           u"дата __________\n"_s;
    StudentRecord boy = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
    // The finished line puts its own full stop after the address, so one already typed there must
    // not come out as «д. 4..».
    boy.Address += u'.';
    boy.School = u"МБОУ \"Лицей № 2\""_s;
    // The purpose brings both a line break and its own full stop: the break must become one blank
    // and the stop must not be doubled.
    boy.Purpose = u"в военный\nкомиссариат."_s;
    QTest::newRow("a boy's finished lines: one full stop after the address, quotes as «», the purpose on one line")
        << boy
        << u"Характеристика\n\n"
           u"учащегося 7 в класса МБОУ «Лицей № 2» Орлова Петра Игоревича, 2012 года рождения.\n"
           u"Проживает по адресу: п. Лесной, ул. Мира, д. 4. Обучается в данной школе с __ класса.\n"
           u"Характеристика выдана для предъявления в военный комиссариат.\n"
           u"\n"
           u"Директор школы:        / Громов А. И. /\n"
           u"Классный руководитель:        / Белова Н. С. /\n"
           u"дата __________\n"_s;
    // Class, year and address get «___» when missing, while an empty school or name simply drops
    // out together with its blank. An empty purpose falls back to «по месту требования».
    StudentRecord emptyFinished = empty;
    emptyFinished.style = StudentRecord::Style::Finished;
    QTest::newRow("an empty record's finished lines have single blanks and places for what is missing")
        << emptyFinished
        << u"Характеристика\n\n"
           u"учащейся ___ класса, ___ года рождения.\n"
           u"Проживает по адресу: ___. Обучается в данной школе с __ класса.\n"
           u"Характеристика выдана для предъявления по месту требования.\n"
           u"\n"
           u"Директор школы:        /  /\n"
           u"Классный руководитель:        /  /\n"
           u"дата __________\n"_s;
}

void TestCharacteristic::finishedTextHasSingleBlanks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // What the finished text's opening lines and conclusion are made of, as
    // the teacher typed it.
    QTest::newRow("doubled blanks become one and blanks before punctuation go")
        << u"она  часто бывает ,  невежлива ( иногда )  и нетактична ."_s
        << u"она часто бывает, невежлива (иногда) и нетактична."_s;
    QTest::newRow("blanks after an opening bracket go, the one before it stays")
        << u"бывает  (   редко  ;  иногда)"_s << u"бывает (редко; иногда)"_s;
    // Two rules meet here: blanks after an opening bracket go, and so do blanks before a closing
    // bracket or a colon. The blank before the opening bracket stays.
    QTest::newRow("brackets with only blanks between them close up") << u"пишет ( ) и  ( :"_s << u"пишет () и (:"_s;
    QTest::newRow("blanks at either end go") << u"  в военный комиссариат "_s << u"в военный комиссариат"_s;
    QTest::newRow("a line of blanks becomes empty") << u"   "_s << QString();
    QTest::newRow("an empty line stays empty") << QString() << QString();
}

void TestCharacteristic::finishedTextHasSingleBlanks()
{
    QFETCH(QString, line);
    // QTEST compares with the named column of the current row, so that column needs no QFETCH.
    QTEST(FinishedText::withSingleBlanks(line), "expected");
}

void TestCharacteristic::openingAndClosingLines()
{
    QFETCH(StudentRecord, record);
    StringTextBuffer buffer(Characteristic::initialText());
    Characteristic characteristic(buffer);
    // Lines go in at the end of the buffer, so the opening ones must be appended before the
    // closing ones. Both follow the heading that initialText supplies.
    characteristic.appendOpeningLines(record);
    QVERIFY(characteristic.appendClosingLines(record));
    QTEST(characteristic.text(), "expected");
}

void TestCharacteristic::closingLinesGoInOnce()
{
    const StudentRecord record = samplePupil(StudentRecord::Sex::Boy);
    StringTextBuffer buffer(Characteristic::initialText());
    Characteristic characteristic(buffer);
    QVERIFY(!characteristic.hasClosingLines());
    QVERIFY(characteristic.appendClosingLines(record));
    const QString once = buffer.text();
    // The second call must report that it added nothing and leave the text as it was, so finishing
    // twice does not repeat the signature lines.
    QVERIFY(!characteristic.appendClosingLines(record));
    QCOMPARE(buffer.text(), once);
    QVERIFY(characteristic.hasClosingLines());
}

void TestCharacteristic::closingLinesComeOutWhileNothingFollowsThem_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<bool>("removed");
    QTest::newRow("nothing typed since: the text is as it was before them")
        << u"Характеристика\n\nстрока\n"_s << QString() << true;
    // This text does not end in a break, so appending has to add one before the closing lines.
    // Removal must take that break out too, or the text would not return to «своё» exactly.
    QTest::newRow("text left on the last line before finishing stays")
        << u"Характеристика\n\nсвоё"_s << QString() << true;
    QTest::newRow("typed after them: they stay where they are") << u"Характеристика\n\n"_s << u"P.S."_s << false;
}

void TestCharacteristic::closingLinesComeOutWhileNothingFollowsThem()
{
    QFETCH(QString, before);
    QFETCH(QString, typedAfter);
    QFETCH(bool, removed);
    const StudentRecord record = samplePupil(StudentRecord::Sex::Girl);
    StringTextBuffer buffer(before);
    Characteristic characteristic(buffer);
    // With no closing lines in the text there is nothing to remove, and the call says so by
    // returning false.
    QVERIFY(!characteristic.removeClosingLines());
    QVERIFY(characteristic.appendClosingLines(record));
    // Put together before the typing is added, this is what the buffer should hold once it has
    // been. It serves twice: as the text when removal is refused, and as the text after removing
    // and appending again.
    const QString closed = buffer.text() + typedAfter;
    buffer.append(typedAfter);

    QCOMPARE(characteristic.removeClosingLines(), removed);
    QCOMPARE(buffer.text(), removed ? before : closed);
    QCOMPARE(characteristic.hasClosingLines(), !removed);
    // Taken out, they go in again on the next finishing; left in, never twice.
    QCOMPARE(characteristic.appendClosingLines(record), removed);
    // Holds in both cases: either the lines were taken out and went in again, or they stayed and
    // the second append was refused.
    QCOMPARE(buffer.text().count(u"Директор школы:"_s), 1);
    // In the rows with removal nothing was typed afterwards, so appending again must rebuild the
    // same text to the letter. In the other row removal must still be refused, because the typed
    // text still follows the lines.
    if (removed)
        QCOMPARE(buffer.text(), closed);
    else
        QVERIFY(!characteristic.removeClosingLines());
}

void TestCharacteristic::appendRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("a text ending in a break gets the line and a break")
        << u"Характеристика\n\n"_s << u"Характеристика\n\nстрока\n"_s;
    // Without the break added first, the new line would run on from the teacher's words as
    // «своёстрока».
    QTest::newRow("text typed on the last line is ended, the line goes below it with its break")
        << u"Характеристика\n\nсвоё"_s << u"Характеристика\n\nсвоё\nстрока\n"_s;
    QTest::newRow("an emptied memo gets the line and a break") << QString() << u"строка\n"_s;
}

void TestCharacteristic::appendRule()
{
    QFETCH(QString, before);
    StringTextBuffer buffer(before);
    Characteristic characteristic(buffer);
    const QString appended = characteristic.appendLine(u"строка"_s);
    QTEST(buffer.text(), "after");
    // The returned string is everything that was added, including a break put in front. After
    // «своё» it is a break, «строка» and another break, which is what lets removeAppended restore
    // the text exactly.
    QCOMPARE(before + appended, buffer.text());
}

void TestCharacteristic::removeAppendedOnlyWhileTheTextEndsWithIt()
{
    StringTextBuffer buffer(u"Характеристика\n\n"_s);
    Characteristic characteristic(buffer);
    const QString appended = characteristic.appendLine(u"строка"_s);
    buffer.append(u"ещё"_s);
    // The appended line is still in the text, but no longer at its end, so it must be left alone
    // and the buffer unchanged.
    QVERIFY(!characteristic.removeAppended(appended));
    QCOMPARE(buffer.text(), u"Характеристика\n\nстрока\nещё"_s);
    // Cuts off the three letters of «ещё», so that the text ends with the appended line again.
    buffer.chop(3);
    QVERIFY(characteristic.removeAppended(appended));
    QCOMPARE(buffer.text(), u"Характеристика\n\n"_s);
    // Any text ends with an empty string, so a plain comparison of endings would report a removal
    // here; the empty string has to be refused by itself.
    QVERIFY(!characteristic.removeAppended(QString()));
}

void TestCharacteristic::aFieldOfSeveralLinesComposesAsOneLine_data()
{
    QTest::addColumn<StudentRecord::Style>("style");
    QTest::newRow("in the draft") << StudentRecord::Style::Draft;
    QTest::newRow("in the finished text") << StudentRecord::Style::Finished;
}

// A class file's quoted cell may hold line breaks and tabs; the data window
// makes each a blank, and a batch pupil's text must read the same.
void TestCharacteristic::aFieldOfSeveralLinesComposesAsOneLine()
{
    QFETCH(StudentRecord::Style, style);
    StudentRecord broken = samplePupil(StudentRecord::Sex::Girl, style);
    // The carriage return and line feed together must give one blank, not two, and the tab one as
    // well. The typed record below spells out the expected result.
    broken.Address = u"г. Тверь,\r\nул. Мира,\tд. 3"_s;
    broken.School = u"МБОУ\nСОШ № 12"_s;
    // Copied from the broken record, so the two differ in nothing but the address and the school,
    // and any difference in the composed texts comes from those fields.
    StudentRecord typed = broken;
    typed.Address = u"г. Тверь, ул. Мира, д. 3"_s;
    typed.School = u"МБОУ СОШ № 12"_s;
    CharacteristicComposer::Answers answers{};
    // The choice of answers does not matter to the comparison as long as both records get the same
    // ones.
    answers.fill(2);
    const QString composed = CharacteristicComposer::compose(broken, answers);
    QCOMPARE(composed, CharacteristicComposer::compose(typed, answers));
    QVERIFY(!composed.contains(u'\t'));
}

void TestCharacteristic::suggestedFileName_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("patronymic");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the three names joined by underscores")
        << u"Смирнов"_s << u"Иван"_s << u"Петрович"_s << u"Смирнов_Иван_Петрович.doc"_s;
    // The separators are put in even between empty names, which leaves «__» before the extension.
    QTest::newRow("empty names give two underscores") << QString() << QString() << QString() << u"__.doc"_s;
    // The slashes become underscores, giving «.._.._etc_passwd», and then the leading dot does
    // too, giving «_._.._etc_passwd». The dots further in are harmless once no separator is left
    // and may stay.
    QTest::newRow("a path in the surname cannot leave the folder")
        << u"../../etc/passwd"_s << u"Иван"_s << u"П"_s << u"_._.._etc_passwd_Иван_П.doc"_s;
    QTest::newRow("a surname beginning with a dot gives no hidden file")
        << u".hidden"_s << u"Иван"_s << u"П"_s << u"_hidden_Иван_П.doc"_s;
    // The last name's own dot is followed by the extension's, hence the two dots before «doc».
    QTest::newRow("a dot inside the name stays") << u"Смирнов"_s << u"И."_s << u"П."_s << u"Смирнов_И._П..doc"_s;
    QTest::newRow("a right-to-left override becomes an underscore")
        << u"Иван\u202Ecod.exe"_s << u"x"_s << u"y"_s << u"Иван_cod.exe_x_y.doc"_s;
    QTest::newRow("a zero-width space and a soft hyphen become underscores")
        << u"Ив\u200Bан"_s << u"Пет\u00ADр"_s << u"y"_s << u"Ив_ан_Пет_р_y.doc"_s;
    // The character takes two UTF-16 units, so replacing unit by unit would give two underscores.
    // The second underscore in the expected name is the separator before «x».
    QTest::newRow("a format character beyond the basic plane becomes one underscore")
        << u"Tag\U000E0041"_s << u"x"_s << u"y"_s << u"Tag__x_y.doc"_s;
    QTest::newRow("a letter beyond the basic plane stays")
        << u"\U0001D4D0bc"_s << u"x"_s << u"y"_s << u"\U0001D4D0bc_x_y.doc"_s;
    // An unpaired surrogate is no character and has no valid UTF-8 form, so it cannot go into a
    // file name as it is.
    QTest::newRow("a half of a surrogate pair becomes an underscore")
        << u"A"_s + QChar(0xD800) << u"x"_s << u"y"_s << u"A__x_y.doc"_s;
    // Windows looks at the part before the first dot, so «CON.x_…» would still mean the console
    // device. The underscore in front makes that part «_CON».
    QTest::newRow("a stem that Windows reserves for a device gets an underscore")
        << u"CON.x"_s << u"Иван"_s << u"П"_s << u"_CON.x_Иван_П.doc"_s;
    QTest::newRow("reserved stems are found in any case") << u"nul.txt"_s << u""_s << u""_s << u"_nul.txt__.doc"_s;
    QTest::newRow("a port's name with a digit is reserved") << u"Com7.a"_s << u"b"_s << u"c"_s << u"_Com7.a_b_c.doc"_s;
    // Windows ignores blanks at the end of the part before the dot, so «LPT9 » counts as «LPT9».
    // The blank itself is kept in the name.
    QTest::newRow("a printer port with a trailing blank is reserved")
        << u"LPT9 .a"_s << u"b"_s << u"c"_s << u"_LPT9 .a_b_c.doc"_s;
    QTest::newRow("a port without its digit is an ordinary name")
        << u"COM.a"_s << u"b"_s << u"c"_s << u"COM.a_b_c.doc"_s;
    // Here the first dot is the extension's, so the part compared is the whole «Con_Иван_П», which
    // is not reserved.
    QTest::newRow("a reserved word that is only the start of the stem is an ordinary name")
        << u"Con"_s << u"Иван"_s << u"П"_s << u"Con_Иван_П.doc"_s;
    QTest::newRow("port zero is an ordinary name") << u"COM0.a"_s << u"b"_s << u"c"_s << u"COM0.a_b_c.doc"_s;
    QTest::newRow("characters Windows refuses become underscores")
        << u"A\\B:C*D?E\"F<G>H|I"_s << u"x"_s << u"y"_s << u"A_B_C_D_E_F_G_H_I_x_y.doc"_s;
    QTest::newRow("control characters become underscores")
        << u"Тab\tи\nстрока"_s << u"x"_s << u"y"_s << u"Тab_и_строка_x_y.doc"_s;
    QTest::newRow("blanks, hyphens and ё stay")
        << u"Римский-Корсаков"_s << u"Пётр"_s << u"Ильич"_s << u"Римский-Корсаков_Пётр_Ильич.doc"_s;
    // File systems take 255 bytes a name; the stem keeps 200 of them.
    QTest::newRow("a stem of 200 bytes stays whole")
        << QString(196, u'a') << u"x"_s << u"y"_s << QString(196, u'a') + u"_x_y.doc"_s;
    // The limit counts UTF-8 bytes, not letters: «Я» takes two, so 100 of the 150 letters fill the
    // 200 bytes. In the row above, 196 letters and the 4 bytes of «_x_y» come to exactly 200 and
    // nothing is cut.
    QTest::newRow("a longer stem is cut to 200 bytes, the extension kept")
        << QString(150, u'Я') << u"x"_s << u"y"_s << QString(100, u'Я') + u".doc"_s;
    // The last character of the surname takes four bytes, from 199 to 202. A cut at byte 200 would
    // fall inside it, so the whole character goes and 198 bytes remain.
    QTest::newRow("a long stem is never cut inside a character")
        << QString(198, u'a') + u"\U0001D4D0"_s << u"x"_s << u"y"_s << QString(198, u'a') + u".doc"_s;
    // After the cut the stem is nothing but blanks, and trimming them leaves it empty. The
    // underscore stands in for it, since «.doc» alone would be a hidden file.
    QTest::newRow("a long stem of blanks leaves no hidden file") << QString(300, u' ') << u""_s << u""_s << u"_.doc"_s;
    // The first 200 bytes are the 198 letters, a dot and a blank. The blank goes and then the dot
    // behind it, so trimming has to go on until neither is left at the end.
    QTest::newRow("a cut stem does not end with a blank or a dot")
        << QString(198, u'a') + u". b"_s << u"x"_s << u"y"_s << QString(198, u'a') + u".doc"_s;
}

void TestCharacteristic::suggestedFileName()
{
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, patronymic);
    StudentRecord record;
    record.Surname = surname;
    record.FirstName = firstName;
    record.Patronymic = patronymic;
    QTEST(Characteristic::suggestedFileName(record), "expected");
}

void TestCharacteristic::encoding()
{
    const QString text = u"Характеристика\n\nёЁ №\n"_s;
    const QByteArray windows = CharacteristicFile::encode(text, CharacteristicFile::Encoding::Windows1251);
    // The letters ё and Ё and the sign № lie outside the run of Windows-1251 codes that holds the
    // other Russian letters, so they are checked by their own bytes: B8, A8 and B9. Each line
    // break comes out as two bytes.
    QCOMPARE(windows, QByteArray("\xD5\xE0\xF0\xE0\xEA\xF2\xE5\xF0\xE8\xF1\xF2\xE8\xEA\xE0\r\n\r\n\xB8\xA8 \xB9\r\n"));
    const QByteArray utf8 = CharacteristicFile::encode(text, CharacteristicFile::Encoding::Utf8WithBom);
    // The three bytes in front are the UTF-8 byte order mark. The line ends become Windows ones in
    // this encoding as well.
    QCOMPARE(utf8, QByteArray("\xEF\xBB\xBF") + u"Характеристика\r\n\r\nёЁ №\r\n"_s.toUtf8());
    // Line ends that are already Windows ones are not doubled.
    QCOMPARE(CharacteristicFile::encode(u"a\r\nb"_s, CharacteristicFile::Encoding::Windows1251), QByteArray("a\r\nb"));
    // A lone carriage return and the editor's paragraph and line separators
    // are line breaks too.
    QCOMPARE(CharacteristicFile::encode(u"a\rb\u2029c\u2028d\r\n\r\n"_s, CharacteristicFile::Encoding::Windows1251),
             QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
}

void TestCharacteristic::unstorableCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unstorable");
    QTest::newRow("Russian text with ё and № is storable") << u"Ёлка № 5 «ёж» — тире"_s << QString();
    // Characters are listed in the order they first appear, and repeats are left out: the second α
    // and the second emoji add nothing. The storable «да» between them is passed over.
    QTest::newRow("Greek and an emoji are named once each") << u"αβα 😀 да 😀"_s << u"αβ😀"_s;
    QTest::newRow("a Kazakh letter is named") << u"Әлия"_s << u"Ә"_s;
}

void TestCharacteristic::unstorableCharacters()
{
    QFETCH(QString, text);
    const CharacteristicFile file(text);
    QTEST(file.unstorableCharacters(), "unstorable");
    // The encoding offered follows from the list: Windows-1251 when nothing is unstorable,
    // otherwise UTF-8 with its mark.
    QCOMPARE(file.fittingEncoding(),
             file.unstorableCharacters().isEmpty() ? CharacteristicFile::Encoding::Windows1251
                                                   : CharacteristicFile::Encoding::Utf8WithBom);
}

void TestCharacteristic::describeCharacters_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<int>("shownAtMost");
    QTest::addColumn<QString>("described");
    QTest::newRow("each visible character is shown with its code point")
        << u"α😀"_s << 20 << u"«α» U+03B1, «😀» U+1F600"_s;
    // Printed between quotes, the override would turn round the rest of the message on the screen,
    // so characters like it are given as a code point without the quotes.
    QTest::newRow("a right-to-left override is shown by its code point alone, so the list reads as it stands")
        << u"\u202Eα\u200F"_s << 20 << u"U+202E, «α» U+03B1, U+200F"_s;
    // Four characters with a limit of two: two are described and the remaining two are just
    // counted.
    QTest::newRow("past the number shown, the rest are counted")
        << u"αβγδ"_s << 2 << u"«α» U+03B1, «β» U+03B2 и ещё 2"_s;
    QTest::newRow("exactly the number shown needs no count") << u"αβ"_s << 2 << u"«α» U+03B1, «β» U+03B2"_s;
}

void TestCharacteristic::describeCharacters()
{
    QFETCH(QString, characters);
    QFETCH(int, shownAtMost);
    QFETCH(QString, described);
    QCOMPARE(CharacteristicFile::describeCharacters(characters, shownAtMost), described);
}

void TestCharacteristic::savingWritesTheChosenFile_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("an existing file is replaced") << false;
    QTest::newRow("a link the teacher chose is followed and stays a link") << true;
}

void TestCharacteristic::savingWritesTheChosenFile()
{
    QFETCH(bool, throughALink);
    QTemporaryDir folder;
    const QString target = folder.filePath(u"Смирнов_Иван_Петрович.doc"_s);
    // The old file is much longer than the new text, so a save that wrote over its start without
    // shortening it would leave a tail and fail the comparison.
    QVERIFY(TestFiles::writeAll(target, QByteArray(10000, 'x')));
    const QString chosen = throughALink ? folder.filePath(u"link.doc"_s) : target;
    if (throughALink)
        STELMAR_SYMBOLIC_LINK(target, chosen);

    QVERIFY(CharacteristicFile(u"Да\n"_s).save(chosen, CharacteristicFile::Encoding::Windows1251));

    // Two letters of one byte each and a Windows line end make four bytes. Reading the target
    // rather than the chosen path shows that the link was followed.
    QCOMPARE(TestFiles::readAll(target), QByteArray("\xC4\xE0\r\n"));
    QCOMPARE(QFileInfo(chosen).isSymLink(), throughALink);
    // Hidden files are counted too, so a temporary file left behind by the save would show up
    // here. With a link there are two entries, the link and its target.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), throughALink ? 2 : 1);
}

void TestCharacteristic::refusedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("characters Windows-1251 cannot hold")
        << u"old.doc"_s << u"Emoji 😀\n"_s << Obstacle::OldFile << u"в кодировке Windows-1251 нет знаков 😀"_s;
    // The obstacle is None because the missing folder «gone» is itself the reason for the refusal;
    // the test must not create it.
    QTest::newRow("a folder that does not exist")
        << u"gone/old.doc"_s << u"Да\n"_s << Obstacle::None << u"нет такой папки"_s;
    QTest::newRow("a path that is a folder")
        << u"folder.doc"_s << u"Да\n"_s << Obstacle::Folder << u"это не обычный файл, а папка"_s;
    QTest::newRow("a named pipe, refused without waiting for a reader")
        << u"pipe.doc"_s << u"Да\n"_s << Obstacle::Pipe << u"это не обычный файл, а именованный канал"_s;
    // The name has 300 letters, or 600 bytes in UTF-8, so it is over a limit of 255 whether a file
    // system counts characters or bytes.
    QTest::newRow("a name too long for the file system")
        << QString(300, u'ж') + u".doc"_s << u"Да\n"_s << Obstacle::None << u"слишком длинное имя файла"_s;
    QTest::newRow("a read-only folder") << u"old.doc"_s << u"Да\n"_s << Obstacle::ReadOnlyFolder
                                        << u"нет прав на запись"_s;
}

void TestCharacteristic::refusedSaveLeavesTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (!placeObstacle(obstacle, path))
        QSKIP("this obstacle needs a POSIX system and, for a read-only folder, a user other than root");
    // Taken after the obstacle is in place, so that the later comparison shows just what the save
    // itself changed.
    const QStringList before = TestFiles::snapshot(folder.path());

    const Result result = CharacteristicFile(text).save(path, CharacteristicFile::Encoding::Windows1251);
    // The rights come back before the first check, because a failed QVERIFY leaves the function at
    // once and would skip this, and the temporary folder could then not be cleaned up.
    if (obstacle == Obstacle::ReadOnlyFolder)
        TestFiles::allowSaving(path);

    QVERIFY(!result);
    // The message is compared whole: the path in the system's own notation on the first line and
    // the reason on the second.
    QCOMPARE(result.errorText(), u"Не удалось создать файл "_s + QDir::toNativeSeparators(path) + u'\n' + reason);
    QCOMPARE(TestFiles::snapshot(folder.path()), before);
}

// Two faults, three sizes and two starting states make twelve rows. The sizes run from a few
// hundred bytes to a hundred thousand, so the failure is met with short writes and with long ones.
void TestCharacteristic::writeFailingHalfwayLeavesTheOldFile_data()
{
    QTest::addColumn<WriteFault::Kind>("fault");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("overAnOldFile");
    const std::pair<WriteFault::Kind, const char *> faults[] = {{WriteFault::Kind::SizeLimit, "a size limit"},
                                                                {WriteFault::Kind::FullDisk, "a full disk"}};
    for (const auto &[fault, faultName] : faults) {
        for (const qsizetype size : {qsizetype(300), qsizetype(3000), qsizetype(100000)}) {
            for (const bool overAnOldFile : {true, false}) {
                // The width of qsizetype depends on the platform, so the size is cast to the type
                // that %lld expects.
                QTest::addRow("%s stops a text of %lld bytes %s", faultName, qlonglong(size),
                              overAnOldFile ? "replacing an old file" : "in a new file")
                    << fault << size << overAnOldFile;
            }
        }
    }
}

void TestCharacteristic::writeFailingHalfwayLeavesTheOldFile()
{
    QFETCH(WriteFault::Kind, fault);
    QFETCH(qsizetype, size);
    QFETCH(bool, overAnOldFile);
    // The fault gets a third of the text's size, 100, 1000 or 33333 bytes, so the text cannot fit
    // and the save has to fail partway.
    WriteFault writeFault(fault, size / 3);
    if (const QString unavailable = writeFault.unavailableReason(); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    const QString path = writeFault.filePath(u"old.doc"_s);
    if (overAnOldFile)
        QVERIFY(TestFiles::writeAll(path, earlierCharacteristic()));
    // The fault is armed after the old file is written, so that it meets the save and not the
    // preparation: the old file's 3500 bytes are more than the two smaller limits.
    QVERIFY(writeFault.arm());
    // The snapshot follows the arming, so anything that arming leaves in the folder counts as
    // having been there before the save.
    const QStringList before = TestFiles::snapshot(writeFault.folder());

    // In Windows-1251 each «я» is one byte, so the number of letters is also the number of bytes
    // to write.
    const Result result = CharacteristicFile(QString(size, u'я')).save(path, CharacteristicFile::Encoding::Windows1251);

    QVERIFY(!result);
    QCOMPARE(result.errorText(),
             u"Не удалось создать файл "_s + QDir::toNativeSeparators(path) + u'\n' + writeFault.expectedReason());
    // The folder must be just as it was: the old file intact if there was one, no file under the
    // chosen name if there was none, and no partial file beside it.
    QCOMPARE(TestFiles::snapshot(writeFault.folder()), before);
}

void TestCharacteristic::savingOntoAFullDeviceFailsAndKeepsTheDevice()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"full"_s);
    if (!TestFiles::makeFullDevice(path))
        QSKIP("making a device needs Linux and root's rights");
    const Result result = CharacteristicFile(QString(300, u'я')).save(path, CharacteristicFile::Encoding::Windows1251);
    QVERIFY(!result);
    QCOMPARE(result.errorText(),
             u"Не удалось создать файл "_s + QDir::toNativeSeparators(path) + u"\nна диске нет места"_s);
    // Still the device, not a file that took its place.
    const QFileInfo device(path);
    QVERIFY(device.exists());
    // A device exists but is not a regular file. Had the save put a new file in its place, isFile
    // would return true.
    QVERIFY(!device.isFile());
    // QDir::System is needed for the device to be listed at all, since it is neither a regular
    // file nor a folder. The list must hold nothing else, such as a temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{u"full"_s});
}

void TestCharacteristic::processEndedInTheMiddleOfASaveLeavesTheOldFile()
{
    if (!FileSizeLimit::isSupported())
        QSKIP("this system has no file size limit to end a write halfway");
    QTemporaryDir folder;
    const QString path = folder.filePath(u"old.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old contents"));

    // The save runs in a process of its own because it is meant to be killed in the middle, which
    // would end the test program as well.
    QProcess child;
    child.start(QStringLiteral(STELMAR_SAVE_INTERRUPTED), {path});
    // Waits up to a minute, so a helper that hangs fails the test instead of blocking the run.
    QVERIFY(child.waitForFinished(60000));
    // The helper has to die abnormally. A normal exit would mean that the save was not cut short,
    // and the checks below would then prove nothing.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(TestFiles::readAll(path), QByteArray("old contents"));
    // What the ended write left, if anything, lies beside the file, never
    // under its name.
    const QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(entries.contains(u"old.doc"_s));
    // A process that is killed cannot clean up, so a partial file may remain. Its name has to
    // begin with «old.doc.», which ties it to the file being saved and keeps it apart from it.
    for (const QString &entry : entries)
        QVERIFY2(entry == u"old.doc"_s || entry.startsWith(u"old.doc."_s), qPrintable(entry));
}

// This main creates a QCoreApplication, which is enough for QProcess and lets the tests run
// without a display.
QTEST_GUILESS_MAIN(TestCharacteristic)
#include "tst_characteristic.moc"
