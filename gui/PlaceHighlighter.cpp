#include "gui/PlaceHighlighter.h"

#include "checks/TextWords.h"

#include <QTextBlockUserData>
#include <QTextDocument>

#include <memory>

namespace {

// The number of places in one paragraph, where the document keeps it. The
// document deletes it with its paragraph, which takes the count out of the
// sum: no paragraph is walked to keep the sum, however long the text.
class BlockPlaces : public QTextBlockUserData
{
public:
    explicit BlockPlaces(std::shared_ptr<int> sum)
        : m_sum(std::move(sum))
    {
    }
    ~BlockPlaces() override
    {
        *m_sum -= m_count;
    }

    // Whether the count changed.
    bool set(int count)
    {
        if (count == m_count)
            return false;
        *m_sum += count - m_count;
        m_count = count;
        return true;
    }

private:
    // Shared with the highlighter, which may go before the document does.
    std::shared_ptr<int> m_sum;
    int m_count = 0;
};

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
    // One signal after a burst of changes (a pasted text re-marks many
    // paragraphs), not one a paragraph.
    m_announce.setSingleShot(true);
    m_announce.setInterval(0);
    connect(&m_announce, &QTimer::timeout, this, &PlaceHighlighter::announce);
    // Paragraphs taken out of the document take their count along; a
    // contradiction takes two paragraphs, so any change may end one.
    connect(document, &QTextDocument::blockCountChanged, &m_announce, qOverload<>(&QTimer::start));
    connect(document, &QTextDocument::contentsChanged, &m_announce, qOverload<>(&QTimer::start));
}

void PlaceHighlighter::setFinder(const PlaceFinder &finder)
{
    m_finder = finder;
    recheck();
}

void PlaceHighlighter::recheck()
{
    rehighlight();
    announce();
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
    announce();
}

int PlaceHighlighter::placeCount() const
{
    return *m_placeSum + m_acrossCount;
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
        data = new BlockPlaces(m_placeSum);
        setCurrentBlockUserData(data);
    }
    if (data->set(int(places.size())))
        m_announce.start();
}

void PlaceHighlighter::announce()
{
    m_announce.stop();
    const Places across = m_finder.findAcrossLines(document()->toPlainText());
    m_acrossCount = int(across.size());
    QStringList contradicting;
    for (const Place &found : across)
        contradicting << found.text << found.otherText;
    // Marking them anew comes back here once, with the same sentences.
    if (contradicting != m_contradicting) {
        m_contradicting = contradicting;
        rehighlight();
    }
    const int count = placeCount();
    if (count == m_announced)
        return;
    m_announced = count;
    emit placeCountChanged(count);
}
