// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupil/StudentRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Puts a pupil's surname, first name and patronymic into the genitive
// ("Кузнецовой Марии Ивановны"), by the petrovich rules for Russian names:
// exceptions for whole words first, then endings, each for a boy, a girl or
// either. A part of a hyphenated or two-word name is declined on its own,
// except the first part of a compound foreign first name (Жан-Поля).
// Each word is first written as a name is (written()).
class NameDecliner
{
public:
    enum class Kind { Surname, FirstName, Patronymic };

    // One part of the name in the genitive. declined is true when the rules
    // placed it for certain, even where its genitive is the word itself
    // (Белых, Дурново); false when no rule fits, or the part is empty, and it
    // stands as typed, or when the form is a guess (guessed): either way a
    // place for the teacher to check.
    struct Part
    {
        QString text;
        bool declined = false;
        // The rules gave the form, but the name does not look like one they
        // are sure of: a boy's surname in a girl's form (Кузнецова), or a
        // girl's in a boy's (Иванов), where the sex or the name may be mistyped.
        bool guessed = false;

        bool operator==(const Part &other) const = default;
    };

    struct Name
    {
        Part surname;
        Part firstName;
        Part patronymic;

        bool operator==(const Name &other) const = default;
    };

    // The rules built into the program.
    static const NameDecliner &builtIn();

    // Rules in petrovich's rules.json form; rules that cannot be read give a
    // decliner that places no name.
    explicit NameDecliner(const QByteArray &rulesJson);

    bool hasRules() const;
    // The name as a document writes it: each word typed all in lower case
    // or all in capitals gets a capital letter and the rest in lower case,
    // each part of a hyphenated word too (римский-корсаков →
    // Римский-Корсаков); a word in mixed case (МакДональд) is the teacher's
    // own spelling and stays. A particle after the first word (оглы, фон,
    // де) is written in lower case.
    static QString written(const QString &name);
    Part genitive(const QString &name, Kind kind, StudentRecord::Sex sex) const;
    Name genitive(const StudentRecord &record) const;

private:
    static QByteArray builtInRules();

    struct Rule
    {
        enum class Sex { Either, Boy, Girl };

        Sex sex = Sex::Either;
        QStringList tests;
        QString genitiveMod;
        bool firstWordOnly = false;
    };
    struct RuleSet
    {
        QList<Rule> exceptions;
        QList<Rule> suffixes;
    };

    const RuleSet &rules(Kind kind) const;
    const Rule *find(const QString &word, Kind kind, StudentRecord::Sex sex, bool firstOfSeveral) const;
    QString declineWord(const QString &word, Kind kind, StudentRecord::Sex sex, bool firstOfSeveral,
                        bool &placed) const;
    static bool looksOfOtherSex(const QString &surname, StudentRecord::Sex sex);

    RuleSet m_surnames;
    RuleSet m_firstNames;
    RuleSet m_patronymics;
    bool m_hasRules = false;
};
