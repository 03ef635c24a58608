// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/QuestionnaireState.h"
#include "pupil/StudentRecord.h"

#include <QDateTime>
#include <QString>

// A characteristic being written, as it stood at its last answer or pause in
// typing: enough to put the questionnaire window back exactly where it was.
struct Draft
{
    StudentRecord record;
    // The class file the pupil comes from, and the line of the pupil's row;
    // empty and 0 without a class.
    QString classPath;
    int classLine = 0;
    QuestionnaireState questionnaire;
    // The option checked on the question on screen, 0 for none.
    int checkedOption = 0;
    QString text;
    int cursorPosition = 0;
    QDateTime savedAt;

    bool operator==(const Draft &other) const = default;
};
