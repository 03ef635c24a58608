// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/CatalogueData.h"

#include "common/Windows1251.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

using Size = QuestionnaireSize;

// The marks a draft text may hold, and what each stands for.
struct Mark
{
    // Holds the braces as well, because Reader::recipe() compares it with the whole slice of text
    // from "{" to "}".
    QStringView name;
    Recipe::PieceKind kind;
};
const Mark draftMarks[] = {
    {u"{имя}", Recipe::PieceKind::FirstName},           {u"{он}", Recipe::PieceKind::Pronoun},
    {u"{у него}", Recipe::PieceKind::PossessivePhrase}, {u"{Мальчик}", Recipe::PieceKind::ChildNoun},
    {u"{текст}", Recipe::PieceKind::OptionText},
};

// Belongs to the finished sentences alone: it is not among draftMarks, so recipe() refuses it in a
// draft as an unknown mark.
const QString subjectMark = u"{кто}"_s;

// Reads the file's parts, keeping the first thing that is wrong.
class Reader
{
public:
    // Empty as long as nothing is wrong, and failed() relies on that. A recorded problem is never
    // empty, since fail() puts a colon and a blank between place and fault.
    QString problem;

    bool failed() const
    {
        return !problem.isEmpty();
    }

    // Reading goes on after a fault, so one mistake may set off others: an option that is not an
    // object also lacks its texts. Keeping the first message names the cause and drops what
    // followed from it. Callers may therefore call this freely, but must make the more basic check
    // first.
    void fail(const QString &where, const QString &what)
    {
        if (problem.isEmpty())
            problem = where + u": "_s + what;
    }

    // Complains of any key that is not one of known: a misspelt key would
    // otherwise be left out silently.
    void onlyKeys(const QJsonObject &object, const QStringList &known, const QString &where)
    {
        for (const QString &key : object.keys()) {
            if (!known.contains(key))
                fail(where, u"незнакомое поле «"_s + key + u"»"_s);
        }
    }

    // The key must be there and hold a string, but the string may be empty. An option without a
    // finished text thus still has to say so with "" rather than leave the key out.
    QString text(const QJsonObject &object, const QString &key, const QString &where)
    {
        const QJsonValue value = object.value(key);
        if (!value.isString()) {
            fail(where, u"нет текста «"_s + key + u"»"_s);
            return {};
        }
        return value.toString();
    }

    // Unlike text(), refuses empty strings. The search for refused words takes the first letter of
    // each word, and an empty fact would be found in any sentence. A bad entry is still appended,
    // so callers must go by failed() and not by the list.
    QStringList texts(const QJsonValue &value, const QString &where)
    {
        QStringList list;
        if (!value.isArray()) {
            fail(where, u"не список текстов"_s);
            return list;
        }
        for (const QJsonValue &each : value.toArray()) {
            if (!each.isString() || each.toString().isEmpty())
                fail(where, u"в списке не текст или пустой текст"_s);
            list.append(each.toString());
        }
        return list;
    }

    // A draft text as the pieces it is made of.
    std::optional<Recipe> recipe(const QString &text, bool shown, const QString &where)
    {
        // Each turn of the loop takes the literal text up to the next "{", then one mark, and goes
        // on after its "}". So "{имя} читает." becomes a FirstName piece and the literal "
        // читает.".
        QList<Recipe::Piece> pieces;
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype open = text.indexOf(u'{', start);
            const qsizetype literalEnd = open < 0 ? text.size() : open;
            if (literalEnd > start) {
                const QString literal = text.mid(start, literalEnd - start);
                // The literal ends before the next "{", so a "}" inside it has nothing to close.
                if (literal.contains(u'}')) {
                    fail(where, u"«}» без «{»"_s);
                    return std::nullopt;
                }
                pieces.append(Recipe::literal(literal));
            }
            if (open < 0)
                break;
            // The nearest "}" ends the mark, so marks do not nest: "{имя {он}" is taken as one
            // name, matches no mark and is refused.
            const qsizetype close = text.indexOf(u'}', open);
            if (close < 0) {
                fail(where, u"«{» без «}»"_s);
                return std::nullopt;
            }
            const QStringView name = QStringView(text).mid(open, close + 1 - open);
            const Mark *mark = nullptr;
            for (const Mark &each : draftMarks) {
                if (each.name == name)
                    mark = &each;
            }
            // The text shown beside a button names the pupil only by the
            // pronoun: it is made before the answer.
            if (!mark || (shown && mark->kind != Recipe::PieceKind::Pronoun)) {
                fail(where, u"незнакомая метка "_s + name.toString());
                return std::nullopt;
            }
            // The option number stays 0 here, since this method does not know which option it
            // reads; readOption() puts the real one into the {текст} pieces.
            pieces.append(Recipe::Piece{mark->kind, {}, 0});
            start = close + 1;
        }
        // An empty text is allowed and still gives a recipe of one piece, an empty literal.
        if (pieces.isEmpty())
            pieces.append(Recipe::literal(QString()));
        return Recipe(pieces);
    }
};

QString optionWhere(int question, int option)
{
    return u"вопрос "_s + QString::number(question) + u", вариант "_s + QString::number(option);
}

// What a teacher would mend in a finished sentence, or an empty text.
QString sentenceFault(const QString &text, const CatalogueData &data)
{
    // Tested on the text with its mark, which the following checks no longer see.
    if (text.count(subjectMark) > 1)
        return u"метка {кто} стоит больше одного раза"_s;
    // The sentence as it stands inside its paragraph.
    const QString plain = QString(text).remove(subjectMark + u' ');
    // The mark was removed together with one blank, so that "Обычно {кто} читает." is checked as
    // "Обычно читает." without a double blank. A {кто} with no blank after it was not removed, and
    // its braces are caught here like those of any other mark.
    if (plain.contains(u'{') || plain.contains(u'}'))
        return u"незнакомая метка: в готовом тексте есть только {кто}, и после неё пробел"_s;
    if (!plain.front().isUpper())
        return u"предложение начинается не с заглавной буквы"_s;
    if (!plain.endsWith(u'.'))
        return u"предложение не кончается точкой"_s;
    if (plain.contains(u"  "_s) || plain != plain.trimmed())
        return u"лишний пробел"_s;
    if (plain.contains(u'"'))
        return u"прямые кавычки: пишите «»"_s;
    if (plain.contains(u'(') || plain.contains(u')'))
        return u"скобки: выберите один вариант или оставьте пропуск ___"_s;
    if (!Windows1251::canStore(plain))
        return u"знак, которого нет в Windows-1251"_s;
    if (const QString refused = data.refusedWordIn(plain); !refused.isEmpty())
        return u"недопустимое слово «"_s + refused + u"»"_s;
    // Goes back to the text with its mark, because the place of {кто} is what matters. The hedge
    // is compared with its own trailing blank, if it has one, and the mark must follow at once.
    for (const QString &hedge : data.hedges) {
        if (text.startsWith(hedge) && !text.mid(hedge.size()).startsWith(subjectMark))
            return u"после «"_s + hedge.trimmed() + u"» должна стоять метка {кто}"_s;
    }
    return QString();
}

// Fills question.options[index]. The question's topic and scale must be set already, and data must
// hold the topics, hedges and refused words, since the option is checked against all of these.
void readOption(Reader &read, const QJsonObject &object, const CatalogueData &data, Question &question, int number,
                int index)
{
    const QString where = optionWhere(number, index + 1);
    read.onlyKeys(object,
                  {u"shown"_s, u"draft"_s, u"finished"_s, u"girl"_s, u"boy"_s, u"topic"_s, u"place"_s, u"facts"_s},
                  where);
    Question::Option &option = question.options[index];
    if (const std::optional<Recipe> shown = read.recipe(read.text(object, u"shown"_s, where), true, where))
        option.shownText = *shown;
    const QJsonValue draft = object.value(u"draft"_s);
    // A missing "draft" is not null: that option is tested and gets the default line below. Only
    // an explicit null makes an option that adds no line.
    option.tested = !draft.isNull();
    if (draft.isUndefined()) {
        // With no "draft" the line is the option's own shown text. Options are numbered from 1 in
        // a recipe but from 0 in the array, hence index + 1.
        option.line = Recipe{Recipe::optionText(index + 1)};
    } else if (draft.isString()) {
        option.line = read.recipe(draft.toString(), false, where);
        if (option.line) {
            // {текст} means the text of this very option, so its pieces get the number that
            // recipe() left at 0; the other pieces stay as they were.
            QList<Recipe::Piece> pieces = option.line->pieces();
            for (Recipe::Piece &piece : pieces) {
                if (piece.kind == Recipe::PieceKind::OptionText)
                    piece = Recipe::optionText(index + 1);
            }
            option.line = Recipe(pieces);
        }
    } else if (!draft.isNull()) {
        read.fail(where, u"«draft» не текст и не null"_s);
    }

    // Either "finished" serves both sexes, or "girl" and "boy" must both be there. With "finished"
    // the same text is read into both fields, so the later checks need not tell the two cases
    // apart.
    const bool sameForBoth = object.contains(u"finished"_s);
    if (sameForBoth && (object.contains(u"girl"_s) || object.contains(u"boy"_s)))
        read.fail(where, u"и «finished», и «girl» или «boy»: оставьте одно"_s);
    option.girl = read.text(object, sameForBoth ? u"finished"_s : u"girl"_s, where);
    option.boy = read.text(object, sameForBoth ? u"finished"_s : u"boy"_s, where);
    if (!option.tested && !(option.girl.isEmpty() && option.boy.isEmpty()))
        read.fail(where, u"у варианта без черновика («draft»: null) не может быть готового текста"_s);
    // readAnswer() relies on this: it looks at the girl's text alone to learn whether an option
    // has a finished text.
    if (option.girl.isEmpty() != option.boy.isEmpty())
        read.fail(where, u"готовый текст есть только для одного пола"_s);
    for (const QString *form : {&option.girl, &option.boy}) {
        if (form->isEmpty())
            continue;
        if (const QString fault = sentenceFault(*form, data); !fault.isEmpty())
            read.fail(where, fault + u": «"_s + *form + u"»"_s);
    }

    // An option may go into another paragraph than its question; without a "topic" of its own it
    // takes the question's.
    option.topic = object.contains(u"topic"_s) ? read.text(object, u"topic"_s, where) : question.topic;
    const bool knownTopic = std::any_of(data.topics.cbegin(), data.topics.cend(),
                                        [&](const CatalogueData::Topic &topic) { return topic.key == option.topic; });
    if (!knownTopic)
        read.fail(where, u"незнакомый абзац «"_s + option.topic + u"»"_s);

    const QJsonValue place = object.value(u"place"_s);
    if (!place.isUndefined()) {
        // toInt() gives the default 0 for a fraction or for a value that is not a number, so 2.5
        // and "3" both fall below 1 and are refused.
        const int value = place.toInt(0);
        if (!question.scale)
            read.fail(where, u"у вопроса нет шкалы («scale»: false), а у варианта есть место «place»"_s);
        else if (value < 1 || value > Size::optionCount || place.toDouble() != value)
            read.fail(where, u"место на шкале не число от 1 до 5"_s);
        option.place = value;
    } else if (question.scale && !option.girl.isEmpty()) {
        // On a scale question an option may go without a place only when it has no finished text.
        read.fail(where, u"нет места на шкале «place»"_s);
    }

    if (object.contains(u"facts"_s)) {
        option.facts = read.texts(object.value(u"facts"_s), where + u", «facts»"_s);
        // A fact must stand letter for letter in both forms, so a word whose ending differs
        // between girl and boy cannot be part of one.
        for (const QString &fact : std::as_const(option.facts)) {
            if (!option.girl.contains(fact) || !option.boy.contains(fact))
                read.fail(where, u"факта «"_s + fact + u"» нет в готовом тексте"_s);
        }
    }
}

void readQuestion(Reader &read, const QJsonValue &value, CatalogueData &data, int number)
{
    const QString where = u"вопрос "_s + QString::number(number);
    const QJsonObject object = value.toObject();
    if (!value.isObject()) {
        read.fail(where, u"не объект"_s);
        return;
    }
    read.onlyKeys(object, {u"number"_s, u"heading"_s, u"topic"_s, u"scale"_s, u"options"_s}, where);
    if (object.value(u"number"_s).toInt() != number)
        read.fail(where, u"«number» не "_s + QString::number(number) + u": вопросы идут по порядку"_s);
    Question question;
    question.heading = read.text(object, u"heading"_s, where);
    question.topic = read.text(object, u"topic"_s, where);
    if (!object.value(u"scale"_s).isBool())
        read.fail(where, u"«scale» не true и не false"_s);
    question.scale = object.value(u"scale"_s).toBool();
    const QJsonArray options = object.value(u"options"_s).toArray();
    // Checked before the loop, which fills one slot of the question for each entry.
    if (options.size() != Size::optionCount) {
        read.fail(where, u"вариантов не 5"_s);
        return;
    }
    for (int index = 0; index < Size::optionCount; ++index) {
        if (!options.at(index).isObject())
            read.fail(optionWhere(number, index + 1), u"не объект"_s);
        readOption(read, options.at(index).toObject(), data, question, number, index);
    }
    QSet<int> places;
    for (const Question::Option &option : question.options) {
        // Place 0 means that the option has none, and several options may share it.
        if (option.place != 0 && places.contains(option.place))
            read.fail(where, u"два варианта на месте "_s + QString::number(option.place) + u" шкалы"_s);
        places.insert(option.place);
    }
    data.questions.append(question);
}

// "4.5": question 4, option 5, which must give the finished text a sentence.
bool readAnswer(Reader &read, const QString &text, const CatalogueData &data, int &question, int &option,
                const QString &where)
{
    const QStringList parts = text.split(u'.');
    bool questionOk = false;
    bool optionOk = false;
    if (parts.size() == 2) {
        // Both numbers count from 1. They are read only when there are exactly two parts; for "4"
        // or "4.5.1" the flags stay false, and the condition below stops before it looks at the
        // numbers.
        question = parts.at(0).toInt(&questionOk);
        option = parts.at(1).toInt(&optionOk);
    }
    if (!questionOk || !optionOk || question < 1 || question > data.questions.size() || option < 1
        || option > Size::optionCount) {
        read.fail(where, u"«"_s + text + u"» не вопрос и вариант, как «4.5»"_s);
        return false;
    }
    if (data.questions.at(question - 1).options[option - 1].girl.isEmpty()) {
        read.fail(where, u"у варианта "_s + text + u" нет готового текста"_s);
        return false;
    }
    return true;
}

// Must run after all the questions are read, since readAnswer() looks up each answer in
// data.questions.
void readContradictions(Reader &read, const QJsonValue &value, CatalogueData &data)
{
    if (!value.isArray()) {
        read.fail(u"«contradictions»"_s, u"не список"_s);
        return;
    }
    int row = 0;
    for (const QJsonValue &each : value.toArray()) {
        const QString where = u"противоречие "_s + QString::number(++row);
        const QJsonObject object = each.toObject();
        read.onlyKeys(object, {u"first"_s, u"second"_s, u"why"_s}, where);
        CatalogueData::Contradiction pair;
        // A row that is not an object arrives here as an empty one and fails for want of "first".
        // Stopping at the first bad answer loses no message, as only the first problem is kept.
        if (!readAnswer(read, read.text(object, u"first"_s, where), data, pair.firstQuestion, pair.firstOption, where)
            || !readAnswer(read, read.text(object, u"second"_s, where), data, pair.secondQuestion, pair.secondOption,
                           where))
            return;
        pair.why = read.text(object, u"why"_s, where);
        if (pair.why.trimmed().isEmpty())
            read.fail(where, u"не сказано, в чём противоречие («why»)"_s);
        if (pair.firstQuestion == pair.secondQuestion)
            read.fail(where, u"варианты одного вопроса не выбирают вместе"_s);
        for (const CatalogueData::Contradiction &earlier : std::as_const(data.contradictions)) {
            // The order within a pair does not matter: after 4.5 with 7.1, a row 7.1 with 4.5 is a
            // repeat too.
            const bool same = earlier.firstQuestion == pair.firstQuestion && earlier.firstOption == pair.firstOption
                && earlier.secondQuestion == pair.secondQuestion && earlier.secondOption == pair.secondOption;
            const bool turned = earlier.firstQuestion == pair.secondQuestion && earlier.firstOption == pair.secondOption
                && earlier.secondQuestion == pair.firstQuestion && earlier.secondOption == pair.firstOption;
            if (same || turned)
                read.fail(where, u"эта пара уже есть"_s);
        }
        data.contradictions.append(pair);
    }
}

QString syntaxWhere(const QByteArray &json, int offset)
{
    // Turns the parser's byte offset into a line and a column, both from 1. The column counts
    // decoded characters, as a Cyrillic letter takes two bytes in UTF-8. On the first line
    // lastIndexOf() gives -1, so the count starts at byte 0.
    const QByteArray before = json.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
    return u"строка "_s + QString::number(line) + u", знак "_s + QString::number(column);
}

} // namespace

QString CatalogueData::refusedWordIn(const QString &text) const
{
    for (const QString &word : refusedWords) {
        // A listed word counts only where a word of the text begins, in any case and with any
        // ending. With "лень" listed, "олень" passes but "ленью" is refused. The search goes on
        // past a match inside a word, so "олень и лень" is refused for its second match. An entry
        // that does not begin with a letter is refused wherever it stands.
        for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            if (at == 0 || !text.at(at - 1).isLetter() || !word.front().isLetter())
                return word;
        }
    }
    return QString();
}

std::optional<CatalogueData> CatalogueData::parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    Reader read;
    if (parseError.error != QJsonParseError::NoError)
        read.fail(syntaxWhere(json, parseError.offset), parseError.errorString());
    // After a syntax error, or when the file holds an array, this is an empty object. The steps
    // below then find nothing, and their complaints do not replace the first one.
    const QJsonObject root = document.object();
    if (!read.failed() && !document.isObject())
        read.fail(u"файл"_s, u"не объект JSON"_s);
    read.onlyKeys(root,
                  {u"comment"_s, u"topics"_s, u"hedges"_s, u"refusedWords"_s, u"questions"_s, u"contradictions"_s},
                  u"файл"_s);

    CatalogueData data;
    // Topics, hedges and refused words are read before the questions, whatever their order in the
    // file, because each option is checked against them.
    for (const QJsonValue &each : root.value(u"topics"_s).toArray()) {
        const QJsonObject object = each.toObject();
        read.onlyKeys(object, {u"key"_s, u"name"_s}, u"«topics»"_s);
        Topic topic{read.text(object, u"key"_s, u"«topics»"_s), read.text(object, u"name"_s, u"«topics»"_s)};
        for (const Topic &earlier : std::as_const(data.topics)) {
            if (earlier.key == topic.key)
                read.fail(u"«topics»"_s, u"абзац «"_s + topic.key + u"» назван дважды"_s);
        }
        data.topics.append(topic);
    }
    if (data.topics.isEmpty())
        read.fail(u"«topics»"_s, u"нет абзацев"_s);
    data.hedges = read.texts(root.value(u"hedges"_s), u"«hedges»"_s);
    data.refusedWords = read.texts(root.value(u"refusedWords"_s), u"«refusedWords»"_s);

    const QJsonArray questions = root.value(u"questions"_s).toArray();
    if (!read.failed() && questions.size() != Size::questionCount)
        read.fail(u"«questions»"_s, u"вопросов не "_s + QString::number(Size::questionCount));
    // Stops at the first faulty question. It also does not start after an earlier fault, so the
    // sentence checks never meet the empty words or hedges that texts() lets into its list.
    for (int index = 0; !read.failed() && index < questions.size(); ++index)
        readQuestion(read, questions.at(index), data, index + 1);
    if (!read.failed())
        readContradictions(read, root.value(u"contradictions"_s), data);

    // The data is given out whole or not at all. error is written only on failure, so a caller's
    // text in it survives a success, and it may be null.
    if (read.failed()) {
        if (error)
            *error = read.problem;
        return std::nullopt;
    }
    return data;
}
