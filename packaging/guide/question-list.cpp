// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the appendix of the teacher's guide that lists the questionnaire:
// every question's heading and the text of each of its options, numbered as
// the radio buttons and as the answer columns of a class file count them.
// The committed docs/guide/questions.md must equal its output (a test checks).

#include "questionnaire/Catalogue.h"

#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shown texts that name the pupil get the words of both sexes.
Recipe::Context bothSexes()
{
    Recipe::Context context;
    context.firstName = u"[Имя]"_s;
    context.pronoun = u"он (она)"_s;
    context.possessivePhrase = u"у него (у неё)"_s;
    context.childNoun = u"Мальчик (Девочка)"_s;
    return context;
}

QString cell(const QString &text)
{
    QString escaped = text.simplified();
    escaped.replace(u'|', u"\\|"_s);
    return escaped;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << u"# Вопросы анкеты\n\n"_s
        << u"Все 32 вопроса анкеты по порядку, с вариантами ответа. Номер варианта — это номер кружка\n"_s
        << u"в окне анкеты и число, которое пишут в столбец Q1 … Q32 файла класса для stelmar-batch\n"_s
        << u"(см. [руководство](README.md#характеристики-всего-класса)). Где в варианте стоит имя\n"_s
        << u"ученика или слова «он», «у него», «Мальчик», программа подставляет имя и слова нужного пола.\n"_s
        << u"Если вариантов меньше пяти, остальные кружки в окне стоят без текста и ничего не добавляют\n"_s
        << u"в характеристику.\n"_s;

    for (int number = 1; number <= QuestionnaireSize::questionCount; ++number) {
        const Question &question = Catalogue::question(number);
        // A line may repeat the texts shown beside the options, as when the
        // answer is recorded.
        Recipe::Context context = bothSexes();
        for (int option = 1; option <= QuestionnaireSize::optionCount; ++option)
            context.optionTexts[option - 1] = question.options[option - 1].shownText.evaluate(context);
        out << u"\n## "_s << number << u". "_s << cell(question.heading) << u"\n\n"_s
            << u"| № | Вариант |\n|---|---|\n"_s;
        for (int option = 1; option <= QuestionnaireSize::optionCount; ++option) {
            const Question::Option &slot = question.options[option - 1];
            const QString shown = cell(slot.shownText.evaluate(context));
            const bool addsLine = slot.tested && slot.line.has_value();
            if (shown.isEmpty() && !addsLine)
                continue;
            QString description = shown;
            if (!addsLine)
                description += u" — не добавляет строки"_s;
            else if (slot.line->evaluate(context).trimmed().isEmpty())
                description +=
                    shown.isEmpty() ? u"(пусто) — добавляет пустую строку"_s : u" — добавляет пустую строку"_s;
            out << u"| "_s << option << u" | "_s << description.trimmed() << u" |\n"_s;
        }
    }
    return 0;
}
