#include "questionnaire/CharacteristicComposer.h"

#include "questionnaire/Characteristic.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/StringTextBuffer.h"

QString CharacteristicComposer::compose(const StudentRecord &record, const Answers &answers)
{
    StringTextBuffer buffer(Characteristic::initialText());
    Characteristic characteristic(buffer);
    Questionnaire questionnaire;
    questionnaire.start(record, characteristic);
    for (const int answer : answers)
        questionnaire.forward(answer);
    characteristic.appendClosingLines(record);
    return buffer.text();
}
