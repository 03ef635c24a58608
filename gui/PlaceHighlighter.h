// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/PlaceFinder.h"

#include <QSyntaxHighlighter>
#include <QTimer>

#include <memory>

// Marks the places of the memo as the teacher types: unknown words with a
// red wavy underline, the rest (blanks, endings, names, both sentences of
// a contradiction) with a pale yellow background. Only the paragraph that
// changed is checked again, so typing costs the same in a long text as in a
// short one: each paragraph keeps its count of places and which sentences
// of the catalogue's contradictions it holds, in running sums of them all.
// The whole text is read only when a contradiction comes, goes or has its
// sentence edited.
class PlaceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit PlaceHighlighter(QTextDocument *document);

    // Checks the whole document again with finder.
    void setFinder(const PlaceFinder &finder);
    // Checks the whole document again (the dictionary has come).
    void recheck();
    const PlaceFinder &finder() const;
    // Checks again the paragraphs that hold word (after it was added to
    // the dictionary).
    void recheckWord(const QString &word);
    // The places of the whole document, as last marked.
    int placeCount() const;

signals:
    void placeCountChanged(int count);

protected:
    void highlightBlock(const QString &text) override;

public:
    // The sums of every paragraph's figures, shared with the paragraphs,
    // which may outlive the highlighter.
    struct Tally
    {
        int places = 0;
        // For each sentence of m_phrases, the paragraphs that hold it.
        QList<int> phraseParagraphs;
        // Counts from before the finder last changed are not the sums'.
        int generation = 0;
        // A paragraph that held a contradiction's sentence went.
        bool phraseGone = false;
    };

private:
    // Finds the contradictions again when they may have changed, and tells
    // the count once it has changed.
    void announce();
    bool holdsActivePhrase(const QList<int> &phrases) const;
    int activeContradictions() const;

    PlaceFinder m_finder;
    // The two sentences of each contradiction, one after the other.
    QStringList m_phrases;
    QTimer m_announce;
    std::shared_ptr<Tally> m_tally = std::make_shared<Tally>();
    // A paragraph that holds a contradiction's sentence changed.
    bool m_acrossChanged = true;
    bool m_remarking = false;
    // The contradictions of the whole text, found once the typing has been
    // handled, and what was last told.
    int m_acrossCount = 0;
    int m_announced = 0;
    // The sentences of the contradictions the whole text holds, marked
    // wherever they stand.
    QStringList m_contradicting;
};
