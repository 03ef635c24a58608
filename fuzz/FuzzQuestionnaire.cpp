// SPDX-License-Identifier: GPL-3.0-or-later
// The questionnaire driven by any sequence of presses: forward with any
// option, back, and the teacher typing into or deleting from the memo. It
// must never crash, and as long as the teacher has not typed, the text must
// be exactly that of a forward-only walk through the answers that stand.
#include "FuzzCheck.h"
#include "QuestionnaireSession.h"
#include "SamplePupils.h"

#include "questionnaire/CharacteristicComposer.h"

#include <array>
#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample pupil of either sex, in either style, with or without a first
// name.
StudentRecord pupil(std::uint8_t choice)
{
    StudentRecord record = samplePupil((choice & 1) ? StudentRecord::Sex::Girl : StudentRecord::Sex::Boy,
                                       (choice & 4) ? StudentRecord::Style::Finished : StudentRecord::Style::Draft);
    if (choice & 2)
        record.FirstName.clear();
    return record;
}

// The text of a forward-only walk that answered questions 1 to
// answered.size() with the options given.
QString forwardOnlyText(const StudentRecord &record, const QList<int> &answered)
{
    QuestionnaireSession session(record);
    for (const int option : answered)
        session.questionnaire.forward(option);
    return session.buffer.text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QuestionnaireSession session(pupil(data[0]));
    const StudentRecord &record = session.record;
    StringTextBuffer &buffer = session.buffer;
    Characteristic &characteristic = session.characteristic;
    Questionnaire &questionnaire = session.questionnaire;

    // The option recorded for each question answered so far.
    QList<int> answered;
    bool backEnabled = false;
    bool typed = false;
    bool closed = false;
    for (std::size_t i = 1; i < size && !closed; ++i) {
        const std::uint8_t press = data[i];
        switch (press % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            if (!questionnaire.forwardEnabled())
                break;
            if (answered.size() == 1)
                backEnabled = true;
            answered.append(press % 10);
            questionnaire.forward(press % 10);
            break;
        case 6:
            if (!questionnaire.backEnabled())
                break;
            answered.removeLast();
            backEnabled = answered.size() > 0;
            questionnaire.back();
            break;
        case 7:
            typed = true;
            buffer.append(press < 128 ? u"от руки"_s : u"\n"_s);
            break;
        case 8:
            typed = true;
            buffer.chop(press / 10 % 8);
            break;
        case 9:
            closed = characteristic.appendClosingLines(record);
            break;
        }
        FuzzCheck::require(questionnaire.questionIndex() >= 1 && questionnaire.questionIndex() <= 33,
                           "the question index stays within 1 to 33", QString::number(questionnaire.questionIndex()));
        FuzzCheck::require(questionnaire.shownQuestion() >= 1
                               && questionnaire.shownQuestion() <= QuestionnaireSize::questionCount,
                           "a question of the catalogue is on screen");
        FuzzCheck::require(questionnaire.questionIndex() == answered.size() + 1,
                           "the question index counts the answers that stand");
        FuzzCheck::require(questionnaire.forwardEnabled() == (answered.size() < QuestionnaireSize::questionCount),
                           "forward is enabled until the last question is answered");
        FuzzCheck::require(questionnaire.backEnabled() == backEnabled,
                           "back is enabled by recording question 2 and disabled on returning to question 1");
    }
    if (typed)
        return 0;

    QString expected = forwardOnlyText(record, answered);
    if (closed) {
        StringTextBuffer closing(expected);
        Characteristic(closing).appendClosingLines(record);
        expected = closing.text();
    }
    FuzzCheck::require(buffer.text() == expected,
                       "without typing, the text is that of a forward-only walk through the standing answers",
                       u"got:\n"_s + buffer.text() + u"\nexpected:\n"_s + expected);
    return 0;
}
