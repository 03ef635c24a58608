// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace nuspell {
inline namespace v5 {
class Dictionary;
}
} // namespace nuspell

// Russian spelling: a Hunspell-format dictionary read by Nuspell, the school
// words of school-words.txt and any words added (the teacher's own). A word
// spelt with ё or with е for it is known when either spelling is. Answers
// are remembered, so a text checked again costs a look-up a word.
class SpellChecker
{
    Q_DECLARE_TR_FUNCTIONS(SpellChecker)

public:
    // Knows the school words only, until a dictionary is loaded.
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // Where dictionaries are looked for: the system's hunspell and myspell
    // folders and a "dictionaries" folder beside the program.
    static QStringList dictionaryFolders();
    // The .aff file of language (a .dic beside it), or empty when none of
    // the folders has it.
    static QString findDictionary(const QString &language = QStringLiteral("ru_RU"));
    // Why there is no spelling when findDictionary() found nothing.
    static Result notFound();

    // A dictionary read from its files and not yet in use. read() touches
    // nothing but those files and what it makes, so it may run on any
    // thread; the checker takes the dictionary on its own thread.
    struct Read
    {
        std::unique_ptr<nuspell::Dictionary> dictionary;
        Result result;
    };
    static Read read(const QString &affixPath);
    // Uses the dictionary read, or says why there is none.
    Result use(Read &&read);

    // Reads the dictionary whose affix file is affixPath.
    Result load(const QString &affixPath);
    // Reads the Russian dictionary from the first folder that has it.
    Result loadInstalled();
    bool isLoaded() const;

    // Whether word (letters, maybe hyphenated) is spelt as the dictionary or
    // the added words have it. Without a dictionary every word is known.
    bool isKnown(const QString &word) const;
    // Spellings the dictionary offers for an unknown word, best first.
    QStringList suggestions(const QString &word) const;

    void addWords(const QStringList &words);
    void addWord(const QString &word);

private:
    bool isKnownWhole(const QString &word) const;
    bool dictionaryHas(const QString &word) const;

    std::unique_ptr<nuspell::Dictionary> m_dictionary;
    // Folded (lower case, ё as е).
    QSet<QString> m_addedWords;
    mutable QHash<QString, bool> m_answers;
};
