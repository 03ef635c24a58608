// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "classes/ClassFile.h"
#include "drafts/DraftStore.h"
#include "gui/ClassPanel.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Drafts in the windows: written while the questionnaire is open, offered
// back at the next start, and gone once the characteristic is saved.
class TestDraftWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test, so no test meets the drafts of the one before it.
    void init();

    void aDraftFollowsEveryAnswerAndEveryPauseInTyping();
    void eachAnswerIsOneWriteOfTheDraft();
    void takingADraftUpPutsTheQuestionnaireBackWhereItWas_data();
    void takingADraftUpPutsTheQuestionnaireBackWhereItWas();
    void aSecondCopyNeitherOffersNorTakesTheFirstCopysDraft();
    void refusingKeepsTheDraftUntilTheNextSave();
    void leavingWithoutSavingDropsTheDraft();
    void aDraftThatCannotBeTakenUpIsSetAsideWithAMessage();
    void aClassPupilsDraftGoesBackIntoTheClass();

private:
    // The path lies inside m_folder, so it is usable only once init() has made the folder.
    QString pathOf(const QString &name) const;
    // Walks a boy through one answer beside the one draft there is, and saves him.
    void saveABoy(StelmarWindows &windows) const;
    // Made anew by init(); replacing the pointer deletes the last test's folder together with the
    // files saved in it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// The drafts in the folder, newest first, read past their locks: the
// program under test holds the lock of the draft it writes.
QList<DraftStore::Found> drafts()
{
    // A file that does not parse is left out, so the size of the list counts the readable drafts,
    // not the files.
    QList<DraftStore::Found> found;
    // The listing does not go into subfolders, so a draft set aside in "kept" is not counted here.
    const QFileInfoList entries =
        QDir(DraftStore().folder()).entryInfoList({u"draft-*.json"_s}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        Draft draft;
        if (DraftStore::parse(TestFiles::readAll(entry.filePath()), draft))
            found.append({entry.filePath(), draft, nullptr});
    }
    // Being stable, the sort leaves drafts with the same savedAt in the name order the listing
    // gave them. The first is the one written last, and that is the one the tests look at.
    std::stable_sort(found.begin(), found.end(), [](const DraftStore::Found &one, const DraftStore::Found &other) {
        return one.draft.savedAt > other.draft.savedAt;
    });
    return found;
}

// What the questionnaire window shows and where its text stands.
QStringList screen(StelmarWindows &windows)
{
    // The position of the caret goes in beside the text, so a draft that brought back the words
    // but not the caret would fail the comparison.
    QStringList shown{windows.memo()->toPlainText(), QString::number(windows.memo()->textCursor().position())};
    for (const QString &label :
         {u"Label7"_s, u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label5"_s, u"Label6"_s})
        shown.append(windows.form2Label(label)->text());
    for (const QString &button : {u"Button1"_s, u"Button2"_s, u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s,
                                  u"RadioButton4"_s, u"RadioButton5"_s}) {
        // The name of the button stands in its entry, as in "RadioButton3 on checked", so a failed
        // comparison of two screens says which button differs.
        QAbstractButton *each = windows.form2Button(button);
        shown.append(button + (each->isEnabled() ? u" on"_s : u" off"_s) + (each->isChecked() ? u" checked"_s : u""_s));
    }
    // The places to check know the pupil again: her own name is no stranger's.
    // Their count follows the text once the events pending after a change have run.
    QCoreApplication::processEvents();
    shown.append(windows.questionnaireWindow().findChild<QAbstractButton *>(u"placesButton"_s)->text());
    return shown;
}

// A digit answers with that option (0 keeps the choice), 'b' goes back,
// 'c' checks option 3 without going on, 't' types at the end of the memo,
// 'g' presses "готово" and cancels the save, staying on the questionnaire.
void play(StelmarWindows &windows, const QString &steps)
{
    // The steps run from left to right: "0b2" keeps the checked option and goes on, goes back one
    // question, then answers 2. A letter with no branch below is passed over without an error.
    for (const QChar step : steps) {
        if (step.isDigit()) {
            windows.answer(step.digitValue());
        } else if (step == u'b') {
            windows.click(windows.form2Button(u"Button2"_s));
        } else if (step == u'c') {
            // Only the choice changes here. It reaches the draft at the next pause and not at
            // once, as an answer does, so flushDraft() has to follow before the draft is relied
            // on.
            windows.click(windows.form2Button(u"RadioButton3"_s));
        } else if (step == u't') {
            // Typing goes in at the caret, which may stand elsewhere after an answer or a step
            // back.
            windows.memo()->moveCursor(QTextCursor::End);
            StelmarWindows::typeText(windows.memo(), u"Пишет стихи."_s);
        } else if (step == u'g') {
            // The expectations are set before the click because the dialogs open and are answered
            // while the click is still running. Cancelling the save leads to the question about
            // quitting, and No there keeps the questionnaire open.
            ModalAnswerer answerer;
            answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
            answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
            answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
            windows.click(windows.form2Button(u"Button3"_s));
            // A failed check in a helper leaves only the helper: the failure is recorded, but the
            // calling test goes on to its next line.
            QVERIFY(answerer.allAnswered());
        }
    }
}

// Writes whatever the questionnaire window would write at its next pause.
void flushDraft(StelmarWindows &windows)
{
    // Nothing is forced to disk here. The text and the choice are noted first, then the folder is
    // read again and again until the newest draft holds both. The caret is not waited for.
    const QString before = windows.memo()->toPlainText();
    const int checked = windows.questionnaireWindow().checkedOption();
    // The check for an empty list comes first because first() must not be called on one, and
    // before the first write there is no draft.
    QTRY_VERIFY_WITH_TIMEOUT(!drafts().isEmpty() && drafts().first().draft.text == before
                                 && drafts().first().draft.checkedOption == checked,
                             10000);
}

// Starts a fresh copy that must find a draft to offer, and gives answer to the offer: Yes takes
// the draft up, No leaves it. The box appears inside start(), so the expectation has to be there
// before the call.
void startAgain(StelmarWindows &windows, QMessageBox::StandardButton answer)
{
    ModalAnswerer answerer;
    answerer.expect(u"resumeDraftBox"_s, ModalAnswerer::clickButton(answer));
    windows.program.start();
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // past the end.
    QVERIFY(answerer.messages().value(0).startsWith(u"Продолжить незаконченную характеристику "_s));
}

} // namespace

// Runs once, ahead of the tests, so the windows and the draft stores below are made after the
// switch to the test settings.
void TestDraftWindow::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestDraftWindow::init()
{
    // A draft left over would be offered at the next start and would upset the tests that count
    // drafts from zero.
    TestSettingsHome::removeAll();
    m_folder = std::make_unique<QTemporaryDir>();
}

QString TestDraftWindow::pathOf(const QString &name) const
{
    return m_folder->filePath(name);
}

// Needs exactly one draft in the folder beforehand: the boy's own makes two, and the check on the
// count stops the helper before the save if that does not hold.
void TestDraftWindow::saveABoy(StelmarWindows &windows) const
{
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.answer(1);
    QCOMPARE(drafts().size(), 2);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"boy.doc"_s)));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY(answerer.allAnswered());
}

// Two ways of writing are told apart: an answer is on disk as soon as the click returns, while a
// changed choice or typed words wait for a pause.
void TestDraftWindow::aDraftFollowsEveryAnswerAndEveryPauseInTyping()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    // Opening the questionnaire writes nothing; the first draft comes with the first answer.
    QVERIFY(drafts().isEmpty());

    windows.answer(2);
    QCOMPARE(drafts().size(), 1);
    Draft draft = drafts().first().draft;
    QCOMPARE(draft.record, samplePupil(StudentRecord::Sex::Girl));
    // Questions are numbered from 1 and answers from 0: after one answer the walk stands on
    // question 2 and the answer to question 1 is in answers[0].
    QCOMPARE(draft.questionnaire.questionIndex, 2);
    QCOMPARE(draft.questionnaire.answers[0], 2);
    QCOMPARE(draft.checkedOption, 2);
    QCOMPARE(draft.text, windows.memo()->toPlainText());

    windows.click(windows.form2Button(u"RadioButton4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(drafts().first().draft.checkedOption, 4, 10000);

    play(windows, u"t"_s);
    // This has to come straight after the typing. Once the pause has passed the words are in the
    // draft, and the check would no longer show that typing is held back.
    QVERIFY(!drafts().first().draft.text.contains(u"Пишет стихи."_s));
    flushDraft(windows);
    QVERIFY(drafts().first().draft.text.endsWith(u"Пишет стихи."_s));
    // The later writes went to the same draft; no second file was started.
    QCOMPARE(drafts().size(), 1);
}

void TestDraftWindow::eachAnswerIsOneWriteOfTheDraft()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    // The spy counts from here on, so a write while the questionnaire was being opened would not
    // be among the five.
    QSignalSpy writes(&windows.program.drafts(), &DraftKeeper::draftWritten);
    play(windows, u"12345"_s);
    QCOMPARE(writes.size(), 5);
    // The pause after the last answer finds nothing new to write.
    QTest::qWait(DraftKeeper::typingPauseMs + 300);
    QCOMPARE(writes.size(), 5);
    QCOMPARE(drafts().first().draft.questionnaire.questionIndex, 6);
}

// Each row cuts one walk in two: "before" is played ahead of the interruption and "after" on the
// draft taken up. Joined, as in "12345c0b2", they make the walk without a cut.
void TestDraftWindow::takingADraftUpPutsTheQuestionnaireBackWhereItWas_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("in the middle of the walk, with an option checked") << u"12345c"_s << u"0b2"_s;
    // Thirteen answers bring the walk to question 14, and the two steps back then lead to question
    // 12, which gets the answer 4.
    QTest::newRow("on the sociability question, then back") << u"1234512345123"_s << u"bb4"_s;
    QTest::newRow("after the last answer") << QString(32, u'1') << u"b5"_s;
    QTest::newRow("with words typed after the last answer") << u"21t"_s << u"3b"_s;
    QTest::newRow("with the signature lines in after a cancelled save") << u"11g"_s << u"2g"_s;
}

void TestDraftWindow::takingADraftUpPutsTheQuestionnaireBackWhereItWas()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    QStringList atTheCut;
    QString draftPath;
    {
        StelmarWindows interrupted;
        interrupted.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        play(interrupted, before);
        // Without this wait the choice of a "c" step or the words of a "t" step could be missing
        // from the draft, and the resumed screen would differ from the one noted next.
        flushDraft(interrupted);
        atTheCut = screen(interrupted);
        draftPath = drafts().first().path;
    } // Gone as a killed copy goes: the draft stays, nothing holds it.

    StelmarWindows resumed;
    startAgain(resumed, QMessageBox::Yes);
    QVERIFY(resumed.questionnaireWindow().isVisible());
    QVERIFY(!resumed.form1.isVisible());
    QCOMPARE(screen(resumed), atTheCut);
    play(resumed, after);

    // The same walk without the cut ends on the same screen.
    StelmarWindows straight;
    // This copy opens the questionnaire directly and never calls start(), so it is offered no
    // draft although resumed still has one.
    straight.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    play(straight, before + after);
    QCOMPARE(screen(resumed), screen(straight));

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"saved.doc"_s)));
    resumed.click(resumed.form2Button(u"Button3"_s));
    QVERIFY(answerer.allAnswered());
    QCOMPARE(resumed.programEnded.count(), 1);
    // The path is checked, not an empty folder: straight is still open and has a draft of its own.
    QVERIFY(!QFileInfo::exists(draftPath));
}

void TestDraftWindow::aSecondCopyNeitherOffersNorTakesTheFirstCopysDraft()
{
    // Held by pointer so that this copy can be ended in the middle of the test, while the others
    // come and go in their scopes.
    auto first = std::make_unique<StelmarWindows>();
    first->startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    first->answer(1);
    QCOMPARE(drafts().size(), 1);
    const QString firstDraft = drafts().first().path;

    {
        StelmarWindows second;
        {
            // Nothing is expected, so a box offering the first copy's draft would be listed as
            // unexpected. The inner scope ends this answerer before saveABoy() makes its own.
            ModalAnswerer answerer;
            second.program.start();
            QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join(u' ')));
        }
        QVERIFY(second.form1.isVisible());
        QVERIFY(!second.program.hasQuestionnaireWindow());

        // Its own questionnaire writes a draft of its own, and its save
        // removes only that one.
        saveABoy(second);
        QCOMPARE(drafts().size(), 1);
        QCOMPARE(drafts().first().path, firstDraft);
        // The first copy still writes to its draft after the second one's save: the second answer
        // lands in answers[1].
        first->answer(2);
        QCOMPARE(drafts().first().draft.questionnaire.answers[1], 2);
    }

    // Once the first copy is gone its draft is offered again.
    first.reset();
    StelmarWindows third;
    startAgain(third, QMessageBox::Yes);
    QVERIFY(third.questionnaireWindow().isVisible());
}

void TestDraftWindow::refusingKeepsTheDraftUntilTheNextSave()
{
    {
        StelmarWindows interrupted;
        interrupted.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        // No wait is needed before the cut, since the steps are answers only and those are written
        // at once.
        play(interrupted, u"123"_s);
    }
    StelmarWindows next;
    startAgain(next, QMessageBox::No);
    QVERIFY(next.form1.isVisible());
    QVERIFY(!next.program.hasQuestionnaireWindow());
    QCOMPARE(drafts().size(), 1);

    // The refused draft is the one saveABoy() needs to find. Nobody holds it any more, so this
    // save clears it along with the boy's own, unlike the draft of a copy still running.
    saveABoy(next);
    QVERIFY(drafts().isEmpty());
}

void TestDraftWindow::leavingWithoutSavingDropsTheDraft()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.answer(1);
    QCOMPARE(drafts().size(), 1);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    // The same three dialogs as the "g" step of play(), but Yes here ends the program and gives
    // the draft up.
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY(answerer.allAnswered());
    QCOMPARE(windows.programEnded.count(), 1);
    QVERIFY(drafts().isEmpty());
}

void TestDraftWindow::aDraftThatCannotBeTakenUpIsSetAsideWithAMessage()
{
    const DraftStore store;
    // init() has cleared the test settings and no draft has been written yet, so the folder may
    // not be there.
    QVERIFY(QDir().mkpath(store.folder()));
    // Begins as a draft does and breaks off inside a string, as a half-written file would, so it
    // cannot be parsed.
    const QByteArray damaged = "{\"format\": \"stelmar-draft\", \"version\": 1, \"memo\": {\"text\": \"Характ"_ba;
    QVERIFY(TestFiles::writeAll(store.folder() + u"/draft-1.json"_s, damaged));

    StelmarWindows windows;
    ModalAnswerer answerer;
    answerer.expect(u"draftSetAsideBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.program.start();
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY(answerer.messages().value(0).startsWith(u"Черновик незаконченной характеристики повреждён"_s));
    QVERIFY(windows.form1.isVisible());
    // The file keeps its name and its bytes in "kept", so what can be read of the text is still
    // there for the teacher.
    QCOMPARE(TestFiles::readAll(store.folder() + u"/kept/draft-1.json"_s), damaged);
}

void TestDraftWindow::aClassPupilsDraftGoesBackIntoTheClass()
{
    const QString classPath = pathOf(u"class.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath,
                                u"Surname;FirstName;Patronymic;Sex\nИванова;Анна;Сергеевна;жен\n"
                                u"Смирнов;Пётр;Ильич;муж\n"_s.toUtf8()));
    {
        StelmarWindows interrupted;
        interrupted.form1.show();
        interrupted.program.classPanel().open(classPath);
        // Rows count from 0, so this is the second pupil, Смирнов. Taking the second one shows
        // that the draft remembers which pupil it belongs to.
        interrupted.form1.findChild<QListWidget *>(u"pupilList"_s)->setCurrentRow(1);
        interrupted.click(interrupted.form1Button(u"Button1"_s));
        play(interrupted, u"44"_s);
    }
    StelmarWindows resumed;
    startAgain(resumed, QMessageBox::Yes);
    // Nothing here opened the class in this copy: the draft alone led back to the file.
    QVERIFY(resumed.program.classPanel().isOpen());
    QCOMPARE(resumed.program.classPanel().chosenPupil(), 1);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"petr.doc"_s)));
    resumed.click(resumed.form2Button(u"Button3"_s));
    QVERIFY(answerer.allAnswered());

    // Read back from disk, since the answers have to reach the file and not just the panel. The
    // file written above had no columns for them.
    const ClassFile written = ClassFile::parse(TestFiles::readAll(classPath), ClassFile::Columns::NamesAtLeast);
    QCOMPARE(written.pupils().at(1).answers[0], 4);
    QCOMPARE(written.pupils().at(1).answers[1], 4);
    QVERIFY(written.pupils().at(0).savedFile.isEmpty());
    QVERIFY(resumed.form1.isVisible());
    // Enter goes on with the next pupil: the focus frame is on «вперёд»,
    // not on «муж», where Space would change the next pupil's sex.
    QCOMPARE(resumed.form1.focusWidget(), resumed.form1Button(u"Button1"_s));
    // From the last row the choice goes back to the first pupil, who has no characteristic yet.
    QCOMPARE(resumed.program.classPanel().chosenPupil(), 0);
    QCOMPARE(resumed.edit(u"Edit8"_s)->text(), u"Иванова"_s);
}

QTEST_MAIN(TestDraftWindow)
#include "tst_draftwindow.moc"
