// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How big the questionnaire is. Every array, loop and check over questions
// or their option slots takes its bounds from here.
struct QuestionnaireSize
{
    static constexpr int questionCount = 32;
    static constexpr int optionCount = 5;
};
