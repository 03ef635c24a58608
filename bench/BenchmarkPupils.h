// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/CharacteristicComposer.h"
#include "pupil/StudentRecord.h"

#include <QByteArray>
#include <QString>

// Made-up pupils of one school, alike in size to real ones: every pupil has a
// distinct full name, so each gets a file of its own, and answers that vary
// from pupil to pupil and question to question.
class BenchmarkPupils
{
public:
    static StudentRecord record(int pupil);
    static CharacteristicComposer::Answers answers(int pupil);
    // A class file in UTF-8 with a header row and count pupils.
    static QByteArray classFile(int count);
    // A line as long as the questionnaire's longer lines.
    static QString typicalLine(int number);
    // The characteristics of one pupil after another, lineCount lines in
    // all: a long memo in the catalogue's own words.
    static QString longMemo(int lineCount);
};
