// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/Place.h"
#include "checks/PlaceContext.h"

#include <QSet>
#include <QStringView>

#include <optional>

// Finds, in any text, the places the teacher still has to look at: blanks,
// bracketed endings and choices, name parts the text could not decline,
// given names that are not the pupil's, unknown words, facts to check and
// contradictions. Every kind but the contradiction lies within one line, so
// a line can be checked alone when only it changed.
class PlaceFinder
{
public:
    explicit PlaceFinder(const PlaceContext &context = PlaceContext());

    // Lines end in "\n"; the places come in the order of the text.
    Places find(const QString &text) const;
    // The places that take two lines of the text: the contradictions.
    Places findAcrossLines(const QString &text) const;
    // The places of one line (no line break in it), numbered as lineNumber
    // and with positions counted from lineStart.
    Places findInLine(QStringView line, int lineNumber = 1, qsizetype lineStart = 0) const;
    // The pairs of sentences that contradict each other when both are there.
    const QList<PlaceContext::Contradiction> &contradictions() const;

private:
    void findBlanks(QStringView line, Places &places) const;
    void findChoices(QStringView line, Places &places) const;
    void findUndeclinedName(QStringView line, Places &places) const;
    // The kind of place a word of the pupil's name is, if any.
    std::optional<Place::Kind> namePartKind(const QString &folded) const;
    void findWords(QStringView line, Places &places) const;
    void findChecks(QStringView line, Places &places) const;

    // Folded (lower case, ё as е).
    QString m_firstName;
    QSet<QString> m_ownWords;
    QSet<QString> m_otherFirstNames;
    QString m_declinedName;
    QSet<QString> m_undeclinedNameParts;
    QSet<QString> m_unsureNameParts;
    QStringList m_checks;
    QList<PlaceContext::Contradiction> m_contradictions;
    const SpellChecker *m_spellChecker = nullptr;
};
