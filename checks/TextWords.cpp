// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/TextWords.h"

#include <QString>

#include <algorithm>

namespace {

// Cuts a line into words and brings their spellings to one form for comparing. find() returns
// spans of the line as written, accents and soft hyphens included; folded() builds on bare(),
// which drops both. The script tests judge a word character by character, and nothing is kept
// between calls.
const QChar softHyphen = QChar(0x00AD);

bool isWordPart(QChar character)
{
    return character.isLetter() || character.isMark() || character == softHyphen;
}

bool isCyrillic(QChar character)
{
    return character.script() == QChar::Script_Cyrillic;
}

} // namespace

QList<TextWords::Word> TextWords::find(QStringView line)
{
    QList<Word> words;
    const qsizetype size = line.size();
    qsizetype index = 0;
    while (index < size) {
        if (!line[index].isLetter()) {
            ++index;
            continue;
        }
        const qsizetype start = index;
        while (index < size) {
            if (isWordPart(line[index])) {
                ++index;
            } else if (line[index] == u'-' && index + 1 < size && line[index + 1].isLetter()) {
                // The hyphen and the letter after it go together, so "a-b" is one word of length
                // 3, while a trailing or doubled hyphen ends the word.
                index += 2;
            } else {
                break;
            }
        }
        words.append(Word{start, index - start});
    }
    return words;
}

QString TextWords::bare(QStringView word)
{
    QString result;
    result.reserve(word.size());
    for (const QChar character : word) {
        if (character != softHyphen && !character.isMark())
            result += character;
    }
    return result;
}

QString TextWords::folded(QStringView word)
{
    QString result = bare(word).toLower();
    // Lower case comes first, so Ё is covered too.
    result.replace(u'ё', u'е');
    return result;
}

bool TextWords::hasCyrillic(QStringView word)
{
    return std::any_of(word.cbegin(), word.cend(), isCyrillic);
}

bool TextWords::mixesScripts(QStringView word)
{
    return hasCyrillic(word) && std::any_of(word.cbegin(), word.cend(), [](QChar c) {
               // Hyphens and accent marks are not letters, so they never make a word mixed.
               return c.isLetter() && !isCyrillic(c) && c.script() != QChar::Script_Common
                   && c.script() != QChar::Script_Inherited;
           });
}
