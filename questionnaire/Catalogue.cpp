/*
 * Builds the table of questions once and hands out references into it. Each question pairs a
 * heading with its option slots, and a slot holds the text shown beside a radio button and, where
 * there is one, the recipe for the line the answer adds. Recipes are evaluated later against a
 * context with the pupil's name, the words for the pupil's sex and the texts of the options, so
 * the table itself holds nothing about a pupil. Position is meaning here: a question's number and
 * an option's number both follow from the order of the entries.
 */
#include "questionnaire/Catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using R = Recipe;

// A shown text that is a plain literal.
Recipe shown(const QString &text)
{
    return Recipe{R::literal(text)};
}

// A slot whose line is exactly the text shown beside it.
Question::Option alone(int option, const QString &text)
{
    // The line refers to the shown text by number instead of holding a copy, so option must be the
    // slot's own place in its question, counted from 1. With another number the line would repeat
    // a neighbour's text. The context must already hold the evaluated option texts when the line
    // is evaluated.
    return Question::Option{shown(text), Recipe{R::optionText(option)}, true};
}

// A slot whose radio button the step does not look at.
Question::Option untested(const QString &text)
{
    // Without a recipe and with the flag off, the slot adds no line, but it still takes up its
    // place, so the options keep their numbers.
    return Question::Option{shown(text), std::nullopt, false};
}

QList<Question> buildTable()
{
    // A line that ends in R::optionText(n) sits in slot n and continues straight into that slot's
    // shown text. For question 1, option 1, with the pronoun "он", the end reads "по пустякам, он
    // по темпераменту - холерик. "; the blank that opens the shown text is what parts it from the
    // pronoun. Changing a shown text therefore changes such a line too. Entries written with two
    // values leave the third, tested, to its default in Question::Option.
    return {
        // 1. Temperament.
        {u"Особенности функционирования нервной системы:"_s,
         {{
             {shown(u" по темпераменту - холерик. "_s),
              Recipe{R::firstName(),
                     R::literal(u" отличается повышенной эмоциональной возбудимостью, склонен(на) к бурным"
                                u" проявлениям чувств. Вспыльчив(ва), часто бурно вспыхивает по пустякам, "_s),
                     R::pronoun(), R::optionText(1)}},
             {shown(u" по темпераменту - сангвиник"_s),
              Recipe{R::firstName(),
                     R::literal(u"  эмоционально уравновешен, живой и подвижный, но активность проявляет лишь"
                                u" в отдельных областях школьной жизни, "_s),
                     R::pronoun(), R::optionText(2)}},
             {shown(u" по темпераменту - флегматик"_s),
              Recipe{R::firstName(),
                     R::literal(u" обычно спокоен, эмоциональные вспышки случаются крайне редко; менее активен"
                                u" и подвижен, чем одноклассники."_s),
                     R::possessivePhrase(), R::optionText(3)}},
             {shown(u" по темпераменту - меланхолик"_s),
              Recipe{R::firstName(),
                     R::literal(u" всегда спокоен, сильных эмоциональных вспышек у него не бывает; при хорошем"
                                u" здоровье почти всегда вял и апатичен во всех областях школьной жизни. "_s),
                     R::possessivePhrase(), R::optionText(4)}},
             untested(QString()),
         }}},

        // 2. Marks.
        {u"Успеваемость:"_s,
         {{
             {shown(u"отличная"_s),
              Recipe{R::literal(u"В учёбе "_s), R::firstName(),
                     R::literal(u" проявляет старание, учится на одни пятёрки,"_s)}},
             {shown(u"хорошая"_s),
              Recipe{R::literal(u"В учёбе "_s), R::firstName(),
                     R::literal(u" успевает хорошо, учится на четвёрки и пятёрки, особенно любит такие"
                                u" предметы, как_______,"_s)}},
             {shown(u"удовлетворительная"_s),
              Recipe{R::literal(u"В учёбе "_s), R::firstName(),
                     R::literal(u" показывает посредственные результаты, проявляет недостаточное прилежание"
                                u" по предметам___,"_s)}},
             {shown(u"не удовлетворительная"_s),
              Recipe{R::literal(u"В учёбе "_s), R::firstName(),
                     R::literal(u" показывает низкие результаты, имеет неудовлетворительные оценки"
                                u" по предметам ___,."_s)}},
             untested(QString()),
         }}},

        // 3. Activities outside lessons.
        {u"Внешкольные занятия "_s,
         {{
             {shown(u"Занятия общественно полезным трудом"_s),
              Recipe{R::literal(u"принимает активное участие в жизни школы, добросовестно выполняет"
                                u" общественные поручения, обладает организаторскими способностями."_s)}},
             {shown(u"Занятия  в художественной самодеятельности "_s),
              Recipe{R::literal(u"во внеурочное время посещает (танцевальное, музыкальное, художественное)"
                                u" отделение школы искусств, "_s),
                     R::possessivePhrase(), R::literal(u" талантливый ребёнок"_s)}},
             {shown(u"Занятия в кружках, клубах, штабах, бригадах"_s),
              Recipe{R::literal(u"Во внеурочное время посещает ___ кружок, проявляет способности в "_s)}},
             {shown(u"Занятия спортом "_s),
              Recipe{R::literal(u"посещает ___ спортивную секцию, имеет грамоты и спортивные разряды"_s)}},
             untested(QString()),
         }}},

        // QUESTIONS 4-32 GO HERE
    };
}

} // namespace

const QList<Question> &Catalogue::questions()
{
    // The static is filled on the first call, and C++ lets only one thread do it. Later calls
    // return the same list, so references to its questions hold until the program ends.
    static const QList<Question> table = buildTable();
    return table;
}

const Question &Catalogue::question(int number)
{
    // Q_ASSERT is compiled out of release builds, so callers must keep number within range
    // themselves. Question 1 is at index 0.
    Q_ASSERT(number >= 1 && number <= questions().size());
    return questions().at(number - 1);
}
