// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SpellChecker;
struct StudentRecord;

// What the search for places knows about the text's pupil.
struct PlaceContext
{
    // The pupil's given name: any other given name in the text is a place.
    QString firstName;
    // Words the teacher typed as the pupil's, the school's and the signers'
    // details: the text may hold them, known to the dictionary or not.
    QStringList ownWords;
    // Given names of the pupil's classmates, names or not in the list the
    // checks know.
    QStringList otherFirstNames;
    // The pupil's name as a text that declines it wrote it ("Нгуен Марии
    // Ивановны"), the parts of it the rules could not decline, which stand
    // as typed, and those they declined by a guess: where the name stands
    // so, those parts are places. Without the name, every word equal to
    // such a part is one.
    QString declinedName;
    QStringList undeclinedNameParts;
    QStringList unsureNameParts;
    // Phrases that state what only the teacher can confirm; where the text
    // holds one, it is a place to check.
    QStringList checks;
    // Sentences that say opposite things: where the text holds both of a
    // pair, the first is a place that names the second.
    struct Contradiction
    {
        QString first;
        QString second;
    };
    QList<Contradiction> contradictions;
    // Unknown words are places when given one.
    const SpellChecker *spellChecker = nullptr;

    // The given name and every word of the record's details; for a finished
    // text, the name in the genitive and its parts the rules could not place,
    // and the catalogue's facts to check and contradicting sentences.
    static PlaceContext forRecord(const StudentRecord &record, const SpellChecker *spellChecker = nullptr);
};
