// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nullopt means one thing only, that the program was not found, so a caller can tell a missing
// tool from a failed one. A timeout, a crash or a nonzero exit code gives an empty array, the same
// as a good run that printed nothing.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(executable, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

std::optional<QStringList> DocumentText::pdfPages(const QString &path)
{
    const std::optional<QByteArray> text = run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    if (!text)
        return std::nullopt;
    // For two pages "a\fb\f" splits into "a", "b" and an empty piece after the last form feed.
    // Just that one piece is dropped below, so a blank last page still counts. Empty output ends
    // as an empty list.
    QStringList pages = QString::fromUtf8(*text).split(u'\f');
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::optional<QList<DocumentText::Word>> DocumentText::pdfWords(const QString &path)
{
    const std::optional<QByteArray> html = run(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    if (!html)
        return std::nullopt;
    QList<Word> words;
    // atEnd() also turns true on a parse error, so empty or broken output ends the loop with the
    // words read so far.
    QXmlStreamReader reader(*html);
    int page = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"page"_s) {
            // Counted at the start tag, so pages run from 1 and a word belongs to the page opened
            // last.
            ++page;
        } else if (reader.name() == u"word"_s) {
            Word word;
            word.page = page;
            word.left = reader.attributes().value(u"xMin"_s).toDouble();
            word.top = reader.attributes().value(u"yMin"_s).toDouble();
            // Has to come after the attributes are read: readElementText() moves the reader on to
            // the end tag, which carries none.
            word.text = reader.readElementText();
            words.append(word);
        }
    }
    return words;
}

// Blank lines go before the heading is cut off, so a failed run or a table without fonts gives an
// empty list.
std::optional<QStringList> DocumentText::pdfFonts(const QString &path)
{
    const std::optional<QByteArray> table = run(u"pdffonts"_s, {path});
    if (!table)
        return std::nullopt;
    // Two lines of heading.
    return QString::fromUtf8(*table).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

std::optional<QStringList> DocumentText::zipEntries(const QString &path)
{
    const std::optional<QByteArray> listing = run(u"unzip"_s, {u"-Z1"_s, path});
    if (!listing)
        return std::nullopt;
    return QString::fromUtf8(*listing).split(u'\n', Qt::SkipEmptyParts);
}

// A failed extraction gives an empty string, not nullopt, and so looks like an empty entry.
std::optional<QString> DocumentText::zipEntry(const QString &path, const QString &entry)
{
    const std::optional<QByteArray> bytes = run(u"unzip"_s, {u"-p"_s, path, entry});
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

QStringList DocumentText::odfParagraphs(const QString &contentXml)
{
    QStringList paragraphs;
    QXmlStreamReader reader(contentXml);
    int depth = 0;
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // name() leaves out the namespace prefix, so text:p and text:h match here.
            const bool paragraph = reader.name() == u"p"_s || reader.name() == u"h"_s;
            if (paragraph && depth++ == 0)
                current.clear();
            else if (depth > 0 && reader.name() == u"s"_s)
                current += QString(qMax(1, reader.attributes().value(u"text:c"_s).toInt()), u' ');
            else if (depth > 0 && reader.name() == u"tab"_s)
                current += u'\t';
            else if (depth > 0 && reader.name() == u"line-break"_s)
                current += u'\n';
        } else if (reader.isEndElement() && (reader.name() == u"p"_s || reader.name() == u"h"_s)) {
            // Only the end of the outermost paragraph adds a line. The text of a paragraph nested
            // in it, as in a frame, has run into the same line, because current is cleared at
            // depth 0 alone.
            if (--depth == 0)
                paragraphs.append(current);
        } else if (reader.isCharacters() && depth > 0) {
            current += reader.text();
        }
    }
    return paragraphs;
}

QString DocumentText::words(const QString &text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    return QString(text).replace(blanks, u" "_s).trimmed();
}

std::optional<QString> DocumentText::firstMissing(const QString &text, const QStringList &lines)
{
    // A line wrapped after a hyphen ("какого-\nлибо") reads as one word.
    static const QRegularExpression wrappedHyphen(u"-\\s+"_s);
    // Text and lines both pass through this, so a side effect cancels out: "a - b" turns into "a
    // -b" on either side and still matches.
    const auto joined = [](const QString &text) { return words(text).replace(wrappedHyphen, u"-"_s); };
    const QString haystack = joined(text);
    qsizetype from = 0;
    for (const QString &line : lines) {
        const QString needle = joined(line);
        if (needle.isEmpty())
            continue;
        const qsizetype found = haystack.indexOf(needle, from);
        if (found < 0)
            return line;
        // The next search starts behind this match, which keeps the order and makes a repeated
        // line need a second occurrence: in "a b a" the lines "a", "a" are found at 0 and 4.
        from = found + needle.size();
    }
    return std::nullopt;
}
