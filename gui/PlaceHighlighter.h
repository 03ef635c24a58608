#pragma once

#include "checks/PlaceFinder.h"

#include <QSyntaxHighlighter>
#include <QTimer>

// Marks the places of the memo as the teacher types: unknown words with a
// red wavy underline, the rest (blanks, endings, names, both sentences of
// a contradiction) with a pale yellow background. Only the paragraph that changed is checked again, so typing
// costs the same in a long text as in a short one; the count of places is
// kept per paragraph and summed once the typing has been handled.
class PlaceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit PlaceHighlighter(QTextDocument *document);

    // Checks the whole document again with finder.
    void setFinder(const PlaceFinder &finder);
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
    void recount();

    PlaceFinder m_finder;
    QTimer m_recount;
    int m_placeCount = 0;
    // The sentences of the contradictions the whole text holds, marked
    // wherever they stand.
    QStringList m_contradicting;
};
