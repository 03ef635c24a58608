// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/Recipe.h"
#include "pupil/StudentRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One question of the questionnaire: its heading, its option slots and, for
// each slot, whether its radio button counts, the line it appends to the
// draft and the sentence it gives the finished text.
struct Question
{
    struct Option
    {
        Recipe shownText; // evaluated when the question is shown
        std::optional<Recipe> line; // evaluated when the answer is recorded
        bool tested = true; // whether the step looks at this radio button
        // The finished text's sentences, empty for none. "{кто}" marks where
        // the pupil is named when the sentence opens its paragraph.
        QString boy;
        QString girl;
        // The paragraph the sentence goes into.
        QString topic;
        // The option's place on its question's scale, from 1 for the best;
        // 0 where the question has no scale or the option no sentence.
        int place = 0;
        // Phrases of the sentence that state what only the teacher can
        // confirm: places to check.
        QStringList facts;

        const QString &finished(StudentRecord::Sex sex) const
        {
            return sex == StudentRecord::Sex::Girl ? girl : boy;
        }

        bool operator==(const Option &other) const = default;
    };

    QString heading;
    std::array<Option, QuestionnaireSize::optionCount> options;
    QString topic;
    bool scale = false;

    bool operator==(const Question &other) const = default;
};
