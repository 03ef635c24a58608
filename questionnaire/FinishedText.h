// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/Question.h"
#include "questionnaire/QuestionnaireSize.h"
#include "pupil/StudentRecord.h"

#include <QString>

#include <array>

// The finished text as a school characteristic: after the title, the line
// naming the pupil, the opening, a paragraph for each topic the answers
// speak of, in the catalogue's order, and the line saying what the
// characteristic is for. Within a paragraph the pupil is named once.
class FinishedText
{
public:
    // answers[k] is the option chosen on question k + 1, from 1, or 0 for none.
    using Answers = std::array<int, QuestionnaireSize::questionCount>;

    // The lines, joined by line breaks, with no break after the last.
    static QString compose(const StudentRecord &record, const Answers &answers);

    // What the conclusion says when the teacher gives nothing else.
    static QString defaultPurpose();
    static QString conclusion(const StudentRecord &record);

    // The option's sentence as it reads inside its paragraph, the pupil
    // not named.
    static QString sentence(const Question::Option &option, StudentRecord::Sex sex);
    // The longest part of the option's sentence that every text holding it
    // has as it is, wherever its paragraph names the pupil: how a check
    // finds it.
    static QString lastingPart(const Question::Option &option, StudentRecord::Sex sex);

    // Runs of blanks become one, and none is left before a punctuation mark
    // or after an opening bracket.
    static QString withSingleBlanks(const QString &text);
    // Straight double quotes as «», the opening one after a blank or a
    // bracket or at the start.
    static QString withGuillemets(const QString &text);
};
