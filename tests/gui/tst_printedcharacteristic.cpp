// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "DocumentText.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "common/FileBackups.h"
#include "document/CharacteristicLayout.h"
#include "document/DocumentFile.h"
#include "questionnaire/StringTextBuffer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Blank lines are dropped because the callers look for each line in the text of a printed or saved
// document, where an empty line gives nothing to look for.
QStringList linesOf(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// What a reader of the saved file gets, or why it cannot be read here.
std::optional<QString> readableText(const QString &path, DocumentFormat format)
{
    // The result is empty when the helper returns nothing, which the callers take as a missing
    // pdftotext or unzip and skip on. Pages are joined with a break so that the last line of one
    // does not run into the first of the next.
    if (format == DocumentFormat::Pdf) {
        const std::optional<QStringList> pages = DocumentText::pdfPages(path);
        return pages ? std::optional<QString>(pages->join(u'\n')) : std::nullopt;
    }
    // Every format other than PDF is read as an OpenDocument zip, so a caller has to deal with
    // plain text before it comes here.
    const std::optional<QString> content = DocumentText::zipEntry(path, u"content.xml"_s);
    return content ? std::optional<QString>(DocumentText::odfParagraphs(*content).join(u'\n')) : std::nullopt;
}

// Prints from the preview to a PDF at path, as the teacher does by picking
// "print to file" in the print dialog.
ModalAnswerer::Answer printToFile(const QString &path, QString *documentName = nullptr)
{
    // The path is copied into the answer, but documentName is kept as a pointer: the string it
    // points to must outlive the dialog, which is why the caller declares it before the answerer.
    return [path, documentName](QWidget *modal) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
        auto *pages = modal->findChild<QPrintPreviewWidget *>();
        if (!preview || !pages)
            return;
        if (documentName)
            *documentName = preview->printer()->docName();
        // The file name has to be set before print(), since the preview prints to whatever its
        // printer is set to at that moment. With a name ending in .pdf QPrinter writes a PDF and
        // needs no real printer.
        preview->printer()->setOutputFileName(path);
        pages->print();
        // Closes the dialog as accepted, the outcome of a finished print;
        // thePreviewWritesNothing() rejects it instead.
        preview->accept();
    };
}

// Picks filter in the save dialog's list with the arrow keys, as the teacher
// does.
void pickFilter(QWidget *dialog, const QString &filter)
{
    // fileTypeCombo is the object name inside Qt's own file dialog, so this works only while the
    // dialog shown is that one and not the platform's.
    auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
    const int wanted = types->findText(filter);
    // Each key press moves one row, so going from row 0 to row 2 also selects row 1, and the
    // dialog reacts to that filter on the way. A filter missing from the list gives -1, and the
    // selection stays as it was.
    while (wanted >= 0 && types->currentIndex() != wanted) {
        QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
    }
}

} // namespace

Q_DECLARE_METATYPE(DocumentFormat)

class TestPrintedCharacteristic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void theChosenFilterDecidesTheFormatAndTheExtension_data();
    void theChosenFilterDecidesTheFormatAndTheExtension();
    void charactersBeyondWindows1251GoIntoTheDocument_data();
    void charactersBeyondWindows1251GoIntoTheDocument();
    void printingPrintsTheClosingLinesOnceAndTheQuestionnaireGoesOn();
    void thePreviewWritesNothing();
    void theListOfPlacesNamesWhatGoesOnAsItIs_data();
    void theListOfPlacesNamesWhatGoesOnAsItIs();
    void theCheckBeforePrintingCanSendTheTeacherBack();
    void printingToABadPathShowsTheErrorOfTheSave();
    void thePrintButtonCoversNoDesignedControl();
    void aPrinterGetsEveryLineOnItsPages();

private:
    // Replaced in init(), which deletes the folder of the test before together with the files in
    // it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestPrintedCharacteristic::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestPrintedCharacteristic::init()
{
    // Qt Test calls init() before each test function and again before each data row, so no row
    // sees the files of another. The count of kept versions and the checks for an empty folder
    // rely on this.
    TestSettingsHome::removeAll();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestPrintedCharacteristic::theChosenFilterDecidesTheFormatAndTheExtension_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("extension");
    const QString pdf = u"документ PDF (*.pdf)"_s;
    // An empty list picks nothing, so this row tests the filter that the dialog has selected when
    // it opens.
    QTest::newRow("the characteristics' filter, as the dialog opens: the plain text under .doc")
        << QStringList() << DocumentFormat::Text << u".doc"_s;
    QTest::newRow("text files, the designed filter: the plain text under .doc")
        << QStringList{u"text files (*.txt)"_s} << DocumentFormat::Text << u".doc"_s;
    QTest::newRow("PDF") << QStringList{pdf} << DocumentFormat::Pdf << u".pdf"_s;
    QTest::newRow("OpenDocument, passing PDF on the way")
        << QStringList{u"документ OpenDocument (*.odt)"_s} << DocumentFormat::OpenDocument << u".odt"_s;
    // The filters are picked in order, so the name first gets .pdf and has to go back to .doc: the
    // extension must follow the last choice, not the first change.
    QTest::newRow("PDF, then back to text files")
        << QStringList{pdf, u"text files (*.txt)"_s} << DocumentFormat::Text << u".doc"_s;
    QTest::newRow("PDF, then all files: the plain text under .doc")
        << QStringList{pdf, u"все файлы (*)"_s} << DocumentFormat::Text << u".doc"_s;
}

void TestPrintedCharacteristic::theChosenFilterDecidesTheFormatAndTheExtension()
{
    QFETCH(QStringList, filters);
    QFETCH(DocumentFormat, format);
    QFETCH(QString, extension);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.answer(1);
    windows.answer(2);
    // A line typed by hand, which no answer produces, shows that the file is made from the memo as
    // it stands.
    StelmarWindows::typeText(windows.memo(), u"Дописано учителем от руки."_s);

    QString suggested;
    QString path;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    // The dialogs are answered while the click below is still running, so the answer may hold
    // references to locals of this test, and suggested and path are filled once the click returns.
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *modal) {
        for (const QString &filter : filters)
            pickFilter(modal, filter);
        // Read after the filters are picked, because the extension under test is the one that the
        // last filter left in the name field.
        suggested = modal->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
        path = m_folder->filePath(suggested);
        // saveAs() only builds an answer; the second pair of brackets runs it on this dialog at
        // once.
        ModalAnswerer::saveAs(path)(modal);
    });
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(suggested, u"Орлова_Мария_Игоревна"_s + extension);
    // Finishing the questionnaire ends the program once, whereas printing leaves the count at 0.
    QCOMPARE(windows.programEnded.count(), 1);
    const QString memo = windows.memo()->toPlainText();
    QVERIFY(memo.contains(u"Дописано учителем от руки."_s));
    // Plain text is compared byte for byte with the memo in Windows-1251, although its name ends
    // in .doc. The return keeps it from readableText(), which would open it as a zip.
    if (format == DocumentFormat::Text) {
        QCOMPARE(TestFiles::readAll(path), CharacteristicFile::encode(memo, CharacteristicFile::Encoding::Windows1251));
        return;
    }
    const std::optional<QString> text = readableText(path, format);
    if (!text)
        QSKIP("pdftotext or unzip is not installed");
    // Only the presence of each line is checked, as the layout of a document is free to differ
    // from the memo. The value_or() keeps the message valid when nothing is missing.
    const std::optional<QString> missing = DocumentText::firstMissing(*text, linesOf(memo));
    QVERIFY2(!missing, qPrintable(u"missing: "_s + missing.value_or(QString())));
}

void TestPrintedCharacteristic::charactersBeyondWindows1251GoIntoTheDocument_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<DocumentFormat>("format");
    QTest::newRow("a PDF holds them, so no question of the encoding")
        << u"документ PDF (*.pdf)"_s << DocumentFormat::Pdf;
    QTest::newRow("an OpenDocument holds them, so no question of the encoding")
        << u"документ OpenDocument (*.odt)"_s << DocumentFormat::OpenDocument;
}

void TestPrintedCharacteristic::charactersBeyondWindows1251GoIntoTheDocument()
{
    QFETCH(QString, filter);
    QFETCH(DocumentFormat, format);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.memo()->moveCursor(QTextCursor::End);
    // Windows-1251 has neither ≈ nor ½, so a plain text save could not hold this line in that
    // encoding.
    const QString typed = u"Рост ≈ 150 см, в кружке ½ года."_s;
    StelmarWindows::typeText(windows.memo(), typed);
    const QString path =
        m_folder->filePath(u"Орлова_Мария_Игоревна"_s + (format == DocumentFormat::Pdf ? u".pdf"_s : u".odt"_s));

    // The question of UTF-8, were it asked, would be unexpected and
    // rejected, and nothing saved.
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"SaveDialog1"_s, [&](QWidget *modal) {
        pickFilter(modal, filter);
        ModalAnswerer::saveAs(path)(modal);
    });
    windows.click(windows.form2Button(u"Button3"_s));

    // The pending dialogs are part of the message too, so a dialog that never opened is named as
    // well as one that nobody expected.
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    QCOMPARE(windows.programEnded.count(), 1);
    // A PDF starts with %PDF- and an OpenDocument file, being a zip, with PK. This runs before the
    // skip below, so the format is checked even where the tools to read the text are missing.
    QVERIFY(TestFiles::readAll(path).startsWith(format == DocumentFormat::Pdf ? "%PDF-" : "PK"));
    const std::optional<QString> text = readableText(path, format);
    if (!text)
        QSKIP("pdftotext or unzip is not installed");
    QVERIFY2(DocumentText::words(*text).contains(DocumentText::words(typed)), qPrintable(*text));
}

void TestPrintedCharacteristic::printingPrintsTheClosingLinesOnceAndTheQuestionnaireGoesOn()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Boy);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    windows.answer(3);
    const QString answered = windows.memo()->toPlainText();
    // The expected print is built without a window: the answered text goes into a plain buffer,
    // and Characteristic appends the closing lines for the same pupil to it.
    StringTextBuffer expected(answered);
    Characteristic(expected).appendClosingLines(pupil);
    const QString first = m_folder->filePath(u"first.pdf"_s);
    const QString second = m_folder->filePath(u"second.pdf"_s);
    // The second print needs a file to replace, so that the end of the test can look for its kept
    // version; first.pdf starts out missing.
    QVERIFY(TestFiles::writeAll(second, "an older print"));

    QString documentName;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"printPreviewDialog"_s, printToFile(first, &documentName));
    // A shortcut reaches its window only while that window is active, so the key press has to wait
    // for the activation.
    windows.questionnaireWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
    QTest::keyClick(windows.memo(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    // The second round is queued only after the first is fully answered, so a dialog left over
    // from Ctrl+P cannot be taken for one of the button's.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"printPreviewDialog"_s, printToFile(second));
    windows.click(windows.form2Button(u"printButton"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));

    // The signature lines went out again, so that the next answers stand
    // above them.
    QCOMPARE(windows.memo()->toPlainText(), answered);
    // What the print queue shows and printing to a file suggests.
    QCOMPARE(documentName, u"Орлов_Пётр_Игоревич"_s);
    // Unlike finishing, printing keeps the window open and the program running.
    QVERIFY(windows.questionnaireWindow().isVisible());
    QCOMPARE(windows.programEnded.count(), 0);
    for (const QString &path : {first, second}) {
        const std::optional<QString> text = readableText(path, DocumentFormat::Pdf);
        if (!text)
            QSKIP("pdftotext is not installed");
        const std::optional<QString> missing = DocumentText::firstMissing(*text, linesOf(expected.text()));
        QVERIFY2(!missing, qPrintable(path + u": missing "_s + missing.value_or(QString())));
        // Were the closing lines of the first print left in the memo, second.pdf would hold this
        // line twice.
        QCOMPARE(text->count(u"Директор школы:"_s), 1);
    }
    // One more answer after both prints shows that the questionnaire still takes answers and that
    // the closing lines do not come back with them.
    windows.answer(2);
    QVERIFY(!windows.memo()->toPlainText().contains(u"Директор школы:"_s));
    // The file printed over is kept, as a save keeps it.
    const QStringList versions = FileBackups().versionsOf(u"second.pdf"_s);
    // One version, not two: second.pdf was printed over once, and its earlier content is the only
    // one to keep.
    QCOMPARE(versions.size(), 1);
    QCOMPARE(TestFiles::readAll(versions.first()), QByteArray("an older print"));
}

void TestPrintedCharacteristic::thePreviewWritesNothing()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    const QString path = m_folder->filePath(u"not-printed.pdf"_s);

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"printPreviewDialog"_s, [&](QWidget *modal) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
        // With a file name set, a preview that really printed would leave a file at path, so its
        // absence below means something.
        preview->printer()->setOutputFileName(path);
        // Redrawn for a printer that would print to a file, then closed.
        modal->findChild<QPrintPreviewWidget *>()->updatePreview();
        // The text of a questionnaire just started fits on one page, and the count also shows that
        // the redraw produced a page at all.
        QCOMPARE(modal->findChild<QPrintPreviewWidget *>()->pageCount(), 1);
        preview->reject();
    });
    windows.click(windows.form2Button(u"printButton"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    QVERIFY(!QFileInfo::exists(path));
    // The whole folder is compared, not only path, so a file left under another name fails the
    // test too.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The three ways to go on from the questionnaire; the two that print must show the same heading
// and button.
enum class GoOn { DoneButton, PrintButton, PrintKeys };
Q_DECLARE_METATYPE(GoOn)

void TestPrintedCharacteristic::theListOfPlacesNamesWhatGoesOnAsItIs_data()
{
    QTest::addColumn<GoOn>("how");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("asItIs");
    QTest::newRow("finishing saves as it is")
        << GoOn::DoneButton << u"Перед сохранением: в"_s << u"Сохранить как есть"_s;
    // The button keeps its object name saveAsItIsButton for printing as well, and only its label
    // changes, so the tests find it by one name in both cases.
    QTest::newRow("the print button prints as it is")
        << GoOn::PrintButton << u"Перед печатью: в"_s << u"Печатать как есть"_s;
    QTest::newRow("Ctrl+P prints as it is") << GoOn::PrintKeys << u"Перед печатью: в"_s << u"Печатать как есть"_s;
}

void TestPrintedCharacteristic::theListOfPlacesNamesWhatGoesOnAsItIs()
{
    QFETCH(GoOn, how);
    QFETCH(QString, heading);
    QFETCH(QString, asItIs);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));

    QString shownHeading;
    QString shownButton;
    ModalAnswerer answerer;
    // Both labels are read before the closing button is clicked, while the dialog is still open.
    // No second dialog is queued, as closing the list must stop the save or the print there.
    answerer.expect(u"placesDialog"_s, [&](QWidget *modal) {
        shownHeading = modal->findChild<QLabel *>(u"placesHeading"_s)->text();
        shownButton = modal->findChild<QAbstractButton *>(u"saveAsItIsButton"_s)->text();
        ModalAnswerer::clickButtonNamed(u"closePlacesButton"_s)(modal);
    });
    switch (how) {
    case GoOn::DoneButton:
        windows.click(windows.form2Button(u"Button3"_s));
        break;
    case GoOn::PrintButton:
        windows.click(windows.form2Button(u"printButton"_s));
        break;
    case GoOn::PrintKeys:
        windows.questionnaireWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&windows.questionnaireWindow()));
        QTest::keyClick(windows.memo(), Qt::Key_P, Qt::ControlModifier);
        break;
    }

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    // Only the start is compared, since the heading goes on after these words.
    QVERIFY2(shownHeading.startsWith(heading), qPrintable(shownHeading));
    QCOMPARE(shownButton, asItIs);
    // Holds for the finishing button too: closing the list keeps the questionnaire open instead of
    // ending the program.
    QVERIFY(windows.questionnaireWindow().isVisible());
}

void TestPrintedCharacteristic::theCheckBeforePrintingCanSendTheTeacherBack()
{
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    StelmarWindows windows;
    windows.startQuestionnaire(pupil);
    const QString before = windows.memo()->toPlainText();

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"closePlacesButton"_s));
    windows.click(windows.form2Button(u"printButton"_s));

    // No preview: the places left are for the teacher to fill first.
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    // The closing lines belong to a print, so a teacher sent back must find the memo exactly as it
    // was, without them.
    QCOMPARE(windows.memo()->toPlainText(), before);
    QVERIFY(windows.questionnaireWindow().isVisible());
}

void TestPrintedCharacteristic::printingToABadPathShowsTheErrorOfTheSave()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    // The folder "gone" is never created, so no file can be opened at this path, whatever the
    // user's rights.
    const QString unreachable = m_folder->filePath(u"gone/Орлова.pdf"_s);

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(u"saveAsItIsButton"_s));
    answerer.expect(u"printPreviewDialog"_s, printToFile(unreachable));
    // The error box comes third, after the preview, because the failure shows only once the print
    // tries to write its file.
    answerer.expect(u"printErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    windows.click(windows.form2Button(u"printButton"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ') + answerer.pending().join(u' ')));
    // The expected message comes from a real text save to the same path, so the test holds
    // whatever the wording is, as long as printing and saving report the failure alike.
    const Result asText =
        CharacteristicFile(windows.memo()->toPlainText()).save(unreachable, CharacteristicFile::Encoding::Windows1251);
    QVERIFY(!asText);
    // Comparing the whole list also checks that the error is shown once.
    QCOMPARE(answerer.messages(), QStringList{asText.errorText()});
    QVERIFY(windows.questionnaireWindow().isVisible());
    // Neither the print nor the text save may create the missing folder or leave a partial file
    // behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestPrintedCharacteristic::thePrintButtonCoversNoDesignedControl()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    QAbstractButton *print = windows.form2Button(u"printButton"_s);

    QVERIFY(print->isVisible());
    QCOMPARE(print->text(), u"печать"_s);
    // The geometry of a child is given in its parent's coordinates, which start at the corner of
    // the window's rect(), so the two can be compared directly.
    QVERIFY(windows.questionnaireWindow().rect().contains(print->geometry()));
    // Direct children only: their geometries share the window's coordinates with the button, while
    // those of nested widgets are relative to other parents. The empty name matches a widget of
    // any name.
    const QList<QWidget *> designed =
        windows.questionnaireWindow().findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *control : designed) {
        // The button would intersect itself, and a hidden control cannot be covered, so both are
        // passed over.
        if (control != print && control->isVisible())
            QVERIFY2(!control->geometry().intersects(print->geometry()), qPrintable(control->objectName()));
    }
    QCOMPARE(print->font(), windows.form2Button(u"Button3"_s)->font());
}

void TestPrintedCharacteristic::aPrinterGetsEveryLineOnItsPages()
{
    // A printer of Qt's own that writes what it is given into a file, as a
    // printer driver gets it: the pages painted, not the atomic PDF save.
    StringTextBuffer buffer(Characteristic::initialText());
    // Characteristic writes into the buffer it is given, so buffer.text() below holds all the
    // lines appended through it.
    Characteristic characteristic(buffer);
    const StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    characteristic.appendOpeningLines(pupil);
    // Eighty lines, on top of the opening and closing ones, are meant to overflow one A4 page, so
    // that breaking the text over pages is tested. Each has its own number, so a line lost at a
    // page break is named by the check.
    for (int line = 1; line <= 80; ++line)
        characteristic.appendLine(u"Строка "_s + QString::number(line) + u", дописанная учителем."_s);
    characteristic.appendClosingLines(pupil);
    const QString path = m_folder->filePath(u"printer.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    // The returned count is compared with the pages found in the file, so it has to match what was
    // really painted.
    const int pages = CharacteristicLayout(buffer.text()).paint(&printer);

    QVERIFY(pages >= 2);
    // The file is read while printer is still alive, so paint() must have finished the document
    // before it returns.
    const std::optional<QStringList> printed = DocumentText::pdfPages(path);
    if (!printed)
        QSKIP("pdftotext is not installed");
    QCOMPARE(printed->size(), pages);
    const std::optional<QString> missing = DocumentText::firstMissing(printed->join(u'\n'), linesOf(buffer.text()));
    QVERIFY2(!missing, qPrintable(u"missing: "_s + missing.value_or(QString())));
    // The test sets no page size itself, so A4 has to be in place once paint() is done.
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

QTEST_MAIN(TestPrintedCharacteristic)
#include "tst_printedcharacteristic.moc"
