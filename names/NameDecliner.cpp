// SPDX-License-Identifier: GPL-3.0-or-later
#include "names/NameDecliner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The position of the genitive among the cases a rule's "mods" list gives,
// which start with the genitive (the nominative is the word itself).
constexpr int genitiveIndex = 0;

// A mod says what to do to the end of the word: "-" takes off one letter,
// "." leaves it, any other letter is added.
QString applied(const QString &word, const QString &mod)
{
    QString result = word;
    const bool shouting = word.size() > 1 && word == word.toUpper() && word != word.toLower();
    for (const QChar character : mod) {
        if (character == u'-')
            result.chop(1);
        else if (character != u'.')
            result += shouting ? character.toUpper() : character;
    }
    return result;
}

bool isVowel(QChar letter)
{
    return u"аеёиоуыэюя"_s.contains(letter.toLower());
}

// Surnames keep every letter of the name as typed: Кузнец → Кузнеца,
// Заяц → Заяца, Орёл → Орёла, Кравец → Кравеца, never Кузнца or Кравца. A
// surname is a person's identity in a document: the director, a registry
// or another school must find the word the teacher typed, and documents
// prefer the unchanged stem (official Russian usage allows it for every
// surname, while dropping the vowel makes some, like Кузнца, wrong). The
// rules drop a fleeting vowel for a few endings (-ец, -ок, -овец); such a
// mod is turned into adding the ending to the whole word. First names
// keep their usual forms (Павла, Льва): they are words, not identities.
QString keepingLetters(const QString &word, const QString &mod)
{
    qsizetype removed = 0;
    while (removed < mod.size() && mod.at(removed) == u'-')
        ++removed;
    if (removed == 0 || removed > word.size())
        return mod;
    const QString tail = word.right(removed).toLower();
    QString consonants;
    for (const QChar letter : tail) {
        if (!isVowel(letter))
            consonants += letter;
    }
    const QString added = mod.mid(removed);
    if (consonants.isEmpty() || consonants.size() == tail.size() || !added.startsWith(consonants))
        return mod;
    return added.mid(consonants.size());
}

// Words after the first that stand in lower case within a name.
bool isParticle(const QString &lowerWord)
{
    static const QStringList particles{u"оглы"_s, u"кызы"_s, u"улы"_s, u"уулу"_s, u"фон"_s, u"дер"_s, u"де"_s, u"ван"_s,
                                       u"ди"_s,   u"да"_s,   u"дю"_s,  u"ибн"_s,  u"бен"_s, u"бин"_s, u"ла"_s, u"ле"_s};
    return particles.contains(lowerWord);
}

// The runs of letters in a name, each a start and a length.
QList<std::pair<qsizetype, qsizetype>> wordsOf(const QString &name)
{
    QList<std::pair<qsizetype, qsizetype>> words;
    for (qsizetype start = 0; start < name.size();) {
        if (!name.at(start).isLetter()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < name.size() && name.at(end).isLetter())
            ++end;
        words.append({start, end - start});
        start = end;
    }
    return words;
}

} // namespace

const NameDecliner &NameDecliner::builtIn()
{
    static const NameDecliner decliner(builtInRules());
    return decliner;
}

NameDecliner::NameDecliner(const QByteArray &rulesJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rulesJson, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;

    const auto readRules = [](const QJsonValue &value) {
        QList<Rule> list;
        for (const QJsonValue &entry : value.toArray()) {
            const QJsonObject object = entry.toObject();
            const QJsonArray mods = object.value(u"mods"_s).toArray();
            if (mods.size() <= genitiveIndex)
                continue;
            Rule rule;
            const QString sex = object.value(u"gender"_s).toString();
            rule.sex = sex == u"male"_s ? Rule::Sex::Boy : sex == u"female"_s ? Rule::Sex::Girl : Rule::Sex::Either;
            for (const QJsonValue &test : object.value(u"test"_s).toArray())
                rule.tests.append(test.toString());
            rule.genitiveMod = mods.at(genitiveIndex).toString();
            rule.firstWordOnly = object.value(u"tags"_s).toArray().contains(u"first_word"_s);
            list.append(rule);
        }
        return list;
    };
    const auto readSet = [&](const QString &name) {
        const QJsonObject object = document.object().value(name).toObject();
        return RuleSet{readRules(object.value(u"exceptions"_s)), readRules(object.value(u"suffixes"_s))};
    };
    m_surnames = readSet(u"lastname"_s);
    m_firstNames = readSet(u"firstname"_s);
    m_patronymics = readSet(u"middlename"_s);
    m_hasRules =
        !m_surnames.suffixes.isEmpty() && !m_firstNames.suffixes.isEmpty() && !m_patronymics.suffixes.isEmpty();
}

bool NameDecliner::hasRules() const
{
    return m_hasRules;
}

const NameDecliner::RuleSet &NameDecliner::rules(Kind kind) const
{
    switch (kind) {
    case Kind::Surname:
        return m_surnames;
    case Kind::FirstName:
        return m_firstNames;
    case Kind::Patronymic:
        break;
    }
    return m_patronymics;
}

const NameDecliner::Rule *NameDecliner::find(const QString &word, Kind kind, StudentRecord::Sex sex,
                                             bool firstOfSeveral) const
{
    const QString lower = word.toLower();
    const auto fits = [&](const Rule &rule) {
        if (rule.firstWordOnly && !firstOfSeveral)
            return false;
        return rule.sex == Rule::Sex::Either || (rule.sex == Rule::Sex::Boy) == (sex == StudentRecord::Sex::Boy);
    };
    for (const Rule &rule : rules(kind).exceptions) {
        if (fits(rule) && rule.tests.contains(lower))
            return &rule;
    }
    for (const Rule &rule : rules(kind).suffixes) {
        if (!fits(rule))
            continue;
        for (const QString &ending : rule.tests) {
            if (lower.endsWith(ending))
                return &rule;
        }
    }
    return nullptr;
}

QString NameDecliner::written(const QString &name)
{
    QString result = name;
    const auto words = wordsOf(name);
    for (qsizetype index = 0; index < words.size(); ++index) {
        const auto [start, length] = words.at(index);
        const QString word = name.mid(start, length);
        const QString lower = word.toLower();
        const bool typedInOneCase = word == lower || word == word.toUpper();
        if (!typedInOneCase || (length == 1 && word != lower))
            continue;
        // Only a particle set off by a blank: in Бонч-Бруевич each part is a name.
        const bool afterBlank = start > 0 && name.at(start - 1).isSpace();
        const QString shape =
            index > 0 && afterBlank && isParticle(lower) ? lower : lower.at(0).toUpper() + lower.mid(1);
        result.replace(start, length, shape);
    }
    return result;
}

QString NameDecliner::declineWord(const QString &word, Kind kind, StudentRecord::Sex sex, bool firstOfSeveral,
                                  bool &placed) const
{
    const Rule *rule = find(word, kind, sex, firstOfSeveral);
    placed = rule != nullptr;
    if (!rule)
        return word;
    return applied(word, kind == Kind::Surname ? keepingLetters(word, rule->genitiveMod) : rule->genitiveMod);
}

bool NameDecliner::looksOfOtherSex(const QString &surname, StudentRecord::Sex sex)
{
    static const QStringList girlsEndings{u"ова"_s, u"ева"_s, u"ёва"_s, u"ина"_s, u"ына"_s, u"ая"_s, u"яя"_s};
    static const QStringList boysEndings{u"ов"_s,   u"ев"_s,   u"ёв"_s, u"ин"_s, u"ын"_s,
                                         u"ский"_s, u"цкий"_s, u"ой"_s, u"ый"_s};
    const QString lower = surname.toLower();
    const QStringList &endings = sex == StudentRecord::Sex::Girl ? boysEndings : girlsEndings;
    return std::any_of(endings.cbegin(), endings.cend(), [&](const QString &ending) {
        return lower.size() > ending.size() + 1 && lower.endsWith(ending);
    });
}

NameDecliner::Part NameDecliner::genitive(const QString &typed, Kind kind, StudentRecord::Sex sex) const
{
    const QString name = written(typed);
    // Each word of a double name ("Римский-Корсаков", "Анна Мария") is
    // declined on its own; the blanks and hyphens between words stay.
    const auto words = wordsOf(name);
    Part result{QString(), !words.isEmpty()};
    qsizetype copied = 0;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const auto [start, length] = words.at(index);
        const QString word = name.mid(start, length);
        result.text += name.mid(copied, start - copied);
        copied = start + length;
        // In a compound foreign first name only the last part declines, as
        // a Russian speaker says it: Жан-Поля, Ганс-Христиана. A first part
        // on a vowel is a name of its own (Анны-Марии).
        const bool joinedToNext =
            index + 1 < words.size() && words.at(index + 1).first == copied + 1 && name.at(copied) == u'-';
        if (kind == Kind::FirstName && joinedToNext && !isVowel(word.back()) && word.back().toLower() != u'ь'
            && word.back().toLower() != u'й') {
            result.text += word;
            continue;
        }
        bool placed = false;
        result.text += declineWord(word, kind, sex, index == 0 && words.size() > 1, placed);
        result.declined = result.declined && placed;
        if (placed && kind == Kind::Surname && looksOfOtherSex(word, sex))
            result.guessed = true;
    }
    result.text += name.mid(copied);
    if (result.guessed)
        result.declined = false;
    return result;
}

NameDecliner::Name NameDecliner::genitive(const StudentRecord &record) const
{
    return Name{genitive(record.Surname, Kind::Surname, record.sex),
                genitive(record.FirstName, Kind::FirstName, record.sex),
                genitive(record.Patronymic, Kind::Patronymic, record.sex)};
}
