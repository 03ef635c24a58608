#pragma once

#include "checks/PlaceFinder.h"

#include <QSyntaxHighlighter>
#include <QTimer>

#include <memory>

// Marks the places of the memo as the teacher types: unknown words with a
// red wavy underline, the rest (blanks, endings, names, both sentences of
// a contradiction) with a pale yellow background. Only the paragraph that changed is checked again, so typing
// costs the same in a long text as in a short one; the count of places is
// kept per paragraph and in a running sum of them all.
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

private:
    // Tells the sum once it has changed.
    void announce();

    PlaceFinder m_finder;
    QTimer m_announce;
    std::shared_ptr<int> m_placeSum = std::make_shared<int>(0);
    // The contradictions of the whole text, found once the typing has been
    // handled, and what was last told.
    int m_acrossCount = 0;
    int m_announced = 0;
    // The sentences of the contradictions the whole text holds, marked
    // wherever they stand.
    QStringList m_contradicting;
};
