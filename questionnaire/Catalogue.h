#pragma once

#include "questionnaire/Question.h"

#include <QList>

// The fixed questionnaire: its questions, numbered from 1.
class Catalogue
{
public:
    static const QList<Question> &questions();
    static const Question &question(int number);
};
