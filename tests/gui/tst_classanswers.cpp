// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "classes/ClassFile.h"
#include "common/FileBackups.h"
#include "common/Windows1251.h"
#include "gui/ClassPanel.h"
#include "questionnaire/CharacteristicComposer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answers = CharacteristicComposer::Answers;

// Where the window's keyboard focus is once the window is active again.
QWidget *focusOnceActive(QWidget *window)
{
    // focusWidget() gives null while none of the program's windows is active, so the window is
    // activated and waited for before the focus is read.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return QApplication::focusWidget();
}

// Enter where the focus is, as the teacher presses it.
void pressEnter(QWidget *window)
{
    // With no focused widget no key is sent and nothing is reported here; the comparisons after
    // each call show whether the Enter arrived.
    if (QWidget *focused = focusOnceActive(window))
        QTest::keyClick(focused, Qt::Key_Return);
}

// The answer to register under "placesDialog": it presses the button that saves the text with its
// places left as they are.
ModalAnswerer::Answer passThePlaces()
{
    return ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s);
}

// Parses the bytes that are on disk now, so a comparison sees what was really written and not what
// the class panel holds in memory.
ClassFile readClass(const QString &path)
{
    return ClassFile::parse(TestFiles::readAll(path), ClassFile::Columns::NamesAtLeast);
}

} // namespace

// The sample class of 7 А, whose rows come with their answers, done in the
// window as on the last evening of term: by keyboard, one pupil after another.
class TestClassAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, and init() again before each test and each
    // data row.
    void initTestCase();
    void init();

    void threePupilsInARowByEnterAlone();
    // A slot ending in _data fills the table; the slot of the same name without it then runs once
    // per row.
    void answersNeverShownAreToldBeforeTheyAreReplaced_data();
    void answersNeverShownAreToldBeforeTheyAreReplaced();
    void anExistingCharacteristicIsReplacedOnlyWhenTheTeacherSaysSo_data();
    void anExistingCharacteristicIsReplacedOnlyWhenTheTeacherSaysSo();
    void quittingMidClassSaysHowManyAreLeft();

private:
    QString pathOf(const QString &name) const;
    // Void, like the other helpers with checks: a failing QVERIFY returns without a value.
    void openSample(StelmarWindows &windows);
    // The first pupil's questionnaire, finished on its first question: the
    // places list passed and the answers not reached given up.
    void finishRightAway(StelmarWindows &windows, ModalAnswerer &answerer);

    std::unique_ptr<QTemporaryDir> m_folder;
    // The test's own copy of the sample, made anew by init(), since saving a pupil writes into the
    // class file.
    QString m_classPath;
};

void TestClassAnswers::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestClassAnswers::init()
{
    TestSettingsHome::removeAll();
    // Replacing the pointer destroys the previous folder object, which deletes that folder with
    // its files, so no row sees the documents of another.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_classPath = pathOf(u"7a.csv"_s);
    // QFile::copy refuses to overwrite; the new folder guarantees that the name is free.
    QVERIFY(QFile::copy(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s, m_classPath));
    // The copy takes over the permissions of the sample. Were that read-only, the program could
    // not write the answers back.
    QVERIFY(QFile::setPermissions(m_classPath, QFile::ReadOwner | QFile::WriteOwner));
}

QString TestClassAnswers::pathOf(const QString &name) const
{
    return m_folder->filePath(name);
}

// Opens the class through the panel directly, so there is no file dialog to answer.
void TestClassAnswers::openSample(StelmarWindows &windows)
{
    windows.form1.show();
    QVERIFY(windows.program.classPanel().open(m_classPath));
}

// Opens the first questionnaire and registers the first two answers, but doesn't finish it. The
// caller adds answers for the dialogs that follow and then clicks Button3.
void TestClassAnswers::finishRightAway(StelmarWindows &windows, ModalAnswerer &answerer)
{
    openSample(windows);
    windows.click(windows.form1Button(u"Button1"_s));
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"answersReplacedBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));
}

// Walks pupils 0, 1 and 2 with Enter alone and compares each saved document and each written row
// with the file as it was at the start.
void TestClassAnswers::threePupilsInARowByEnterAlone()
{
    // Read before the first save, because the program rewrites this file after each pupil.
    const ClassFile before = readClass(m_classPath);
    StelmarWindows windows;
    openSample(windows);
    for (int pupil = 0; pupil < 3; ++pupil) {
        // Back in the data window, Enter goes on to the next pupil.
        QCOMPARE(focusOnceActive(&windows.form1), windows.form1Button(u"Button1"_s));
        QCOMPARE(windows.program.classPanel().chosenPupil(), pupil);
        pressEnter(&windows.form1);
        QVERIFY(windows.questionnaireWindow().isVisible());
        const Answers inFile = before.pupils().at(pupil).answers;
        // Questions count from 1 and the answers from 0, so question 1 is compared with inFile[0].
        // The file's answer must be checked before Enter accepts it.
        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
            QCOMPARE(windows.questionnaireWindow().checkedOption(), inFile[question - 1]);
            pressEnter(&windows.questionnaireWindow());
        }
        QCOMPARE(windows.questionnaireWindow().questionnaire().answers(), inFile);
        // The last Enter left the focus on «готово»: one more saves.
        const QString saved = pathOf(before.pupils().at(pupil).record.Surname + u".doc"_s);
        // A new answerer for each pupil, so that allAnswered() speaks of this pupil's two dialogs.
        ModalAnswerer answerer;
        answerer.expect(u"placesDialog"_s, passThePlaces());
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(saved));
        // Taken before the Enter that saves, while the questionnaire still belongs to this pupil;
        // saving moves the data window on to the next.
        const StudentRecord used = windows.questionnaireWindow().record();
        pressEnter(&windows.questionnaireWindow());
        QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));
        // What the batch tool writes from the same row.
        QCOMPARE(Windows1251::decode(TestFiles::readAll(saved)).replace(u"\r\n"_s, u"\n"_s),
                 CharacteristicComposer::compose(used, inFile));

        const ClassPupil written = readClass(m_classPath).pupils().at(pupil);
        QCOMPARE(written.answers, inFile);
        QCOMPARE(written.savedFile, QDir::toNativeSeparators(saved));
        // The label names the pupil just saved and the one to come. The edits already hold the
        // next pupil: after Иванова the text must end with the full name of Смирнов.
        const QString said = windows.form1.findChild<QLabel *>(u"classSaved"_s)->text();
        QVERIFY2(said.startsWith(u"Сохранено: "_s + before.pupils().at(pupil).record.Surname), qPrintable(said));
        QVERIFY2(said.endsWith(u"Дальше: "_s + windows.edit(u"Edit8"_s)->text() + u' '
                               + windows.edit(u"Edit9"_s)->text() + u' ' + windows.edit(u"Edit10"_s)->text() + u'.'),
                 qPrintable(said));
    }
    // The sample has four pupils, so after three saves the program is still running, with the last
    // one, index 3, chosen.
    QCOMPARE(windows.programEnded.count(), 0);
    QCOMPARE(windows.program.classPanel().chosenPupil(), 3);
}

void TestClassAnswers::answersNeverShownAreToldBeforeTheyAreReplaced_data()
{
    // A changedOnFirst of 0 leaves question 1 as the file has it. A reply of NoButton means that
    // no question about replaced answers is expected.
    QTest::addColumn<int>("changedOnFirst");
    QTest::addColumn<int>("answeredBeforeFinishing");
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::newRow("finished on question 4, «Нет»: nothing saved, the questionnaire stays") << 0 << 3 << QMessageBox::No;
    QTest::newRow("finished on question 4, «Да»: saved, the questions not reached recorded as none")
        << 0 << 3 << QMessageBox::Yes;
    QTest::newRow("a checked answer changed by the teacher is her own: no question")
        << 3 << 32 << QMessageBox::NoButton;
}

void TestClassAnswers::answersNeverShownAreToldBeforeTheyAreReplaced()
{
    QFETCH(int, changedOnFirst);
    QFETCH(int, answeredBeforeFinishing);
    QFETCH(QMessageBox::StandardButton, reply);
    const QByteArray before = TestFiles::readAll(m_classPath);
    const Answers inFile = readClass(m_classPath).pupils().at(0).answers;
    StelmarWindows windows;
    openSample(windows);
    windows.click(windows.form1Button(u"Button1"_s));
    // Answering with 0 goes on with the option already checked, here the one from the file.
    for (int question = 1; question <= answeredBeforeFinishing; ++question)
        windows.answer(question == 1 ? changedOnFirst : 0);
    Answers expected = inFile;
    if (changedOnFirst != 0)
        expected[0] = changedOnFirst;
    // With 3 questions answered this clears expected[3] to expected[31], the questions 4 to 32;
    // with 32 answered the loop does not run.
    for (int question = answeredBeforeFinishing + 1; question <= QuestionnaireSize::questionCount; ++question)
        expected[question - 1] = 0;

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    // In the NoButton row nothing is registered, so a box shown all the same would turn up among
    // the unexpected ones.
    if (reply != QMessageBox::NoButton)
        answerer.expect(u"answersReplacedBox"_s, ModalAnswerer::clickButton(reply));
    // «Нет» stops the saving before the save dialog, so none is expected then.
    if (reply != QMessageBox::No)
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"Иванова.doc"_s)));
    // The click returns once the modal dialogs are closed, which is why their answers are
    // registered before it.
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));

    if (reply != QMessageBox::NoButton) {
        // value(0) gives an empty string if there was no message, so the checks below fail with a
        // report instead of reaching past the list.
        const QString told = answerer.messages().value(0);
        QVERIFY2(
            told.contains(u"вопрос 4: в файле вариант "_s + QString::number(inFile[3]) + u", в анкете нет ответа"_s),
            qPrintable(told));
        // Questions 4 to 32 were not reached. The message spells out the first of them and sums up
        // the other 21.
        QVERIFY2(told.contains(u"… и ещё вопросов: 21"_s), qPrintable(told));
    }
    if (reply == QMessageBox::No) {
        QVERIFY(windows.questionnaireWindow().isVisible());
        QCOMPARE(TestFiles::readAll(m_classPath), before);
        QVERIFY(!QFileInfo::exists(pathOf(u"Иванова.doc"_s)));
        // Enter answers question 4 again, with the file's answer checked.
        QCOMPARE(focusOnceActive(&windows.questionnaireWindow()), windows.form2Button(u"Button1"_s));
        QCOMPARE(windows.questionnaireWindow().checkedOption(), inFile[3]);
        return;
    }
    // Reached after «Да» and in the row without a question: both write the teacher's answers over
    // those of the file.
    QCOMPARE(readClass(m_classPath).pupils().at(0).answers, expected);
}

void TestClassAnswers::anExistingCharacteristicIsReplacedOnlyWhenTheTeacherSaysSo_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::newRow("«Да»: replaced, the old one kept among the backups") << QMessageBox::Yes;
    QTest::newRow("«Нет»: the dialog again, and another name") << QMessageBox::No;
}

void TestClassAnswers::anExistingCharacteristicIsReplacedOnlyWhenTheTeacherSaysSo()
{
    QFETCH(QMessageBox::StandardButton, reply);
    const QString existing = pathOf(u"Иванова.doc"_s);
    QVERIFY(TestFiles::writeAll(existing, "last term's"));
    StelmarWindows windows;
    ModalAnswerer answerer;
    finishRightAway(windows, answerer);
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(existing));
    answerer.expect(u"replaceCharacteristicBox"_s, ModalAnswerer::clickButton(reply));
    // «Нет» brings the save dialog back, so a second answer for it is queued behind the box, this
    // time with a free name.
    if (reply == QMessageBox::No)
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"Иванова_2.doc"_s)));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));
    // Message 0 is the question about replaced answers from finishRightAway(); the one about the
    // existing file follows as message 1.
    QCOMPARE(answerer.messages().value(1),
             u"Файл «"_s + QDir::toNativeSeparators(existing)
                 + u"» уже есть. Заменить его?\n\nПрежний файл сохранится в папке "
                   u"резервных копий."_s);

    const QString savedAt = reply == QMessageBox::Yes ? existing : pathOf(u"Иванова_2.doc"_s);
    // The first bytes tell the new document from the old contents, "last term's".
    QVERIFY(TestFiles::readAll(savedAt).startsWith("\xD5\xE0\xF0"));
    QCOMPARE(readClass(m_classPath).pupils().at(0).savedFile, QDir::toNativeSeparators(savedAt));
    if (reply == QMessageBox::No) {
        QCOMPARE(TestFiles::readAll(existing), "last term's"_ba);
        return;
    }
    // Backups are looked up by the bare file name, without its folder. One version is expected,
    // holding the old contents.
    const QStringList backups = FileBackups().versionsOf(u"Иванова.doc"_s);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(TestFiles::readAll(backups.first()), "last term's"_ba);
}

// Cancelling the save dialog leads to the question about quitting; «Да» there ends the program
// although the class is not done.
void TestClassAnswers::quittingMidClassSaysHowManyAreLeft()
{
    StelmarWindows windows;
    ModalAnswerer answerer;
    finishRightAway(windows, answerer);
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));
    // None of the four pupils has been saved, and the present one is counted too, hence 4.
    QCOMPARE(answerer.messages().value(1),
             u"Характеристика не сохранена. Выйти без сохранения?\n\nПрограмма закроется. "
             u"В классе учеников без характеристики: 4, считая этого."_s);
    QCOMPARE(windows.programEnded.count(), 1);
}

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestClassAnswers)
#include "tst_classanswers.moc"
