// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/CharacteristicComposer.h"

#include <QList>
#include <QString>

#include <array>

// An answer of a class file that a save would replace.
struct ReplacedAnswer
{
    int question = 0;
    int inFile = 0;
    // 0 for none.
    int chosen = 0;

    bool operator==(const ReplacedAnswer &other) const = default;
};

// Which of a class file's answers a save of the questionnaire's would
// replace without the teacher having seen them: an answer the file holds,
// other than the one chosen, on a question where the file's answer was not
// checked on screen (never reached, or before a draft was taken up).
class ReplacedAnswers
{
public:
    using Shown = std::array<bool, QuestionnaireSize::questionCount>;

    static QList<ReplacedAnswer> find(const CharacteristicComposer::Answers &inFile,
                                      const CharacteristicComposer::Answers &chosen, const Shown &shown);
    // One line a question, the first few of them.
    static QString describe(const QList<ReplacedAnswer> &replaced);
};
