// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "common/Windows1251.h"
#include "settings/SaveFolder.h"
#include "gui/SaveFormatFilters.h"
#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Chooses the format in the dialog's list, sets "также сохранить как PDF"
// if asked to, and saves under path as typed.
ModalAnswerer::Answer saveAs(DocumentFormat format, const QString &path, std::optional<bool> alsoPdf = std::nullopt)
{
    // The answer runs later, when the dialog opens, so format, path and alsoPdf are captured by
    // value. Capturing path by reference could leave it dangling, as callers pass temporaries from
    // pathOf().
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // A modal of another kind gets no answer from here and is not closed by it.
        if (!dialog)
            return;
        // The format goes first because it decides whether the PDF box can be used at all: with
        // the PDF format chosen the box is greyed out and a click no longer changes it.
        dialog->selectNameFilter(SaveFormatFilters::filter(format));
        auto *box = modal->findChild<QCheckBox *>(u"alsoPdfBox"_s);
        // A click toggles, so it is sent only when the box differs from the wish: true on a box
        // already checked sends nothing. Without a value the box stays as the dialog set it.
        if (alsoPdf && box && box->isChecked() != *alsoPdf)
            QTest::mouseClick(box, Qt::LeftButton);
        ModalAnswerer::saveAs(path)(modal);
    };
}

// What the teacher saw of the box the last time the dialog was open.
struct AlsoPdfBox
{
    // The fields start as false, so if the box is never found, a check that it was shown fails.
    bool shown = false;
    bool checked = false;
    bool enabled = false;
};

// Keeps a reference to seen and fills it only once the dialog opens, so the caller's variable must
// outlive the answerer's use of this answer.
ModalAnswerer::Answer lookAtTheBoxAndCancel(AlsoPdfBox &seen)
{
    return [&seen](QWidget *modal) {
        // When there is no box, seen keeps what an earlier opening left in it.
        if (auto *box = modal->findChild<QCheckBox *>(u"alsoPdfBox"_s))
            seen = {box->isVisible(), box->isChecked(), box->isEnabled()};
        // Cancelling comes last: a box in a closed dialog is no longer visible, and isVisible()
        // would then report false.
        ModalAnswerer::cancel()(modal);
    };
}

// "Сохранить как есть" in the list of places left to fill.
ModalAnswerer::Answer passThePlaces()
{
    return ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s);
}

// Meant for the plain text format only: the bytes are decoded from Windows-1251 so that tests can
// compare them with ordinary QString literals.
QString savedText(const QString &path)
{
    return Windows1251::decode(TestFiles::readAll(path));
}

} // namespace

// Lets the data tables below carry DocumentFormat in a column and QFETCH read it back. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DocumentFormat)

// The end of a questionnaire as a teacher meets it: what the save writes,
// under which names, and where the keyboard is when she comes back.
class TestSavingWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Qt Test pairs a test with its table by the _data suffix, so the two slots must be renamed
    // together.
    void theTeachersLastLineIsEndedBeforeTheProgramsLines_data();
    void theTeachersLastLineIsEndedBeforeTheProgramsLines();
    void theExtensionFollowsTheChosenFormat_data();
    void theExtensionFollowsTheChosenFormat();
    void afterACancelledSaveEnterAnswersAgain_data();
    void afterACancelledSaveEnterAnswersAgain();
    void aPdfIsAlsoWrittenBesideTheChosenFile_data();
    void aPdfIsAlsoWrittenBesideTheChosenFile();
    void theSecondFormatIsRememberedAndNeedlessForAPdf();
    void aPdfThatCannotBeWrittenKeepsTheQuestionnaire();

private:
    QString pathOf(const QString &name) const;
    // Presses "готово" and sees every expected modal answered.
    static void finish(StelmarWindows &windows, ModalAnswerer &answerer);

    // Replaced before every test and every data row; destroying the old QTemporaryDir deletes its
    // folder with the files in it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSavingWindow::initTestCase()
{
    // Qt Test calls this once, before the first init(), so it comes ahead of any window the tests
    // create.
    StelmarWindows::useTestSettings();
}

void TestSavingWindow::init()
{
    // The choice of the PDF box outlives a window, so without this a row could start with the box
    // as an earlier row left it.
    TestSettingsHome::removeAll();
    // Some tests compare the folder's whole file list, so each row needs an empty folder of its
    // own.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString TestSavingWindow::pathOf(const QString &name) const
{
    return m_folder->filePath(name);
}

// Expected answers must be queued before this is called, because the click itself opens the
// dialogs and the check follows at once.
void TestSavingWindow::finish(StelmarWindows &windows, ModalAnswerer &answerer)
{
    windows.click(windows.form2Button(u"Button3"_s));
    // A failed check returns from this helper only. The test is marked as failed, but its
    // remaining lines still run. The message lists modals nobody expected, then those that never
    // came.
    QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));
}

void TestSavingWindow::theTeachersLastLineIsEndedBeforeTheProgramsLines_data()
{
    QTest::addColumn<int>("answersAfterTyping");
    QTest::newRow("typed at the end, then finished: the signatures keep their blank line") << 0;
    QTest::newRow("typed at the end, then two answers: each on a line of its own") << 2;
}

void TestSavingWindow::theTeachersLastLineIsEndedBeforeTheProgramsLines()
{
    QFETCH(int, answersAfterTyping);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.answer(1);
    windows.memo()->setFocus();
    // The cursor goes to the very end, so the typed text is the last line and has no line break
    // after it when the program adds its own lines.
    windows.memo()->moveCursor(QTextCursor::End);
    const QString typed = u"Любит книги о Гарри Поттере."_s;
    StelmarWindows::typeText(windows.memo(), typed);
    for (int answer = 0; answer < answersAfterTyping; ++answer)
        windows.answer(2);

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(pathOf(u"Орлов.doc"_s)));
    finish(windows, answerer);

    const QString saved = savedText(pathOf(u"Орлов.doc"_s));
    const QStringList lines = saved.split(u"\r\n"_s);
    // indexOf() matches whole lines only. If the program's next line were joined to the typed one,
    // the result would be -1 and the check below would fail.
    const qsizetype typedLine = lines.indexOf(typed);
    QVERIFY2(typedLine > 0, qPrintable(saved));
    // With two answers, the lines at +1 and +2 must hold text, +3 must be blank and +4 must open
    // the signatures. With none, the blank line is at +1 and the signatures at +2.
    for (int answer = 1; answer <= answersAfterTyping; ++answer)
        QVERIFY(!lines.value(typedLine + answer).isEmpty());
    QCOMPARE(lines.value(typedLine + answersAfterTyping + 1), QString());
    // value() gives an empty string past the end of the list, so the blank line check alone would
    // pass on a file cut short; this one would not.
    QVERIFY(lines.value(typedLine + answersAfterTyping + 2).startsWith(u"Директор школы:"_s));
    QVERIFY(saved.endsWith(u"дата __________\r\n"_s));
}

void TestSavingWindow::theExtensionFollowsTheChosenFormat_data()
{
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // The first bytes of the file show that its content, not just its extension, follows the
    // format: a PDF begins with "%PDF-", and an OpenDocument file is a ZIP archive, which begins
    // with "PK".
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("a PDF typed as .doc is saved as .pdf")
        << DocumentFormat::Pdf << u"Попов.doc"_s << u"Попов.pdf"_s << "%PDF-"_ba;
    QTest::newRow("an OpenDocument file typed as .doc is saved as .odt")
        << DocumentFormat::OpenDocument << u"Попов.doc"_s << u"Попов.odt"_s << "PK"_ba;
    QTest::newRow("a PDF typed without an extension gets .pdf")
        << DocumentFormat::Pdf << u"Попов"_s << u"Попов.pdf"_s << "%PDF-"_ba;
    QTest::newRow("the plain text keeps the name as typed")
        << DocumentFormat::Text << u"Попов.txt"_s << u"Попов.txt"_s << "\xD5\xE0\xF0"_ba;
}

void TestSavingWindow::theExtensionFollowsTheChosenFormat()
{
    QFETCH(DocumentFormat, format);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.answer(1);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, saveAs(format, pathOf(typed)));
    finish(windows, answerer);

    // The list must hold this one name, so a leftover file under the typed name, such as Попов.doc
    // beside Попов.pdf, fails the test.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{saved});
    QVERIFY(TestFiles::readAll(pathOf(saved)).startsWith(start));
    // The window must report the corrected name, not the one typed in the dialog.
    QCOMPARE(windows.questionnaireWindow().savedPath(), pathOf(saved));
    QCOMPARE(windows.programEnded.count(), 1);
}

void TestSavingWindow::afterACancelledSaveEnterAnswersAgain_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("focused");
    // 31 answers leave question 32 open, so there is still something for Enter to answer; 32 leave
    // nothing.
    QTest::newRow("finished before the last question: the focus goes back to «далее»")
        << 31 << u"Button3"_s << u"Button1"_s;
    QTest::newRow("finished after every answer: the focus stays on «готово»") << 32 << u"Button3"_s << u"Button3"_s;
    QTest::newRow("printed before the last question: the focus goes back to «далее»")
        << 31 << u"printButton"_s << u"Button1"_s;
}

void TestSavingWindow::afterACancelledSaveEnterAnswersAgain()
{
    QFETCH(int, answered);
    QFETCH(QString, pressed);
    QFETCH(QString, focused);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    for (int question = 1; question <= answered; ++question)
        windows.answer(1);
    // QApplication::focusWidget() is null unless a window of the program is active, and the key
    // press below is sent to that widget.
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    // The button pressed keeps the focus, as after a click; Enter presses it.
    windows.form2Button(pressed)->setFocus();
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    // Printing leads to the preview instead of the save dialog, and cancelling it brings no
    // question about quitting.
    if (pressed == u"printButton"_s) {
        answerer.expect(u"printPreviewDialog"_s, ModalAnswerer::cancel());
    } else {
        answerer.expect(u"SaveDialog1"_s, ModalAnswerer::cancel());
        // "No" keeps the questionnaire open, which the focus checks after it need.
        answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(answerer.allAnswered(), qPrintable((answerer.unexpected() + answerer.pending()).join(u' ')));

    // The window's own focus, which it has again once it is active.
    QCOMPARE(windows.questionnaireWindow().focusWidget(), windows.form2Button(focused));
    // The dialogs took the activation, and the application's focus follows the active window, so
    // the window is activated again before the real keyboard focus is compared.
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    QCOMPARE(QApplication::focusWidget(), windows.form2Button(focused));
    // With all questions answered there is no further answer to type, so the row ends here.
    if (answered == QuestionnaireSize::questionCount)
        return;
    // "3" and Enter answer question 32; no list of places opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The earlier answers were all 1, so a 3 at the end can only come from the keys just pressed.
    QCOMPARE(windows.questionnaireWindow().questionnaire().answers().back(), 3);
    QVERIFY(!windows.form2Button(u"Button1"_s)->isEnabled());
}

void TestSavingWindow::aPdfIsAlsoWrittenBesideTheChosenFile_data()
{
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<bool>("alsoPdf");
    // Names stand in alphabetical order, as the folder is listed by name. The chosen file is
    // therefore first and the extra PDF last: .doc and .odt both sort before .pdf.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("plain text and the PDF beside it")
        << DocumentFormat::Text << true << QStringList{u"Орлова.doc"_s, u"Орлова.pdf"_s};
    QTest::newRow("OpenDocument and the PDF beside it")
        << DocumentFormat::OpenDocument << true << QStringList{u"Орлова.odt"_s, u"Орлова.pdf"_s};
    QTest::newRow("unchecked: the chosen file alone") << DocumentFormat::Text << false << QStringList{u"Орлова.doc"_s};
    // The box is asked for here too, but the PDF format disables it, so a single file is expected.
    QTest::newRow("a PDF chosen: one PDF") << DocumentFormat::Pdf << true << QStringList{u"Орлова.pdf"_s};
}

void TestSavingWindow::aPdfIsAlsoWrittenBesideTheChosenFile()
{
    QFETCH(DocumentFormat, format);
    QFETCH(bool, alsoPdf);
    QFETCH(QStringList, files);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.answer(2);
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, saveAs(format, pathOf(u"Орлова.doc"_s), alsoPdf));
    finish(windows, answerer);

    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(windows.programEnded.count(), 1);
    // Only rows with two files have an extra PDF; in the row where PDF is the chosen format, the
    // single file is checked through savedPath() below.
    if (files.size() == 2) {
        QVERIFY(TestFiles::readAll(pathOf(files.last())).startsWith("%PDF-"));
        QCOMPARE(windows.questionnaireWindow().savedPdfPath(), pathOf(files.last()));
    }
    // The chosen file is the one the teacher asked for, as without the box.
    QCOMPARE(windows.questionnaireWindow().savedPath(), pathOf(files.first()));
}

void TestSavingWindow::theSecondFormatIsRememberedAndNeedlessForAPdf()
{
    {
        // The inner block destroys the first windows before the second ones are made, so the
        // choice can reach them only through what was stored.
        StelmarWindows windows;
        windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        ModalAnswerer answerer;
        answerer.expect(u"placesDialog"_s, passThePlaces());
        answerer.expect(u"SaveDialog1"_s, saveAs(DocumentFormat::Text, pathOf(u"first.doc"_s), true));
        finish(windows, answerer);
    }
    QCOMPARE(PreferencesFile(SaveFolder::sectionName()).value(u"AlsoPdf"_s), u"1"_s);
    // The data window's section is as it was: the choice has a section of the program's own.
    QVERIFY(!QString::fromUtf8(TestFiles::readAll(SettingsFile::defaultPath())).contains(u"[FORM1]\r\nAlsoPdf"_s));

    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    AlsoPdfBox seen;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, lookAtTheBoxAndCancel(seen));
    // Declining to quit leaves the same windows usable, so the save can be started a second time
    // further down.
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    finish(windows, answerer);
    QVERIFY(seen.shown);
    QVERIFY(seen.checked);
    QVERIFY(seen.enabled);

    // Choosing the PDF format in the list greys the box out.
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *modal) {
        // With the arrow keys, as the teacher does.
        auto *types = modal->findChild<QComboBox *>(u"fileTypeCombo"_s);
        // findText() gives -1 when the filter is not in the list; the test on pdf then skips the
        // loop, which could otherwise never end.
        const int pdf = types->findText(SaveFormatFilters::filter(DocumentFormat::Pdf));
        // Each key press is meant to move one entry towards the PDF: from index 0 to index 2 that
        // takes two presses of Down.
        while (pdf >= 0 && types->currentIndex() != pdf)
            QTest::keyClick(types, types->currentIndex() < pdf ? Qt::Key_Down : Qt::Key_Up);
        lookAtTheBoxAndCancel(seen)(modal);
    });
    answerer.expect(u"quitWithoutSavingBox"_s, ModalAnswerer::clickButton(QMessageBox::No));
    finish(windows, answerer);
    // The first opening left enabled as true, so false here must have been read from this second
    // dialog.
    QVERIFY(!seen.enabled);
}

void TestSavingWindow::aPdfThatCannotBeWrittenKeepsTheQuestionnaire()
{
    // A folder where the PDF would go: the plain text is written, the PDF cannot be.
    QVERIFY(QDir().mkpath(pathOf(u"Орлова.pdf"_s)));
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.answer(2);
    // Taken before the save, to show afterwards that the failure changed nothing in the text.
    const QString answered = windows.memo()->toPlainText();
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, passThePlaces());
    answerer.expect(u"SaveDialog1"_s, saveAs(DocumentFormat::Text, pathOf(u"Орлова.doc"_s), true));
    // This box is expected on top of the save dialog, and no question about quitting follows it.
    answerer.expect(u"pdfErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    finish(windows, answerer);

    // value(0) yields an empty string when no message was recorded, so the check fails instead of
    // reading past the list.
    QVERIFY(answerer.messages().value(0).contains(u"а PDF — нет"_s));
    QVERIFY(QFileInfo(pathOf(u"Орлова.doc"_s)).isFile());
    QVERIFY(QFileInfo(pathOf(u"Орлова.pdf"_s)).isDir());
    // Still on the questionnaire, nothing lost, ready to try again.
    QCOMPARE(windows.programEnded.count(), 0);
    QVERIFY(windows.questionnaireWindow().isVisible());
    // The text file exists by now, yet the path stays empty: a save that lost its PDF does not
    // count as done.
    QVERIFY(windows.questionnaireWindow().savedPath().isEmpty());
    QCOMPARE(windows.memo()->toPlainText(), answered);
}

// Supplies main() with a QApplication, which the windows need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSavingWindow)
#include "tst_savingwindow.moc"
