// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/Characteristic.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/StringTextBuffer.h"
#include "pupil/StudentRecord.h"

#include <QStringList>

// A questionnaire on a plain string, as the batch tool runs it: the text,
// the characteristic written into it and the engine, wired as the
// questionnaire window wires them to its memo.
struct QuestionnaireSession
{
    // Not started, on text.
    explicit QuestionnaireSession(const QString &text = Characteristic::initialText());
    // Started for pupil on the text the questionnaire window opens with.
    explicit QuestionnaireSession(const StudentRecord &pupil);

    // Starts the questionnaire for pupil; the opening lines are then in.
    void start(const StudentRecord &pupil);
    // Takes the questionnaire up again for pupil from a saved state.
    bool resume(const StudentRecord &pupil, const QuestionnaireState &state);
    // The lines added since start(), without their line breaks.
    QStringList answerLines() const;

    StudentRecord record;
    StringTextBuffer buffer;
    Characteristic characteristic;
    Questionnaire questionnaire;
    // The text as start() left it.
    QString openingText;
};
