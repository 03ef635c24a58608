// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// The characteristic laid out as a school document, from the text as it
// stands (the teacher's edits included): A4, a serif face at 14 points, the
// first line as the centred bold title, every other line a justified
// paragraph with a first-line indent, and the signature lines ("Директор
// школы:   / ... /") with their slashes on one tab stop, kept together on
// the last page. Pages after the first carry their number at the top.
class CharacteristicLayout
{
public:
    explicit CharacteristicLayout(const QString &text);

    static QPageLayout pageLayout();
    // The body face, with the metric-compatible stand-ins for Times New
    // Roman that may be installed instead.
    static QFont bodyFont();

    // The document for a word processor: the formats, lengths at 96 dots
    // an inch, no pages.
    std::unique_ptr<QTextDocument> document() const;
    // Sets the page layout on device and paints every page; the number of
    // pages, or 0 when the device could not be painted on.
    int paint(QPagedPaintDevice *device) const;
    // Several characteristics one after another, each from a new page:
    // count of them, each laid out by layoutAt(index) when its turn comes
    // and let go once painted, so that a class takes the memory of one.
    static int paint(QPagedPaintDevice *device, qsizetype count,
                     const std::function<CharacteristicLayout(qsizetype)> &layoutAt);

private:
    // With a device, laid out for it on pages of pageSize.
    std::unique_ptr<QTextDocument> build(qreal dotsPerInch, const QString &namedFamily, QPagedPaintDevice *device,
                                         const QSizeF &pageSize) const;
    void keepSignaturesTogether(QTextDocument &document) const;

    QStringList m_lines;
    qsizetype m_signatureStart = 0;
    qsizetype m_signatureEnd = 0;
    qsizetype m_keptFrom = 0;
};
