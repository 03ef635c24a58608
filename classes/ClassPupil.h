// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/CharacteristicComposer.h"
#include "pupil/StudentRecord.h"

// One pupil of a class file: the details and the answers to the 32 questions.
struct ClassPupil
{
    // The physical line of the class file the pupil's row starts on.
    int line = 0;
    StudentRecord record;
    CharacteristicComposer::Answers answers{};
    // The characteristic saved for the pupil, as the class file records it;
    // empty while none is.
    QString savedFile;

    bool operator==(const ClassPupil &other) const = default;
};
