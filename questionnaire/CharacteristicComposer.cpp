// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/CharacteristicComposer.h"

#include "pupil/OneLineText.h"

#include "questionnaire/Characteristic.h"
#include "questionnaire/FinishedText.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/StringTextBuffer.h"

QString CharacteristicComposer::compose(const StudentRecord &given, const Answers &answers)
{
    // Each text one line, as the data window keeps its fields: a line break
    // in a class file's quoted cell would otherwise break the opening lines.
    const StudentRecord record = OneLineText::from(given);
    StringTextBuffer buffer(Characteristic::initialText());
    // About what a characteristic of 32 answers takes, so that the text
    // is seldom moved as it grows.
    buffer.reserve(4096);
    Characteristic characteristic(buffer);
    if (record.style == StudentRecord::Style::Finished) {
        // The text a walk ends with, composed once rather than after every
        // answer.
        characteristic.appendLine(FinishedText::compose(record, answers));
    } else {
        Questionnaire questionnaire;
        questionnaire.start(record, characteristic);
        for (const int answer : answers)
            questionnaire.forward(answer);
    }
    characteristic.appendClosingLines(record);
    return buffer.text();
}
