#pragma once

#include "questionnaire/Question.h"

#include <QList>

// The fixed questionnaire: 32 questions, numbered from 1.
class Catalogue
{
public:
    static constexpr int questionCount = 32;

    static const QList<Question> &questions();
    static const Question &question(int number);
};
