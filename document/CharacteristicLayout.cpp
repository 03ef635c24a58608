// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CharacteristicLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Russian office documents: A4, margins no narrower than these, Times New
// Roman at 14 points, a first-line indent of 1.25 cm.
constexpr qreal leftMarginMm = 30;
constexpr qreal rightMarginMm = 15;
constexpr qreal topMarginMm = 20;
constexpr qreal bottomMarginMm = 20;
constexpr qreal bodyPointSize = 14;
constexpr qreal pageNumberPointSize = 12;
constexpr int lineHeightPercent = 115;
constexpr qreal firstLineIndentMm = 12.5;
// The room left for a hand signature between the longest label and the
// slashes, and the least room when the names are long.
constexpr qreal signatureRoomMm = 40;
constexpr qreal leastSignatureRoomMm = 10;
// The resolution a word processor reads pixel lengths in.
constexpr qreal documentDotsPerInch = 96;

qreal millimetres(qreal mm, qreal dotsPerInch)
{
    return mm / 25.4 * dotsPerInch;
}

// A label ending in a colon, blanks, and the name between slashes:
// "Директор школы:        / Громов А. И. /".
const QRegularExpression &signaturePattern()
{
    static const QRegularExpression pattern(u"^([^/]*:)[ \\t]*(/.*)$"_s);
    return pattern;
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression lineBreak(u"\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"_s);
    QStringList lines = text.split(lineBreak);
    // A text that ends with a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The blanks the ready-made lines bring at their start and between their
// pieces ("Анна  эмоционально") would show on paper as a ragged indent and
// as gaps a justified line widens further: on the page each run is one
// blank, and the indent starts the paragraph. The words stay as typed.
QString asPrinted(const QString &line)
{
    static const QRegularExpression blanks(u"[ \t]+"_s);
    return QString(line).replace(blanks, u" "_s).trimmed();
}

QTextBlockFormat paragraphFormat(Qt::Alignment alignment, qreal indent)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setTextIndent(indent);
    format.setLineHeight(lineHeightPercent, QTextBlockFormat::ProportionalHeight);
    return format;
}

// namedFamily is the one face a word processor is told, which has no list
// of stand-ins; it finds its own for a face it lacks.
QTextCharFormat characterFormat(const QFont &font, bool bold, const QString &namedFamily)
{
    QTextCharFormat format;
    format.setFont(font);
    format.setFontFamilies(namedFamily.isEmpty() ? font.families() : QStringList{namedFamily});
    if (!namedFamily.isEmpty())
        format.setProperty(QTextFormat::FontFamily, namedFamily);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Page of the document a vertical position falls on.
int pageAt(const QTextDocument &document, qreal y)
{
    return int(std::floor(y / document.pageSize().height()));
}

} // namespace

CharacteristicLayout::CharacteristicLayout(const QString &text)
    : m_lines(splitLines(text))
{
    // The last run of signature lines, with whatever follows it (the date
    // line, a stamp's place), is the block that closes the document.
    qsizetype end = m_lines.size();
    while (end > 1 && !signaturePattern().match(m_lines.at(end - 1)).hasMatch())
        --end;
    qsizetype start = end;
    while (start > 1 && signaturePattern().match(m_lines.at(start - 1)).hasMatch())
        --start;
    m_signatureStart = start == end ? m_lines.size() : start;
    m_signatureEnd = start == end ? m_lines.size() : end;
    // The paragraph before the signatures goes with them.
    m_keptFrom = m_signatureStart;
    for (qsizetype line = m_signatureStart - 1; line > 0; --line) {
        if (!m_lines.at(line).trimmed().isEmpty()) {
            m_keptFrom = line;
            break;
        }
    }
}

QPageLayout CharacteristicLayout::pageLayout()
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(leftMarginMm, topMarginMm, rightMarginMm, bottomMarginMm), QPageLayout::Millimeter);
    // The pages are painted from the paper's corner, so that the page
    // number can go into the top margin.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QFont CharacteristicLayout::bodyFont()
{
    QFont font;
    font.setFamilies({u"Liberation Serif"_s, u"Times New Roman"_s, u"Tinos"_s, u"Nimbus Roman"_s, u"DejaVu Serif"_s});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(bodyPointSize);
    return font;
}

std::unique_ptr<QTextDocument> CharacteristicLayout::document() const
{
    // Times New Roman is on every Windows machine, and a word processor
    // elsewhere takes its metric-compatible stand-in.
    return build(documentDotsPerInch, u"Times New Roman"_s, nullptr, QSizeF());
}

std::unique_ptr<QTextDocument> CharacteristicLayout::build(qreal dotsPerInch, const QString &namedFamily,
                                                           QPagedPaintDevice *device, const QSizeF &pageSize) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    const QFont font = bodyFont();
    document->setDefaultFont(font);
    // Told before the text goes in, so that it is laid out once, for the
    // device's resolution and pages.
    if (device) {
        document->documentLayout()->setPaintDevice(device);
        document->setPageSize(pageSize);
    }

    const QTextCharFormat plain = characterFormat(font, false, namedFamily);
    const QTextBlockFormat body = paragraphFormat(Qt::AlignJustify, millimetres(firstLineIndentMm, dotsPerInch));
    const QTextBlockFormat left = paragraphFormat(Qt::AlignLeft, 0);

    // One tab stop for every signature line: right of the longest label,
    // with room to sign, but never pushing a name off the line.
    QImage measuringDevice(1, 1, QImage::Format_Mono);
    measuringDevice.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    measuringDevice.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    // Advances as the face designs them, as fontconfig gives them on Linux:
    // a fully hinted engine (Windows') rounds each letter's.
    QFont measured = font;
    measured.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(measured, &measuringDevice);
    const qreal bodyWidth = millimetres(210 - leftMarginMm - rightMarginMm, dotsPerInch);
    qreal longestLabel = 0;
    qreal longestName = 0;
    for (qsizetype line = m_signatureStart; line < m_signatureEnd; ++line) {
        const QRegularExpressionMatch match = signaturePattern().match(m_lines.at(line));
        longestLabel = std::max(longestLabel, metrics.horizontalAdvance(match.captured(1)));
        longestName = std::max(longestName, metrics.horizontalAdvance(match.captured(2)));
    }
    const qreal tab = std::max(longestLabel + millimetres(leastSignatureRoomMm, dotsPerInch),
                               std::min(longestLabel + millimetres(signatureRoomMm, dotsPerInch),
                                        bodyWidth - longestName - millimetres(2, dotsPerInch)));
    QTextBlockFormat signature = left;
    signature.setTabPositions({QTextOption::Tab(tab * documentDotsPerInch / dotsPerInch, QTextOption::LeftTab)});

    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        const QString &text = m_lines.at(line);
        if (line > 0)
            cursor.insertBlock();
        // For a word processor, which makes its own pages, these are marked
        // to be kept together (written as keep-together); here lines that
        // are not to be broken would not wrap, and keepSignaturesTogether()
        // makes the pages instead.
        QTextBlockFormat kept;
        kept.setNonBreakableLines(!namedFamily.isEmpty() && line >= m_keptFrom && m_signatureStart < m_lines.size());
        // An empty line keeps the height of a line of the body face.
        cursor.setBlockCharFormat(plain);
        if (line == 0) {
            cursor.setBlockFormat(paragraphFormat(Qt::AlignHCenter, 0));
            cursor.insertText(asPrinted(text), characterFormat(font, true, namedFamily));
        } else if (line >= m_signatureStart && line < m_signatureEnd) {
            const QRegularExpressionMatch match = signaturePattern().match(text);
            cursor.setBlockFormat(signature);
            cursor.mergeBlockFormat(kept);
            cursor.insertText(match.captured(1) + u'\t' + match.captured(2), plain);
        } else {
            cursor.setBlockFormat(line >= m_signatureEnd ? left : body);
            cursor.mergeBlockFormat(kept);
            cursor.insertText(asPrinted(text), plain);
        }
    }
    cursor.endEditBlock();
    return document;
}

int CharacteristicLayout::paint(QPagedPaintDevice *device) const
{
    return paint(device, 1, [this](qsizetype) { return *this; });
}

int CharacteristicLayout::paint(QPagedPaintDevice *device, qsizetype count,
                                const std::function<CharacteristicLayout(qsizetype)> &layoutAt)
{
    const QPageLayout layout = pageLayout();
    device->setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(device))
        return 0;

    const int dotsPerInch = device->logicalDpiY();
    const QRectF paper = layout.fullRectPixels(dotsPerInch);
    const QMarginsF margins = layout.marginsPixels(dotsPerInch);
    const QSizeF body(paper.width() - margins.left() - margins.right(),
                      paper.height() - margins.top() - margins.bottom());
    QFont numberFont = bodyFont();
    numberFont.setPointSizeF(pageNumberPointSize);

    int painted = 0;
    for (qsizetype index = 0; index < count; ++index) {
        const CharacteristicLayout characteristic = layoutAt(index);
        std::unique_ptr<QTextDocument> document = characteristic.build(dotsPerInch, QString(), device, body);
        characteristic.keepSignaturesTogether(*document);
        // Each characteristic starts on a page of its own and counts its
        // own pages.
        const int pages = document->pageCount();
        for (int page = 0; page < pages; ++page) {
            if (painted++ > 0 && !device->newPage())
                return 0;
            if (page > 0) {
                painter.setFont(numberFont);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(0, 0, paper.width(), margins.top()), Qt::AlignCenter,
                                 QString::number(page + 1));
            }
            painter.save();
            painter.translate(margins.left(), margins.top() - page * body.height());
            const QRectF pageRect(QPointF(0, page * body.height()), body);
            painter.setClipRect(pageRect);
            QAbstractTextDocumentLayout::PaintContext context;
            // A line that starts right at the page's end belongs to the next
            // page; drawn here too, it would be cut off yet stay in the PDF's text.
            context.clip = pageRect.adjusted(0, 0, 0, -1);
            context.palette.setColor(QPalette::Text, Qt::black);
            document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    return painter.end() ? painted : 0;
}

void CharacteristicLayout::keepSignaturesTogether(QTextDocument &document) const
{
    if (m_signatureStart >= m_lines.size())
        return;
    const QTextBlock last = document.lastBlock();
    // By their lines: a block pushed to the next page starts, as a block,
    // at the end of the page before.
    const auto onOnePage = [&](const QTextBlock &first) {
        document.documentLayout()->blockBoundingRect(last); // lays the document out
        const QTextLayout *top = first.layout();
        const QTextLayout *bottom = last.layout();
        if (top->lineCount() == 0 || bottom->lineCount() == 0)
            return true;
        const QTextLine lastLine = bottom->lineAt(bottom->lineCount() - 1);
        return pageAt(document, top->position().y() + top->lineAt(0).y())
            == pageAt(document, bottom->position().y() + lastLine.y() + lastLine.height() - 1);
    };
    const QTextBlock signatures = document.findBlockByNumber(int(m_signatureStart));
    // The last paragraph stays with the signatures, so that nobody signs a
    // page without text; when both do not fit on a page, the signatures go
    // alone.
    QTextBlock lead = signatures.previous();
    while (lead.isValid() && lead.blockNumber() > 0 && lead.text().trimmed().isEmpty())
        lead = lead.previous();
    if (!lead.isValid() || lead.blockNumber() == 0)
        lead = signatures;
    if (onOnePage(lead))
        return;

    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (lead != signatures) {
        QTextCursor(lead).mergeBlockFormat(breakBefore);
        if (onOnePage(lead))
            return;
        QTextBlockFormat noBreak;
        noBreak.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(lead).mergeBlockFormat(noBreak);
    }
    QTextCursor(signatures).mergeBlockFormat(breakBefore);
}
