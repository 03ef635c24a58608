// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/CatalogueData.h"
#include "questionnaire/Question.h"

#include <QList>

// The fixed questionnaire: its questions, numbered from 1, and what the
// finished text is made with. It is read from catalogue.json, which the
// build checks and builds into the program.
class Catalogue
{
public:
    static const QList<Question> &questions();
    static const Question &question(int number);
    static const CatalogueData &data();
};
