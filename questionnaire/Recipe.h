// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/QuestionnaireSize.h"
#include "questionnaire/Wording.h"

#include <QList>
#include <QString>

#include <array>

// A text built by joining pieces in order, with nothing inserted between them:
// literals, the pupil's given name, the sex words of the questionnaire, and the
// option texts of the question being answered.
class Recipe
{
public:
    enum class PieceKind { Literal, FirstName, Pronoun, PossessivePhrase, ChildNoun, OptionText };

    struct Piece
    {
        PieceKind kind = PieceKind::Literal;
        Wording literal; // for Literal
        int option = 0; // 1 to QuestionnaireSize::optionCount, for OptionText
        // False for a piece the finished text leaves out, such as a
        // pronoun its own wording has made needless.
        bool inFinished = true;

        Piece inDraftOnly() const;

        bool operator==(const Piece &other) const = default;
    };

    // The values a recipe is evaluated with.
    struct Context
    {
        QString firstName;
        QString pronoun;
        QString possessivePhrase;
        QString childNoun;
        std::array<QString, QuestionnaireSize::optionCount> optionTexts;
        StudentRecord::Style style = StudentRecord::Style::Draft;
        StudentRecord::Sex sex = StudentRecord::Sex::Boy;
    };

    Recipe() = default;
    Recipe(std::initializer_list<Piece> pieces);
    explicit Recipe(const QList<Piece> &pieces);

    static Piece literal(const Wording &text);
    static Piece firstName();
    static Piece pronoun();
    static Piece possessivePhrase();
    static Piece childNoun();
    static Piece optionText(int option);

    QString evaluate(const Context &context) const;
    const QList<Piece> &pieces() const;
    bool usesKind(PieceKind kind) const;

    bool operator==(const Recipe &other) const = default;

private:
    QList<Piece> m_pieces;
};
