// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "common/Windows1251.h"
#include "gui/DesignFont.h"
#include "settings/IniSyntax.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The full text that noSexBox has to show. It is compared as a whole, so a change of wording in
// the window has to be made here too.
const QString noSexMessage = u"Не выбран пол ребёнка"_s;

// The map that SettingsFile::read() must return once the record is stored: each key is the object
// name of an edit followed by "Text". There is no key for Edit4, and the sex, the style and the
// purpose are not in the map, so records that differ only in those give equal maps.
QHash<QString, QString> settingsOf(const StudentRecord &record)
{
    return {{u"Edit1Text"_s, record.School},  {u"Edit2Text"_s, record.Teacher},   {u"Edit3Text"_s, record.Director},
            {u"Edit5Text"_s, record.Grade},   {u"Edit6Text"_s, record.BirthYear}, {u"Edit7Text"_s, record.Address},
            {u"Edit8Text"_s, record.Surname}, {u"Edit9Text"_s, record.FirstName}, {u"Edit10Text"_s, record.Patronymic}};
}

// The record as the data window copies it, whatever the sex buttons say.
StudentRecord withoutSex(StudentRecord record)
{
    // Boy is the value the window's record must carry while neither sex button is checked. The
    // parameter is a copy, so the caller's record keeps its own sex.
    record.sex = StudentRecord::Sex::Boy;
    return record;
}

// How a text gets into a field.
enum class Entry { Pasted, FromAnInputMethod, StoredInTheSettings };

} // namespace

// Lets a data table hold an Entry in a column and QFETCH take it out again. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class TestDataWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name. This one runs once before the tests, init() runs
    // before every test and again before every data row, and a slot ending in _data fills the rows
    // for the slot it is named after.
    void initTestCase();
    void init();

    void firstRunShowsTheDesignTexts();
    void pictureIsDrawnFromTheTopLeftCorner();
    void noSexChosenIsReportedEveryTime_data();
    void noSexChosenIsReportedEveryTime();
    void forwardStoresTheTextsForTheNextRun();
    void schoolDefaultsFillWhatTheUserNeverTyped();
    void refusedSettingsWriteKeepsTheQuestionnaireClosed_data();
    void refusedSettingsWriteKeepsTheQuestionnaireClosed();
    void aConfIniThatCannotBeReadIsNamedAtTheStart_data();
    void aConfIniThatCannotBeReadIsNamedAtTheStart();
    void closingBeforeTheQuestionnaireWritesNoSettings();
    void settingsAreLoadedOnlyWhenFirstShown();
    void tabOrder();
    void finishedTextIsOffUntilChosenAndRememberedInItsOwnSection();
    void whatTheCharacteristicIsForEndsTheFinishedTextAndIsRemembered();
    void breaksTabsAndControlsBecomeBlanksAsTheyEnter_data();
    void breaksTabsAndControlsBecomeBlanksAsTheyEnter();
    void frameOffersNoMaximiseButton();
    void everyControlAsksForTheInstalledFamilyByName_data();
    void everyControlAsksForTheInstalledFamilyByName();
    void aLongTextIsKeptWhole_data();
    void aLongTextIsKeptWhole();
    void enterPressesTheButtonWithTheFocus_data();
    void enterPressesTheButtonWithTheFocus();
};

void TestDataWindow::initTestCase()
{
    // Has to come before any test asks for a settings path or makes a window, so it belongs here
    // and not in a single test.
    StelmarWindows::useTestSettings();
}

void TestDataWindow::init()
{
    // Each test and each row must start with no conf.ini left by the one before: several tests
    // expect the design's texts in the fields, and others check that no settings file came into
    // being.
    TestSettingsHome::removeAll();
}

void TestDataWindow::firstRunShowsTheDesignTexts()
{
    StelmarWindows windows;
    windows.form1.show();

    QCOMPARE(windows.form1.windowTitle(), u"Стелмар"_s);
    QCOMPARE(windows.edit(u"Edit1"_s)->text(), u"МОУ СОШ № "_s);
    QCOMPARE(windows.edit(u"Edit5"_s)->text(), u"10 б"_s);
    QCOMPARE(windows.edit(u"Edit6"_s)->text(), u"1991"_s);
    // These fields only have to hold something, whatever the wording. The name is passed as the
    // failure text because the loop would otherwise not tell which edit was empty.
    for (const QString &name : {u"Edit2"_s, u"Edit3"_s, u"Edit7"_s, u"Edit8"_s, u"Edit9"_s, u"Edit10"_s})
        QVERIFY2(!windows.edit(name)->text().isEmpty(), qPrintable(name));
    QVERIFY(!windows.form1Button(u"RadioButton1"_s)->isChecked());
    QVERIFY(!windows.form1Button(u"RadioButton2"_s)->isChecked());
    QVERIFY(!windows.questionnaireWindow().isVisible());
}

void TestDataWindow::pictureIsDrawnFromTheTopLeftCorner()
{
    StelmarWindows windows;
    auto *image = windows.form1.findChild<QLabel *>(u"Image1"_s);
    QVERIFY(image);
    // Decoded from the resources by the JPEG plugin, at its own size.
    const QPixmap picture = image->pixmap();
    // The size also shows that the picture was decoded, since a pixmap that failed to load is null
    // and measures 0 by 0.
    QCOMPARE(picture.size(), QSize(200, 255));
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The label is compared as it is really painted. One pixel in the corner and one in the last
    // column, x = 199 of a width of 200, must both match the source at the same coordinates, so a
    // picture that was shifted or stretched would be noticed.
    const QImage drawn = image->grab().toImage();
    QCOMPARE(drawn.pixelColor(0, 0), picture.toImage().pixelColor(0, 0));
    QCOMPARE(drawn.pixelColor(199, 248), picture.toImage().pixelColor(199, 248));
    // A colour picture, not a blank box.
    QVERIFY(picture.toImage().pixelColor(190, 5) != picture.toImage().pixelColor(100, 230));
}

void TestDataWindow::noSexChosenIsReportedEveryTime_data()
{
    // Three presses show that answering the box once does not keep it from coming back.
    QTest::addColumn<int>("presses");
    QTest::newRow("one press") << 1;
    QTest::newRow("three presses in a row") << 3;
}

void TestDataWindow::noSexChosenIsReportedEveryTime()
{
    QFETCH(int, presses);
    StelmarWindows windows;
    ModalAnswerer answerer;
    windows.form1.show();
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    windows.fillIn(pupil);

    for (int press = 0; press < presses; ++press) {
        // The answer has to be prepared before the click that opens the box, and each press needs
        // one of its own.
        answerer.expect(u"noSexBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
        windows.click(windows.form1Button(u"Button1"_s));
    }

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The expected list holds one copy of the message per press: three presses must give exactly
    // three equal entries, so both a missing box and a surplus one fail.
    QCOMPARE(answerer.messages(), QStringList(presses, noSexMessage));
    // The texts are taken on every press, but nothing is stored.
    QCOMPARE(windows.form1.studentRecord(), withoutSex(pupil));
    QVERIFY(!QFile::exists(SettingsFile::defaultPath()));
    QVERIFY(windows.form1.isVisible());
    QVERIFY(!windows.questionnaireWindow().isVisible());
}

void TestDataWindow::forwardStoresTheTextsForTheNextRun()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    {
        // The inner scope ends the first run. These windows are gone before nextRun is made, so
        // its fields cannot simply be the ones filled in here.
        StelmarWindows windows;
        windows.startQuestionnaire(pupil);

        QVERIFY(windows.questionnaireWindow().isVisible());
        QVERIFY(!windows.form1.isVisible());
        QCOMPARE(windows.form1.studentRecord(), pupil);
        QCOMPARE(windows.programEnded.count(), 0);
        // The whole map is compared, so an extra key in the form's section would fail as well as a
        // missing or a wrong one.
        QCOMPARE(SettingsFile().read(), settingsOf(pupil));
    }

    StelmarWindows nextRun;
    nextRun.form1.show();
    const QHash<QString, QString> expected = settingsOf(pupil);
    // Dropping the last four characters turns a key back into the name of its edit: "Edit10Text"
    // gives "Edit10".
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(nextRun.edit(it.key().chopped(4))->text(), it.value());
}

void TestDataWindow::schoolDefaultsFillWhatTheUserNeverTyped()
{
    // The school's details and no demonstration pupil, as an administrator
    // presets them for every teacher; the teacher has typed only her name.
#ifdef Q_OS_WIN
    // %ProgramData%\stelmar\conf.ini, where an administrator puts it on
    // Windows (the test's own organisation folder in between).
    const QString programData = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData"));
    QVERIFY(!programData.isEmpty());
    const QStringList systemFiles = SettingsFile::systemPaths();
    // Takes the first system path that lies under ProgramData. Case is ignored because Windows
    // paths do not depend on it.
    const auto found = std::find_if(systemFiles.cbegin(), systemFiles.cend(), [&](const QString &path) {
        return path.startsWith(programData, Qt::CaseInsensitive);
    });
    QVERIFY(found != systemFiles.cend());
    const QString systemFile = *found;
#else
    // XDG_CONFIG_DIRS is a list parted by colons, and the first folder is taken: "/a:/b" gives
    // "/a". If the variable were unset, the path below would begin at the root of the file system,
    // so an empty result stops the test.
    const QString systemFolder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS")).section(u':', 0, 0);
    QVERIFY(!systemFolder.isEmpty());
    const QString systemFile = systemFolder + u"/stelmar/conf.ini"_s;
#endif
    // Edit8Text is there with an empty value, which is not the same as a missing key: it must
    // clear the design's surname, while Edit5Text, which is not in the file, must leave the
    // design's text alone.
    const QByteArray schoolBytes = Windows1251::encode(u"[FORM1]\r\nEdit1Text=МБОУ СОШ № 7\r\nEdit2Text=Учитель "
                                                       u"школы\r\nEdit3Text=Соколов П. А.\r\nEdit8Text=\r\n"_s);
    // Neither folder need exist yet, and writing a file does not create the folders above it.
    QVERIFY(QDir().mkpath(QFileInfo(systemFile).path())
            && QDir().mkpath(QFileInfo(SettingsFile::defaultPath()).path()));
    QVERIFY(TestFiles::writeAll(systemFile, schoolBytes));
    // Edit2Text stands in both files with different values, so this key shows which file wins.
    const QByteArray teachersBytes = Windows1251::encode(u"[FORM1]\r\nEdit2Text=Петрова И. В.\r\n"_s);
    QVERIFY(TestFiles::writeAll(SettingsFile::defaultPath(), teachersBytes));
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    {
        StelmarWindows windows;
        windows.form1.show();

        // Edit1 and Edit3 come from the school's file, Edit2 from the teacher's, which goes before
        // the school's, and Edit8 is blank because the school's file says so.
        QCOMPARE(windows.edit(u"Edit1"_s)->text(), u"МБОУ СОШ № 7"_s);
        QCOMPARE(windows.edit(u"Edit2"_s)->text(), u"Петрова И. В."_s);
        QCOMPARE(windows.edit(u"Edit3"_s)->text(), u"Соколов П. А."_s);
        QCOMPARE(windows.edit(u"Edit8"_s)->text(), QString());
        // What neither file holds keeps the design's text.
        QCOMPARE(windows.edit(u"Edit5"_s)->text(), u"10 б"_s);

        windows.startQuestionnaire(pupil);
        QVERIFY(windows.questionnaireWindow().isVisible());
    }
    // The teacher's own file holds what she went on with; the school's is
    // never written.
    QCOMPARE(SettingsFile(SettingsFile::defaultPath(), {}).read(), settingsOf(pupil));
    // The raw bytes are compared, not the values read from them, so a rewrite that changed only
    // the layout would fail too.
    QCOMPARE(TestFiles::readAll(systemFile), schoolBytes);
    // Left in place, this file could fill the fields of later tests that expect the design's
    // texts.
    QVERIFY(QFile::remove(systemFile));
}

void TestDataWindow::refusedSettingsWriteKeepsTheQuestionnaireClosed_data()
{
    // The kind says what stands in the way of conf.ini, and the reason is how the second line of
    // the error message must begin. The text for the folder breaks off before the path, which the
    // check allows because it compares only the beginning.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the settings folder should be") << u"folder"_s << u"не удалось создать папку "_s;
    QTest::newRow("a named pipe for conf.ini, which neither the start nor the write waits on")
        << u"pipe"_s << u"это не обычный файл, а именованный канал"_s;
    QTest::newRow("a conf.ini over 1 MB, which is not written over") << u"large"_s << IniSyntax::tooLargeText();
}

void TestDataWindow::refusedSettingsWriteKeepsTheQuestionnaireClosed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const bool pipe = kind == u"pipe"_s;
    const QString folder = StelmarWindows::settingsFolder();
    // Stays empty except for the large file, and the end of the test uses that to decide whether
    // there are bytes to compare.
    QByteArray large;
    if (pipe) {
        QVERIFY(QDir().mkpath(folder));
        if (!TestFiles::makePipe(SettingsFile::defaultPath()))
            QSKIP("this system has no named pipes");
    } else if (kind == u"large"_s) {
        // The filling alone is as long as the largest file allowed, so the lines before it push
        // the file over the limit.
        large = "[FORM1]\r\nEdit1Text=Школа\r\n[Other]\r\nKept="_ba;
        large.append(QByteArray(IniSyntax::largestFile, 'x'));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(TestFiles::writeAll(SettingsFile::defaultPath(), large));
    } else {
        // A file where the settings folder should be: conf.ini cannot be made.
        QVERIFY(TestFiles::writeAll(folder, QByteArray()));
    }

    StelmarWindows windows;
    ModalAnswerer answerer;
    // A conf.ini that is there but cannot be read is named at the start too.
    if (kind != u"folder"_s)
        answerer.expect(u"settingsReadErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    // This box belongs to the press of the forward button. Where conf.ini cannot be read, it is
    // the second of two, and the boxes are expected in the order in which they come.
    answerer.expect(u"settingsErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.form1.show();
    // The box about reading need not have been answered by the time show() returns. Waiting for
    // its message keeps it from getting mixed up with the filling in and the press that follow.
    if (kind != u"folder"_s)
        QTRY_COMPARE(answerer.messages().size(), 1);
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The last message is the one about writing in every row: it is the only one for the folder
    // and the second for the pipe and the large file.
    QVERIFY2(answerer.messages().constLast().startsWith(
                 u"Не удалось записать "_s + QDir::toNativeSeparators(SettingsFile::defaultPath()) + u'\n' + reason),
             qPrintable(answerer.messages().value(0)));
    QVERIFY(windows.form1.isVisible());
    QVERIFY(!windows.questionnaireWindow().isVisible());
    // A file that was refused for its size must still be there byte for byte after the failed
    // write.
    if (!large.isEmpty())
        QCOMPARE(TestFiles::readAll(SettingsFile::defaultPath()), large);
    // For the folder row the obstacle is a plain file in the folder's place, which would keep
    // later tests from making the settings folder. The other rows have theirs at the path of
    // conf.ini itself.
    QFile::remove(kind == u"folder"_s ? folder : SettingsFile::defaultPath());
}

void TestDataWindow::aConfIniThatCannotBeReadIsNamedAtTheStart_data()
{
    // As in the test before, the kind chooses the obstacle. Here the reason is the whole second
    // line of the message, not just its beginning.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder named conf.ini") << u"folder"_s << u"это не обычный файл, а папка"_s;
    QTest::newRow("a named pipe") << u"pipe"_s << u"это не обычный файл, а именованный канал"_s;
    QTest::newRow("a file over 1 MB") << u"large"_s << IniSyntax::tooLargeText();
    QTest::newRow("a file the teacher may not read") << u"unreadable"_s << u"нет прав на чтение этого файла"_s;
}

// The fields then keep their first-run texts, and the teacher is told why.
void TestDataWindow::aConfIniThatCannotBeReadIsNamedAtTheStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = SettingsFile::defaultPath();
    QVERIFY(QDir().mkpath(StelmarWindows::settingsFolder()));
    if (kind == u"folder"_s) {
        // Creates a folder that bears the name of conf.ini itself, so the path exists but is no
        // file.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"pipe"_s) {
        if (!TestFiles::makePipe(path))
            QSKIP("this system has no named pipes");
    } else {
        // The file holds a school name that differs from the design's. If any of it were used in
        // spite of the error, Edit1 would show it at the end of the test.
        QByteArray bytes = "[FORM1]\r\nEdit1Text=Школа № 7\r\n"_ba;
        if (kind == u"large"_s)
            bytes.append(QByteArray(IniSyntax::largestFile, 'x'));
        QVERIFY(TestFiles::writeAll(path, bytes));
#ifdef Q_OS_WIN
        // Only an access list keeps a Windows user from reading a file, and
        // Wine keeps none.
        if (kind == u"unreadable"_s)
            QSKIP("Windows has no bit that keeps a file from being read");
#endif
        // With only the write bit left, the owner cannot read the file. Root is asked about first
        // because permission bits do not bind root, and the row is also skipped if the bits cannot
        // be set.
        if (kind == u"unreadable"_s
            && (TestFiles::runningAsRoot() || !QFile::setPermissions(path, QFileDevice::WriteOwner)))
            QSKIP("permission bits do not stop root");
    }

    StelmarWindows windows;
    ModalAnswerer answerer;
    answerer.expect(u"settingsReadErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.form1.show();
    // The box may appear only after show() has returned, so the check is repeated while events are
    // handled instead of being made once.
    QTRY_VERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The message is compared whole: the path in the system's own notation, the reason, and the
    // line that tells the teacher what it means for the fields.
    QCOMPARE(answerer.messages(),
             QStringList{u"Не удалось прочитать "_s + QDir::toNativeSeparators(path) + u'\n' + reason
                         + u"\nПоля окна данных не заполнены из него."_s});
    QCOMPARE(windows.edit(u"Edit1"_s)->text(), u"МОУ СОШ № "_s);
    // Gives back the read permission taken away for the unreadable row.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestDataWindow::closingBeforeTheQuestionnaireWritesNoSettings()
{
    StelmarWindows windows;
    windows.form1.show();
    windows.fillIn(samplePupil(StudentRecord::Sex::Boy));
    // With the fields filled in and a sex chosen, only the press of Button1 is missing. What is
    // tested is therefore the closing itself and not an incomplete form.
    windows.click(windows.form1Button(u"RadioButton1"_s));

    QVERIFY(windows.form1.close());

    // Closing the data window ends the program, and exactly once. Going forward takes this window
    // off the screen as well but must leave the count at 0, as forwardStoresTheTextsForTheNextRun
    // checks.
    QCOMPARE(windows.programEnded.count(), 1);
    QVERIFY(!QFile::exists(SettingsFile::defaultPath()));
    QVERIFY(!windows.questionnaireWindow().isVisible());
}

void TestDataWindow::settingsAreLoadedOnlyWhenFirstShown()
{
    QHash<QString, QString> stored;
    stored.insert(u"Edit1Text"_s, u"Гимназия № 1"_s);
    // The file and the typed text differ on purpose: a second loading would put "Гимназия № 1"
    // back over "Лицей № 2".
    QVERIFY(SettingsFile().write(stored));

    StelmarWindows windows;
    ModalAnswerer answerer;
    windows.form1.show();
    QCOMPARE(windows.edit(u"Edit1"_s)->text(), u"Гимназия № 1"_s);

    QLineEdit *school = windows.edit(u"Edit1"_s);
    school->selectAll();
    StelmarWindows::typeText(school, u"Лицей № 2"_s);
    // A message box closing, the window hidden and shown, another window
    // taking the focus and giving it back: the typed text stays.
    answerer.expect(u"noSexBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    // No sex is chosen, so this press opens the box and stores nothing. The file still holds the
    // old name, and loading it again would be seen.
    windows.click(windows.form1Button(u"Button1"_s));
    windows.form1.hide();
    windows.form1.show();
    QWidget other;
    other.show();
    other.activateWindow();
    windows.form1.activateWindow();
    // Showing and activating windows leaves events in the queue. They have to be handled before
    // the text is checked, or a late reload would go unnoticed.
    QApplication::processEvents();

    QVERIFY(answerer.allAnswered());
    QCOMPARE(school->text(), u"Лицей № 2"_s);
}

void TestDataWindow::tabOrder()
{
    StelmarWindows windows;
    windows.form1.show();
    windows.form1.activateWindow();
    // Keyboard focus moves only within the active window, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(&windows.form1));
    // Button1 comes between Edit7 and Edit8, so the order does not put the button after the last
    // edit.
    const QStringList order = {u"RadioButton1"_s, u"RadioButton2"_s, u"Edit1"_s,          u"Edit2"_s,   u"Edit3"_s,
                               u"Edit5"_s,        u"Edit6"_s,        u"Edit7"_s,          u"Button1"_s, u"Edit8"_s,
                               u"Edit9"_s,        u"Edit10"_s,       u"finishedTextBox"_s};
    QCOMPARE(StelmarWindows::focusChain(&windows.form1, order), order);

    // The two sex buttons are one stop, the one in use, as radio buttons are.
    windows.click(windows.form1Button(u"RadioButton2"_s));
    // Dropping the two sex buttons leaves eleven names, and RadioButton2 at the end makes twelve.
    // Twelve steps from the clicked button thus go once round the window and back to it, without a
    // stop at RadioButton1. The purpose field is no stop either, as it is disabled while
    // finishedTextBox is unchecked.
    QStringList expected = order.mid(2);
    expected += u"RadioButton2"_s;
    QCOMPARE(StelmarWindows::tabThrough(expected.size()), expected);
}

void TestDataWindow::finishedTextIsOffUntilChosenAndRememberedInItsOwnSection()
{
    {
        StelmarWindows windows;
        windows.form1.show();
        QAbstractButton *finished = windows.form1Button(u"finishedTextBox"_s);
        QVERIFY(!finished->isChecked());
        // The box sits beside the sex buttons without moving a designed control.
        QCOMPARE(finished->geometry(), QRect(240, 328, 129, 17));
        QCOMPARE(windows.form1Button(u"RadioButton2"_s)->geometry(), QRect(128, 328, 57, 17));
        QCOMPARE(windows.form1Button(u"Button1"_s)->geometry(), QRect(544, 328, 75, 25));

        windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished));
        QVERIFY(windows.questionnaireWindow().isVisible());
        QCOMPARE(windows.form1.studentRecord().style, StudentRecord::Style::Finished);
        // The finished text has the name in one inflected form for a girl. The draft checked at
        // the end of this test keeps both endings, as in "Орлов(а)".
        QVERIFY2(windows.memo()->toPlainText().contains(u" Орловой Марии Игоревны, 2012 года рождения.\n"_s),
                 qPrintable(windows.memo()->toPlainText()));
    }

    // Read and closed: Windows replaces no file another handle has open.
    const QByteArray bytes = TestFiles::readAll(SettingsFile::defaultPath());
    // indexOf() gives -1 for what it does not find, so the condition below demands both sections,
    // with [Stelmar] after [FORM1].
    const qsizetype form1 = bytes.indexOf("[FORM1]\r\n");
    const qsizetype options = bytes.indexOf("[Stelmar]\r\nFinishedText=1\r\n");
    QVERIFY2(form1 >= 0 && options > form1, bytes.constData());
    // Everything before [Stelmar] is searched, so the key may not turn up among the form's own
    // keys.
    QVERIFY2(!bytes.left(options).contains("FinishedText"), bytes.constData());

    // The next run starts with the box as it was left, and unchecking it
    // is remembered too.
    StelmarWindows again;
    again.form1.show();
    QVERIFY(again.form1Button(u"finishedTextBox"_s)->isChecked());
    again.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    QCOMPARE(again.form1.studentRecord().style, StudentRecord::Style::Draft);
    // Off is written as "0" and not shown by a missing key.
    QCOMPARE(SettingsFile().readOptions().value(SettingsFile::finishedTextKey()), u"0"_s);
    QVERIFY(again.memo()->toPlainText().contains(u" Орлов(а) Пётр(а,я) Игоревича 2012 года рождения.\n"_s));
}

void TestDataWindow::whatTheCharacteristicIsForEndsTheFinishedTextAndIsRemembered()
{
    {
        StelmarWindows windows;
        windows.form1.show();
        QLineEdit *purpose = windows.edit(u"purposeEdit"_s);
        // Beside the class and the year of birth, clear of the picture and of
        // every designed control; it counts only for the finished text.
        QCOMPARE(purpose->geometry(), QRect(232, 240, 145, 21));
        QVERIFY(!purpose->geometry().intersects(windows.form1.findChild<QWidget *>(u"Image1"_s)->geometry()));
        QCOMPARE(windows.edit(u"Edit6"_s)->geometry(), QRect(184, 240, 33, 21));
        QCOMPARE(purpose->text(), u"по месту требования"_s);
        QVERIFY(!purpose->isEnabled());
        windows.click(windows.form1Button(u"finishedTextBox"_s));
        QVERIFY(purpose->isEnabled());
        purpose->selectAll();
        QTest::keyClick(purpose, Qt::Key_Delete);
        // The quotation marks are straight and the text ends in a full stop on purpose. The
        // characteristic must turn the quotes into « » and still end in a single full stop.
        windows.typeText(purpose, u"в \"Центр психолого-педагогической помощи\"."_s);

        StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
        // The sample record takes over what was typed, so that the record handed to
        // startQuestionnaire() and the field agree.
        pupil.Purpose = purpose->text();
        windows.startQuestionnaire(pupil);
        QVERIFY2(windows.memo()->toPlainText().endsWith(
                     u"\nХарактеристика выдана для предъявления в «Центр психолого-педагогической помощи».\n"_s),
                 qPrintable(windows.memo()->toPlainText()));
    }
    // The settings keep the purpose exactly as typed, with its straight quotes and full stop. Only
    // the characteristic shows the tidied form.
    QCOMPARE(SettingsFile().readOptions().value(SettingsFile::purposeKey()),
             u"в \"Центр психолого-педагогической помощи\"."_s);
    StelmarWindows again;
    again.form1.show();
    QCOMPARE(again.edit(u"purposeEdit"_s)->text(), u"в \"Центр психолого-педагогической помощи\"."_s);
}

void TestDataWindow::breaksTabsAndControlsBecomeBlanksAsTheyEnter_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("oneLine");
    // The carriage return and line feed together become one blank, and so does the tab, which
    // makes this text one character shorter once it has entered.
    const QString broken = u"п. Лесной,\r\nул. Мира,\tд. 4"_s;
    const QString oneLine = u"п. Лесной, ул. Мира, д. 4"_s;
    // The file's line ends part keys, so only a tab can be in a value.
    const QString stored = u"п. Лесной, ул. Мира,\tд. 4"_s;
    // Each control character becomes a blank of its own, and blanks are not merged: U+0001 before
    // a blank gives two. The "[0m" after the escape is ordinary text and stays.
    const QString controls = u"п. Лесной,\u0001 ул.\u0007Мира,\u001B[0m д.\u007F4"_s;
    const QString controlsAsBlanks = u"п. Лесной,  ул. Мира, [0m д. 4"_s;
    QTest::newRow("an address pasted with Ctrl+V") << Entry::Pasted << broken << oneLine;
    QTest::newRow("an address committed by an input method") << Entry::FromAnInputMethod << broken << oneLine;
    QTest::newRow("an address read from a conf.ini edited by hand") << Entry::StoredInTheSettings << stored << oneLine;
    QTest::newRow("a bell, an escape and DEL pasted with Ctrl+V") << Entry::Pasted << controls << controlsAsBlanks;
    QTest::newRow("a bell, an escape and DEL read from conf.ini")
        << Entry::StoredInTheSettings << controls << controlsAsBlanks;
}

void TestDataWindow::breaksTabsAndControlsBecomeBlanksAsTheyEnter()
{
    QFETCH(Entry, entry);
    QFETCH(QString, address);
    QFETCH(QString, oneLine);
    // Written before the windows exist, because the settings are loaded when the data window is
    // first shown.
    if (entry == Entry::StoredInTheSettings) {
        QHash<QString, QString> stored;
        stored.insert(u"Edit7Text"_s, address);
        QVERIFY(SettingsFile().write(stored));
    }
    StelmarWindows windows;
    windows.form1.show();
    QLineEdit *field = windows.edit(u"Edit7"_s);
    // The field is emptied and given "д. " first, so that the address enters behind existing text.
    // This shows that the cleaning keeps what was already there.
    if (entry != Entry::StoredInTheSettings) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        StelmarWindows::typeText(field, u"д. "_s);
    }
    switch (entry) {
    case Entry::Pasted:
        QApplication::clipboard()->setText(address);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::FromAnInputMethod: {
        // A committed string reaches the field as an event of its own, with neither the clipboard
        // nor a key press, so pasting does not cover this way in.
        QInputMethodEvent event;
        event.setCommitString(address);
        QApplication::sendEvent(field, &event);
        break;
    }
    case Entry::StoredInTheSettings:
        break;
    }
    const QString expected = entry == Entry::StoredInTheSettings ? oneLine : u"д. "_s + oneLine;
    QCOMPARE(field->text(), expected);
    // The cursor must stand behind the cleaned text. A position counted from the raw address would
    // be one too far, since its line break of two characters shrinks to one blank.
    if (entry != Entry::StoredInTheSettings)
        QCOMPARE(field->cursorPosition(), expected.size());

    // Without a chosen sex, the press of Button1 would only open noSexBox and nothing would be
    // stored.
    windows.click(windows.form1Button(u"RadioButton1"_s));
    windows.click(windows.form1Button(u"Button1"_s));
    // What the characteristic uses is what the settings file remembers.
    QCOMPARE(windows.form1.studentRecord().Address, expected);
    QCOMPARE(SettingsFile().read().value(u"Edit7Text"_s), expected);
    QVERIFY(windows.questionnaireWindow()
                .findChild<QPlainTextEdit *>(u"Memo1"_s)
                ->toPlainText()
                .contains(u"\nПроживающий по адресу: "_s + expected + u".\n"_s));
}

void TestDataWindow::frameOffersNoMaximiseButton()
{
    StelmarWindows windows;
    windows.form1.show();
    const Qt::WindowFlags flags = windows.form1.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(windows.form1.size(), QSize(635, 363));
    // Equal smallest and largest sizes mean that the frame cannot be dragged to another size
    // either.
    QCOMPARE(windows.form1.minimumSize(), windows.form1.maximumSize());
}

void TestDataWindow::everyControlAsksForTheInstalledFamilyByName_data()
{
    QTest::addColumn<bool>("questionnaire");
    QTest::newRow("the data window") << false;
    QTest::newRow("the questionnaire window") << true;
}

// A control whose font still names the design's absent family sends the font
// system searching for a stand-in; one of another family would be drawn
// wider or narrower than the design's boxes.
void TestDataWindow::everyControlAsksForTheInstalledFamilyByName()
{
    QFETCH(bool, questionnaire);
    StelmarWindows windows;
    // The two windows are of different classes, so the conditional needs one side cast to their
    // common base before it can yield a reference.
    QWidget &window = questionnaire ? static_cast<QWidget &>(windows.questionnaireWindow()) : windows.form1;
    const QString family = DesignFont::family();
    QVERIFY(QFontDatabase::hasFamily(family));
    // On a system that has MS Sans Serif installed it may be the chosen family, so it is ruled out
    // only where it is missing.
    if (!QFontDatabase::hasFamily(u"MS Sans Serif"_s))
        QVERIFY(family != u"MS Sans Serif"_s);
    // Counts the controls that were really compared. Without it the loop would pass even if no
    // control used the family.
    int drawnInIt = 0;
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        const QString named = control->font().family();
        QVERIFY2(named != u"MS Sans Serif"_s || family == named, qPrintable(control->objectName()));
        if (named == family) {
            ++drawnInIt;
            // QFont gives back the name that was asked for, while QFontInfo tells which font is in
            // fact used. Only when both agree has no other font been put in its place.
            QCOMPARE(QFontInfo(control->font()).family(), family);
        }
    }
    QVERIFY(drawnInIt > 20);
    QCOMPARE(window.font().family(), family);
    QCOMPARE(window.font().pointSize(), 8);
}

void TestDataWindow::enterPressesTheButtonWithTheFocus_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");
    // Qt has two key codes for Enter: Key_Return for the main keyboard and Key_Enter for the
    // keypad. Both have to work on the button.
    QTest::newRow("Enter on the forward button opens the questionnaire") << u"Button1"_s << int(Qt::Key_Return) << true;
    QTest::newRow("the keypad's Enter on the forward button too") << u"Button1"_s << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in an edit presses nothing") << u"Edit8"_s << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on a sex button presses nothing") << u"RadioButton2"_s << int(Qt::Key_Return) << false;
}

void TestDataWindow::enterPressesTheButtonWithTheFocus()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, opens);

    StelmarWindows windows;
    windows.form1.show();
    windows.form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.form1));
    windows.fillIn(samplePupil(StudentRecord::Sex::Girl));
    // With the texts and the sex in place, any press of Button1 would open the questionnaire. The
    // rows that expect nothing would therefore notice an Enter that reached the button from
    // another control.
    windows.click(windows.form1Button(u"RadioButton2"_s));
    auto *target = windows.form1.findChild<QWidget *>(focused);
    QVERIFY(target);
    // Comes after the filling in and the click, since both can move the focus.
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));

    // The windows change places: when the questionnaire opens the data window goes, and otherwise
    // the data window stays alone.
    QCOMPARE(windows.questionnaireWindow().isVisible(), opens);
    QCOMPARE(windows.form1.isVisible(), !opens);
}

void TestDataWindow::aLongTextIsKeptWhole_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::newRow("a surname of 100,000 letters pasted with Ctrl+V") << Entry::Pasted;
    QTest::newRow("a surname of 100,000 letters read from conf.ini") << Entry::StoredInTheSettings;
}

void TestDataWindow::aLongTextIsKeptWhole()
{
    QFETCH(Entry, entry);
    // A QLineEdit takes 32,767 characters unless told otherwise, so 100,000 letters would be cut
    // short if the field kept that limit.
    const QString surname = QString(100000, u'Ж');
    if (entry == Entry::StoredInTheSettings)
        QVERIFY(SettingsFile().write({{u"Edit8Text"_s, surname}}));
    StelmarWindows windows;
    windows.form1.show();
    QLineEdit *field = windows.edit(u"Edit8"_s);
    if (entry == Entry::Pasted) {
        field->setFocus();
        // The selection makes the paste replace the text already in the field, so the length must
        // equal that of the surname alone.
        field->selectAll();
        QApplication::clipboard()->setText(surname);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(field->text().size(), surname.size());

    windows.click(windows.form1Button(u"RadioButton1"_s));
    windows.click(windows.form1Button(u"Button1"_s));
    QCOMPARE(windows.form1.studentRecord().Surname, surname);
    QCOMPARE(SettingsFile().read().value(u"Edit8Text"_s), surname);
    // The "(а)" is the draft's ending, as finishedTextBox was left unchecked. Finding it right
    // behind the surname shows that the end of the long text arrived too.
    QVERIFY(windows.memo()->toPlainText().contains(u' ' + surname + u"(а) "_s));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDataWindow)
#include "tst_datawindow.moc"
