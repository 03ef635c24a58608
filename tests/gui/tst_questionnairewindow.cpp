// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "QuestionnaireSession.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "common/FileBackups.h"
#include "common/Windows1251.h"
#include "questionnaire/Catalogue.h"
#include "questionnaire/CharacteristicComposer.h"
#include "questionnaire/StringTextBuffer.h"
#include "gui/MemoZoom.h"
#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"
#include "questionnaire/Questionnaire.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

using Encoding = CharacteristicFile::Encoding;
using Answers = CharacteristicComposer::Answers;

// How the teacher ends the questionnaire.
enum class Finish { Done, Close, Frame };

// The counter includes the question on screen: the tests pass 33 minus the question's number, so
// question 1 shows 32 and question 32 shows 1. It reaches 0 only once the last question has been
// answered.
QString counterText(int left)
{
    return u"осталось вопросов "_s + QString::number(left);
}

// The text of a questionnaire just started, with or without the signature lines.
QString opened(const StudentRecord &record, bool closed = false)
{
    // The expected text is produced by running Characteristic on a buffer in memory, not written
    // out as a literal. A change to the wording of the opening or signature lines therefore
    // reaches the tests by itself; what they check is that the memo and the saved file agree with
    // it.
    StringTextBuffer buffer(Characteristic::initialText());
    Characteristic characteristic(buffer);
    characteristic.appendOpeningLines(record);
    if (closed)
        characteristic.appendClosingLines(record);
    return buffer.text();
}

QString openedAndClosed(const StudentRecord &record)
{
    // This is what a file holds when the teacher finishes without answering anything: the opening
    // lines with the signature lines straight after them.
    return opened(record, true);
}

// Index 0 belongs to question 1, and 0 as a value means that no option was chosen. sameAnswer(0)
// is thus a questionnaire passed through without an answer, and the tests overwrite single entries
// to describe the exceptions.
Answers sameAnswer(int option)
{
    Answers answers;
    answers.fill(option);
    return answers;
}

} // namespace

// addColumn and QFETCH carry these types inside a QVariant, which needs them known as metatypes.
// The macro has to stand outside any namespace, and before the first test data that uses the type.
Q_DECLARE_METATYPE(Finish)
Q_DECLARE_METATYPE(StudentRecord)
Q_DECLARE_METATYPE(StudentRecord::Sex)
Q_DECLARE_METATYPE(StudentRecord::Style)
Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(ModalAnswerer::Answer)
Q_DECLARE_METATYPE(QList<QKeyCombination>)

class TestQuestionnaireWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots: initTestCase once before everything, init before each test
    // function and again before each of its data rows. A slot whose name ends in _data supplies
    // the rows for the slot of the same name without the ending, so the two must be renamed
    // together.
    void initTestCase();
    void init();

    void forwardOnlyWalkSavesWhatTheBatchToolWrites_data();
    void forwardOnlyWalkSavesWhatTheBatchToolWrites();
    void saveDialogOffersTheSuggestedName();
    void aFileThatCannotBeKeptIsNotReplaced();
    void saveDialogOpensWhereTheLastSaveWent_data();
    void saveDialogOpensWhereTheLastSaveWent();
    void backClearsTheChoiceAndTheAnswerIsGivenAgain();
    void theNewestLineStaysInView();
    void finishingRightAfterTheStart_data();
    void finishingRightAfterTheStart();
    void failedSaveStaysAndTheRetrySaves_data();
    void failedSaveStaysAndTheRetrySaves();
    void saveFaultsKeepTheTextAndTheFiles_data();
    void saveFaultsKeepTheTextAndTheFiles();
    void aLongPathWrapsInTheErrorBox();
    void cancelledSaveAndNoReturnsToTheQuestionnaire_data();
    void cancelledSaveAndNoReturnsToTheQuestionnaire();
    void cancelledSaveAndYesEndsWithoutSaving();
    void answersGivenAfterGoingBackStandAboveTheSignatures_data();
    void answersGivenAfterGoingBackStandAboveTheSignatures();
    void staysUnlessTheTeacherSaysYes_data();
    void staysUnlessTheTeacherSaysYes();
    void undoLeavesTheProgramsLines_data();
    void undoLeavesTheProgramsLines();
    void questionnaireStartsOnlyOnce();
    void unstorableCharactersOfferUtf8_data();
    void unstorableCharactersOfferUtf8();
    void optionTextsAreReadWholeWithinTheWindow_data();
    void optionTextsAreReadWholeWithinTheWindow();
    void largerWindowGivesTheMemoTheRoom();
    void memoTextSizeChangesAndIsRemembered_data();
    void memoTextSizeChangesAndIsRemembered();
    void tabOrder_data();
    void tabOrder();
    void keysAnswerWithTheFocusAnywhereButTheMemo_data();
    void keysAnswerWithTheFocusAnywhereButTheMemo();
    void enterOnAFinishingButtonPressesIt();
    void theLastAnswerLeavesTheFocusOnFinishing();
    void theFocusedControlIsFramedInYellow_data();
    void theFocusedControlIsFramedInYellow();

private:
    // These helpers are private but no slots, otherwise Qt Test would take them for tests and try
    // to run them.
    void finish(StelmarWindows &windows, Finish how);
    QString savePath(const QString &name) const;

    // The folder the current row saves into. QTemporaryDir deletes its folder from the disk when
    // it is destroyed, so the files of one row are gone once init puts the next folder here.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestQuestionnaireWindow::initTestCase()
{
    // This has to come before the first StelmarWindows is made, because the windows read and write
    // settings as soon as a test uses them.
    StelmarWindows::useTestSettings();
}

void TestQuestionnaireWindow::init()
{
    // Done for each row, not once for the program: a test such as saveDialogOffersTheSuggestedName
    // expects the dialog to open in Documents, and a save folder or a memo size remembered from an
    // earlier row would change what it sees.
    TestSettingsHome::removeAll();
    // A new folder for each row lets tests judge by its whole contents.
    // cancelledSaveAndYesEndsWithoutSaving, for one, asks for an empty folder.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// The three ways out are expected to lead through the same dialogs. These are modal and are
// answered while the click or close() is still running, so the expectations have to be given to
// the ModalAnswerer before this is called; the results can be checked as soon as it returns.
void TestQuestionnaireWindow::finish(StelmarWindows &windows, Finish how)
{
    switch (how) {
    case Finish::Done:
        windows.click(windows.form2Button(u"Button3"_s));
        break;
    case Finish::Close:
        windows.click(windows.form2Button(u"Button4"_s));
        break;
    case Finish::Frame:
        windows.questionnaireWindow().close();
        break;
    }
}

QString TestQuestionnaireWindow::savePath(const QString &name) const
{
    // This only joins the names and creates nothing. Tests rely on that when they ask for a path
    // inside a folder that does not exist, in order to make a save fail.
    return m_folder->filePath(name);
}

void TestQuestionnaireWindow::forwardOnlyWalkSavesWhatTheBatchToolWrites_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<Finish>("how");
    QTest::addColumn<StudentRecord::Style>("style");

    // With five options the answers run 1, 2, 3, 4, 5, 1 and so on: index 4 gives 4 % 5 + 1 = 5,
    // index 5 gives 1 again. The choice changes on each question, so each one needs a click.
    Answers inTurn;
    for (int question = 0; question < QuestionnaireSize::questionCount; ++question)
        inTurn[question] = question % QuestionnaireSize::optionCount + 1;
    // Option 2 everywhere except questions 11 to 20 (indexes 10 to 19), which get option 4. The
    // choice changes at question 11 and again at 21; in between the walk depends on the checked
    // option staying checked.
    Answers changingNow_andThen = sameAnswer(2);
    for (int question = 10; question < 20; ++question)
        changingNow_andThen[question] = 4;

    const auto draft = StudentRecord::Style::Draft;
    const auto finished = StudentRecord::Style::Finished;
    // Between them the rows finish in each of the three ways and cover both styles and both sexes.
    // A row must not put 0 after a real option: going forward keeps the checked option, so the
    // window would write an answer where the expected text has none.
    QTest::newRow("a boy given the first option throughout, then done")
        << StudentRecord::Sex::Boy << sameAnswer(1) << Finish::Done << draft;
    QTest::newRow("a girl given the options in turn, then closed")
        << StudentRecord::Sex::Girl << inTurn << Finish::Close << draft;
    QTest::newRow("a girl whose choice changes twice, closed by the frame")
        << StudentRecord::Sex::Girl << changingNow_andThen << Finish::Frame << draft;
    QTest::newRow("a boy given no answer at all") << StudentRecord::Sex::Boy << sameAnswer(0) << Finish::Done << draft;
    QTest::newRow("a finished text for a girl given the options in turn")
        << StudentRecord::Sex::Girl << inTurn << Finish::Done << finished;
    QTest::newRow("a finished text for a boy given the fifth option throughout")
        << StudentRecord::Sex::Boy << sameAnswer(5) << Finish::Close << finished;
}

void TestQuestionnaireWindow::forwardOnlyWalkSavesWhatTheBatchToolWrites()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(Answers, answers);
    QFETCH(Finish, how);
    QFETCH(StudentRecord::Style, style);
    StudentRecord pupil = samplePupil(sex);
    pupil.style = style;
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    QVERIFY(windows.questionnaireWindow().isVisible());

    // The option that should be checked at the moment, 0 for none. It lets the loop click only
    // where the wanted answer differs from what the window already shows.
    int checked = 0;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
        QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(question).heading);
        QCOMPARE(windows.form2Label(u"Label6"_s)->text(), counterText(33 - question));
        // On a walk that only goes forward, назад is disabled on questions 1 and 2 and enabled
        // from question 3 on.
        QCOMPARE(windows.form2Button(u"Button2"_s)->isEnabled(), question >= 3);
        // The choice stays on the next question: only a change is clicked.
        const int answer = answers[question - 1];
        // answer(0) goes on to the next question without clicking an option. With option 2 checked
        // and 2 wanted, 0 is passed and the 2 counts again; with 4 wanted, 4 is passed and clicked
        // first.
        windows.answer(answer == checked ? 0 : answer);
        checked = answer;
        if (checked)
            QVERIFY(windows.form2Button(u"RadioButton"_s + QString::number(checked))->isChecked());
    }
    // After the last answer there is no next question to show: далее is disabled, the counter is
    // at 0 and the heading of question 32 stays where it was.
    QVERIFY(!windows.form2Button(u"Button1"_s)->isEnabled());
    QCOMPARE(windows.form2Label(u"Label6"_s)->text(), counterText(0));
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(32).heading);

    ModalAnswerer answerer;
    // Finishing brings up two dialogs in this order: first the one named placesDialog, where
    // saving the text as it is gets chosen, then the file dialog. Most tests here queue the same
    // pair.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"walk.txt"_s)));
    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The comparison is on bytes, so it covers the encoding and the line ends as well as the
    // words. compose builds the whole text from the answers at once, while the window built it up
    // question by question; both must arrive at the same file.
    QCOMPARE(TestFiles::readAll(savePath(u"walk.txt"_s)),
             CharacteristicFile::encode(CharacteristicComposer::compose(pupil, answers), Encoding::Windows1251));
    QCOMPARE(windows.programEnded.count(), 1);
    // "готово" leaves the questionnaire on screen for the program's end.
    QCOMPARE(windows.questionnaireWindow().isVisible(), how == Finish::Done);
}

void TestQuestionnaireWindow::saveDialogOffersTheSuggestedName()
{
    // The existing file has another name than the one the dialog suggests, so the test can read
    // the suggestion and then still save over a file that is already there.
    const QString existing = savePath(u"old.txt"_s);
    QVERIFY(TestFiles::writeAll(existing, "an older characteristic"));
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));

    QString title, suggested, folder, selectedFilter;
    QStringList filters;
    // The starting values here and for mode differ from the expected ones. If the dialog were
    // never read, the comparisons below would fail instead of passing on defaults.
    QString suffix = u"unset"_s;
    QFileDialog::Options options;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    // The dialog's properties are copied out while it is open, because the checks run only after
    // the click has returned and the dialog is closed. The locals are captured by reference; they
    // outlive the click, during which this is called.
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        title = dialog->windowTitle();
        // fileNameEdit is the name Qt gives the line edit in the file dialog it draws itself. A
        // platform's native dialog has no such child.
        suggested = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        options = dialog->options();
        mode = dialog->acceptMode();
        // saveAs returns a function, which is called at once on this same dialog. That gives one
        // expectation which both reads the dialog and answers it.
        ModalAnswerer::saveAs(existing)(modal);
    });
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(title, u"характеристика"_s);
    QCOMPARE(suggested, u"Орлова_Мария_Игоревна.doc"_s);
    QCOMPARE(filters,
             (QStringList{u"text files (*.txt)"_s, u"документ PDF (*.pdf)"_s, u"документ OpenDocument (*.odt)"_s,
                          u"характеристики (*.doc)"_s, u"все файлы (*)"_s}));
    QCOMPARE(selectedFilter, u"характеристики (*.doc)"_s);
    QCOMPARE(suffix, QString());
    QCOMPARE(mode, QFileDialog::AcceptSave);
    // The dialog must not ask before replacing a file. What protects the old text instead is the
    // backup, checked at the end of this test.
    QVERIFY(options.testFlag(QFileDialog::DontConfirmOverwrite));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Documents is only the first choice. On a system where that folder does not exist the dialog
    // opens in the home folder.
    QCOMPARE(folder, QDir(documents).exists() ? documents : QDir::homePath());
    // Replaced without a question, and the old one kept.
    QCOMPARE(TestFiles::readAll(existing),
             CharacteristicFile::encode(windows.memo()->toPlainText(), Encoding::Windows1251));
    // Versions are looked up by the file's name alone, without its folder. One save over one
    // existing file must leave one version, holding the bytes from before the save.
    const QStringList versions = FileBackups().versionsOf(u"old.txt"_s);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(TestFiles::readAll(versions.first()), "an older characteristic");
}

void TestQuestionnaireWindow::saveDialogOpensWhereTheLastSaveWent_data()
{
    QTest::addColumn<bool>("folderRemoved");
    QTest::newRow("in the folder of the last save") << false;
    QTest::newRow("in Documents when that folder is gone") << true;
}

void TestQuestionnaireWindow::saveDialogOpensWhereTheLastSaveWent()
{
    QFETCH(bool, folderRemoved);
    const QString folder = savePath(u"7 в класс"_s);
    QVERIFY(QDir().mkpath(folder));
    QByteArray settingsBeforeSaving;
    {
        // The first run lives in a block of its own, so its windows are destroyed before nextRun
        // is made. Whatever nextRun knows of the folder has to come from the settings on disk.
        StelmarWindows windows;
        windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        // Read after the questionnaire has started but before anything is saved, so that the only
        // difference to the later reading is what the save itself wrote.
        settingsBeforeSaving = TestFiles::readAll(SettingsFile::defaultPath());
        ModalAnswerer answerer;
        answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(folder + u"/Орлова.doc"_s));
        windows.click(windows.form2Button(u"Button3"_s));
        QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    }
    // Remembered in a section of its own: FORM1's bytes are as they were.
    const QByteArray settings = TestFiles::readAll(SettingsFile::defaultPath());
    // The earlier bytes must be an unchanged beginning of the file, with the remembered folder
    // written after them. Rewriting or reordering the older part would fail here even if each
    // value stayed the same.
    QVERIFY(settings.startsWith(settingsBeforeSaving));
    QVERIFY(settings.contains("\r\n[SaveDialog]\r\nFolder="));
    if (folderRemoved)
        QVERIFY(QDir(folder).removeRecursively());

    StelmarWindows nextRun;
    nextRun.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    // Inside this function the variable hides the helper opened() of the same name.
    QString opened;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *modal) {
        opened = qobject_cast<QFileDialog *>(modal)->directory().absolutePath();
        ModalAnswerer::cancel()(modal);
    });
    // The save dialog is cancelled once its folder has been read, and that brings up the question
    // about leaving without saving. It has to be answered for the run to end.
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));
    nextRun.click(nextRun.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With the folder still there the dialog must open in it. When it has been removed, the same
    // fallback applies as on a first run: Documents if it exists, otherwise the home folder.
    QCOMPARE(opened, folderRemoved ? (QDir(documents).exists() ? documents : QDir::homePath()) : folder);
}

void TestQuestionnaireWindow::aFileThatCannotBeKeptIsNotReplaced()
{
    const QString existing = savePath(u"Орлова_Мария_Игоревна.doc"_s);
    QVERIFY(TestFiles::writeAll(existing, "last week's characteristic"));
    // A file where the backups folder should be.
    QVERIFY(QDir().mkpath(QFileInfo(FileBackups::defaultFolder()).path()));
    // The folder above had to be created first, or this file could not be written. A file in that
    // place stops a folder of the same name from being created, whatever rights the user has, so
    // the backup fails for root as well.
    QVERIFY(TestFiles::writeAll(FileBackups::defaultFolder(), "in the way"));
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(existing));
    // The failure of the backup has a box of its own and ends the attempt before the target is
    // touched. The checks below hold it to that: the old bytes are intact and the program has not
    // ended.
    answerer.expect(u"backupErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));

    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY2(answerer.messages().value(0).contains(QDir::toNativeSeparators(existing)),
             qPrintable(answerer.messages().value(0)));
    QCOMPARE(TestFiles::readAll(existing), "last week's characteristic");
    QCOMPARE(windows.programEnded.count(), 0);
    // opened() is the text without signature lines. The memo must be back to exactly that,
    // although finishing had been started.
    QCOMPARE(windows.memo()->toPlainText(), opened(pupil));
}

void TestQuestionnaireWindow::backClearsTheChoiceAndTheAnswerIsGivenAgain()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    // Option 2 is clicked once and then carried through questions 2, 3 and 4 by going forward
    // without a click.
    windows.answer(2);
    windows.answer(0);
    windows.answer(0);
    windows.answer(0); // question 4 answered with option 2; question 5 on screen
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(5).heading);

    // Going back has to do three things: show question 4 again with its count of 33 - 4 = 29,
    // leave no option checked, and take the old answer out of the text. The first two are checked
    // at once, the third by the saved file at the end.
    windows.click(windows.form2Button(u"Button2"_s));

    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(4).heading);
    QCOMPARE(windows.form2Label(u"Label6"_s)->text(), counterText(29));
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option)
        QVERIFY(!windows.form2Button(u"RadioButton"_s + QString::number(option))->isChecked());
    QVERIFY(windows.form2Button(u"Button1"_s)->isEnabled());

    // Question 4 now gets option 3, and the calls with 0 carry that 3 through questions 5 to 32.
    windows.answer(3);
    for (int question = 5; question <= QuestionnaireSize::questionCount; ++question)
        windows.answer(0);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"again.txt"_s)));
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY(answerer.allAnswered());
    // Questions 1 to 3 keep option 2 and the rest have option 3. If the first answer to question 4
    // were still in the text beside the second, the bytes would differ.
    Answers answers = sameAnswer(3);
    answers[0] = answers[1] = answers[2] = 2;
    QCOMPARE(TestFiles::readAll(savePath(u"again.txt"_s)),
             CharacteristicFile::encode(CharacteristicComposer::compose(pupil, answers), Encoding::Windows1251));
}

void TestQuestionnaireWindow::theNewestLineStaysInView()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    // The view is moved to the top on purpose, so that it can only be at the end later if the
    // window scrolled it there.
    QScrollBar *scrollBar = windows.memo()->verticalScrollBar();
    scrollBar->setValue(0);
    for (int question = 1; question <= 12; ++question)
        windows.answer(1);
    // Without this the next comparison would prove nothing: for a text short enough to need no
    // scrolling both values are 0.
    QVERIFY(scrollBar->maximum() > 0);
    QCOMPARE(scrollBar->value(), scrollBar->maximum());

    // The signature lines too, while the teacher decides where to save.
    scrollBar->setValue(0);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(scrollBar->value(), scrollBar->maximum());
}

void TestQuestionnaireWindow::finishingRightAfterTheStart_data()
{
    // failedSaveStaysAndTheRetrySaves and cancelledSaveAndNoReturnsToTheQuestionnaire take their
    // rows from here too, so a row added or a column renamed affects three tests.
    QTest::addColumn<Finish>("how");
    QTest::newRow("готово") << Finish::Done;
    QTest::newRow("закрыть") << Finish::Close;
    QTest::newRow("the frame's close button") << Finish::Frame;
}

void TestQuestionnaireWindow::finishingRightAfterTheStart()
{
    QFETCH(Finish, how);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"early.txt"_s)));

    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // No question was answered, so the file must hold the opening lines and the signature lines
    // with nothing between them.
    QCOMPARE(TestFiles::readAll(savePath(u"early.txt"_s)),
             CharacteristicFile::encode(openedAndClosed(pupil), Encoding::Windows1251));
    QCOMPARE(windows.programEnded.count(), 1);
    QCOMPARE(windows.questionnaireWindow().isVisible(), how == Finish::Done);
}

void TestQuestionnaireWindow::failedSaveStaysAndTheRetrySaves_data()
{
    finishingRightAfterTheStart_data();
}

void TestQuestionnaireWindow::failedSaveStaysAndTheRetrySaves()
{
    QFETCH(Finish, how);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    // The file's folder is never created, and the save is expected to report that rather than
    // create the folder.
    const QString unreachable = savePath(u"no such folder/x.txt"_s);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(unreachable));
    answerer.expect(u"saveErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));

    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // value(0) gives an empty string when no message was shown, so a missing box makes the
    // comparison fail instead of stopping the program on a bad index.
    QCOMPARE(answerer.messages().value(0),
             u"Не удалось создать файл "_s + QDir::toNativeSeparators(unreachable) + u"\nнет такой папки"_s);
    QVERIFY(windows.questionnaireWindow().isVisible());
    QCOMPARE(windows.programEnded.count(), 0);
    QCOMPARE(windows.memo()->toPlainText(), opened(pupil));

    // The signature lines go in again, once; the dialog comes again.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    // The same answerer is used again: its first expectations have been met, and these two are for
    // the second attempt.
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"retry.txt"_s)));
    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The expected text has the signature lines once. It fails if the first attempt left its own
    // lines in the memo, or if the second did not add them again.
    QCOMPARE(TestFiles::readAll(savePath(u"retry.txt"_s)),
             CharacteristicFile::encode(openedAndClosed(pupil), Encoding::Windows1251));
    QCOMPARE(windows.programEnded.count(), 1);
}

// Each fault is set up at a different moment. The full disk, the pipe, the device and the
// read-only folder are prepared before the window opens, while the folder vanishes only when the
// save dialog is already on screen.
enum class SaveFault { FullDevice, FullDisk, NamedPipe, VanishedFolder, ReadOnlyFolder };
Q_DECLARE_METATYPE(SaveFault)

void TestQuestionnaireWindow::saveFaultsKeepTheTextAndTheFiles_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("onto a full device") << SaveFault::FullDevice << u"на диске нет места"_s;
    QTest::newRow("over an earlier characteristic on a full disk") << SaveFault::FullDisk << u"на диске нет места"_s;
    QTest::newRow("onto a named pipe, without waiting for a reader")
        << SaveFault::NamedPipe << u"это не обычный файл, а именованный канал"_s;
    QTest::newRow("into a folder removed while the dialog was open")
        << SaveFault::VanishedFolder << u"нет такой папки"_s;
    QTest::newRow("over a file in a read-only folder") << SaveFault::ReadOnlyFolder << u"нет прав на запись"_s;
}

void TestQuestionnaireWindow::saveFaultsKeepTheTextAndTheFiles()
{
    QFETCH(SaveFault, fault);
    QFETCH(QString, reason);
    // Made in each row, though only FullDisk saves onto it. Standing before the windows, it is
    // destroyed after them, so the disk is still there for as long as they exist.
    SmallDisk disk;
    const QString folder = fault == SaveFault::FullDisk ? disk.path() : savePath(u"class"_s);
    QVERIFY(QDir().mkpath(folder));
    QString target = folder + u"/Орлова.doc"_s;
    // Windows-1251 stores this letter in one byte. The earlier file is thus a few thousand bytes
    // long, and the comparison at the end shows whether a failed save has cut it short or
    // overwritten part of it.
    const QByteArray earlier = CharacteristicFile::encode(QString(3500, u'ю'), Encoding::Windows1251);
    switch (fault) {
    // The order matters: the earlier characteristic has to be written while there is still room,
    // and only then is the disk filled.
    case SaveFault::FullDisk:
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs Linux and root's rights");
        QVERIFY(TestFiles::writeAll(target, earlier));
        QVERIFY(disk.fill());
        break;
    // Opening a pipe for writing normally waits until someone reads from it. A save that simply
    // opened the target would hang here, which is why the window has to recognise the pipe and
    // refuse it.
    case SaveFault::NamedPipe:
        target = folder + u"/pipe"_s;
        if (!TestFiles::makePipe(target))
            QSKIP("this system has no named pipes");
        break;
    case SaveFault::FullDevice:
        target = folder + u"/full"_s;
        if (!TestFiles::makeFullDevice(target))
            QSKIP("making a device needs Linux and root's rights");
        break;
    // Nothing is prepared yet. The folder must exist until the dialog is open; the answer to the
    // dialog removes it.
    case SaveFault::VanishedFolder:
        break;
    // The file goes in first, since it could not be created once saving there is forbidden.
    // Permission bits do not hold root back, so under root the row is skipped.
    case SaveFault::ReadOnlyFolder:
        QVERIFY(TestFiles::writeAll(target, "old contents"));
        if (!TestFiles::forbidSaving(target))
            QSKIP("root writes into a folder whatever its permission bits");
        break;
    }
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    // One answer from the program and some words typed by the teacher, so that the check after the
    // failed save covers both kinds of text.
    windows.answer(1);
    const QString typed = u"Дописано учителем."_s;
    StelmarWindows::typeText(windows.memo(), typed);
    const QString beforeSaving = windows.memo()->toPlainText();

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *dialog) {
        // Removing the folder here, before the name is accepted, puts the loss between choosing
        // the place and writing the file.
        if (fault == SaveFault::VanishedFolder)
            QDir(folder).removeRecursively();
        ModalAnswerer::saveAs(target)(dialog);
    });
    answerer.expect(u"saveErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.click(windows.form2Button(u"Button3"_s));
    // The rights are given back before the first check. A failing QVERIFY returns from the
    // function at once, and the temporary folder could then not be cleared away.
    if (fault == SaveFault::ReadOnlyFolder)
        TestFiles::allowSaving(target);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(answerer.messages().value(0),
             u"Не удалось создать файл "_s + QDir::toNativeSeparators(target) + u'\n' + reason);
    // The teacher is still on the questionnaire with every word kept.
    QVERIFY(windows.questionnaireWindow().isVisible());
    QCOMPARE(windows.programEnded.count(), 0);
    QCOMPARE(windows.memo()->toPlainText(), beforeSaving);
    QVERIFY(beforeSaving.contains(typed));
    // After a failed save the folder must look as it did before. Each case compares the whole
    // listing, so a temporary file left behind fails the test just as a damaged target does.
    switch (fault) {
    case SaveFault::FullDevice:
        QVERIFY(!QFileInfo(target).isFile());
        // QDir lists devices and pipes only when QDir::System is given. Without it the list would
        // come back empty and the entry itself would seem to be missing.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{u"full"_s});
        break;
    // The listing includes hidden files, which a half-written temporary file might be. The filler
    // is what keeps the disk full and belongs there.
    case SaveFault::FullDisk:
        QCOMPARE(TestFiles::readAll(target), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({u"filler"_s, u"Орлова.doc"_s}));
        break;
    case SaveFault::NamedPipe:
        QVERIFY(!QFileInfo(target).isFile());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 QStringList{u"pipe"_s});
        break;
    // The save must not bring the removed folder back in order to have somewhere to write.
    case SaveFault::VanishedFolder:
        QVERIFY(!QFileInfo::exists(folder));
        break;
    case SaveFault::ReadOnlyFolder:
        QCOMPARE(TestFiles::readAll(target), QByteArray("old contents"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Орлова.doc"_s});
        break;
    }
}

// The widest line of text laid out as a word-wrapped label lays it out in
// width: wider than width when a piece of it cannot be broken.
int widestLine(QString text, const QFont &font, int width)
{
    // QTextLayout does not break a line at \n; it expects the Unicode line separator. Left as it
    // is, the message's two lines would be measured as one.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    // WordWrap breaks only between words or at a place the text allows. A piece with no such place
    // sticks out past the width, and that is what is being looked for; a mode that may break
    // anywhere would hide it.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up. The width has to be set before
    // the line is measured, because it decides how much text the line takes. With a width of 300
    // and a piece 420 wide that cannot be broken, the result is 420.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounded up, so that a line even a fraction of a pixel too wide counts as too wide: 300.2
    // becomes 301 and is more than 300.
    return qCeil(widest);
}

void TestQuestionnaireWindow::aLongPathWrapsInTheErrorBox()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    // The file's name has underscores where spaces would be, which leaves word wrapping no place
    // to break it. The missing folder makes the save fail, so that the path appears in the error
    // box.
    const QString target = savePath(u"нет такой папки/Константинопольская_Александра_Владиславовна_"_s
                                    u"характеристика_для_перевода_в_другую_школу_с_углублённым_изучением.doc"_s);
    // Both values stay 0 if the box has no label by the expected name. The check that labelWidth
    // is above 0 is there for that case, because 0 <= 0 would pass.
    int labelWidth = 0;
    int widestUnbreakable = 0;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(target));
    answerer.expect(u"saveErrorBox"_s, [&](QWidget *box) {
        // qt_msgbox_label is the name Qt itself gives to the label holding a message box's text.
        if (const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
            // What the box shows of the label: cut by the box's edge and by the screen's.
            labelWidth = qMin(label->width(), box->contentsRect().right() - label->x());
            labelWidth = qMin(labelWidth, box->screen()->availableGeometry().width() - label->x());
            widestUnbreakable = widestLine(label->text(), label->font(), labelWidth);
        }
        ModalAnswerer::clickButton(QMessageBox::Ok)(box);
    });
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY(labelWidth > 0);
    QVERIFY2(widestUnbreakable <= labelWidth,
             qPrintable(QString::number(widestUnbreakable) + u" > "_s + QString::number(labelWidth)));
    // The places to wrap are invisible: the text reads as it was made.
    QCOMPARE(answerer.messages().value(0).remove(QChar(0x200B)),
             u"Не удалось создать файл "_s + QDir::toNativeSeparators(target) + u"\nнет такой папки"_s);
}

void TestQuestionnaireWindow::cancelledSaveAndNoReturnsToTheQuestionnaire_data()
{
    finishingRightAfterTheStart_data();
}

void TestQuestionnaireWindow::cancelledSaveAndNoReturnsToTheQuestionnaire()
{
    QFETCH(Finish, how);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    // Questions 1 and 2 both get option 1, which leaves question 3 on screen with option 1 still
    // checked.
    windows.answer(1);
    windows.answer(0);
    // Taken before finishing starts, so it has no signature lines. It serves twice: as the text
    // the memo must return to, and as the beginning of the file saved later.
    const QString answered = windows.memo()->toPlainText();
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));

    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The whole list is compared, not just its first entry: the question about leaving must be the
    // only message the teacher sees.
    QCOMPARE(answerer.messages(), QStringList{u"Характеристика не сохранена. Выйти без сохранения?"_s});
    QVERIFY(windows.questionnaireWindow().isVisible());
    QCOMPARE(windows.programEnded.count(), 0);
    // Nothing lost: the questionnaire goes on where it was.
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(3).heading);
    QVERIFY(windows.form2Button(u"RadioButton1"_s)->isChecked());
    QCOMPARE(windows.memo()->toPlainText(), answered);

    // The expected file is the memo's text with signature lines added once. Characteristic writes
    // into the buffer it is given, so closed holds the result after the temporary object is gone.
    StringTextBuffer closed(answered);
    Characteristic(closed).appendClosingLines(pupil);
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"later.txt"_s)));
    finish(windows, how);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(TestFiles::readAll(savePath(u"later.txt"_s)),
             CharacteristicFile::encode(closed.text(), Encoding::Windows1251));
    QCOMPARE(windows.programEnded.count(), 1);
}

void TestQuestionnaireWindow::cancelledSaveAndYesEndsWithoutSaving()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));

    windows.click(windows.form2Button(u"Button4"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(windows.programEnded.count(), 1);
    QVERIFY(!windows.questionnaireWindow().isVisible());
    // Leaving without saving must not put a file in the folder, not even an empty one.
    QVERIFY(QDir(m_folder->path()).isEmpty());
}

// The third way begins like the first, with a cancelled save and Нет, and then adds text typed at
// the end of the memo. Only the failed save takes a different route through the dialogs.
enum class WayBack { CancelledSave, FailedSave, TypedAfterTheSignatures };
Q_DECLARE_METATYPE(WayBack)

void TestQuestionnaireWindow::answersGivenAfterGoingBackStandAboveTheSignatures_data()
{
    QTest::addColumn<WayBack>("wayBack");
    QTest::newRow("a cancelled save, then Нет") << WayBack::CancelledSave;
    QTest::newRow("a save that failed") << WayBack::FailedSave;
    QTest::newRow("text typed after the signatures keeps them where they are") << WayBack::TypedAfterTheSignatures;
}

void TestQuestionnaireWindow::answersGivenAfterGoingBackStandAboveTheSignatures()
{
    QFETCH(WayBack, wayBack);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    windows.answer(1);
    ModalAnswerer answerer;
    if (wayBack == WayBack::FailedSave) {
        answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"no such folder/x.doc"_s)));
        answerer.expect(u"saveErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    } else {
        answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
        answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    }
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    if (wayBack == WayBack::TypedAfterTheSignatures) {
        windows.memo()->moveCursor(QTextCursor::End);
        StelmarWindows::typeText(windows.memo(), u"P.S."_s);
    }
    // The text as the teacher has it after coming back, with the P.S. included in the third row.
    // The next answer must be added to this and not change anything in it.
    const QString returned = windows.memo()->toPlainText();

    windows.answer(2);
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"saved.doc"_s)));
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(windows.programEnded.count(), 1);
    const QByteArray bytes = TestFiles::readAll(savePath(u"saved.doc"_s));
    // The file ends its lines with \r\n and the memo with \n alone. They are made alike here so
    // that the file can be compared with the memo's text.
    const QString saved = Windows1251::decode(bytes).replace(u"\r\n"_s, u"\n"_s);
    // Finishing was started twice, yet the signatures may appear once. This holds for all the
    // rows.
    QCOMPARE(saved.count(u"Директор школы:"_s), 1);
    if (wayBack == WayBack::TypedAfterTheSignatures) {
        // The teacher's text is the teacher's: the answer goes below it.
        QVERIFY(saved.startsWith(returned + u'\n'));
        QVERIFY(saved.size() > returned.size() + 1);
    } else {
        // Question 1 has option 1, question 2 has option 2 and the others have none. Equality with
        // the composed text puts both answers above the signatures, because compose adds those
        // last.
        Answers answers = sameAnswer(0);
        answers[0] = 1;
        answers[1] = 2;
        QCOMPARE(bytes,
                 CharacteristicFile::encode(CharacteristicComposer::compose(pupil, answers), Encoding::Windows1251));
    }
}

void TestQuestionnaireWindow::staysUnlessTheTeacherSaysYes_data()
{
    // The column holds the answer itself, a function to be called on the box, so a row can press a
    // key as easily as click a button.
    QTest::addColumn<ModalAnswerer::Answer>("reply");
    QTest::addColumn<bool>("ends");
    // Enter and Escape must both mean Нет. The box is thus left safely by a key pressed out of
    // habit, and only a deliberate Да gives up the text.
    QTest::newRow("Enter keeps the teacher on the questionnaire") << ModalAnswerer::pressKey(Qt::Key_Return) << false;
    QTest::newRow("Escape keeps the teacher on the questionnaire") << ModalAnswerer::pressKey(Qt::Key_Escape) << false;
    QTest::newRow("Да ends without saving") << ModalAnswerer::clickButton(QMessageBox::Yes) << true;
}

void TestQuestionnaireWindow::staysUnlessTheTeacherSaysYes()
{
    QFETCH(ModalAnswerer::Answer, reply);
    QFETCH(bool, ends);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.answer(3);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::pressKey(Qt::Key_Escape));
    answerer.expect(u"quitWithoutSavingBox"_s, reply);

    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(answerer.messages(), QStringList{u"Характеристика не сохранена. Выйти без сохранения?"_s});
    QCOMPARE(windows.programEnded.count(), ends ? 1 : 0);
    // Checked in all the rows: whether the program ends or not, the question on screen is still
    // the one that follows the single answer.
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(2).heading);
}

void TestQuestionnaireWindow::undoLeavesTheProgramsLines_data()
{
    // At most one of the two columns is filled in a row. Text typed before the answer must survive
    // undo, and text typed after it must go.
    QTest::addColumn<QString>("typedBeforeTheAnswer");
    QTest::addColumn<QString>("typedAfterTheAnswer");
    QTest::newRow("nothing typed: the opening lines and the answer stay") << QString() << QString();
    QTest::newRow("a word typed after the answer is undone") << QString() << u"Дописано."_s;
    QTest::newRow("a word typed before the answer stays with it") << u"Своё."_s << QString();
}

void TestQuestionnaireWindow::undoLeavesTheProgramsLines()
{
    QFETCH(QString, typedBeforeTheAnswer);
    QFETCH(QString, typedAfterTheAnswer);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    QPlainTextEdit *memo = windows.memo();
    // A click gives the memo the focus as a teacher would, and the cursor is then moved to the
    // end, since the click may have put it anywhere in the text.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    memo->moveCursor(QTextCursor::End);
    StelmarWindows::typeText(memo, typedBeforeTheAnswer);
    windows.answer(1);
    const QString answered = memo->toPlainText();
    // Answering used the buttons, so the memo needs the focus and the cursor at the end again
    // before the next words are typed.
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    StelmarWindows::typeText(memo, typedAfterTheAnswer);
    QCOMPARE(memo->toPlainText(), answered + typedAfterTheAnswer);

    // Three presses are more than the typed words need: Qt joins letters typed in a row into one
    // undo step, so the nine characters of the second row do not take nine presses. The presses
    // left over must not reach the program's own lines.
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(memo->toPlainText(), answered);
    // Checks that answered itself was right, since the comparison above only shows that it did not
    // change: the opening lines first, then the typed words, then at least something from the
    // answer.
    const QString typedBefore = opened(windows.form1.studentRecord()) + typedBeforeTheAnswer;
    QVERIFY(answered.startsWith(typedBefore) && answered.size() > typedBefore.size());
}

void TestQuestionnaireWindow::questionnaireStartsOnlyOnce()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    windows.answer(2);

    // Hidden and shown, the focus elsewhere and back, a dialog and a
    // message box come and gone.
    windows.questionnaireWindow().hide();
    windows.questionnaireWindow().show();
    // A second window takes the activation away, so the questionnaire is really deactivated and
    // activated again and does not merely get shown twice.
    QWidget other;
    other.show();
    other.activateWindow();
    windows.questionnaireWindow().activateWindow();
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    windows.click(windows.form2Button(u"Button3"_s));
    // Events still waiting from the showing and activating are delivered before the checks, so a
    // second start triggered by one of them would be seen.
    QApplication::processEvents();

    QVERIFY(answerer.allAnswered());
    const QString text = windows.memo()->toPlainText();
    // The phrase belongs to the opening lines, so a second start would write it twice. A restart
    // would also put question 1 back on screen, which the next check rules out.
    QCOMPARE(text.count(u"Обучается в данной школе"_s), 1);
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(2).heading);
}

void TestQuestionnaireWindow::unstorableCharactersOfferUtf8_data()
{
    // choice is the object name of the button to press in the box about characters that cannot be
    // stored.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved as UTF-8 when the teacher agrees") << u"saveAsUtf8Button"_s << true;
    QTest::newRow("back to editing, nothing saved") << u"backToEditingButton"_s << false;
}

void TestQuestionnaireWindow::unstorableCharactersOfferUtf8()
{
    QFETCH(QString, choice);
    QFETCH(bool, saved);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    QPlainTextEdit *memo = windows.memo();
    memo->moveCursor(QTextCursor::End);
    // The emoji has no place in Windows-1251. It also lies beyond U+FFFF, so a QString holds it as
    // two units, D83D and DE00; the message must name it as the one character U+1F600.
    StelmarWindows::typeText(memo, u"Любит рисовать 😀"_s);
    // A file of that name already there, which going back must not touch.
    QVERIFY(TestFiles::writeAll(savePath(u"utf8.txt"_s), "last week's text"));
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    // Asked once the plain text is chosen: only it has an encoding.
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"utf8.txt"_s)));
    answerer.expect(u"unstorableCharactersBox"_s, ModalAnswerer::clickButtonNamed(choice));

    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    const QString message = answerer.messages().value(0);
    QVERIFY2(message.contains(u"😀"_s) && message.contains(u"U+1F600"_s), qPrintable(message));
    QCOMPARE(windows.programEnded.count(), saved ? 1 : 0);
    if (saved) {
        const QByteArray bytes = TestFiles::readAll(savePath(u"utf8.txt"_s));
        // These three bytes are the UTF-8 byte order mark, by which a program opening the file can
        // tell its encoding.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes, CharacteristicFile::encode(memo->toPlainText(), Encoding::Utf8WithBom));
        QCOMPARE(TestFiles::readAll(FileBackups().versionsOf(u"utf8.txt"_s).value(0)), "last week's text");
    } else {
        QVERIFY(windows.questionnaireWindow().isVisible());
        // The teacher is asked before anything is written: the old file is untouched, no other
        // file lies beside it, hidden ones included, and no backup has been made.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"utf8.txt"_s});
        QCOMPARE(TestFiles::readAll(savePath(u"utf8.txt"_s)), "last week's text");
        QVERIFY(FileBackups().versionsOf(u"utf8.txt"_s).isEmpty());
        QVERIFY(memo->toPlainText().contains(u"Любит рисовать 😀"_s));
        // Back to editing, the signature lines are out until the next finishing.
        QVERIFY(!memo->toPlainText().contains(u"Директор школы:"_s));
    }
}

// Where every control but the option texts stands; for the heading and the
// counter, which size themselves to their texts, where they start.
QHash<QString, QRect> fixedControls(QWidget &window)
{
    // Used to take a snapshot before and after a change and compare the two, so anything that
    // moves for a good reason has to be left out here.
    QHash<QString, QRect> geometries;
    for (QWidget *child : window.findChildren<QWidget *>()) {
        static const QRegularExpression optionText(u"^Label[1-5]$"_s);
        // findChildren also goes down into nested widgets, whose positions count from their own
        // parent, so only direct children of the window are kept. focusMark is left out as well as
        // the option texts.
        if (!child->objectName().isEmpty() && !optionText.match(child->objectName()).hasMatch()
            && child->objectName() != u"focusMark"_s && child->parentWidget() == &window)
            geometries.insert(child->objectName(),
                              qobject_cast<QLabel *>(child) ? QRect(child->pos(), QSize()) : child->geometry());
    }
    return geometries;
}

void TestQuestionnaireWindow::optionTextsAreReadWholeWithinTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<StudentRecord>("pupil");
    const StudentRecord finishedBoy = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
    // 779 by 511 is the size the window starts with and its smallest size, as
    // largerWindowGivesTheMemoTheRoom checks. The long texts have the least room there.
    QTest::newRow("a girl's draft at the design size") << QSize(779, 511) << samplePupil(StudentRecord::Sex::Girl);
    QTest::newRow("a boy's finished text at the design size") << QSize(779, 511) << finishedBoy;
    QTest::newRow("a girl's draft, the window made wider") << QSize(1000, 511) << samplePupil(StudentRecord::Sex::Girl);
}

void TestQuestionnaireWindow::optionTextsAreReadWholeWithinTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(StudentRecord, pupil);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    QuestionnaireWindow &form2 = windows.questionnaireWindow();
    form2.resize(size);
    // Taken after the resize and compared again on each question, so a text that wraps may not
    // push any of the other controls.
    const QHash<QString, QRect> fixed = fixedControls(form2);
    int wrapped = 0;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
        for (int option = 1; option <= 5; ++option) {
            const QLabel *label = windows.form2Label(u"Label"_s + QString::number(option));
            const QString where = u"question %1, option %2"_s.arg(question).arg(option);
            // The width the text would need on a single line. It is what decides below whether the
            // label was right to wrap or right not to.
            const int oneLine = label->fontMetrics().horizontalAdvance(label->text());
            // The widget an option's text must stay clear of: Label3 for option 2, and for option
            // 5, which has no option after it, the counter Label6.
            const QWidget *next = windows.questionnaireWindow().findChild<QWidget *>(
                option < 5 ? u"Label"_s + QString::number(option + 1) : u"Label6"_s);
            // Inside the window, above the next option, the whole text shown.
            QVERIFY2(label->geometry().right() < form2.width(), qPrintable(where));
            QVERIFY2(label->geometry().bottom() < next->y(), qPrintable(where));
            // The text has to be readable on the label itself, so no tooltip may be needed to show
            // the rest of it.
            QVERIFY2(label->toolTip().isEmpty(), qPrintable(where));
            if (label->wordWrap()) {
                ++wrapped;
                // Wrapping is allowed only where one line really does not fit, and then the label
                // must be high enough for all its lines. A label that does not wrap must be wide
                // enough for the text and less than two lines high.
                QVERIFY2(oneLine > label->width(), qPrintable(where));
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(where));
            } else {
                QVERIFY2(label->height() < 2 * label->fontMetrics().height(), qPrintable(where));
                QVERIFY2(label->width() >= oneLine, qPrintable(where));
            }
        }
        QCOMPARE(fixedControls(form2), fixed);
        // Option 5 of question 31 is the known tight spot. In a draft it must wrap at a width of
        // 779 and fit on one line at 1000.
        if (question == 31) {
            // The draft's text the design cut at the window's edge; the
            // finished sentence is shorter.
            const QLabel *memory = windows.form2Label(u"Label5"_s);
            QVERIFY(memory->text().contains(u"допускает смысловые ошибки."_s));
            if (pupil.style == StudentRecord::Style::Draft)
                QCOMPARE(memory->wordWrap(), size.width() == 779);
        }
        windows.answer(0);
    }
    // A guard on the test itself: at the design width some text must have wrapped, or the branch
    // for wrapped labels was never tried. In the wider window only a few may.
    QVERIFY(size.width() == 779 ? wrapped > 0 : wrapped < 5);
}

void TestQuestionnaireWindow::largerWindowGivesTheMemoTheRoom()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    QuestionnaireWindow &form2 = windows.questionnaireWindow();
    // Thirty answers bring up question 31, whose fifth option wraps at the design size, and fill
    // the memo with text.
    for (int question = 1; question <= 30; ++question)
        windows.answer(5);
    QApplication::processEvents();
    const QSize design(779, 511);
    QCOMPARE(form2.size(), design);
    QCOMPARE(form2.minimumSize(), design);
    // The window must be free to grow and not be fixed at the design size.
    QVERIFY(form2.maximumSize().width() > 2000 && form2.maximumSize().height() > 2000);
    // A control another part of the program adds goes with those below the memo.
    auto *added = new QPushButton(u"печать"_s, &form2);
    // fixedControls skips children without a name, so the button needs one to be followed. The
    // window is its parent and deletes it.
    added->setObjectName(u"addedLater"_s);
    added->setGeometry(520, 480, 75, 25);
    added->show();
    const QHash<QString, QRect> atDesign = fixedControls(form2);
    const QRect memoAtDesign = windows.memo()->geometry();
    // Kept for the last line of the test: after growing and shrinking back, the window must match
    // this picture pixel by pixel.
    const QImage lookAtDesign = form2.grab().toImage();

    form2.resize(design + QSize(300, 200));
    QApplication::processEvents();

    // The top left corner stays and the memo takes up the whole of the extra width and height.
    QCOMPARE(windows.memo()->geometry(), memoAtDesign.adjusted(0, 0, 300, 200));
    const QHash<QString, QRect> larger = fixedControls(form2);
    for (auto it = atDesign.cbegin(); it != atDesign.cend(); ++it) {
        const QString &name = it.key();
        // The usual case is to move down with the bottom edge: the added button goes from (520,
        // 480) to (520, 680). Button3 and Button4 follow the right edge as well, and Panel1 grows
        // like the memo instead of moving.
        QPoint moved(0, 200);
        if (name == u"Button3"_s || name == u"Button4"_s)
            moved = QPoint(300, 200);
        if (name == u"Panel1"_s)
            QCOMPARE(larger.value(name), it.value().adjusted(0, 0, 300, 200));
        else
            QCOMPARE(larger.value(name), it.value().translated(moved));
    }
    // The option on question 31 that wraps at the design size fits on one line.
    QVERIFY(!windows.form2Label(u"Label5"_s)->wordWrap());

    // Going back must undo the layout exactly. Positions that were worked out from the previous
    // size, with rounding each time, could drift and would show up here.
    form2.resize(design);
    QApplication::processEvents();
    QCOMPARE(fixedControls(form2), atDesign);
    QCOMPARE(form2.grab().toImage(), lookAtDesign);
}

// A step of the teacher's on the memo's text size.
struct Zoom
{
    // A step is either a key or a turn of the wheel. The key counts only when wheel is 0, so steps
    // with the wheel leave it at Key_unknown.
    QKeyCombination key = Qt::Key_unknown;
    // In the units of Qt's angleDelta, where one notch of a common mouse wheel is 120; positive
    // turns away from the user. Ctrl is added when the event is made and is not part of the step.
    int wheel = 0;
    QString focus = u"Memo1"_s;
};
Q_DECLARE_METATYPE(QList<Zoom>)

void TestQuestionnaireWindow::memoTextSizeChangesAndIsRemembered_data()
{
    QTest::addColumn<QList<Zoom>>("steps");
    QTest::addColumn<int>("change");
    const Zoom larger{Qt::ControlModifier | Qt::Key_Equal};
    const Zoom smaller{Qt::ControlModifier | Qt::Key_Minus};
    QTest::newRow("Ctrl+= twice in the memo") << QList<Zoom>{larger, larger} << 2;
    QTest::newRow("Ctrl++ on the keypad with the focus on далее")
        << QList<Zoom>{{Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus, 0, u"Button1"_s}} << 1;
    QTest::newRow("Ctrl+− once") << QList<Zoom>{smaller} << -1;
    // Three notches up and one down make 3 - 1 = 2 points larger.
    QTest::newRow("Ctrl and the wheel turned up three notches, down one")
        << QList<Zoom>{{Qt::Key_unknown, 120}, {Qt::Key_unknown, 120}, {Qt::Key_unknown, 120}, {Qt::Key_unknown, -120}}
        << 2;
    QTest::newRow("Ctrl+0 goes back to the design's size")
        << QList<Zoom>{larger, larger, {Qt::ControlModifier | Qt::Key_0}} << 0;
    // Ten steps down are meant to run into the lower limit. The 8 is the memo's size in the
    // design: the expected size is that size plus this change, which comes to MemoZoom::smallest
    // only if the memo starts at 8.
    QTest::newRow("no smaller than the smallest") << QList<Zoom>(10, smaller) << MemoZoom::smallest - 8;
}

void TestQuestionnaireWindow::memoTextSizeChangesAndIsRemembered()
{
    QFETCH(QList<Zoom>, steps);
    QFETCH(int, change);
    int designSize = 0;
    QByteArray settingsBefore;
    {
        // The windows of the first run are destroyed at the end of this block, so the size nextRun
        // shows must have been read back from disk.
        StelmarWindows windows;
        windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        windows.answer(1);
        settingsBefore = TestFiles::readAll(SettingsFile::defaultPath());
        QPlainTextEdit *memo = windows.memo();
        designSize = memo->font().pointSize();
        const QString text = memo->toPlainText();
        for (const Zoom &step : steps) {
            QWidget *focus = windows.questionnaireWindow().findChild<QWidget *>(step.focus);
            if (step.wheel != 0) {
                // QTest has no wheel for this, so the event is built by hand. It goes to the
                // viewport because that is the part of a scroll area the mouse is over.
                QWheelEvent wheel(QPointF(20, 20), memo->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                                  QPoint(0, step.wheel), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(memo->viewport(), &wheel);
            } else {
                // The key is sent to the widget the step names, which shows that the shortcut also
                // works while the focus is outside the memo.
                QTest::keyClick(focus, step.key.key(), step.key.keyboardModifiers());
            }
        }
        QCOMPARE(memo->font().pointSize(), designSize + change);
        // The shortcuts must not leave a character such as = or - in the memo.
        QCOMPARE(memo->toPlainText(), text);
    }
    // The next run shows the memo at that size; FORM1 is as it was.
    StelmarWindows nextRun;
    nextRun.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    QCOMPARE(nextRun.memo()->font().pointSize(), designSize + change);
    // As with the save folder, the size is stored after the existing settings, whose bytes stay as
    // they were.
    QVERIFY(TestFiles::readAll(SettingsFile::defaultPath()).startsWith(settingsBefore));
    // The size is stored in points and not as a difference from the design. The row with Ctrl+0
    // expects a stored value too: a missing entry would read as 0.
    QCOMPARE(PreferencesFile(MemoZoom::sectionName()).value(u"PointSize"_s).toInt(), designSize + change);
}

void TestQuestionnaireWindow::tabOrder_data()
{
    // Two presses lead to question 3, the first on which назад is enabled. A disabled button is
    // passed over by Tab, so Button2 appears only in the second list of stops.
    QTest::addColumn<int>("forwardPresses");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("at the start, back disabled")
        << 0 << QStringList{u"Memo1"_s, u"RadioButton1"_s, u"Button3"_s, u"Button4"_s, u"Button1"_s};
    QTest::newRow("on question 3, back enabled")
        << 2 << QStringList{u"Memo1"_s, u"RadioButton1"_s, u"Button2"_s, u"Button3"_s, u"Button4"_s, u"Button1"_s};
}

void TestQuestionnaireWindow::tabOrder()
{
    QFETCH(int, forwardPresses);
    QFETCH(QStringList, stops);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    for (int press = 0; press < forwardPresses; ++press)
        windows.answer(0);
    windows.questionnaireWindow().activateWindow();
    // Tab moves the focus only within an active window, and activation may take a moment to arrive
    // from the window system.
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));

    // The full focus chain, which is longer than the list of stops: it names each option and also
    // Button2 while it is disabled. RadioButton5 stands after Button3 in it, which Tab does not
    // show because the options are one stop.
    const QStringList order = {u"Button1"_s,      u"Memo1"_s,   u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s,
                               u"RadioButton4"_s, u"Button2"_s, u"Button3"_s,      u"RadioButton5"_s, u"Button4"_s};
    QCOMPARE(StelmarWindows::focusChain(&windows.questionnaireWindow(), order), order);

    // The five answers are one stop; the memo passes Tab on.
    windows.form2Button(u"Button1"_s)->setFocus();
    // Starting on Button1, as many presses as there are stops must end on Button1 again, so this
    // also shows that the round is closed.
    QCOMPARE(StelmarWindows::tabThrough(stops.size()), stops);
}

void TestQuestionnaireWindow::keysAnswerWithTheFocusAnywhereButTheMemo_data()
{
    // checked and shownQuestion describe the window after the keys, and typed is what they add to
    // the memo. The starting point is the same for each row: question 2 with no option checked.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("shownQuestion");
    QTest::addColumn<QString>("typed");
    const QList<QKeyCombination> threeThenEnter = {Qt::Key_3, Qt::Key_Return};
    QTest::newRow("3 and Enter with the focus on далее answer option 3")
        << u"Button1"_s << threeThenEnter << 3 << 3 << QString();
    QTest::newRow("3 and Enter with the focus on an option answer option 3")
        << u"RadioButton1"_s << threeThenEnter << 3 << 3 << QString();
    // Enter presses the button that has the focus, not далее. The keypad's 5 checks an option
    // first, but going back to question 1 clears it, so 0 is expected.
    QTest::newRow("5 on the keypad and keypad Enter with the focus on назад press назад")
        << u"Button2"_s << QList<QKeyCombination>{Qt::KeypadModifier | Qt::Key_5, Qt::KeypadModifier | Qt::Key_Enter}
        << 0 << 1 << QString();
    // A digit with Ctrl is left alone, so it neither checks option 2 nor moves on.
    QTest::newRow("a digit with Ctrl checks nothing")
        << u"Button1"_s << QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_2} << 0 << 2 << QString();
    QTest::newRow("6 is no option") << u"Button1"_s << QList<QKeyCombination>{Qt::Key_6} << 0 << 2 << QString();
    QTest::newRow("in the memo a digit and Enter are text") << u"Memo1"_s << threeThenEnter << 0 << 2 << u"3\n"_s;
}

void TestQuestionnaireWindow::keysAnswerWithTheFocusAnywhereButTheMemo()
{
    QFETCH(QString, focus);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, checked);
    QFETCH(int, shownQuestion);
    QFETCH(QString, typed);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    windows.answer(0); // on question 2, so that назад is there to press
    windows.answer(0);
    // The detour over question 3 matters. Reached by going forward, question 2 has назад disabled;
    // reached by going back it is enabled, and the row with the focus on Button2 needs that.
    windows.click(windows.form2Button(u"Button2"_s));
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    QWidget *focused = windows.questionnaireWindow().findChild<QWidget *>(focus);
    focused->setFocus();
    // For the row that types into the memo: the keys must land at the end, so that the expected
    // text is simply the old one with typed after it.
    windows.memo()->moveCursor(QTextCursor::End);
    const QString before = windows.memo()->toPlainText();

    // The focused widget is looked up again for each key, because the first key may move the focus
    // and the second has to go where a real key press would.
    for (const QKeyCombination key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), Catalogue::question(shownQuestion).heading);
    for (int option = 1; option <= 5; ++option) {
        QCOMPARE(windows.form2Button(u"RadioButton"_s + QString::number(option))->isChecked(), option == checked);
    }
    if (shownQuestion == 3) {
        // Question 2 answered with option 3, as a click and далее would.
        QuestionnaireSession expected(pupil);
        expected.questionnaire.forward(Questionnaire::noOption);
        expected.questionnaire.forward(3);
        QCOMPARE(windows.memo()->toPlainText(), expected.buffer.text());
    } else {
        // This covers the row that goes back as well: no answer had been given, so stepping back
        // to question 1 takes nothing out of the text.
        QCOMPARE(windows.memo()->toPlainText(), before + typed);
    }
}

void TestQuestionnaireWindow::enterOnAFinishingButtonPressesIt()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    windows.form2Button(u"Button3"_s)->setFocus();
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"keyboard.doc"_s)));

    // The key must do all that a click does: the same two dialogs, the file written and the
    // program ended.
    QTest::keyClick(windows.form2Button(u"Button3"_s), Qt::Key_Return);

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY(QFileInfo::exists(savePath(u"keyboard.doc"_s)));
    QCOMPARE(windows.programEnded.count(), 1);
}

void TestQuestionnaireWindow::theFocusedControlIsFramedInYellow_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("далее") << u"Button1"_s;
    QTest::newRow("an option") << u"RadioButton4"_s;
    QTest::newRow("the memo") << u"Memo1"_s;
    QTest::newRow("закрыть") << u"Button4"_s;
}

void TestQuestionnaireWindow::theFocusedControlIsFramedInYellow()
{
    QFETCH(QString, focus);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    QWidget *control = windows.questionnaireWindow().findChild<QWidget *>(focus);
    // The focus is taken from whichever control got it at the start, so that the first picture
    // shows the window without a mark anywhere.
    QApplication::focusWidget()->clearFocus();
    QApplication::processEvents();
    const QImage unfocused = windows.questionnaireWindow().grab().toImage();
    control->setFocus();
    QApplication::processEvents();

    const QImage focused = windows.questionnaireWindow().grab().toImage();
    // Some controls may sit inside another widget, so the position is converted to the window's
    // coordinates, which are those of the pictures.
    const QRect area(control->mapTo(&windows.questionnaireWindow(), QPoint(0, 0)), control->size());
    // Just outside the control, on each side: the mark's yellow, where the
    // window showed something else before.
    const QList<QPoint> around = {
        QPoint(area.center().x(), area.top() - 2), QPoint(area.center().x(), area.bottom() + 2),
        QPoint(area.left() - 2, area.center().y()), QPoint(area.right() + 2, area.center().y())};
    for (const QPoint &point : around) {
        const QColor colour = focused.pixelColor(point);
        // A range instead of one exact colour: strong red and green with little blue is yellow.
        // The check after it makes sure that the yellow came with the focus and was not there
        // already.
        QVERIFY2(colour.red() > 200 && colour.green() > 180 && colour.blue() < 80,
                 qPrintable(u"%1,%2 is %3"_s.arg(point.x()).arg(point.y()).arg(colour.name())));
        QVERIFY(unfocused.pixelColor(point) != colour);
    }
    // Nothing else of the window changed.
    QImage outside = focused;
    // Both pictures get the same black rectangle over the control and four pixels around it. What
    // differs inside, such as the mark or a text cursor, is hidden; anything that differs
    // elsewhere makes the comparison fail.
    QImage before = unfocused;
    const QRect mark = area.adjusted(-4, -4, 4, 4);
    QPainter(&outside).fillRect(mark, Qt::black);
    QPainter(&before).fillRect(mark, Qt::black);
    QCOMPARE(outside, before);
}

void TestQuestionnaireWindow::theLastAnswerLeavesTheFocusOnFinishing()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    // One question fewer than there are, so question 32 is still on screen and its answer can be
    // given with the keyboard.
    for (int question = 1; question < QuestionnaireSize::questionCount; ++question)
        windows.answer(1);
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    windows.form2Button(u"Button1"_s)->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(!windows.form2Button(u"Button1"_s)->isEnabled());
    // This button has just been disabled while it had the focus, and Qt then passes the focus
    // along the chain. The next in the chain is Memo1, as tabOrder shows, so the window has to put
    // it on Button3 itself.
    QCOMPARE(QApplication::focusWidget(), windows.form2Button(u"Button3"_s));
    const QString text = windows.memo()->toPlainText();
    // A second Enter no longer lands in the text.
    ModalAnswerer answerer;
    // The second Enter now presses Button3, which opens the first dialog. Closing that one must
    // lead back without a file dialog or a question, and the memo must read as before.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"closePlacesButton"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(windows.memo()->toPlainText(), text);
}

// QTEST_MAIN writes the main function, with an application object and the run of all the slots.
// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestQuestionnaireWindow)
#include "tst_questionnairewindow.moc"
