// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Windows1251.h"
#include "questionnaire/Catalogue.h"
#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"
#include "questionnaire/FinishedText.h"
#include "questionnaire/QuestionnaireSize.h"

#include "QuestionnaireSession.h"
#include "SamplePupils.h"
#include "TestFiles.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The headings of questions 1 to 32, as the window shows them.
const QStringList headings = {
    u"Особенности функционирования нервной системы:"_s,
    u"Успеваемость:"_s,
    u"Внешкольные занятия "_s,
    u"Отношения к делу:"_s,
    u"Ответственность:"_s,
    u"Инициативность"_s,
    u"Организованность"_s,
    u"Любознательность"_s,
    u"Аккуратность"_s,
    u"Коллективизм"_s,
    u"Честность. Правдивость"_s,
    u"Справедливость."_s,
    u"Бескорыстие."_s,
    u"Общительность"_s,
    u"Чувство товарищества"_s,
    u"Отзывчивость"_s,
    u"Вежливость, тактичность"_s,
    u"Отношение к себе: Скромность."_s,
    u"Уверенность в себе"_s,
    u"Самокритичность."_s,
    u"Умение рассчитывать свои силы"_s,
    u"Стремление к успеху, первенству."_s,
    u"Самоконтроль."_s,
    u"Волевые качества личности. Смелость. "_s,
    u"Решительность."_s,
    u"Настойчивость."_s,
    u"Самообладание."_s,
    u"Авторитет в классе."_s,
    u"Симпатия."_s,
    u"Внимание."_s,
    u"Память."_s,
    u"Мышление."_s,
};

// How a text begins, as an anchored pattern.
const QString oneBlank = u"^ \\S"_s;
// \p{Ll} and \p{Lu} are Unicode classes, so they tell Cyrillic case apart where [a-z] would match
// nothing. The letter must follow the first blank directly, so a text that begins with two blanks
// fails both patterns.
const QString blankLower = u"^ \\p{Ll}"_s;
const QString blankUpper = u"^ \\p{Lu}"_s;
const QString upperNoBlank = u"^\\p{Lu}"_s;

// Escaping makes the words match as plain characters. A blank at the end of the words counts too:
// with "и " the pattern accepts " и редко" but not " или".
QString blankThen(const QString &words)
{
    return u"^ "_s + QRegularExpression::escape(words);
}

// For continuations that start straight at the word because the blanks of the seam stand at the
// end of the shown text, as in q28 option 1 and q32 option 5.
QString noBlankThen(const QString &words)
{
    return u"^"_s + QRegularExpression::escape(words);
}

// How a text ends.
const QString commaBlank = u"\\S, $"_s;
// The \S before the comma and the anchor after it fix the number of blanks exactly. "дела,"
// matches this pattern, "дела, " matches commaBlank and "дела,  " matches commaTwoBlanks; no text
// matches two of the three.
const QString commaNoBlank = u"\\S,$"_s;
const QString commaTwoBlanks = u"\\S,  $"_s;
// \S lets a closing bracket or quotation mark stand before the full stop as well as a letter. The
// three stop patterns exclude each other in the same way as the comma ones, by the blanks between
// the mark and the end.
const QString stop = u"\\S\\.$"_s;
const QString stopBlank = u"\\S\\. $"_s;
const QString stopTwoBlanks = u"\\S\\.  $"_s;
const QString colonTwoBlanks = u"\\S:  $"_s;
// A letter as the very last character: a full stop, a comma or a trailing blank makes the match
// fail, so this states that the text has no closing mark.
const QString lastWord = u"\\p{L}$"_s;
const QString wordThenBlank = u"\\p{L} $"_s;

// What a text must look like. A literal text is given whole; a text the
// teacher's Russian fills in is given by its beginning, ending and the
// fragments it must hold. "{pronoun}" stands for the pupil's pronoun.
struct TextForm
{
    QString exact;
    QString begins;
    QString ends;
    int sentences = 0; // 0 where nothing is said about it
    QStringList fragments;
    QString pattern; // a further pattern the text must match

    // Returns a changed copy, as the two methods below do, so calls can be chained on the
    // temporary that text() returns. This one adds to the fragments already there, while the other
    // two replace the earlier value.
    TextForm with(const QStringList &more) const
    {
        TextForm form = *this;
        form.fragments += more;
        return form;
    }
    // The count is the one sentenceCount() yields, where a full stop followed by a blank and more
    // text opens a new sentence, even before a lower-case word.
    TextForm inSentences(int count) const
    {
        TextForm form = *this;
        form.sentences = count;
        return form;
    }
    // Keeps a single pattern: a second call would drop the first one. It is tried in addition to
    // the beginning and the ending.
    TextForm matching(const QString &more) const
    {
        TextForm form = *this;
        form.pattern = more;
        return form;
    }
};

// Leaves exact null, which is what sends verifyForm() down the path of patterns.
TextForm text(const QString &begins, const QString &ends)
{
    TextForm form;
    form.begins = begins;
    form.ends = ends;
    return form;
}

// A literal text skips writingFault(), so this is the form for wording that must be kept although
// it breaks those rules, such as the two blanks after the comma in q17 option 3.
TextForm literal(const QString &exact)
{
    TextForm form;
    form.exact = exact;
    return form;
}

// What stands before the shown text in the line.
enum class Before { Nothing, FirstName, PronounAndBlank, ChildNoun };

// One row of options_data(). The expected line is made of three parts in this order: the beginning
// chosen by before, the shown text, and the continuation if there is one.
struct OptionForm
{
    int question = 0;
    int option = 0;
    TextForm shown;
    Before before = Before::Nothing;
    // Text that is added to the line after the shown text but is not part of what the teacher
    // sees. Without a value options() demands that nothing follows the shown text.
    std::optional<TextForm> continuation;
    // Blanks where the shown text and the continuation meet, counted on both sides together. Read
    // only when there is a continuation, so -1 in the other rows is never compared.
    int seamBlanks = -1;
};

// The same word serves as the replacement for {pronoun} and as the beginning of the q11 lines.
QString pronounOf(const StudentRecord &record)
{
    return record.sex == StudentRecord::Sex::Girl ? u"она"_s : u"он"_s;
}

// The parts carry no blank of their own except after the pronoun. The shown texts of q10, q11 and
// q18 begin with a blank, so a name is followed by one blank and the pronoun by two: "он" + " " +
// " часто" gives "он  часто".
QString lineBeginning(Before before, const StudentRecord &record)
{
    const bool girl = record.sex == StudentRecord::Sex::Girl;
    switch (before) {
    case Before::Nothing:
        return QString();
    case Before::FirstName:
        return record.FirstName;
    case Before::PronounAndBlank:
        return pronounOf(record) + u' ';
    case Before::ChildNoun:
        return girl ? u"Девочка"_s : u"Мальчик"_s;
    }
    // Reached only by a value outside the enumeration. It gives the function a return on every
    // path without a default label, so a compiler can still warn when a new enumerator is not
    // handled above.
    return QString();
}

// What the teacher sees on one question and what choosing one option adds.
struct Answer
{
    // The question the session really stands on, not the one asked for. Tests compare the two to
    // be sure that the walk ended where it should.
    int shownQuestion = 0;
    QString heading;
    QString shown;
    QString added; // the characteristic's growth, line break included
};

// Goes forward to the question without answering, then chooses option there.
Answer answer(const StudentRecord &record, int question, int option)
{
    QuestionnaireSession session(record);
    Questionnaire &questionnaire = session.questionnaire;
    for (int earlier = 1; earlier < question; ++earlier)
        questionnaire.forward(Questionnaire::noOption);
    Answer result{questionnaire.shownQuestion(), questionnaire.heading(), questionnaire.optionText(option), {}};
    const QString before = session.buffer.text();
    questionnaire.forward(option);
    result.added = session.buffer.text().mid(before.size());
    return result;
}

// The size is tested before the character, so an empty text gives 0. Only the plain blank counts,
// not a tab or a no-break space.
int leadingBlanks(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(count) == u' ')
        ++count;
    return count;
}

// Counts from the end backwards: for "дела,  " it looks at two blanks, stops at the comma and
// returns 2. A text made of blanks alone is counted whole, here and in leadingBlanks().
int trailingBlanks(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(text.size() - 1 - count) == u' ')
        ++count;
    return count;
}

// Searches anywhere in the text, so a pattern fixes a place only through its own ^ or $.
bool matches(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}

// Faults a teacher's eye would catch in a text written for the catalogue.
QString writingFault(const QString &text)
{
    // Latin and Cyrillic letters such as c and с look the same on screen, and Windows-1251 holds
    // both, so the check for storable characters would not notice a mix.
    if (text.contains(QRegularExpression(u"[A-Za-z]"_s)))
        return u"a Latin letter among the Cyrillic"_s;
    // Trimmed first, because blanks at either end are part of many forms and are counted by the
    // patterns and by the seam check instead.
    if (text.trimmed().contains(u"  "_s))
        return u"a doubled blank inside the text"_s;
    // The bracket and the marks are looked for with a blank on their inner side: " ," and "( " are
    // faults, while " (книги" passes.
    if (text.contains(QRegularExpression(u" [,.;:)]|\\( "_s)))
        return u"a blank before a punctuation mark or inside a bracket"_s;
    // The lookahead wants a character after the mark, so a comma that ends the text passes. The
    // full stop is left out of the set, which lets "т.п." stand without a blank.
    if (text.contains(QRegularExpression(u"[,;:](?=\\S)"_s)))
        return u"no blank after a comma, semicolon or colon"_s;
    // Straight quotation marks have no direction, so pairs can be judged only by an even count.
    if (text.contains(QRegularExpression(u"[«»“”„]"_s)) || text.count(u'"') % 2 != 0)
        return u"quotation marks that are not straight pairs"_s;
    return QString();
}

// Counts the breaks between sentences and adds one. "Один. Два. " has one break, since nothing
// follows the second full stop, and gives 2. "т. п." also counts as a break, and an empty text
// gives 1.
int sentenceCount(const QString &text)
{
    return int(text.count(QRegularExpression(u"[.!?] +(?=\\S)"_s))) + 1;
}

void verifyForm(const QString &what, const QString &text, const TextForm &form, const QString &pronoun)
{
    const auto show = [&](const QString &problem) {
        return (what + u": "_s + problem + u"\n  «"_s + text + u"»"_s).toLocal8Bit();
    };
    QVERIFY2(Windows1251::canStore(text), show(u"not storable in Windows-1251"_s).constData());
    if (!form.exact.isNull()) {
        const QString exact = QString(form.exact).replace(u"{pronoun}"_s, pronoun);
        QVERIFY2(text == exact, show(u"differs from «"_s + exact + u"»"_s).constData());
        return;
    }
    QString begins = form.begins;
    begins.replace(u"{pronoun}"_s, pronoun);
    QVERIFY2(matches(text, begins), show(u"does not begin as /"_s + begins + u"/"_s).constData());
    QVERIFY2(matches(text, form.ends), show(u"does not end as /"_s + form.ends + u"/"_s).constData());
    for (const QString &fragment : form.fragments)
        QVERIFY2(text.contains(fragment), show(u"lacks «"_s + fragment + u"»"_s).constData());
    if (form.sentences > 0)
        QVERIFY2(sentenceCount(text) == form.sentences,
                 show(QString::number(sentenceCount(text)) + u" sentences, not "_s + QString::number(form.sentences))
                     .constData());
    if (!form.pattern.isEmpty())
        QVERIFY2(matches(text, form.pattern), show(u"does not match /"_s + form.pattern + u"/"_s).constData());
    const QString fault = writingFault(text);
    QVERIFY2(fault.isEmpty(), show(fault).constData());
}

} // namespace

// Lets QTest columns and QFETCH carry these types through QVariant. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(OptionForm)
Q_DECLARE_METATYPE(StudentRecord)

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void headingsAreShownExactly_data();
    void headingsAreShownExactly();
    void sociabilityTextsDifferOnlyInThePronoun();
    void collectivismWithAnEmptyFirstName();
    void everySentenceIsFoundByAPartNoOtherHolds();
    void finishedSentencesAgreeWithTheGirl_data();
    void finishedSentencesAgreeWithTheGirl();
    void noFinishedSentenceHoldsARefusedWord_data();
    void noFinishedSentenceHoldsARefusedWord();
    void fullWalk_data();
    void fullWalk();
    void everyComposedTextHasItsParagraphsInOrderAndItsConclusion_data();
    void everyComposedTextHasItsParagraphsInOrderAndItsConclusion();
    void draftTextsStayAsTheyWere();
};

void TestCatalogue::options_data()
{
    QTest::addColumn<OptionForm>("form");
    const auto row = [](const char *name, int question, int option, const TextForm &shown,
                        Before before = Before::Nothing) {
        QTest::newRow(name) << OptionForm{question, option, shown, before, std::nullopt, -1};
    };
    const auto twoStage = [](const char *name, int question, int option, const TextForm &shown,
                             const TextForm &continuation, int seamBlanks) {
        QTest::newRow(name) << OptionForm{question, option, shown, Before::Nothing, continuation, seamBlanks};
    };

    // Attitude to work.
    twoStage("q4 option 1: a comma, then the clause goes on without a blank", 4, 1, text(oneBlank, commaBlank),
             text(u"^\\p{Ll}"_s, stop), 1);
    twoStage("q4 option 2: two blanks between the comma and the clause", 4, 2, text(oneBlank, commaBlank),
             text(oneBlank, stop), 2);
    twoStage("q4 option 3: two blanks before the fixed clause on rarely working willingly", 4, 3,
             text(oneBlank, commaBlank), literal(u" и редко охотно берется за работу."_s), 2);
    twoStage("q4 option 4: the line ends in работы with no full stop", 4, 4,
             literal(u" Редко принимает участие в общественных делах, "_s),
             literal(u"чаще всего старается уклониться от любой работы"_s), 1);
    twoStage("q4 option 5: refuses to take part and shirks every task", 4, 5,
             literal(u" Отказывается участвовать в общественных делах, "_s),
             literal(u"всегда уклоняется от выполнения любого дела."_s), 1);
    row("q5 option 1: ends with a bare comma", 5, 1, text(oneBlank, commaNoBlank));
    row("q5 option 2: ends with a bare comma", 5, 2, text(oneBlank, commaNoBlank));
    row("q5 option 3: holds the bracketed (или выполняет плохо)", 5, 3,
        text(oneBlank, commaNoBlank).with({u"(или выполняет плохо)"_s}));
    row("q5 option 4: the fixed порученное ему дело text", 5, 4,
        literal(u" Очень редко выполняет порученное ему дело,"_s));
    row("q5 option 5: the fixed never-finishes text", 5, 5,
        literal(u" Никогда не доводит до конца порученные ему дела,"_s));
    row("q6 option 1: a lower-case word that is not и", 6, 1, text(blankLower, stop).matching(u"^ (?!и )"_s));
    row("q6 option 2: begins with the word и", 6, 2, text(blankThen(u"и "_s), stop));
    row("q6 option 3: the fixed rarely-begins text", 6, 3, literal(u" и редко сам начинает новое дело."_s));
    row("q6 option 4: the fixed almost-never text", 6, 4, literal(u" и почти никогда сам не начинает новое дело."_s));
    row("q6 option 5: the line ends with four blanks", 6, 5,
        literal(u" и не выступает зачинателем какого-либо дела.    "_s));
    row("q7 option 1: ends with a full stop", 7, 1, text(oneBlank, stop));
    row("q7 option 2: ends with a full stop", 7, 2, text(oneBlank, stop));
    row("q7 option 3: ends with its last word", 7, 3, text(oneBlank, lastWord));
    row("q7 option 4: ends with its last word", 7, 4, text(oneBlank, lastWord));
    row("q7 option 5: a slot of one blank appends a line of one blank", 7, 5, literal(u" "_s));
    row("q8 option 1: the only text without a leading blank", 8, 1, text(upperNoBlank, stopBlank));
    row("q8 option 2: ends with a full stop", 8, 2, text(oneBlank, stop));
    row("q8 option 3: ends with a full stop", 8, 3, text(oneBlank, stop));
    row("q8 option 4: ends with a full stop", 8, 4, text(oneBlank, stop));
    row("q8 option 5: the fixed indifferent text", 8, 5, literal(u" Равнодушен к всякого рода новым знаниям."_s));
    twoStage("q9 option 1: two blanks before the sentence on public property", 9, 1, text(oneBlank, stopBlank),
             text(oneBlank, stop), 2);
    twoStage("q9 option 2: one blank before the bracketed school property", 9, 2,
             text(oneBlank, stop).with({u"(книги, конспекты)"_s}),
             text(oneBlank, stop).with({u"(парты, инвентарь т. п.)"_s}), 1);
    twoStage("q9 option 3: two blanks before the indifference to damage", 9, 3, text(oneBlank, stopBlank),
             text(oneBlank, stop), 2);
    row("q9 option 4: the shown text alone, ending with a full stop and a blank", 9, 4, text(oneBlank, stopBlank));
    twoStage("q9 option 5: two blanks before the damage done without a thought", 9, 5, text(oneBlank, stopBlank),
             text(oneBlank, stop), 2);

    // Relations with people.
    for (int option = 1; option <= 4; ++option)
        QTest::addRow("q10 option %d: the given name, then the text's own blank", option)
            << OptionForm{10, option, text(blankLower, commaBlank), Before::FirstName, std::nullopt, -1};
    row("q10 option 5: the motto in double quotes right before the final comma", 10, 5,
        text(blankLower, u": \"Не лезь не в сое дело\", $"_s), Before::FirstName);
    row("q11 option 1: the pronoun, two blanks, two sentences", 11, 1, text(blankLower, stop).inSentences(2),
        Before::PronounAndBlank);
    row("q11 option 2: the pronoun, two blanks, a full stop", 11, 2, text(blankLower, stop), Before::PronounAndBlank);
    row("q11 option 3: the pronoun and the fixed text on lying for gain", 11, 3,
        literal(u" часто говорит неправду ради собственной выгоды."_s), Before::PronounAndBlank);
    row("q11 option 4: the pronoun, two blanks, a full stop", 11, 4, text(blankLower, stop), Before::PronounAndBlank);
    row("q11 option 5: the pronoun and the text with its stray comma", 11, 5,
        literal(u" склонен всегда, говорить не правду."_s), Before::PronounAndBlank);
    row("q12 option 1: capitalised, ends with a comma and a blank", 12, 1, text(blankUpper, commaBlank));
    row("q12 option 2: capitalised, ends with a comma and a blank", 12, 2, text(blankUpper, commaBlank));
    row("q12 option 3: capitalised, ends with a comma and a blank", 12, 3, text(blankUpper, commaBlank));
    row("q12 option 4: the fixed text on not seeking justice", 12, 4, literal(u" Не добивается справедливости, "_s));
    row("q12 option 5: capitalised, ends with a comma and a blank", 12, 5, text(blankUpper, commaBlank));
    row("q13 option 1: ends with a full stop", 13, 1, text(blankLower, stop));
    row("q13 option 2: ends with its last word", 13, 2, text(blankLower, lastWord));
    row("q13 option 3: ends with a full stop", 13, 3, text(blankLower, stop));
    row("q13 option 4: ends with its last word", 13, 4, text(blankLower, lastWord));
    row("q13 option 5: ends with a full stop", 13, 5, text(blankLower, stop));
    const QString peers = u"^ Со сверстниками {pronoun} \\p{Ll}"_s;
    row("q14 option 1: among peers the pronoun is composed in", 14, 1, text(peers, commaBlank));
    row("q14 option 2: among peers, as a rule", 14, 2,
        literal(u" Со сверстниками {pronoun} как правило, с удовольствием общается с людьми, "_s));
    row("q14 option 3: among peers, стремиться as written", 14, 3,
        literal(u" Со сверстниками {pronoun} стремиться общаться с ограниченным кругом людей, "_s));
    row("q14 option 4: among peers the pronoun is composed in", 14, 4, text(peers, commaBlank));
    row("q14 option 5: among peers, the masculine замкнут stays", 14, 5,
        literal(u" Со сверстниками {pronoun} замкнут, необщителен, "_s));
    row("q15 option 1: ends with a full stop", 15, 1, text(blankLower, stop));
    row("q15 option 2: the fixed as-a-rule text", 15, 2, literal(u" как правило, помогает товарищам."_s));
    row("q15 option 3: the fixed when-asked text", 15, 3, literal(u" помогает товарищам, когда его просят."_s));
    row("q15 option 4: one semicolon, ends with its last word", 15, 4,
        text(blankLower, lastWord).matching(u"^[^;]+; [^;]+$"_s));
    row("q15 option 5: ends with a full stop", 15, 5, text(blankLower, stop));
    row("q16 option 1: capitalised, ends with a comma and a blank", 16, 1, text(blankUpper, commaBlank));
    row("q16 option 2: capitalised, ends with a comma and a blank", 16, 2, text(blankUpper, commaBlank));
    row("q16 option 3: capitalised, ends with a comma and a blank", 16, 3, text(blankUpper, commaBlank));
    row("q16 option 4: the fixed hardly-sympathises text", 16, 4, literal(u" Почти не умеет сочувствовать другим, "_s));
    row("q16 option 5: одалживать in double quotes", 16, 5, text(blankUpper, commaBlank).with({u"\"одалживать\""_s}));
    row("q17 option 1: ends with a full stop", 17, 1, text(blankLower, stop));
    row("q17 option 2: ends with a full stop", 17, 2, text(blankLower, stop));
    row("q17 option 3: the fixed text with two blanks after its comma", 17, 3,
        literal(u" часто бывает,  невежлив и нетактичен."_s));
    row("q17 option 4: two sentences from a lower-case word", 17, 4, text(blankLower, stop).inSentences(2));
    row("q17 option 5: two sentences from a capital letter", 17, 5, text(blankUpper, stop).inSentences(2));

    // Attitude to self.
    row("q18 option 1: the child noun, then the predicate and its full stop", 18, 1, text(blankLower, stop),
        Before::ChildNoun);
    row("q18 option 2: the child noun, then the predicate and a comma", 18, 2, text(blankLower, commaBlank),
        Before::ChildNoun);
    row("q18 option 3: the child noun, then the predicate and a comma", 18, 3, text(blankLower, commaBlank),
        Before::ChildNoun);
    row("q18 option 4: the child noun and the masculine он принимает", 18, 4,
        text(blankLower, commaBlank).with({u"он принимает"_s}), Before::ChildNoun);
    row("q18 option 5: the child noun, then the predicate and a comma", 18, 5, text(blankLower, commaBlank),
        Before::ChildNoun);
    row("q19 option 1: no subject, ends with a full stop", 19, 1, text(blankLower, stop));
    row("q19 option 2: two sentences", 19, 2, text(blankLower, stop).inSentences(2));
    row("q19 option 3: the masculine мог бы справиться сам", 19, 3,
        text(blankLower, stop).with({u"мог бы справиться сам"_s}));
    row("q19 option 4: ends with a full stop and a blank", 19, 4, text(blankLower, stopBlank));
    row("q19 option 5: ends with a full stop", 19, 5, text(blankLower, stop));
    row("q20 option 1: the masculine настойчив", 20, 1, text(blankUpper, commaBlank).with({u"настойчив"_s}));
    row("q20 option 2: capitalised, ends with a comma and a blank", 20, 2, text(blankUpper, commaBlank));
    row("q20 option 3: capitalised, ends with a full stop", 20, 3, text(blankUpper, stop));
    row("q20 option 4: capitalised, ends with a comma and a blank", 20, 4, text(blankUpper, commaBlank));
    row("q20 option 5: two sentences ending with a comma and a blank", 20, 5,
        text(blankUpper, commaBlank).inSentences(2));
    row("q21 option 1: по плечу in double quotes", 21, 1, text(blankLower, stop).with({u"\"по плечу\""_s}));
    row("q21 option 2: ends with a full stop", 21, 2, text(blankLower, stop));
    row("q21 option 3: speaks of the pupil as ученик", 21, 3, text(blankLower, stop).with({u"ученик"_s}));
    row("q21 option 4: ends with a full stop", 21, 4, text(blankLower, stop));
    row("q21 option 5: ends with a full stop", 21, 5, text(blankLower, stop));
    row("q22 option 1: быть первым and the bracketed fields as written", 22, 1,
        text(blankUpper, commaBlank).with({u"быть первым"_s, u"(в учебе, спорте и т.п.)"_s}));
    row("q22 option 2: capitalised, ends with a comma and a blank", 22, 2, text(blankUpper, commaBlank));
    row("q22 option 3: capitalised, ends with a comma and a blank", 22, 3, text(blankUpper, commaBlank));
    row("q22 option 4: середняка in double quotes", 22, 4, text(blankUpper, commaBlank).with({u"\"середняка\""_s}));
    row("q22 option 5: capitalised, ends with a comma and a blank", 22, 5, text(blankUpper, commaBlank));
    row("q23 option 1: the fixed text that weighs words and deeds", 23, 1,
        literal(u" тщательно взвешивает свои слова и поступки."_s));
    row("q23 option 2: ends with a full stop", 23, 2, text(blankLower, stop));
    row("q23 option 3: ends with \"везение\" and the full stop", 23, 3, text(blankLower, u"\"везение\"\\.$"_s));
    row("q23 option 4: ends with a full stop", 23, 4, text(blankLower, stop));
    row("q23 option 5: ends with \"везение\" and the full stop", 23, 5, text(blankLower, u"\"везение\"\\.$"_s));

    // Strength of will.
    row("q24 option 1: the masculine сильнее его самого", 24, 1,
        text(blankUpper, commaBlank).with({u"сильнее его самого"_s}));
    row("q24 option 2: the masculine сильнее его самого", 24, 2,
        text(blankUpper, commaBlank).with({u"сильнее его самого"_s}));
    row("q24 option 3: the masculine сильнее его самого", 24, 3,
        text(blankUpper, commaBlank).with({u"сильнее его самого"_s}));
    row("q24 option 4: retreats before strength, comma and blank kept", 24, 4,
        literal(u" В большинстве случаев отступает перед силой, "_s));
    row("q24 option 5: always retreats and is a coward", 24, 5, literal(u" Всегда отступает перед силой, трусит, "_s));
    row("q25 option 1: lower-case, ends with a comma and a blank", 25, 1, text(blankLower, commaBlank));
    row("q25 option 2: lower-case, ends with a comma and a blank", 25, 2, text(blankLower, commaBlank));
    row("q25 option 3: hesitates, with no subject", 25, 3,
        literal(u" иногда колеблется перед ответственным решением, "_s));
    row("q25 option 4: какое - либо with blanks round the hyphen", 25, 4,
        text(blankLower, commaBlank).with({u"какое - либо"_s}));
    row("q25 option 5: какое-либо without blanks", 25, 5, text(blankLower, commaBlank).with({u"какое-либо"_s}));
    row("q26 option 1: ends with a full stop and a blank", 26, 1, text(blankLower, stopBlank));
    row("q26 option 2: two sentences, the second from a lower-case word", 26, 2,
        text(blankLower, stop).inSentences(2).matching(u"\\. \\p{Ll}"_s));
    row("q26 option 3: ends with a full stop", 26, 3, text(blankLower, stop));
    row("q26 option 4: ends with a full stop", 26, 4, text(blankLower, stop));
    row("q26 option 5: ends with a full stop", 26, 5, text(blankLower, stop));
    row("q27 option 1: capitalised, ends with a comma and a blank", 27, 1, text(blankUpper, commaBlank));
    row("q27 option 2: two sentences ending with a comma and a blank", 27, 2,
        text(blankUpper, commaBlank).inSentences(2));
    row("q27 option 3: at times loses control, comma and blank kept", 27, 3,
        literal(u" Порой не умеет справиться со своими эмоциями, "_s));
    row("q27 option 4: the only one ending with a full stop", 27, 4,
        literal(u" Часто не может подавить нежелательные эмоции."_s));
    row("q27 option 5: capitalised, ends with a comma and a blank", 27, 5, text(blankUpper, commaBlank));

    // Standing in class and learning abilities.
    twoStage("q28 option 1: a colon, two blanks and его уважают", 28, 1,
             text(blankThen(u"пользуется "_s), colonTwoBlanks), text(noBlankThen(u"его уважают"_s), stop), 2);
    row("q28 option 2: пользуется, ends with a full stop", 28, 2, text(blankThen(u"пользуется "_s), stop));
    row("q28 option 3: пользуется, ends with a blank and no full stop", 28, 3,
        text(blankThen(u"пользуется "_s), wordThenBlank));
    row("q28 option 4: the fixed text on the other pupils", 28, 4,
        literal(u" пользуется авторитетом у остальных учащихся."_s));
    row("q28 option 5: no authority, no full stop, no trailing blank", 28, 5,
        literal(u" в классе авторитетом не пользуется"_s));
    row("q29 option 1: the line ends with a comma and a blank", 29, 1, text(oneBlank, commaBlank));
    row("q29 option 2: the fixed text on sympathy in class", 29, 2,
        literal(u" В классе ребята относятся к нему с симпатией."_s));
    row("q29 option 3: ends with a full stop", 29, 3, text(oneBlank, stop));
    row("q29 option 4: the fixed text on a few friends", 29, 4, literal(u" Пользуется симпатией у отдельных ребят."_s));
    row("q29 option 5: его(её) stays for either sex", 29, 5, literal(u" В классе его(её) не любят."_s));
    twoStage("q30 option 1: three blanks at the seam before the distraction", 30, 1, text(oneBlank, stopTwoBlanks),
             text(oneBlank, stop), 3);
    twoStage("q30 option 2: two blanks at the seam", 30, 2, text(oneBlank, stopBlank), text(oneBlank, stop), 2);
    twoStage("q30 option 3: two blanks at the seam", 30, 3, text(oneBlank, stopBlank), text(oneBlank, stop), 2);
    twoStage("q30 option 4: two blanks at the seam", 30, 4, text(oneBlank, stopBlank), text(oneBlank, stop), 2);
    twoStage("q30 option 5: three blanks at the seam before мало", 30, 5, text(oneBlank, commaTwoBlanks),
             text(blankThen(u"мало, что усваивает"_s), stop), 3);
    twoStage("q31 option 1: two blanks before Но и", 31, 1, text(oneBlank, stopBlank),
             text(blankThen(u"Но и "_s), stop), 2);
    twoStage("q31 option 2: two blanks at the seam", 31, 2, text(oneBlank, stopBlank), text(oneBlank, stop), 2);
    twoStage("q31 option 3: two blanks at the seam", 31, 3, text(oneBlank, stopBlank), text(oneBlank, stop), 2);
    row("q31 option 4: the shown text alone ends with a full stop and a blank", 31, 4, text(oneBlank, stopBlank));
    row("q31 option 5: the shown text alone ends with a full stop and a blank", 31, 5, text(oneBlank, stopBlank));
    row("q32 option 1: the shown text alone", 32, 1, text(oneBlank, stopBlank));
    twoStage("q32 option 2: two blanks before иногда, ends with a full stop and a blank", 32, 2,
             text(oneBlank, commaBlank), text(blankThen(u"иногда "_s), stopBlank), 2);
    twoStage("q32 option 3: two blanks before обычно", 32, 3, text(oneBlank, commaBlank),
             text(blankThen(u"обычно "_s), stop), 2);
    row("q32 option 4: the shown text alone", 32, 4, text(oneBlank, stopBlank));
    twoStage("q32 option 5: two blanks before при, ends with the closing quote and a full stop", 32, 5,
             text(oneBlank, commaTwoBlanks),
             text(noBlankThen(u"при решении задач"_s), u"\"\\.$"_s).with({u"\"шаблоны\""_s}), 2);
}

// Takes the added line apart from the left: first the beginning and the shown text, then whatever
// is left as the continuation. Both pupils go through the same form, and their texts are compared
// with each other at the end.
void TestCatalogue::options()
{
    QFETCH(OptionForm, form);
    const QString where = u"q"_s + QString::number(form.question) + u" option "_s + QString::number(form.option);
    QStringList lines;
    QStringList shownTexts;
    for (const StudentRecord &record : {samplePupil(StudentRecord::Sex::Girl), samplePupil(StudentRecord::Sex::Boy)}) {
        const Answer result = answer(record, form.question, form.option);
        QCOMPARE(result.shownQuestion, form.question);
        verifyForm(where + u" shown"_s, result.shown, form.shown, pronounOf(record));
        // Without this the loop would go on after a failure inside verifyForm() and report further
        // faults that follow from the first.
        if (QTest::currentTestFailed())
            return;

        // The step adds exactly one line.
        QVERIFY2(result.added.endsWith(u'\n') && result.added.count(u'\n') == 1, qPrintable(result.added));
        // Takes off the line break just checked, so that the blanks at the end of the line can be
        // compared.
        const QString line = result.added.chopped(1);
        const QString beginning = lineBeginning(form.before, record) + result.shown;
        QVERIFY2(line.startsWith(beginning), qPrintable(where + u": «"_s + line + u"»"_s));
        const QString continuation = line.mid(beginning.size());
        if (form.continuation) {
            verifyForm(where + u" continuation"_s, continuation, *form.continuation, pronounOf(record));
            if (QTest::currentTestFailed())
                return;
            // The patterns fix each side on its own; this fixes the sum, so a blank cannot move
            // into or out of the seam unnoticed. For q30 option 5 it is 2 + 1 = 3.
            QCOMPARE(trailingBlanks(result.shown) + leadingBlanks(continuation), form.seamBlanks);
        } else {
            // An empty rest is required here, so text that goes on after the shown part fails even
            // when the shown part is right.
            QCOMPARE(continuation, QString());
        }
        lines << line;
        shownTexts << result.shown;
    }
    // Only the name, the pronoun and the child noun follow the pupil.
    if (form.question != 14)
        QCOMPARE(shownTexts.at(0), shownTexts.at(1));
    // Index 0 is the girl and 1 the boy, in the order of the loop. Where nothing stands before the
    // text, the whole line must be equal, its continuation included. Question 14 is left out
    // because its shown text holds the pronoun.
    if (form.before == Before::Nothing && form.question != 14)
        QCOMPARE(lines.at(0), lines.at(1));
}

// Takes the number of rows from the list itself, so the index question - 1 in the test stays
// within it.
void TestCatalogue::headingsAreShownExactly_data()
{
    QTest::addColumn<int>("question");
    for (int question = 1; question <= headings.size(); ++question)
        QTest::addRow("heading of question %d", question) << question;
}

// Option 1 is chosen only to make the step add something. The heading must not appear in that
// addition, since it belongs to the window and not to the characteristic.
void TestCatalogue::headingsAreShownExactly()
{
    QFETCH(int, question);
    const Answer result = answer(samplePupil(StudentRecord::Sex::Girl), question, 1);
    QCOMPARE(result.shownQuestion, question);
    QCOMPARE(result.heading, headings.at(question - 1));
    QVERIFY(!result.added.contains(result.heading));
}

// Cuts the pronoun out of both texts and demands that the rest be equal. The added line must be
// the shown text and a line break, with nothing before or after it.
void TestCatalogue::sociabilityTextsDifferOnlyInThePronoun()
{
    const QString prefix = u" Со сверстниками "_s;
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option) {
        const Answer girl = answer(samplePupil(StudentRecord::Sex::Girl), 14, option);
        const Answer boy = answer(samplePupil(StudentRecord::Sex::Boy), 14, option);
        QVERIFY2(girl.shown.startsWith(prefix + u"она "_s), qPrintable(girl.shown));
        // The blank after the pronoun is needed: "она" also begins with "он", and without the
        // blank the girl's wording would pass for the boy's.
        QVERIFY2(boy.shown.startsWith(prefix + u"он "_s), qPrintable(boy.shown));
        // The numbers are the lengths of "она" and "он". The prefix has 17 characters, so the
        // girl's text is compared from index 20 and the boy's from 19, both at the blank after the
        // pronoun.
        QCOMPARE(girl.shown.mid(prefix.size() + 3), boy.shown.mid(prefix.size() + 2));
        QCOMPARE(girl.added, girl.shown + u'\n');
        QCOMPARE(boy.added, boy.shown + u'\n');
    }
    QCOMPARE(answer(samplePupil(StudentRecord::Sex::Girl), 14, 5).added,
             u" Со сверстниками она замкнут, необщителен, \n"_s);
}

// With no name the line starts with the shown text and keeps its leading blank: nothing is put in
// the place of the name and the blank is not trimmed.
void TestCatalogue::collectivismWithAnEmptyFirstName()
{
    StudentRecord nameless = samplePupil(StudentRecord::Sex::Boy);
    nameless.FirstName.clear();
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option) {
        const Answer result = answer(nameless, 10, option);
        QVERIFY(result.shown.startsWith(u' '));
        QCOMPARE(result.added, result.shown + u'\n');
    }
}

void TestCatalogue::everySentenceIsFoundByAPartNoOtherHolds()
{
    // The checks find a sentence in the text by its lasting part: no other
    // question's sentence may hold it.
    for (const auto sex : {StudentRecord::Sex::Girl, StudentRecord::Sex::Boy}) {
        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
            for (const Question::Option &option : Catalogue::question(question).options) {
                if (option.finished(sex).isEmpty())
                    continue;
                const QString part = FinishedText::lastingPart(option, sex);
                QVERIFY2(part.size() >= 12, qPrintable(part));
                for (int other = 1; other <= QuestionnaireSize::questionCount; ++other) {
                    for (const Question::Option &another : Catalogue::question(other).options) {
                        QVERIFY2(other == question || !FinishedText::sentence(another, sex).contains(part),
                                 qPrintable(part + u" in "_s + FinishedText::sentence(another, sex)));
                    }
                }
            }
        }
    }
}

void TestCatalogue::finishedSentencesAgreeWithTheGirl_data()
{
    QTest::addColumn<int>("question");
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        QTest::addRow("the finished sentences of question %d", question) << question;
}

void TestCatalogue::finishedSentencesAgreeWithTheGirl()
{
    QFETCH(int, question);
    // Words that speak of the pupil as of a boy, and the draft's bracketed endings.
    const QStringList masculine = {
        u"склонен"_s,      u"Вспыльчив,"_s,    u" сам "_s,      u"Равнодушен"_s, u" ему "_s,       u"у него"_s,
        u"с ним"_s,        u"к нему"_s,        u"поглощён"_s,   u"замкнут,"_s,   u"необщителен"_s, u"невежлив "_s,
        u"он принимает"_s, u"мог бы"_s,        u"настойчив "_s, u"ученик "_s,    u"первым"_s,      u"сильнее его"_s,
        u"его уважают"_s,  u"его не любят"_s,  u"разобрал "_s,  u"(на)"_s,       u"(ва)"_s,        u"(её)"_s,
        u"неискренним"_s,  u"немногословен"_s, u"резким"_s,     u"готов."_s};
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option) {
        const Question::Option &chosen = Catalogue::question(question).options[option - 1];
        const QString sentence = FinishedText::sentence(chosen, StudentRecord::Sex::Girl);
        const QString where =
            u"q"_s + QString::number(question) + u" option "_s + QString::number(option) + u": «"_s + sentence + u"»"_s;
        QCOMPARE(sentence.isEmpty(), FinishedText::sentence(chosen, StudentRecord::Sex::Boy).isEmpty());
        if (sentence.isEmpty())
            continue;
        for (const QString &word : masculine)
            QVERIFY2(!sentence.contains(word), qPrintable(word + u" in "_s + where));
        // Single blanks, none before a punctuation mark, a full stop ends a sentence.
        QVERIFY2(!sentence.contains(QRegularExpression(u"  | [,.;:]|\\.\\s+\\p{Ll}"_s)), qPrintable(where));
        QVERIFY2(Windows1251::canStore(sentence), qPrintable(where));
    }
}

void TestCatalogue::noFinishedSentenceHoldsARefusedWord_data()
{
    QTest::addColumn<QString>("word");
    const CatalogueData &data = Catalogue::data();
    QVERIFY(!data.refusedWords.isEmpty());
    for (const QString &word : data.refusedWords)
        QTest::newRow(qPrintable(u"no sentence says «"_s + word + u"»"_s)) << word;
}

void TestCatalogue::noFinishedSentenceHoldsARefusedWord()
{
    QFETCH(QString, word);
    CatalogueData oneWord;
    oneWord.refusedWords = {word};
    for (const Question &question : Catalogue::questions()) {
        for (const Question::Option &option : question.options) {
            for (const QString *form : {&option.girl, &option.boy})
                QVERIFY2(oneWord.refusedWordIn(*form).isEmpty(), qPrintable(*form));
        }
    }
    // The list is matched from the start of a word and in any case: the
    // word found at the start of a sentence is found.
    QCOMPARE(oneWord.refusedWordIn(u"Обычно: "_s + word.toUpper() + u"."_s), word);
}

void TestCatalogue::fullWalk_data()
{
    QTest::addColumn<StudentRecord>("record");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("fixtureName");

    const StudentRecord girl{.School = u"МБОУ СОШ № 12"_s,
                             .Teacher = u"Кузнецова Е. А."_s,
                             .Director = u"Орлов В. Н."_s,
                             .Grade = u"7 б"_s,
                             .BirthYear = u"2012"_s,
                             .Address = u"г. Тверь, ул. Садовая, д. 8, кв. 14"_s,
                             .Surname = u"Смирнова"_s,
                             .FirstName = u"Ольга"_s,
                             .Patronymic = u"Андреевна"_s,
                             .sex = StudentRecord::Sex::Girl};
    const QList<int> girlAnswers{1, 2, 3, 2, 3, 5, 5, 1, 4, 5, 1, 2, 3, 5, 4, 3,
                                 1, 5, 2, 4, 3, 1, 5, 4, 2, 5, 3, 1, 5, 5, 2, 5};
    const QList<int> boyAnswers{4, 3, 2, 4, 1, 2, 3, 4, 0, 1, 5, 4, 2, 3, 5, 1,
                                2, 3, 5, 1, 2, 3, 4, 5, 3, 1, 2, 3, 4, 1, 1, 2};
    QTest::newRow("a girl's walk with the blank line of q7 and the seams of q28, q30, q32")
        << girl << girlAnswers << u"walk-girl.txt"_s;

    const StudentRecord boy{.School = u"Гимназия № 3"_s,
                            .Teacher = u"Белова Т. С."_s,
                            .Director = u"Ершов А. Ю."_s,
                            .Grade = u"5 в"_s,
                            .BirthYear = u"2014"_s,
                            .Address = u"пос. Берёзовый, ул. Школьная, д. 2"_s,
                            .Surname = u"Соколов"_s,
                            .FirstName = u"Дмитрий"_s,
                            .Patronymic = u"Игоревич"_s,
                            .sex = StudentRecord::Sex::Boy};
    QTest::newRow("a boy's walk with q9 left unanswered and the seams of q30, q31, q32")
        << boy << boyAnswers << u"walk-boy.txt"_s;

    // The same answers as a finished text, and the same answer throughout:
    // the name in the genitive, the answers in paragraphs of a school
    // characteristic, in the pupil's sex and in the wording a director signs.
    StudentRecord finishedGirl = girl;
    finishedGirl.style = StudentRecord::Style::Finished;
    QTest::newRow("the girl's walk as a finished text") << finishedGirl << girlAnswers << u"walk-girl-finished.txt"_s;
    StudentRecord finishedBoy = boy;
    finishedBoy.style = StudentRecord::Style::Finished;
    finishedBoy.Purpose = u"в детскую спортивную школу"_s;
    QTest::newRow("the boy's walk as a finished text, for a sports school")
        << finishedBoy << boyAnswers << u"walk-boy-finished.txt"_s;
    for (const int option : {1, 3, 5}) {
        const QList<int> same(QuestionnaireSize::questionCount, option);
        QTest::addRow("a girl given option %d throughout, finished", option)
            << finishedGirl << same << u"finished-girl-all-%1.txt"_s.arg(option);
        StudentRecord boyForTheSchool = finishedBoy;
        boyForTheSchool.Purpose.clear();
        QTest::addRow("a boy given option %d throughout, finished", option)
            << boyForTheSchool << same << u"finished-boy-all-%1.txt"_s.arg(option);
    }
}

// Composes the text in one call, encodes it as it would be saved and compares it with the fixture.
// It covers what answer() cannot show: the order of the lines and the text around them.
void TestCatalogue::fullWalk()
{
    QFETCH(StudentRecord, record);
    QFETCH(QList<int>, answers);
    QFETCH(QString, fixtureName);
    // Must come before the copy, since std::copy() does not check whether the target has room.
    QCOMPARE(answers.size(), 32);
    CharacteristicComposer::Answers chosen{};
    std::copy(answers.cbegin(), answers.cend(), chosen.begin());
    const QString text = CharacteristicComposer::compose(record, chosen);
    const QByteArray saved = CharacteristicFile::encode(text, CharacteristicFile::Encoding::Windows1251);

    // STELMAR_TEST_DATA comes from the build and has to be a string literal, because
    // QStringLiteral takes nothing else.
    const QByteArray expected = TestFiles::readAll(QStringLiteral(STELMAR_TEST_DATA) + u'/' + fixtureName);
    // Names the fixture when there is nothing to compare with, instead of letting the first line
    // fail with no hint of the cause.
    QVERIFY2(!expected.isEmpty(), qPrintable(fixtureName));
    // Line by line first, so that a difference names its line.
    const QStringList savedLines = Windows1251::decode(saved).split(u"\r\n"_s);
    const QStringList expectedLines = Windows1251::decode(expected).split(u"\r\n"_s);
    // Stops at the shorter list so that at() stays in range. A missing or extra line at the end is
    // caught by the comparison of sizes that follows.
    for (qsizetype index = 0; index < qMin(savedLines.size(), expectedLines.size()); ++index)
        QCOMPARE(savedLines.at(index), expectedLines.at(index));
    QCOMPARE(savedLines.size(), expectedLines.size());
    // The bytes have the last word, since the comparison by lines works on decoded text and serves
    // mainly to give a readable message.
    QCOMPARE(saved, expected);

    // Searches the composed text rather than the encoded bytes, so headings and text are compared
    // as the same kind of string.
    for (const QString &heading : headings)
        QVERIFY2(!text.contains(heading), qPrintable(heading));
}

void TestCatalogue::everyComposedTextHasItsParagraphsInOrderAndItsConclusion_data()
{
    QTest::addColumn<StudentRecord>("record");
    QTest::addColumn<QList<int>>("answers");
    QRandomGenerator random(21);
    for (const auto sex : {StudentRecord::Sex::Girl, StudentRecord::Sex::Boy}) {
        const StudentRecord record = samplePupil(sex, StudentRecord::Style::Finished);
        const char *who = sex == StudentRecord::Sex::Girl ? "a girl" : "a boy";
        for (int option = 0; option <= QuestionnaireSize::optionCount; ++option)
            QTest::addRow("%s given option %d throughout", who, option)
                << record << QList<int>(QuestionnaireSize::questionCount, option);
        for (int set = 1; set <= 40; ++set) {
            QList<int> answers;
            for (int question = 0; question < QuestionnaireSize::questionCount; ++question)
                answers.append(int(random.bounded(QuestionnaireSize::optionCount + 1)));
            QTest::addRow("%s given random answers, set %d", who, set) << record << answers;
        }
    }
}

void TestCatalogue::everyComposedTextHasItsParagraphsInOrderAndItsConclusion()
{
    QFETCH(StudentRecord, record);
    QFETCH(QList<int>, answers);
    CharacteristicComposer::Answers chosen{};
    std::copy(answers.cbegin(), answers.cend(), chosen.begin());
    const QStringList lines = CharacteristicComposer::compose(record, chosen).split(u'\n');
    const CatalogueData &data = Catalogue::data();

    // The title, the pupil's line, the opening; the paragraphs; the
    // conclusion and the signatures.
    QCOMPARE(lines.at(0), u"Характеристика"_s);
    QCOMPARE(lines.at(1), QString());
    QVERIFY(lines.at(2).startsWith(u"учащ"_s) && lines.at(2).endsWith(u" года рождения."_s));
    QVERIFY(lines.at(3).startsWith(u"Проживает по адресу: "_s));
    const qsizetype conclusion = lines.size() - 6;
    QCOMPARE(lines.at(conclusion), u"Характеристика выдана для предъявления по месту требования."_s);
    QCOMPARE(lines.at(conclusion + 1), QString());
    QVERIFY(lines.at(conclusion + 2).startsWith(u"Директор школы:"_s));
    const QStringList paragraphs = lines.mid(4, conclusion - 4);

    // Each topic's sentences in one paragraph, the paragraphs in the
    // catalogue's order.
    QList<int> topicOfParagraph(paragraphs.size(), -1);
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
        const int option = answers.at(question - 1);
        if (option < 1)
            continue;
        const Question::Option &answer = Catalogue::question(question).options[option - 1];
        if (!answer.tested || answer.finished(record.sex).isEmpty())
            continue;
        const QString part = FinishedText::lastingPart(answer, record.sex);
        const qsizetype at = std::find_if(paragraphs.cbegin(), paragraphs.cend(),
                                          [&](const QString &paragraph) { return paragraph.contains(part); })
            - paragraphs.cbegin();
        QVERIFY2(at < paragraphs.size(), qPrintable(part));
        const int topic = int(std::find_if(data.topics.cbegin(), data.topics.cend(),
                                           [&](const CatalogueData::Topic &each) { return each.key == answer.topic; })
                              - data.topics.cbegin());
        QVERIFY2(topicOfParagraph[at] == -1 || topicOfParagraph[at] == topic, qPrintable(paragraphs.at(at)));
        topicOfParagraph[at] = topic;
    }
    QVERIFY(!topicOfParagraph.contains(-1));
    QVERIFY(std::is_sorted(topicOfParagraph.cbegin(), topicOfParagraph.cend()));
    QCOMPARE(QSet<int>(topicOfParagraph.cbegin(), topicOfParagraph.cend()).size(), topicOfParagraph.size());

    // The pupil named once a paragraph; no two sentences in a row soften
    // themselves with the same words.
    const QString pronoun = record.sex == StudentRecord::Sex::Girl ? u"она"_s : u"он"_s;
    const QRegularExpression subject(u"\\b("_s + record.FirstName + u"|"_s + pronoun + u")\\b"_s,
                                     QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::UseUnicodePropertiesOption);
    QString previous;
    for (const QString &paragraph : paragraphs) {
        int named = 0;
        for (QRegularExpressionMatchIterator match = subject.globalMatch(paragraph); match.hasNext(); match.next())
            ++named;
        QVERIFY2(named == 1, qPrintable(paragraph));
        for (const QString &sentence : paragraph.split(QRegularExpression(u"(?<=\\.) (?=\\p{Lu})"_s))) {
            for (const QString &hedge : data.hedges) {
                const QString key = hedge.trimmed().remove(u',').toLower();
                QVERIFY2(!(sentence.toLower().contains(key) && previous.toLower().contains(key)),
                         qPrintable(previous + u" / "_s + sentence));
            }
            previous = sentence;
        }
    }
}

void TestCatalogue::draftTextsStayAsTheyWere()
{
    // Every text the draft shows and every line it adds, for a girl and a
    // boy, as the program has always written them: the catalogue's data
    // must give them back byte for byte.
    QString listing;
    for (const StudentRecord &record : {samplePupil(StudentRecord::Sex::Girl), samplePupil(StudentRecord::Sex::Boy)}) {
        const QString sex = record.sex == StudentRecord::Sex::Girl ? u"girl"_s : u"boy"_s;
        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
            for (int option = 1; option <= QuestionnaireSize::optionCount; ++option) {
                const Answer result = answer(record, question, option);
                const QString where = QString::number(question) + u'.' + QString::number(option) + u' ' + sex;
                listing += where + u" shown|"_s + result.shown + u"|\n"_s;
                listing += where + u" added|"_s + QString(result.added).replace(u'\n', u'$') + u"|\n"_s;
            }
        }
    }
    const QString path = QStringLiteral(STELMAR_TEST_DATA) + u"/draft-catalogue.txt"_s;
    const QStringList expected = QString::fromUtf8(TestFiles::readAll(path)).split(u'\n');
    const QStringList made = listing.split(u'\n');
    for (qsizetype index = 0; index < qMin(made.size(), expected.size()); ++index)
        QCOMPARE(made.at(index), expected.at(index));
    QCOMPARE(made.size(), expected.size());
}

// Starts the tests under QCoreApplication, so they need no display. The .moc file is included
// after it because the class with Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
