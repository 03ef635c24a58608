#pragma once

#include "student/StudentRecord.h"

#include <QString>

#include <array>

// The characteristic a teacher gets by answering every question in turn,
// without going back or editing, and pressing "готово".
class CharacteristicComposer
{
public:
    // answers[k] is the option checked on question k + 1, 1 to 5, or 0 for none.
    using Answers = std::array<int, 32>;

    static QString compose(const StudentRecord &record, const Answers &answers);
};
