// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One place in a text that the teacher should look at before the text is
// signed: where it is and what it is.
struct Place
{
    enum class Kind {
        // A run of underscores left for a word ("с __ класса").
        Blank,
        // A bracketed ending or choice between words ("(ой)", "(и,ы)",
        // "(танцевальное, музыкальное, художественное)").
        Choice,
        // A part of the pupil's name that the text could not decline and
        // left as it was typed.
        UndeclinedName,
        // A part of the pupil's name declined by a guess the rules cannot
        // vouch for (a boy's surname in a girl's form, Кузнецовы).
        UnsureName,
        // A given name that is not this pupil's: a line from another pupil's
        // characteristic.
        OtherFirstName,
        // A word the dictionary does not know.
        UnknownWord,
        // A phrase that states what only the teacher can confirm.
        Check,
        // A sentence that says the opposite of another one in the text,
        // which otherLine holds.
        Contradiction,
    };

    // 1-based, in characters (one byte each in a Windows-1251 file).
    int line = 0;
    int column = 0;
    // Where the place starts in the whole text and how long it is, in
    // QString units, to select it.
    qsizetype position = 0;
    qsizetype length = 0;
    Kind kind = Kind::Blank;
    QString text;
    // For a contradiction: the other sentence and its line.
    int otherLine = 0;
    QString otherText{};

    // The kind as the teacher reads it, in Russian.
    static QString kindName(Kind kind);
    // The kind as one English word, for listings a program reads.
    static QString kindKey(Kind kind);
    // The place as the teacher finds it in text, the text it was found in:
    // by its paragraph, which the screen may wrap into several lines, and
    // by the words around it: "пропуск «__» — абзац 5: «учится с __ класса»";
    // a contradiction by both its sentences: "противоречие, абзацы 6 и 8:
    // «…» и «…»".
    QString description(QStringView text) const;

    bool operator==(const Place &other) const = default;
};

using Places = QList<Place>;
