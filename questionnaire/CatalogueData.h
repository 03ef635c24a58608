// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/Question.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The questionnaire as its data file (catalogue.json) describes it, read
// and checked as a whole: the build checks the file with this reader, and
// the program reads the copy built into it with the same.
struct CatalogueData
{
    // A paragraph of the finished text, in the order of the text.
    struct Topic
    {
        QString key;
        QString name;

        bool operator==(const Topic &other) const = default;
    };

    // Two answers that say opposite things about the pupil.
    struct Contradiction
    {
        int firstQuestion = 0;
        int firstOption = 0;
        int secondQuestion = 0;
        int secondOption = 0;
        QString why;

        bool operator==(const Contradiction &other) const = default;
    };

    QList<Topic> topics;
    // Openings of a sentence that soften it ("Как правило, "): two sentences
    // in a row do not open with the same one.
    QStringList hedges;
    // Words and phrases no finished sentence may hold, matched from the
    // start of a word, in any case.
    QStringList refusedWords;
    QList<Question> questions;
    QList<Contradiction> contradictions;

    // The data, or none and in error what is wrong and where, in Russian.
    static std::optional<CatalogueData> parse(const QByteArray &json, QString *error);

    // The refused word that text holds, or an empty text.
    QString refusedWordIn(const QString &text) const;
};
