#include "names/NameDecliner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

QString NameDecliner::declineWord(const QString &word, Kind kind, StudentRecord::Sex sex, bool firstOfSeveral,
                                  bool &placed) const
{
    const Rule *rule = find(word, kind, sex, firstOfSeveral);
    placed = rule != nullptr;
    return rule ? applied(word, rule->genitiveMod) : word;
}

NameDecliner::Part NameDecliner::genitive(const QString &name, Kind kind, StudentRecord::Sex sex) const
{
    // Each word of a double name ("Римский-Корсаков", "Анна Мария") is
    // declined on its own; the blanks and hyphens between words stay.
    QList<std::pair<qsizetype, qsizetype>> words; // start and length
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

    Part result{QString(), !words.isEmpty()};
    qsizetype copied = 0;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const auto [start, length] = words.at(index);
        result.text += name.mid(copied, start - copied);
        bool placed = false;
        result.text += declineWord(name.mid(start, length), kind, sex, index == 0 && words.size() > 1, placed);
        result.declined = result.declined && placed;
        copied = start + length;
    }
    result.text += name.mid(copied);
    return result;
}

NameDecliner::Name NameDecliner::genitive(const StudentRecord &record) const
{
    return Name{genitive(record.Surname, Kind::Surname, record.sex),
                genitive(record.FirstName, Kind::FirstName, record.sex),
                genitive(record.Patronymic, Kind::Patronymic, record.sex)};
}
