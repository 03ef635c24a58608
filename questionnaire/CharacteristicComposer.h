// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/QuestionnaireSize.h"
#include "pupil/StudentRecord.h"

#include <QString>

#include <array>

// The characteristic a teacher gets by answering every question in turn,
// without going back or editing, and pressing "готово".
class CharacteristicComposer
{
public:
    // answers[k] is the option checked on question k + 1, from 1, or 0 for none.
    using Answers = std::array<int, QuestionnaireSize::questionCount>;

    static QString compose(const StudentRecord &record, const Answers &answers);
};
