#pragma once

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
    // The parts of the pupil's name that a text declining the name had to
    // leave as typed.
    QStringList undeclinedNameParts;
    // Unknown words are places when given one.
    const SpellChecker *spellChecker = nullptr;

    // The given name and every word of the record's details.
    static PlaceContext forRecord(const StudentRecord &record, const SpellChecker *spellChecker = nullptr);
};
