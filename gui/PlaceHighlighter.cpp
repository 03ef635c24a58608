// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/PlaceHighlighter.h"

#include "checks/TextWords.h"

#include <QTextBlockUserData>
#include <QTextDocument>

#include <memory>

namespace {

// A paragraph's figures, where the document keeps them: its count of
// places and the contradictions' sentences it holds. The document deletes
// them with its paragraph, which takes them out of the sums: no paragraph is
// walked to keep the sums, however long the text.
class BlockPlaces : public QTextBlockUserData
{
public:
    explicit BlockPlaces(std::shared_ptr<PlaceHighlighter::Tally> tally)
        : m_tally(std::move(tally))
        , m_generation(m_tally->generation)
    {
    }
    // The count of places is taken back whatever the generation, but the sentence numbers only if
    // they belong to the present finder: setFinder() has since rebuilt phraseParagraphs, and old
    // numbers would lower the wrong entries. The flag stays in the tally for announce(), as a
    // deleted paragraph is never highlighted again.
    ~BlockPlaces() override
    {
        m_tally->places -= m_count;
        if (m_generation == m_tally->generation) {
            for (const int phrase : std::as_const(m_phrases))
                --m_tally->phraseParagraphs[phrase];
            m_tally->phraseGone = m_tally->phraseGone || !m_phrases.isEmpty();
        }
    }

    // Whether the count changed.
    bool setCount(int count)
    {
        if (count == m_count)
            return false;
        // Only the difference goes into the sum: from 3 places to 1 adds -2.
        m_tally->places += count - m_count;
        m_count = count;
        return true;
    }

    // Whether the sentences held changed.
    bool setPhrases(const QList<int> &phrases)
    {
        // Numbers from an earlier finder are dropped without being subtracted, since setFinder()
        // has already started the sums from zero.
        if (m_generation != m_tally->generation) {
            m_generation = m_tally->generation;
            m_phrases.clear();
        }
        if (phrases == m_phrases)
            return false;
        for (const int phrase : std::as_const(m_phrases))
            --m_tally->phraseParagraphs[phrase];
        for (const int phrase : phrases)
            ++m_tally->phraseParagraphs[phrase];
        m_phrases = phrases;
        return true;
    }

    const QList<int> &phrases() const
    {
        return m_phrases;
    }

private:
    // Shared ownership keeps the sums alive for the destructor even when the highlighter has gone
    // first.
    std::shared_ptr<PlaceHighlighter::Tally> m_tally;
    int m_generation;
    int m_count = 0;
    // Indexes into the highlighter's m_phrases, in rising order, so that comparing two lists
    // compares the sentences held.
    QList<int> m_phrases;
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
    // With no delay the timer fires once control is back in the event loop, after the whole burst.
    m_announce.setInterval(0);
    connect(&m_announce, &QTimer::timeout, this, &PlaceHighlighter::announce);
    // Paragraphs taken out of the document take their figures along.
    connect(document, &QTextDocument::blockCountChanged, &m_announce, qOverload<>(&QTimer::start));
}

// The sums must be renewed before recheck(): the new generation makes each paragraph discard its
// old sentence numbers as it is highlighted and count itself into the zeroed list. Pair k takes
// entries 2k and 2k + 1 of m_phrases, an order the pair arithmetic elsewhere relies on.
void PlaceHighlighter::setFinder(const PlaceFinder &finder)
{
    m_finder = finder;
    m_phrases.clear();
    for (const PlaceContext::Contradiction &pair : m_finder.contradictions())
        m_phrases << pair.first << pair.second;
    ++m_tally->generation;
    m_tally->phraseParagraphs = QList<int>(m_phrases.size(), 0);
    m_acrossChanged = true;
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
        // A plain substring test, so a paragraph holding the word inside a longer one is checked
        // again too, at no cost but time.
        if (TextWords::folded(block.text()).contains(folded))
            rehighlightBlock(block);
    }
    announce();
}

int PlaceHighlighter::placeCount() const
{
    return m_tally->places + m_acrossCount;
}

void PlaceHighlighter::highlightBlock(const QString &text)
{
    static const QTextCharFormat unknownWord = unknownWordFormat();
    static const QTextCharFormat place = placeFormat();

    const Places places = m_finder.findInLine(text);
    for (const Place &found : places) {
        setFormat(int(found.position), int(found.length), found.kind == Place::Kind::UnknownWord ? unknownWord : place);
    }
    // These marks come from the last announce(), not from this paragraph's check, and as
    // setFormat() replaces what it covers, they win over the marks set above.
    for (const QString &sentence : std::as_const(m_contradicting)) {
        for (qsizetype at = text.indexOf(sentence); at >= 0; at = text.indexOf(sentence, at + sentence.size()))
            setFormat(int(at), int(sentence.size()), place);
    }
    // The cast holds only while nothing else puts its own user data on this document's paragraphs.
    auto *data = static_cast<BlockPlaces *>(currentBlockUserData());
    if (!data) {
        data = new BlockPlaces(m_tally);
        setCurrentBlockUserData(data);
    }
    if (data->setCount(int(places.size())))
        m_announce.start();
    QList<int> phrases;
    for (qsizetype phrase = 0; phrase < m_phrases.size(); ++phrase) {
        // An empty sentence would be found in every paragraph, so it is never counted.
        if (!m_phrases.at(phrase).isEmpty() && text.contains(m_phrases.at(phrase)))
            phrases.append(int(phrase));
    }
    // A sentence came or went, or one that contradicts another was edited.
    const bool changed = data->setPhrases(phrases);
    // An edit can leave the list of sentences the same and still matter, for instance when a
    // sentence is repeated within the paragraph. While announce() repaints, the text has not
    // changed, and without m_remarking the repaint would ask for another reading of the whole
    // text.
    if (!m_remarking && (changed || holdsActivePhrase(phrases))) {
        m_acrossChanged = true;
        m_announce.start();
    }
}

// With paragraph counts 2, 0, 1, 3 the first pair lacks its second sentence and the second pair
// has both, so the result is 1.
int PlaceHighlighter::activeContradictions() const
{
    // As the finder has it: both sentences somewhere in the text.
    int active = 0;
    for (qsizetype pair = 0; pair + 1 < m_phrases.size(); pair += 2) {
        if (m_tally->phraseParagraphs.at(pair) > 0 && m_tally->phraseParagraphs.at(pair + 1) > 0)
            ++active;
    }
    return active;
}

bool PlaceHighlighter::holdsActivePhrase(const QList<int> &phrases) const
{
    for (const int phrase : phrases) {
        // Partners sit side by side: 4 goes with 5, and 5 with 4. The sentence itself needs no
        // test, as this paragraph holds it.
        const int other = phrase % 2 == 0 ? phrase + 1 : phrase - 1;
        if (m_tally->phraseParagraphs.at(other) > 0)
            return true;
    }
    return false;
}

void PlaceHighlighter::announce()
{
    m_announce.stop();
    if (m_acrossChanged || m_tally->phraseGone) {
        m_acrossChanged = false;
        m_tally->phraseGone = false;
        QStringList contradicting;
        // The sums serve as a cheap gate: only if some pair is complete is the whole text read,
        // and the finder's own count then replaces this one. With none, contradicting stays empty
        // and old marks are cleared below.
        m_acrossCount = activeContradictions();
        if (m_acrossCount > 0) {
            const Places across = m_finder.findAcrossLines(document()->toPlainText());
            m_acrossCount = int(across.size());
            for (const Place &found : across)
                contradicting << found.text << found.otherText;
        }
        // Repainting the whole document is worth it only when the sentences to mark differ;
        // m_contradicting is set first because highlightBlock() reads it.
        if (contradicting != m_contradicting) {
            m_contradicting = contradicting;
            m_remarking = true;
            rehighlight();
            m_remarking = false;
        }
    }
    const int count = placeCount();
    if (count == m_announced)
        return;
    m_announced = count;
    emit placeCountChanged(count);
}
