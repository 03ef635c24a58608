// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ReplacedAnswers.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// Compares the file's answers with the chosen ones question by question, and turns the differences
// nobody was shown into a short text.
QList<ReplacedAnswer> ReplacedAnswers::find(const CharacteristicComposer::Answers &inFile,
                                            const CharacteristicComposer::Answers &chosen, const Shown &shown)
{
    QList<ReplacedAnswer> replaced;
    for (int index = 0; index < QuestionnaireSize::questionCount; ++index) {
        const int file = inFile[index];
        // A 0 in the file is no answer, so nothing is lost there; a chosen 0 over the file's 3
        // does count.
        if (file != 0 && file != chosen[index] && !shown[index])
            replaced.append({index + 1, file, chosen[index]});
    }
    return replaced;
}

QString ReplacedAnswers::describe(const QList<ReplacedAnswer> &replaced)
{
    constexpr qsizetype shownAtMost = 8;
    QStringList lines;
    for (const ReplacedAnswer &answer : replaced.mid(0, shownAtMost)) {
        lines.append(u"вопрос "_s + QString::number(answer.question) + u": в файле вариант "_s
                     + QString::number(answer.inFile) + u", в анкете "_s
                     + (answer.chosen == 0 ? u"нет ответа"_s : u"вариант "_s + QString::number(answer.chosen)));
    }
    // Ten replacements give eight lines and a ninth that counts the other 2.
    if (replaced.size() > shownAtMost)
        lines.append(u"… и ещё вопросов: "_s + QString::number(replaced.size() - shownAtMost));
    return lines.join(u'\n');
}
