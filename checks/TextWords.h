// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

// The words of a line: runs of letters, with the hyphen of "по-прежнему" and
// the accent marks and soft hyphens some texts carry kept inside a word.
class TextWords
{
public:
    struct Word
    {
        qsizetype start = 0;
        qsizetype length = 0;

        bool operator==(const Word &other) const = default;
    };

    static QList<Word> find(QStringView line);
    // The word as a dictionary spells it: without accents and soft hyphens.
    static QString bare(QStringView word);
    // Lower case, with ё read as е: two spellings of one word compare equal.
    static QString folded(QStringView word);
    static bool hasCyrillic(QStringView word);
    // Cyrillic and other letters in one word: "cтарается" with a Latin "c"
    // looks right and is not, and no dictionary can make it right.
    static bool mixesScripts(QStringView word);
};
