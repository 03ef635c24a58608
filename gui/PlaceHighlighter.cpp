#include "gui/PlaceHighlighter.h"

#include "checks/TextWords.h"

#include <QTextBlockUserData>
#include <QTextDocument>

namespace {

// The number of places in one paragraph, where the document keeps it.
class BlockPlaces : public QTextBlockUserData
{
public:
    int count = 0;
};

int placesOf(const QTextBlock &block)
{
    const auto *places = static_cast<const BlockPlaces *>(block.userData());
    return places ? places->count : 0;
}

QTextCharFormat unknownWordFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

QTextCharFormat placeFormat()
{
    QTextCharFormat format;
    format.setBackground(QColor(0xFF, 0xF0, 0x96));
    return format;
}

} // namespace

PlaceHighlighter::PlaceHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    // One sum after a burst of changes (a pasted text re-marks many
    // paragraphs), not one a paragraph.
    m_recount.setSingleShot(true);
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, &PlaceHighlighter::recount);
    // Paragraphs taken out of the document take their count along; a
    // contradiction takes two paragraphs, so any change may end one.
    connect(document, &QTextDocument::blockCountChanged, &m_recount, qOverload<>(&QTimer::start));
    connect(document, &QTextDocument::contentsChanged, &m_recount, qOverload<>(&QTimer::start));
}

void PlaceHighlighter::setFinder(const PlaceFinder &finder)
{
    m_finder = finder;
    rehighlight();
    recount();
}

const PlaceFinder &PlaceHighlighter::finder() const
{
    return m_finder;
}

void PlaceHighlighter::recheckWord(const QString &word)
{
    const QString folded = TextWords::folded(word);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (TextWords::folded(block.text()).contains(folded))
            rehighlightBlock(block);
    }
    recount();
}

int PlaceHighlighter::placeCount() const
{
    return m_placeCount;
}

void PlaceHighlighter::highlightBlock(const QString &text)
{
    static const QTextCharFormat unknownWord = unknownWordFormat();
    static const QTextCharFormat place = placeFormat();

    const Places places = m_finder.findInLine(text);
    for (const Place &found : places) {
        setFormat(int(found.position), int(found.length), found.kind == Place::Kind::UnknownWord ? unknownWord : place);
    }
    for (const QString &sentence : std::as_const(m_contradicting)) {
        for (qsizetype at = text.indexOf(sentence); at >= 0; at = text.indexOf(sentence, at + sentence.size()))
            setFormat(int(at), int(sentence.size()), place);
    }
    auto *data = static_cast<BlockPlaces *>(currentBlockUserData());
    if (!data) {
        data = new BlockPlaces;
        setCurrentBlockUserData(data);
    }
    if (data->count != places.size()) {
        data->count = int(places.size());
        m_recount.start();
    }
}

void PlaceHighlighter::recount()
{
    m_recount.stop();
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        count += placesOf(block);
    const Places across = m_finder.findAcrossLines(document()->toPlainText());
    count += int(across.size());
    QStringList contradicting;
    for (const Place &found : across)
        contradicting << found.text << found.otherText;
    // Marking them anew comes back here once, with the same sentences.
    if (contradicting != m_contradicting) {
        m_contradicting = contradicting;
        rehighlight();
    }
    if (count == m_placeCount)
        return;
    m_placeCount = count;
    emit placeCountChanged(count);
}
