// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/QuestionnaireSize.h"

#include <QString>

#include <array>

// Where a questionnaire stands, enough to carry on from there later: the
// texts on screen follow from the question and the pupil's record.
struct QuestionnaireState
{
    quint8 questionIndex = 1;
    quint8 questionsLeft = QuestionnaireSize::questionCount;
    bool forwardEnabled = true;
    bool backEnabled = false;
    // What each question's answer added, indexed by question number; at 0,
    // the finished text as it was last composed (empty for the draft).
    std::array<QString, QuestionnaireSize::questionCount + 1> appendedByQuestion{};
    // The option recorded for each question, 1 to 5, or 0 for none.
    std::array<int, QuestionnaireSize::questionCount> answers{};
    bool closingLinesAppended = false;
    // What the signature lines added, so that they can still be taken out.
    QString closingText;

    bool operator==(const QuestionnaireState &other) const = default;
};
