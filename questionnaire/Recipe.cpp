#include "questionnaire/Recipe.h"

#include <algorithm>

Recipe::Recipe(std::initializer_list<Piece> pieces)
    : m_pieces(pieces)
{
}

Recipe::Recipe(const QList<Piece> &pieces)
    : m_pieces(pieces)
{
}

Recipe::Piece Recipe::Piece::inDraftOnly() const
{
    Piece piece = *this;
    piece.inFinished = false;
    return piece;
}

Recipe::Piece Recipe::literal(const Wording &text)
{
    return Piece{PieceKind::Literal, text, 0};
}

Recipe::Piece Recipe::firstName()
{
    return Piece{PieceKind::FirstName, {}, 0};
}

Recipe::Piece Recipe::pronoun()
{
    return Piece{PieceKind::Pronoun, {}, 0};
}

Recipe::Piece Recipe::possessivePhrase()
{
    return Piece{PieceKind::PossessivePhrase, {}, 0};
}

Recipe::Piece Recipe::childNoun()
{
    return Piece{PieceKind::ChildNoun, {}, 0};
}

Recipe::Piece Recipe::optionText(int option)
{
    Q_ASSERT(option >= 1 && option <= QuestionnaireSize::optionCount);
    return Piece{PieceKind::OptionText, {}, option};
}

QString Recipe::evaluate(const Context &context) const
{
    QString text;
    for (const Piece &piece : m_pieces) {
        if (!piece.inFinished && context.style == StudentRecord::Style::Finished)
            continue;
        switch (piece.kind) {
        case PieceKind::Literal:
            text += piece.literal.in(context.style, context.sex);
            break;
        case PieceKind::FirstName:
            text += context.firstName;
            break;
        case PieceKind::Pronoun:
            text += context.pronoun;
            break;
        case PieceKind::PossessivePhrase:
            text += context.possessivePhrase;
            break;
        case PieceKind::ChildNoun:
            text += context.childNoun;
            break;
        case PieceKind::OptionText:
            if (piece.option >= 1 && piece.option <= QuestionnaireSize::optionCount)
                text += context.optionTexts[piece.option - 1];
            break;
        }
    }
    return text;
}

const QList<Recipe::Piece> &Recipe::pieces() const
{
    return m_pieces;
}

bool Recipe::usesKind(PieceKind kind) const
{
    return std::any_of(m_pieces.cbegin(), m_pieces.cend(),
                       [kind](const Piece &piece) { return piece.kind == kind; });
}
