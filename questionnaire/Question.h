#pragma once

#include "questionnaire/Recipe.h"

#include <QString>

#include <array>
#include <optional>

// One question of the questionnaire: its heading, its option slots and, for
// each slot, whether its radio button counts and which line it appends.
struct Question
{
    struct Option
    {
        Recipe shownText;           // evaluated when the question is shown
        std::optional<Recipe> line; // evaluated when the answer is recorded
        bool tested = true;         // whether the step looks at this radio button

        bool operator==(const Option &other) const = default;
    };

    QString heading;
    std::array<Option, QuestionnaireSize::optionCount> options;

    bool operator==(const Question &other) const = default;
};
