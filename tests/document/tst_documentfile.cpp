// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentFile.h"
#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"
#include "questionnaire/StringTextBuffer.h"

#include "DocumentText.h"
#include "SamplePupils.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample girl, with her teacher's name written out in full.
StudentRecord girl()
{
    StudentRecord record = samplePupil(StudentRecord::Sex::Girl);
    record.Teacher = u"Белова Нина Сергеевна"_s;
    return record;
}

// Gives every question the same option, so two calls with one number yield the same text and a
// test may compose it again for comparison.
QString composed(int option = 2)
{
    CharacteristicComposer::Answers answers;
    answers.fill(option);
    return CharacteristicComposer::compose(girl(), answers);
}

// A characteristic with count lines of body between the opening and the
// signature lines.
QString withBodyLines(int count)
{
    StringTextBuffer buffer(Characteristic::initialText());
    Characteristic characteristic(buffer);
    characteristic.appendOpeningLines(girl());
    // Each body line begins with "Строка", the word by which
    // signatureLinesAlignAndStayWithTheText() recognises body text on a page.
    for (int line = 1; line <= count; ++line)
        characteristic.appendLine(u"Строка "_s + QString::number(line) + u" о том, как ученица учится и дружит."_s);
    characteristic.appendClosingLines(girl());
    return characteristic.text();
}

// A line break at the end closes the last line and does not open another: "a\nb\n" gives two
// lines. Only one empty entry is dropped, so "a\n\n" still gives "a" and an empty line, and an
// empty text gives no lines.
QStringList linesOf(const QString &text)
{
    QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The text of a PDF without the page numbers at the head of its pages.
QString pdfBody(const QStringList &pages)
{
    QString body;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QStringList lines = pages.at(page).split(u'\n');
        // Blank lines go first, as the page number can only be recognised once it is the first
        // line left.
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
            lines.removeFirst();
        // The list counts from 0 and the printed numbers from 1, so index 1 must carry "2". Only
        // an exact match is removed; a left-over number would otherwise stand in the middle of a
        // sentence that runs over the page break.
        if (page > 0 && !lines.isEmpty() && lines.first().trimmed() == QString::number(page + 1))
            lines.removeFirst();
        body += lines.join(u'\n') + u'\n';
    }
    return body;
}

} // namespace

// At global scope because it specialises a Qt template; the format columns of the data functions
// rely on it.
Q_DECLARE_METATYPE(DocumentFormat)

class TestDocumentFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so
    // every row begins with an empty folder.
    void init();

    void holdsEveryLineInOrder_data();
    void holdsEveryLineInOrder();
    void pagesAfterTheFirstAreNumbered();
    void signatureLinesAlignAndStayWithTheText();
    void fontsAreEmbedded();
    void openDocumentCarriesThePageLayout();
    void openDocumentDeflatesAllButItsType();
    void badPathsGiveTheErrorsOfTheTextSave_data();
    void badPathsGiveTheErrorsOfTheTextSave();
    void theExtensionFollowsTheFormat_data();
    void theExtensionFollowsTheFormat();

private:
    // A failed save comes back as a single page holding the error text, so that the caller's check
    // fails and prints it. An empty list means that the PDF could not be read back, which callers
    // take as a reason to skip.
    QStringList pdfPagesOf(const QString &text);

    // Owns the current row's folder; init() replaces it, which deletes the previous folder with
    // its files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDocumentFile::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QStringList TestDocumentFile::pdfPagesOf(const QString &text)
{
    const QString path = m_folder->filePath(u"pages.pdf"_s);
    const Result saved = DocumentFile::save(path, text, DocumentFormat::Pdf);
    if (!saved)
        return {u"not saved: "_s + saved.errorText()};
    return DocumentText::pdfPages(path).value_or(QStringList());
}

void TestDocumentFile::holdsEveryLineInOrder_data()
{
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("text");

    // Composed with another option than the default, so the edited rows also cover different
    // wording from the unedited ones.
    QString edited = composed(1);
    // A line broken in two, words typed into another, one taken out, and
    // a line typed at the very end without a line break after it.
    edited.replace(u"хорошо, учится"_s, u"хорошо,\nучится"_s);
    edited.replace(u"Проживающая по адресу:"_s, u"Проживающая (со слов матери) по адресу:"_s);
    // remove() takes out every occurrence, so the ninth line has to be one that is neither empty
    // nor repeated: for an empty line this would delete all the line breaks.
    edited.remove(linesOf(edited).at(8) + u'\n');
    edited += u"М. П."_s;

    for (const DocumentFormat format : {DocumentFormat::Pdf, DocumentFormat::OpenDocument}) {
        const QString name = format == DocumentFormat::Pdf ? u"PDF"_s : u"OpenDocument"_s;
        QTest::addRow("%s: a whole questionnaire as composed", qPrintable(name)) << format << composed();
        QTest::addRow("%s: a questionnaire the teacher edited by hand", qPrintable(name)) << format << edited;
        // Typed out here instead of composed, so the runs of spaces and the empty lines between
        // the parts are fixed by the test.
        QTest::addRow("%s: the signature lines only, with every field empty", qPrintable(name))
            << format
            << u"Характеристика\n\n\nДиректор школы:        /  /\nКлассный руководитель:        /  /\n"
               u"дата __________\n"_s;
        // ≈, ½, ǅ and ğ have no byte in Windows-1251, so this row fails if either format passes
        // its text through that encoding.
        QTest::addRow("%s: characters beyond Windows-1251", qPrintable(name))
            << format << composed() + u"Рост ≈ 150 см, ½ ставки, ǅ и ğ.\n"_s;
    }
}

void TestDocumentFile::holdsEveryLineInOrder()
{
    QFETCH(DocumentFormat, format);
    QFETCH(QString, text);
    const QString path = m_folder->filePath(u"characteristic"_s + DocumentFormats::extension(format));

    const Result saved = DocumentFile::save(path, text, format);

    QVERIFY2(saved, qPrintable(saved.errorText()));
    const QStringList lines = linesOf(text);
    if (format == DocumentFormat::Pdf) {
        // Checked before the external tool is needed, so that a system without pdftotext still
        // proves that a PDF was written.
        QVERIFY(TestFiles::readAll(path).startsWith("%PDF-"));
        const std::optional<QStringList> pages = DocumentText::pdfPages(path);
        if (!pages)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The page numbers are taken out first, because the text as composed has none and its
        // lines are looked for in order.
        const std::optional<QString> missing = DocumentText::firstMissing(pdfBody(*pages), lines);
        QVERIFY2(!missing, qPrintable(u"missing or out of order: "_s + missing.value_or(QString())));
    } else {
        const std::optional<QStringList> entries = DocumentText::zipEntries(path);
        if (!entries)
            QSKIP("unzip is not installed");
        QVERIFY2(entries->contains(u"content.xml"_s), qPrintable(entries->join(u' ')));
        // The type must be the first entry of the package. value() gives an empty string for an
        // empty list, so a bad archive fails the comparison and does not stop the program.
        QCOMPARE(entries->value(0), u"mimetype"_s);
        QCOMPARE(DocumentText::zipEntry(path, u"mimetype"_s).value_or(QString()),
                 u"application/vnd.oasis.opendocument.text"_s);
        const QStringList paragraphs =
            DocumentText::odfParagraphs(DocumentText::zipEntry(path, u"content.xml"_s).value_or(QString()));
        // One paragraph is expected for each line, empty ones included. The counts are compared
        // first because the loop indexes both lists with the same number.
        QCOMPARE(paragraphs.size(), lines.size());
        for (qsizetype line = 0; line < lines.size(); ++line)
            QCOMPARE(DocumentText::words(paragraphs.at(line)), DocumentText::words(lines.at(line)));
    }
}

void TestDocumentFile::pagesAfterTheFirstAreNumbered()
{
    // 120 lines of body have to fill at least three pages, so that there is more than one numbered
    // page to look at.
    const QStringList pages = pdfPagesOf(withBodyLines(120));
    if (pages.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    QVERIFY2(pages.size() >= 3, qPrintable(pages.join(u"\n----\n")));
    QCOMPARE(pages.first().trimmed().section(u'\n', 0, 0), u"Характеристика"_s);
    // The loop begins at index 1 since the first page starts with the title. The page at index 1
    // must open with "2", the one at index 2 with "3".
    for (qsizetype page = 1; page < pages.size(); ++page)
        QCOMPARE(pages.at(page).trimmed().section(u'\n', 0, 0).trimmed(), QString::number(page + 1));
}

void TestDocumentFile::signatureLinesAlignAndStayWithTheText()
{
    // Every length from a third of a page to two and a half pages, so that
    // the signature lines fall on every place of a page, the page's end too.
    const QString path = m_folder->filePath(u"signatures.pdf"_s);
    // The bounds are inclusive, so 101 files are written, each over the one before at the same
    // path.
    for (int count = 10; count <= 110; ++count) {
        QVERIFY(DocumentFile::save(path, withBodyLines(count), DocumentFormat::Pdf));
        const std::optional<QList<DocumentText::Word>> words = DocumentText::pdfWords(path);
        if (!words)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString context = u"with "_s + QString::number(count) + u" lines of body"_s;

        int lastPage = 0;
        QList<DocumentText::Word> labels;
        for (const DocumentText::Word &word : *words) {
            // The last page is known only when all the words have been seen, so the labels are
            // gathered here and judged against it afterwards.
            lastPage = std::max(lastPage, word.page);
            // These are the first words of the three signature lines. Exactly three matches are
            // demanded below, so neither the opening lines nor the body may contain any of them as
            // a word of its own.
            if (word.text == u"Директор"_s || word.text == u"Классный"_s || word.text == u"дата"_s)
                labels.append(word);
        }
        QVERIFY2(labels.size() == 3, qPrintable(context));
        QList<qreal> slashes;
        for (const DocumentText::Word &label : labels) {
            QVERIFY2(label.page == lastPage,
                     qPrintable(context + u": "_s + label.text + u" is not on the last page"_s));
            // The date line has no slashes, so it adds nothing to the list and slashes ends up
            // with two entries, one for each person who signs.
            if (label.text == u"дата"_s)
                continue;
            // The first slash on the label's line.
            qreal left = -1;
            // Finds the leftmost slash whose top lies within 2 of the label's, which is taken as
            // the same line. The start value of -1 means none found yet, and if it stays so the
            // check below fails.
            for (const DocumentText::Word &word : *words) {
                if (word.page == label.page && word.text == u"/"_s && std::abs(word.top - label.top) < 2
                    && (left < 0 || word.left < left))
                    left = word.left;
            }
            QVERIFY2(left > label.left, qPrintable(context));
            slashes.append(left);
        }
        // The two labels differ in width, so their first slashes meet at one position only if the
        // layout aligns them; half a unit is left for rounding.
        QVERIFY2(std::abs(slashes.at(0) - slashes.at(1)) < 0.5, qPrintable(context));
        // Some of the body is on the page the director signs.
        const bool textAbove = std::any_of(words->begin(), words->end(), [&](const DocumentText::Word &word) {
            return word.page == lastPage && word.text == u"Строка"_s;
        });
        QVERIFY2(textAbove, qPrintable(context));
    }
}

void TestDocumentFile::fontsAreEmbedded()
{
    const QString path = m_folder->filePath(u"fonts.pdf"_s);
    QVERIFY(DocumentFile::save(path, composed(), DocumentFormat::Pdf));
    const std::optional<QStringList> fonts = DocumentText::pdfFonts(path);
    if (!fonts)
        QSKIP("pdffonts (poppler-utils) is not installed");

    QVERIFY(!fonts->isEmpty());
    for (const QString &font : *fonts) {
        // name, type, encoding, then "emb sub uni" as yes or no.
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        // Counted from the end because a type such as "CID TrueType" contains a space and shifts
        // the columns after it. The line ends with emb, sub, uni and the two numbers of the
        // object, so of nine columns the one at index 4 tells whether the font is embedded.
        QVERIFY2(columns.size() >= 6 && columns.at(columns.size() - 5) == u"yes"_s, qPrintable(font));
    }
    QVERIFY2(fonts->first().contains(u"Serif"_s) || fonts->first().contains(u"Times"_s),
             qPrintable(fonts->join(u'\n')));
}

void TestDocumentFile::openDocumentDeflatesAllButItsType()
{
    const QString path = m_folder->filePath(u"packed.odt"_s);
    QVERIFY(DocumentFile::save(path, composed(), DocumentFormat::OpenDocument));
    const QByteArray zip = TestFiles::readAll(path);
    // Both helpers read at any offset, aligned or not, but do not check the end of the data; the
    // callers make sure that the bytes are there.
    const auto at16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto at32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };

    // A reader that sniffs the type finds it at a fixed place: the first
    // local header, stored, with no extra field, the type right after.
    const QByteArray type = "application/vnd.oasis.opendocument.text";
    // The size is checked before the fixed offsets are read. 38 is the 30 bytes of a local header
    // and the 8 letters of "mimetype".
    QVERIFY(zip.size() > 38 + type.size());
    QCOMPARE(zip.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(zip.mid(38, type.size()), type);
    // Method 0 at offset 8 means stored, and the length 0 at offset 28 means no extra field.
    // Together they put the plain type right at byte 38.
    QCOMPARE(at16(8), quint16(0));
    QCOMPARE(at16(28), quint16(0));

    // Every local header in turn: the method, and the sizes before and after.
    QStringList deflated;
    qsizetype packed = 0;
    qsizetype unpacked = 0;
    // Starts behind the type entry, at 30 + 8 + 39 = 77, so the stored type counts neither as
    // deflated nor in the two sums.
    qsizetype at = 30 + 8 + type.size();
    // The number is the signature "PK\3\4" of a local header. The central directory begins with
    // another one, which ends the loop; the size check keeps the reads of the header inside the
    // file.
    while (at + 30 <= zip.size() && at32(at) == 0x04034b50) {
        const QString name = QString::fromUtf8(zip.mid(at + 30, at16(at + 26)));
        if (at16(at + 8) == 8)
            deflated += name;
        packed += at32(at + 18);
        unpacked += at32(at + 22);
        // The next header follows the name, the extra field and the packed data. An 11-letter
        // name, no extra field and 900 packed bytes move on by 941. This needs the sizes in the
        // local header itself; if they came only in a descriptor after the data, the walk would go
        // astray.
        at += 30 + at16(at + 26) + at16(at + 28) + at32(at + 18);
    }
    // The order is part of the comparison, as the names are gathered in the order in which they
    // lie in the file.
    QCOMPARE(deflated, (QStringList{u"META-INF/manifest.xml"_s, u"content.xml"_s, u"styles.xml"_s}));
    // Deflating has to save more than half over the three entries together: 900 of 2000 bytes
    // passes, 1000 of 2000 does not.
    QVERIFY2(packed * 2 < unpacked, qPrintable(QString::number(packed) + u" of "_s + QString::number(unpacked)));
    // The entries read back through unzip, which checks their checksums.
    const std::optional<QString> content = DocumentText::zipEntry(path, u"content.xml"_s);
    if (!content)
        QSKIP("unzip is not installed");
    // Comes last so that the checks on the raw bytes above also run where unzip is missing.
    QCOMPARE(DocumentText::odfParagraphs(*content).size(), linesOf(composed()).size());
}

void TestDocumentFile::openDocumentCarriesThePageLayout()
{
    const QString path = m_folder->filePath(u"layout.odt"_s);
    const QString text = composed();
    QVERIFY(DocumentFile::save(path, text, DocumentFormat::OpenDocument));
    const std::optional<QStringList> entries = DocumentText::zipEntries(path);
    if (!entries)
        QSKIP("unzip is not installed");

    QCOMPARE(*entries, (QStringList{u"mimetype"_s, u"META-INF/manifest.xml"_s, u"content.xml"_s, u"styles.xml"_s}));
    // The optional is dereferenced unchecked here and below because the listing above has already
    // shown that unzip is there. A part of the package must be named in the manifest as well as be
    // stored.
    QVERIFY(DocumentText::zipEntry(path, u"META-INF/manifest.xml"_s)->contains(u"manifest:full-path=\"styles.xml\""_s));

    // The master pages: the first without a number, which hands over to
    // one with the page number in its header; both A4.
    QXmlStreamReader styles(*DocumentText::zipEntry(path, u"styles.xml"_s));
    QHash<QString, QString> nextMaster;
    QStringList pageWidths;
    QString numberedMaster;
    // Remembers the master page read last. Elements arrive in document order, so a page-number
    // element belongs to the master page that was opened before it.
    QString master;
    while (!styles.atEnd()) {
        styles.readNext();
        if (!styles.isStartElement())
            continue;
        // name() is the element's name without its prefix, while the attributes are looked up with
        // theirs, as in "style:name".
        if (styles.name() == u"master-page"_s) {
            master = styles.attributes().value(u"style:name"_s).toString();
            nextMaster.insert(master, styles.attributes().value(u"style:next-style-name"_s).toString());
        } else if (styles.name() == u"page-layout-properties"_s) {
            pageWidths += styles.attributes().value(u"fo:page-width"_s).toString() + u'×'
                + styles.attributes().value(u"fo:page-height"_s).toString();
        } else if (styles.name() == u"page-number"_s) {
            numberedMaster = master;
        }
    }
    QCOMPARE(pageWidths, (QStringList{u"21cm×29.7cm"_s, u"21cm×29.7cm"_s}));
    // Has to be ruled out first: with an empty name here the later test that the first master
    // differs from the numbered one would prove nothing.
    QVERIFY(!numberedMaster.isEmpty());

    // Paragraph styles by name, and the style of each paragraph in order.
    QXmlStreamReader content(*DocumentText::zipEntry(path, u"content.xml"_s));
    QHash<QString, QXmlStreamAttributes> paragraphStyles;
    QHash<QString, QString> masterOf;
    QStringList paragraphs;
    // Holds the name of the style read last, under which the paragraph-properties element nested
    // in it is filed.
    QString style;
    while (!content.atEnd()) {
        content.readNext();
        if (!content.isStartElement())
            continue;
        if (content.name() == u"style"_s) {
            style = content.attributes().value(u"style:name"_s).toString();
            // A style that names no master page is entered with an empty string; the first
            // paragraph's style must name one, since that is what picks the page without a number.
            masterOf.insert(style, content.attributes().value(u"style:master-page-name"_s).toString());
        } else if (content.name() == u"paragraph-properties"_s) {
            paragraphStyles.insert(style, content.attributes());
        } else if (content.name() == u"p"_s) {
            paragraphs += content.attributes().value(u"text:style-name"_s).toString();
        }
    }
    const QStringList lines = linesOf(text);
    QCOMPARE(paragraphs.size(), lines.size());
    const QString firstMaster = masterOf.value(paragraphs.first());
    QVERIFY(!firstMaster.isEmpty() && firstMaster != numberedMaster);
    // Follows the chain from the first paragraph to its style, to the master page named there and
    // to that page's successor, which must be the numbered one.
    QCOMPARE(nextMaster.value(firstMaster), numberedMaster);
    // From the last paragraph of the body on, each keeps with the next.
    const qsizetype lead = lines.indexOf(u""_s, 2) - 1;
    for (qsizetype line = 1; line < lines.size(); ++line) {
        const bool kept = paragraphStyles.value(paragraphs.at(line)).value(u"fo:keep-with-next"_s) == u"always"_s;
        // Compared as an equality, so it fails both ways: when a line from lead on may be parted
        // from the next, and when an earlier one is kept with the next for no reason. The title at
        // index 0 is left out.
        QVERIFY2(kept == (line >= lead), qPrintable(QString::number(line) + u": "_s + lines.at(line)));
    }
    QCOMPARE(paragraphStyles.value(paragraphs.first()).value(u"fo:text-align"_s), u"center"_s);
    QCOMPARE(paragraphStyles.value(paragraphs.at(3)).value(u"fo:text-align"_s), u"justify"_s);
}

void TestDocumentFile::badPathsGiveTheErrorsOfTheTextSave_data()
{
    QTest::addColumn<DocumentFormat>("format");
    // Names the obstacle that the test function then builds in the fresh folder; the strings have
    // to match its comparisons exactly.
    QTest::addColumn<QString>("fault");
    for (const DocumentFormat format : {DocumentFormat::Pdf, DocumentFormat::OpenDocument}) {
        const QString name = format == DocumentFormat::Pdf ? u"PDF"_s : u"OpenDocument"_s;
        QTest::addRow("%s into a folder that is not there", qPrintable(name)) << format << u"missing folder"_s;
        QTest::addRow("%s onto a folder", qPrintable(name)) << format << u"folder"_s;
        QTest::addRow("%s over a file in a read-only folder", qPrintable(name)) << format << u"read-only"_s;
        QTest::addRow("%s onto a full device", qPrintable(name)) << format << u"full device"_s;
    }
}

void TestDocumentFile::badPathsGiveTheErrorsOfTheTextSave()
{
    QFETCH(DocumentFormat, format);
    QFETCH(QString, fault);
    const QString folder = m_folder->filePath(u"class"_s);
    QVERIFY(QDir().mkpath(folder));
    QString target = folder + u"/Орлова"_s + DocumentFormats::extension(format);
    if (fault == u"missing folder"_s) {
        target = folder + u"/gone/Орлова.pdf"_s;
    } else if (fault == u"folder"_s) {
        // Makes a folder under the very name the document is to get.
        QVERIFY(QDir().mkpath(target));
    } else if (fault == u"read-only"_s) {
        QVERIFY(TestFiles::writeAll(target, "old contents"));
        // Root is not held back by permission bits, so no failure could be provoked and the row is
        // skipped.
        if (!TestFiles::forbidSaving(target))
            QSKIP("root writes into a folder whatever its permission bits");
    } else if (fault == u"full device"_s) {
        target = folder + u"/full"_s;
        if (!TestFiles::makeFullDevice(target))
            QSKIP("making a device needs Linux and root's rights");
    }
    // Taken after the obstacle is in place, so that the comparison at the end finds temporary
    // files left by a failed save. QDir::System is needed for the device to be listed.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    const Result saved = DocumentFile::save(target, composed(), format);
    // The plain text save to the same target is the yardstick: the test contains no error wording
    // of its own and only demands that both formats report alike.
    const Result asText =
        DocumentFile::save(target, composed(), DocumentFormat::Text, CharacteristicFile::Encoding::Windows1251);
    // Undone before the first check, since a failing QVERIFY leaves the function at once and the
    // folder would stay locked when the temporary folder is to be deleted.
    TestFiles::allowSaving(target);

    QVERIFY(!saved);
    QVERIFY(!asText);
    QCOMPARE(saved.errorText(), asText.errorText());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    // Two failed saves have gone over this file by now, and its old contents must have outlived
    // both.
    if (fault == u"read-only"_s)
        QCOMPARE(TestFiles::readAll(target), QByteArray("old contents"));
}

void TestDocumentFile::theExtensionFollowsTheFormat_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("saved");
    // The PDF written beside a file of another format.
    QTest::addColumn<QString>("pdfBeside");
    const DocumentFormat text = DocumentFormat::Text;
    const DocumentFormat pdf = DocumentFormat::Pdf;
    const DocumentFormat odt = DocumentFormat::OpenDocument;
    QTest::newRow("a PDF typed as .doc out of habit gets .pdf")
        << u"/д/Попов.doc"_s << pdf << u"/д/Попов.pdf"_s << QString();
    // Covers two things at once: the known ending is recognised in capitals, and the PDF beside is
    // named after the path as saved, not as chosen.
    QTest::newRow("an OpenDocument file typed as .TXT gets .odt")
        << u"/д/Попов.TXT"_s << odt << u"/д/Попов.odt"_s << u"/д/Попов.pdf"_s;
    QTest::newRow("a PDF without an extension gets one") << u"/д/Попов"_s << pdf << u"/д/Попов.pdf"_s << QString();
    QTest::newRow("a dotted name keeps its dot and gets the extension after it")
        << u"/д/Попов 7.б"_s << odt << u"/д/Попов 7.б.odt"_s << u"/д/Попов 7.б.pdf"_s;
    QTest::newRow("a PDF already named .pdf stays as chosen")
        << u"/д/Попов.pdf"_s << pdf << u"/д/Попов.pdf"_s << QString();
    // Plain text keeps even an ending that belongs to another format; for the PDF beside it that
    // ending is then replaced.
    QTest::newRow("the plain text goes exactly where it was chosen")
        << u"/д/Попов.odt"_s << text << u"/д/Попов.odt"_s << u"/д/Попов.pdf"_s;
    // Replacing .pdf by .pdf would give the text's own path and the PDF would overwrite it, so the
    // ending is added a second time.
    QTest::newRow("a plain text named .pdf keeps it, the PDF beside gets another")
        << u"/д/Попов.pdf"_s << text << u"/д/Попов.pdf"_s << u"/д/Попов.pdf.pdf"_s;
    QTest::newRow("a folder's dot is not an extension") << u"/д/.doc"_s << pdf << u"/д/.doc.pdf"_s << QString();
}

void TestDocumentFile::theExtensionFollowsTheFormat()
{
    QFETCH(QString, chosen);
    QFETCH(DocumentFormat, format);
    const QString saved = DocumentFormats::savedPath(chosen, format);
    // QTEST compares with the column of that name in the current row, so no QFETCH is needed for
    // it.
    QTEST(saved, "saved");
    // A PDF gets no second PDF beside it; those rows leave the column empty and it is not read.
    if (format != DocumentFormat::Pdf)
        QTEST(DocumentFormats::besidePath(saved, DocumentFormat::Pdf), "pdfBeside");
}

// Laying out a document with fonts needs a GUI application object, which the guiless main of Qt
// Test does not create.
QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
