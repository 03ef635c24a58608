// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "classes/ClassFile.h"
#include "common/Windows1251.h"
#include "gui/ClassPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A whole class in the data window: the class file opened, its pupils in a
// list, one questionnaire after another, and the file written back.
class TestClassWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole program of tests; init() runs before each test and each data row.
    void initTestCase();
    void init();

    void withoutAClassTheWindowIsAsDesigned();
    void aNameTypedIntoTheDialogLeavesNoListOfMatchesBehind();
    // Its rows go one by one to the slot of the same name without _data.
    void opensClassFilesOfEachKind_data();
    void opensClassFilesOfEachKind();
    void choosingAPupilFillsTheFields();
    void twoPupilsInARowAreWrittenIntoTheFile();
    void aFileChangedMeanwhileIsWrittenOnlyWhenTheTeacherSaysSo_data();
    void aFileChangedMeanwhileIsWrittenOnlyWhenTheTeacherSaysSo();
    void closingStillEndsTheProgram_data();
    void closingStillEndsTheProgram();
    void aFileThatIsNotAClassIsRefused_data();
    void aFileThatIsNotAClassIsRefused();
    void theClassDialogOpensWhereTheLastClassFileWas_data();
    void theClassDialogOpensWhereTheLastClassFileWas();

private:
    QString pathOf(const QString &name) const;
    // Opens the class file through the button and its dialog.
    static void openClass(StelmarWindows &windows, const QString &path);
    // Answers the questions with options, then "готово" and the save dialog.
    void walkAndSave(StelmarWindows &windows, const QList<int> &options, const QString &savedName,
                     ModalAnswerer &answerer);

    // Held by pointer so that init() can exchange it; the old folder and its files go when the old
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// The list is there, hidden, even with no class open, so tests can ask for its visibility without
// a null check.
QListWidget *pupilList(StelmarWindows &windows)
{
    return windows.form1.findChild<QListWidget *>(u"pupilList"_s);
}

// The texts as shown, in row order. Once a pupil is saved the text starts with "✓ ".
QStringList listed(StelmarWindows &windows)
{
    QStringList names;
    for (int row = 0; row < pupilList(windows)->count(); ++row)
        names.append(pupilList(windows)->item(row)->text());
    return names;
}

// The order is fixed and the tests count on it: 0 to 3 school, teacher, director and class, 4
// birth year, 5 address, 6 to 8 surname, first name and patronymic, 9 sex. Thus mid(4) is the
// pupil's own part. Edit4 is left out.
QStringList fieldTexts(StelmarWindows &windows)
{
    QStringList texts;
    for (const QString &name :
         {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit5"_s, u"Edit6"_s, u"Edit7"_s, u"Edit8"_s, u"Edit9"_s, u"Edit10"_s})
        texts.append(windows.edit(name)->text());
    // "?" stands for neither button checked, so a missing choice can't pass for a boy or a girl.
    texts.append(windows.form1Button(u"RadioButton1"_s)->isChecked()       ? u"муж"_s
                     : windows.form1Button(u"RadioButton2"_s)->isChecked() ? u"жен"_s
                                                                           : u"?"_s);
    return texts;
}

// Three pupils with Windows line ends, no columns for the school, the address or the answers, both
// spellings of the sex, and an empty birth year for the last pupil. The tests for missing cells
// and for unchanged lines rest on these details.
const QByteArray namesList = u"Surname;FirstName;Patronymic;Sex;BirthYear\r\nИванова;Анна;Сергеевна;жен;2011\r\n"
                             u"Смирнов;Пётр;Ильич;муж;2012\r\nПопова;Вера;Ивановна;ж;\r\n"_s.toUtf8();

} // namespace

void TestClassWindow::initTestCase()
{
    StelmarWindows::useTestSettings();
}

// Starts each row with an empty folder; the tests write the class file they need into it
// themselves.
void TestClassWindow::init()
{
    TestSettingsHome::removeAll();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString TestClassWindow::pathOf(const QString &name) const
{
    return m_folder->filePath(name);
}

// The answerer lives for this one call, so the class dialog is dealt with before a test registers
// answers of its own.
void TestClassWindow::openClass(StelmarWindows &windows, const QString &path)
{
    ModalAnswerer answerer;
    answerer.expect(u"classDialog"_s, ModalAnswerer::openFile(path));
    // The click comes back after the dialog is closed, so by the next line the file has been
    // opened or refused.
    windows.click(windows.form1Button(u"classButton"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
}

// Starts from the data window with the pupil chosen there. The answerer belongs to the caller, who
// can go on using it for the next pupil and checks it after each walk.
void TestClassWindow::walkAndSave(StelmarWindows &windows, const QList<int> &options, const QString &savedName,
                                  ModalAnswerer &answerer)
{
    windows.click(windows.form1Button(u"Button1"_s));
    QVERIFY(windows.questionnaireWindow().isVisible());
    // An option of 0 changes nothing on the question and goes on. Questions beyond the end of the
    // list are not reached and stay unanswered.
    for (const int option : options)
        windows.answer(option);
    // Both answers must be waiting before Button3 is clicked, since that click runs the dialogs.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(savedName)));
    windows.click(windows.form2Button(u"Button3"_s));
}

// Compares the window without a class with its designed size, and checks that the class button
// covers none of the designed controls.
void TestClassWindow::withoutAClassTheWindowIsAsDesigned()
{
    StelmarWindows windows;
    windows.form1.show();
    QCOMPARE(windows.form1.size(), QSize(635, 363));
    QVERIFY(!pupilList(windows)->isVisible());
    QAbstractButton *classButton = windows.form1Button(u"classButton"_s);
    QVERIFY(classButton->isVisible());
    QCOMPARE(classButton->text(), u"класс…"_s);
    // On free ground: no designed control under it, and inside the window.
    QVERIFY(windows.form1.rect().contains(classButton->geometry()));
    // The controls that belong to the class feature. They are left out below; classButton would
    // otherwise be found to overlap itself.
    const QStringList added{u"classButton"_s, u"pupilList"_s, u"classProgress"_s, u"closeClassButton"_s};
    // Counted so that the loop can't pass by having nothing to look at: at least 20 controls must
    // have been compared.
    int designedControls = 0;
    // Direct children only, because a widget's geometry is relative to its parent and only
    // siblings of the button share its coordinates.
    for (const QWidget *designed : windows.form1.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own has its geometry in screen coordinates, which can't
        // be compared with the button's.
        if (designed->isWindow() || added.contains(designed->objectName()) || designed->objectName().isEmpty())
            continue;
        ++designedControls;
        QVERIFY2(!designed->geometry().intersects(classButton->geometry()), qPrintable(designed->objectName()));
    }
    QVERIFY(designedControls >= 20);
}

void TestClassWindow::opensClassFilesOfEachKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("firstFields");

    // The names and fields expected below repeat what the sample files hold, so a change to a
    // sample needs the same change here.
    const QString samples = QStringLiteral(STELMAR_SAMPLES);
    const QStringList sampleNames{u"Иванова Анна Сергеевна"_s, u"Смирнов Дмитрий Алексеевич"_s,
                                  u"Кузнецова Мария Игоревна"_s, u"Попов Пётр Николаевич"_s};
    // In the order of fieldTexts(): four school details, birth year, address, three names, sex.
    const QStringList annaFromSample{u"МБОУ \"Средняя школа № 5\""_s,
                                     u"Петрова Ирина Викторовна"_s,
                                     u"Соколов Павел Андреевич"_s,
                                     u"7 А"_s,
                                     u"2011"_s,
                                     u"г. Тверь, ул. Мира, д. 3, кв. 12"_s,
                                     u"Иванова"_s,
                                     u"Анна"_s,
                                     u"Сергеевна"_s,
                                     u"жен"_s};
    QTest::newRow("the Windows-1251 class with its answers")
        << TestFiles::readAll(samples + u"/class-7a-cp1251.csv"_s) << sampleNames << annaFromSample;
    QTest::newRow("the UTF-8 class with its answers")
        << TestFiles::readAll(samples + u"/class-7a-utf8.csv"_s) << sampleNames << annaFromSample;

    // The design's school details stay where the list has none.
    QStringList annaFromList = annaFromSample;
    // The first four entries become the texts the window starts with, since the list of names has
    // no columns for them.
    annaFromList.replace(0, u"МОУ СОШ № "_s);
    annaFromList.replace(1, u"Кузнецова Т. А."_s);
    annaFromList.replace(2, u"Смирнов В. Н."_s);
    annaFromList.replace(3, u"10 б"_s);
    QTest::newRow("the Windows-1251 list of names")
        << TestFiles::readAll(samples + u"/class-7a-names-cp1251.csv"_s)
        << (sampleNames + QStringList{u"Васильева Ольга Дмитриевна"_s}) << annaFromList;
    // Entries 4 and 5, the birth year and the address, are the pupil's own and come out empty when
    // the file lacks them, unlike the school's.
    QStringList noAddress = annaFromList;
    noAddress.replace(4, QString());
    noAddress.replace(5, QString());
    // FirstName stands before Surname here, yet the list must show the surname first: the columns
    // are found by their headings, not by their position.
    QTest::newRow("a comma list in UTF-8 with a byte-order mark and no birth years")
        << u"\uFEFFFirstName,Surname,Patronymic,Sex\nАнна,Иванова,Сергеевна,ж\n"_s.toUtf8()
        << QStringList{u"Иванова Анна Сергеевна"_s} << noAddress;
}

// Opens each kind of file through the dialog, then checks the list, the fields of the first pupil
// and the shape of the window, and at last that closing the class undoes the widening.
void TestClassWindow::opensClassFilesOfEachKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, firstFields);
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), bytes));

    StelmarWindows windows;
    windows.form1.show();
    openClass(windows, pathOf(u"class.csv"_s));

    QVERIFY(pupilList(windows)->isVisible());
    QCOMPARE(listed(windows), names);
    // The window grows to the right alone: wider than the designed 635, with the height still 363.
    QVERIFY(windows.form1.width() > 635);
    QCOMPARE(windows.form1.height(), 363);
    // Opening a class chooses its first pupil without a click, so the fields are already filled
    // in.
    QCOMPARE(pupilList(windows)->currentRow(), 0);
    QCOMPARE(fieldTexts(windows), firstFields);
    // The list stands beside the design, which stays where it was.
    QVERIFY(pupilList(windows)->x() >= 635);
    // The button ends at 544 + 75 = 619 across and 328 + 25 = 353 down, within the designed 635 by
    // 363, so it has not moved with the wider window.
    QCOMPARE(windows.form1Button(u"Button1"_s)->geometry(), QRect(544, 328, 75, 25));

    windows.click(windows.form1Button(u"closeClassButton"_s));
    QCOMPARE(windows.form1.size(), QSize(635, 363));
    QVERIFY(!pupilList(windows)->isVisible());
}

void TestClassWindow::choosingAPupilFillsTheFields()
{
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), namesList));
    StelmarWindows windows;
    windows.form1.show();
    // Typed in before the class is opened, to tell the details that stay from those that must be
    // cleared.
    windows.fillIn(samplePupil(StudentRecord::Sex::Boy));
    openClass(windows, pathOf(u"class.csv"_s));

    // Row 2 is Попова, whose birth year is empty in the file and who has no address column.
    pupilList(windows)->setCurrentRow(2);
    const StudentRecord school = samplePupil(StudentRecord::Sex::Boy);
    // The school's details stay; a pupil's own that the list lacks are not
    // those of the pupil typed in before.
    QCOMPARE(fieldTexts(windows),
             (QStringList{school.School, school.Teacher, school.Director, school.Grade, QString(), QString(),
                          u"Попова"_s, u"Вера"_s, u"Ивановна"_s, u"жен"_s}));
    // From the birth year on: 2012 comes from the file, and the address stays empty as the list
    // has no such column.
    pupilList(windows)->setCurrentRow(1);
    QCOMPARE(fieldTexts(windows).mid(4),
             (QStringList{u"2012"_s, QString(), u"Смирнов"_s, u"Пётр"_s, u"Ильич"_s, u"муж"_s}));

    // Control characters in the file's cells reach the fields as blanks,
    // as they would if typed.
    QVERIFY(TestFiles::writeAll(pathOf(u"controls.csv"_s),
                                u"Surname;FirstName;Patronymic;Sex;Address\r\nПоп\u0007ова;Ве\u001Bра;Ива\u007Fновна;ж;"
                                u"ул.\u0001Мира\r\n"_s.toUtf8()));
    // A second class is opened while the first is still open, and takes its place.
    openClass(windows, pathOf(u"controls.csv"_s));
    // Each control character becomes one blank, so "Поп", U+0007, "ова" is shown as "Поп ова". The
    // comparison starts at the address, entry 5.
    QCOMPARE(fieldTexts(windows).mid(5),
             (QStringList{u"ул. Мира"_s, u"Поп ова"_s, u"Ве ра"_s, u"Ива новна"_s, u"жен"_s}));
}

// Saves two pupils one after the other and checks the window between them, the second document,
// the lines of the class file and the answers read back from it.
void TestClassWindow::twoPupilsInARowAreWrittenIntoTheFile()
{
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), namesList));
    StelmarWindows windows;
    windows.form1.show();
    openClass(windows, pathOf(u"class.csv"_s));

    ModalAnswerer answerer;
    walkAndSave(windows, {2, 3, 0, 1}, u"anna.doc"_s, answerer);
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // Finishing with Button3 while pupils are left leads back to the data window instead of ending
    // the program.
    QCOMPARE(windows.programEnded.count(), 0);
    QVERIFY(windows.form1.isVisible());
    QCOMPARE(listed(windows).first(), u"✓ Иванова Анна Сергеевна"_s);
    // The next pupil is chosen by the program; the test does not touch the list between the two
    // walks.
    QCOMPARE(pupilList(windows)->currentRow(), 1);
    QCOMPARE(windows.edit(u"Edit8"_s)->text(), u"Смирнов"_s);
    QCOMPARE(windows.form1.findChild<QWidget *>(u"classProgress"_s)->property("text").toString(), u"готово 1 из 3"_s);
    // Lets the events still queued after the first save be handled before the second walk begins.
    QApplication::processEvents();

    // A questionnaire of its own for the next pupil.
    walkAndSave(windows, {5}, u"petr.doc"_s, answerer);
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The saved document is in Windows-1251 and has to be decoded before it is searched for
    // Russian text.
    const QString petrText = Windows1251::decode(TestFiles::readAll(pathOf(u"petr.doc"_s)));
    QVERIFY(petrText.contains(u"Смирнов(а) Пётр(а,я) Ильича 2012 года рождения."_s));
    QVERIFY(!petrText.contains(u"Иванова"_s));
    // Exactly one heading: the second document starts afresh and does not carry on the text of the
    // first.
    QCOMPARE(petrText.count(u"Характеристика"_s), 1);
    QCOMPARE(pupilList(windows)->currentRow(), 2);

    // Every line of the file is what it was, with the new cells after it.
    const QList<QByteArray> before = namesList.split('\n');
    // Splitting at '\n' leaves the '\r' at the end of each line, and one empty piece after the
    // last line end: five pieces for a heading and three pupils.
    const QList<QByteArray> after = TestFiles::readAll(pathOf(u"class.csv"_s)).split('\n');
    QCOMPARE(after.size(), before.size());
    for (qsizetype line = 0; line < before.size(); ++line) {
        // The '\r' is cut from the old line before comparing, because the new cells stand between
        // the old text and the line end. For the empty last piece startsWith() holds trivially.
        QVERIFY2(after.at(line).startsWith(before.at(line).chopped(before.at(line).endsWith('\r') ? 1 : 0)),
                 after.at(line).constData());
        // A line must keep its kind of ending, so '\r' may be neither lost nor added.
        QCOMPARE(after.at(line).endsWith('\r'), before.at(line).endsWith('\r'));
    }
    const ClassFile written = ClassFile::read(pathOf(u"class.csv"_s));
    // Checked before the pupils are used: the file with its new columns must still be read as a
    // class without error.
    QVERIFY2(written.status().isOk(), qPrintable(written.status().errorText()));
    // An answer of 0 leaves the option before it checked.
    CharacteristicComposer::Answers anna{2, 3, 3, 1};
    // The fifth slot of question 1, which has four options, is no answer.
    CharacteristicComposer::Answers petr{0};
    // Answers {2, 3, 0, 1} were given. The 0 on question 3 went on with option 3 still checked,
    // hence {2, 3, 3, 1}; all the questions after it are 0.
    QCOMPARE(written.pupils().at(0).answers, anna);
    QCOMPARE(written.pupils().at(0).savedFile, QDir::toNativeSeparators(pathOf(u"anna.doc"_s)));
    QCOMPARE(written.pupils().at(1).answers, petr);
    QCOMPARE(written.pupils().at(1).savedFile, QDir::toNativeSeparators(pathOf(u"petr.doc"_s)));
    // The third pupil was chosen but not saved, so no document may be noted for that row.
    QCOMPARE(written.pupils().at(2).savedFile, QString());
    QVERIFY(QFileInfo::exists(pathOf(u"anna.doc"_s)));
    QVERIFY(QFileInfo::exists(pathOf(u"petr.doc"_s)));
}

void TestClassWindow::aFileChangedMeanwhileIsWrittenOnlyWhenTheTeacherSaysSo_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("yes writes into the file as it is now and keeps the other change") << true;
    QTest::newRow("no leaves the file as the other program left it") << false;
}

// Another program's change is imitated by rewriting the file after it was opened. The next save
// has to notice this and ask.
void TestClassWindow::aFileChangedMeanwhileIsWrittenOnlyWhenTheTeacherSaysSo()
{
    QFETCH(bool, write);
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), namesList));
    StelmarWindows windows;
    windows.form1.show();
    openClass(windows, pathOf(u"class.csv"_s));

    // The old bytes with a fourth pupil added at the end, so that row 0 still means the same pupil
    // in both versions.
    const QByteArray edited = namesList + u"Новиков;Олег;Ильич;муж;2011\r\n"_s.toUtf8();
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), edited));
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"anna.doc"_s)));
    // This question comes after the save dialog: it is about the class file, not about the
    // characteristic.
    answerer.expect(u"classChangedBox"_s, ModalAnswerer::clickButton(write ? QMessageBox::Yes : QMessageBox::No));
    windows.click(windows.form1Button(u"Button1"_s));
    windows.answer(1);
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The question names the girl without a case of her name to get wrong.
    QVERIFY2(answerer.messages().value(0).endsWith(u"\n\nУченица: Иванова Анна Сергеевна"_s),
             qPrintable(answerer.messages().value(0)));

    // Read afresh from the disk. In both rows the fourth pupil must still be there, as writing may
    // add answers but not drop the other program's line.
    const ClassFile now =
        ClassFile::parse(TestFiles::readAll(pathOf(u"class.csv"_s)), ClassFile::Columns::NamesAtLeast);
    QCOMPARE(now.pupils().size(), 4);
    QCOMPARE(now.pupils().at(3).record.Surname, u"Новиков"_s);
    // Option 1 was given on question 1; after "no" the cell is still missing from the file and
    // reads as 0.
    QCOMPARE(now.pupils().at(0).answers[0], write ? 1 : 0);
    if (!write)
        QCOMPARE(TestFiles::readAll(pathOf(u"class.csv"_s)), edited);
    // The check mark follows the class file: without the answers written there the pupil does not
    // count as done.
    QCOMPARE(listed(windows).first().startsWith(u"✓ "_s), write);
    QCOMPARE(windows.programEnded.count(), 0);
}

void TestClassWindow::closingStillEndsTheProgram_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("закрыть records the pupil and ends the program") << false;
    QTest::newRow("the frame's close button does the same") << true;
}

// Leaves the questionnaire by either way of closing it, with two pupils still to do, and expects
// the pupil recorded and the program ended.
void TestClassWindow::closingStillEndsTheProgram()
{
    QFETCH(bool, byFrame);
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), namesList));
    StelmarWindows windows;
    windows.form1.show();
    openClass(windows, pathOf(u"class.csv"_s));
    windows.click(windows.form1Button(u"Button1"_s));
    windows.answer(4);

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"anna.doc"_s)));
    // close() sends the window the same close event as the frame's button; Button4 is «закрыть».
    if (byFrame)
        windows.questionnaireWindow().close();
    else
        windows.click(windows.form2Button(u"Button4"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // Here lies the difference from Button3, which would have gone back to the data window for the
    // next pupil.
    QCOMPARE(windows.programEnded.count(), 1);
    const ClassFile now = ClassFile::read(pathOf(u"class.csv"_s));
    QCOMPARE(now.pupils().at(0).answers[0], 4);
}

void TestClassWindow::aFileThatIsNotAClassIsRefused_data()
{
    // The column size is 0 for a file made of the given bytes, otherwise the length to which the
    // file is stretched.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a table without the pupils' columns")
        << "Name;Age\nAnna;12\n"_ba << qint64(0) << u"строка 1: в заголовке нет столбцов Surname"_s;
    QTest::newRow("a UTF-8 class with one stray byte")
        << "Surname;FirstName;Patronymic;Sex\n\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\xE9;x;y;\xD0\xB6\n"_ba << qint64(0)
        << u"строка 2, байт 9: 0xE9 — не UTF-8"_s;
    // One byte over the limit, the smallest size that must be refused.
    QTest::newRow("a file larger than any class") << QByteArray() << ClassFile::largestFile + 1 << u"он больше 64 МБ"_s;
}

void TestClassWindow::aFileThatIsNotAClassIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), bytes));
    // The file is lengthened without writing its contents, so the test needs no 64 MB in memory.
    if (size > 0) {
        QFile sparse(pathOf(u"class.csv"_s));
        QVERIFY(sparse.open(QIODevice::ReadWrite) && sparse.resize(size));
    }
    StelmarWindows windows;
    windows.form1.show();
    const QStringList before = fieldTexts(windows);
    ModalAnswerer answerer;
    answerer.expect(u"classDialog"_s, ModalAnswerer::openFile(pathOf(u"class.csv"_s)));
    // The refusal is a message box with one answer; the dialog isn't opened again after it.
    answerer.expect(u"classErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.click(windows.form1Button(u"classButton"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY2(answerer.messages().value(0).contains(reason), qPrintable(answerer.messages().value(0)));
    // A refused file leaves the window as it was: no list beside the design and no field changed.
    QCOMPARE(windows.form1.size(), QSize(635, 363));
    QCOMPARE(fieldTexts(windows), before);
}

void TestClassWindow::theClassDialogOpensWhereTheLastClassFileWas_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("folderRemoved");
    QTest::newRow("with no class opened yet it opens in Documents") << false << false;
    QTest::newRow("it opens in the folder of the class file opened last time") << true << false;
    QTest::newRow("a remembered folder since removed gives Documents again") << true << true;
}

// Opens a class in one program run, then looks at the folder in which the dialog of a second run
// starts. The settings are what links the two.
void TestClassWindow::theClassDialogOpensWhereTheLastClassFileWas()
{
    QFETCH(bool, opened);
    QFETCH(bool, folderRemoved);
    const QString folder = pathOf(u"7 а"_s);
    QVERIFY(QDir().mkpath(folder));
    // These windows are gone at the closing brace, so the folder can't reach the later ones
    // through memory.
    if (opened) {
        QVERIFY(TestFiles::writeAll(folder + u"/class.csv"_s, namesList));
        StelmarWindows earlier;
        earlier.form1.show();
        openClass(earlier, folder + u"/class.csv"_s);
        QVERIFY(earlier.form1.findChild<QListWidget *>()->isVisible());
    }
    if (folderRemoved)
        QVERIFY(QDir(folder).removeRecursively());

    StelmarWindows windows;
    windows.form1.show();
    QString shown;
    ModalAnswerer answerer;
    // Instead of a ready answer the dialog gets a function that notes its folder and cancels, so
    // that no class is opened.
    answerer.expect(u"classDialog"_s, [&shown](QWidget *modal) {
        auto *dialog = static_cast<QFileDialog *>(modal);
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    windows.click(windows.form1Button(u"classButton"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder counts only if a class was opened from it and it still exists: (true, false)
    // gives the folder, the other two rows give Documents. Where the machine has no Documents
    // folder, the home folder is expected.
    const QString expected = opened && !folderRemoved ? folder
        : QDir(documents).exists()                    ? documents
                                                      : QDir::homePath();
    QCOMPARE(shown, QDir(expected).absolutePath());
}

// Types a file name with the completer's list open and confirms it from there. The file must be
// opened and the list must not stay on the screen.
void TestClassWindow::aNameTypedIntoTheDialogLeavesNoListOfMatchesBehind()
{
    QVERIFY(TestFiles::writeAll(pathOf(u"class.csv"_s), namesList));
    StelmarWindows windows;
    windows.form1.show();
    // Becomes null by itself if the list is destroyed, so it can be looked at after the dialog has
    // closed.
    QPointer<QAbstractItemView> matches;
    ModalAnswerer answerer;
    answerer.expect(u"classDialog"_s, [this, &matches](QWidget *modal) {
        // The folder holds class.csv alone, so "cla" has exactly one match.
        static_cast<QFileDialog *>(modal)->setDirectory(m_folder->path());
        auto *fileName = modal->findChild<QLineEdit *>(u"fileNameEdit"_s);
        fileName->setFocus();
        QTest::keyClicks(fileName, u"cla"_s);
        // The dialog's model reads the folder on a thread of its own; the
        // list opens as it does when a teacher types on.
        QCompleter *completer = fileName->completer();
        // Retried until the match appears, since the folder may not have been read yet when the
        // letters are typed.
        QTRY_COMPARE(completer->completionCount(), 1);
        completer->complete();
        QVERIFY(completer->popup()->isVisible());
        matches = completer->popup();
        // Sent to the list, which has the keyboard while it is open; the completer passes the
        // letters on to the edit, and "cla" with "ss.csv" makes "class.csv".
        QTest::keyClicks(matches, u"ss.csv"_s);
        QTest::keyClick(matches, Qt::Key_Return);
    });
    windows.click(windows.form1Button(u"classButton"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // Three pupils show that Return on the list confirmed the name and the class was opened.
    QCOMPARE(listed(windows).size(), 3);
    // The list must still exist here; otherwise the next line would have nothing to ask.
    QVERIFY(matches);
    QVERIFY(!matches->isVisible());
}

QTEST_MAIN(TestClassWindow)
#include "tst_classwindow.moc"
