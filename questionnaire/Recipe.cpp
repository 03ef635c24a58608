// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Recipe.h"

#include <algorithm>

// Turns a list of pieces into one string for a given pupil and style. The static factories make
// pieces that hold just a kind with a wording or an option number, so a recipe can be built before
// the pupil is known. evaluate() looks each piece up through pieceText(), which returns a pointer
// into the piece or the context and copies nothing.
Recipe::Recipe(std::initializer_list<Piece> pieces)
    : m_pieces(pieces)
{
}

Recipe::Recipe(const QList<Piece> &pieces)
    : m_pieces(pieces)
{
}

// Changes a copy, so the piece it is called on still appears in both styles.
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
    // Q_ASSERT is compiled out of release builds; there an option outside 1 to 5 reaches
    // pieceText(), which gives it no text.
    Q_ASSERT(option >= 1 && option <= QuestionnaireSize::optionCount);
    return Piece{PieceKind::OptionText, {}, option};
}

namespace {

// The text a piece stands for, or null for none.
const QString *pieceText(const Recipe::Piece &piece, const Recipe::Context &context)
{
    // Tested ahead of the kind, so a piece of any kind can be left out of the finished text.
    if (!piece.inFinished && context.style == StudentRecord::Style::Finished)
        return nullptr;
    switch (piece.kind) {
    case Recipe::PieceKind::Literal:
        return &piece.literal.in(context.style, context.sex);
    case Recipe::PieceKind::FirstName:
        return &context.firstName;
    case Recipe::PieceKind::Pronoun:
        return &context.pronoun;
    case Recipe::PieceKind::PossessivePhrase:
        return &context.possessivePhrase;
    case Recipe::PieceKind::ChildNoun:
        return &context.childNoun;
    case Recipe::PieceKind::OptionText:
        // Options count from 1 and the array from 0: option 5 reads optionTexts[4].
        if (piece.option >= 1 && piece.option <= QuestionnaireSize::optionCount)
            return &context.optionTexts[piece.option - 1];
        break;
    }
    return nullptr;
}

} // namespace

QString Recipe::evaluate(const Context &context) const
{
    // A recipe of one piece is that piece's text, shared, not copied.
    if (m_pieces.size() == 1) {
        const QString *text = pieceText(m_pieces.first(), context);
        return text ? *text : QString();
    }
    // Adds up the lengths first so that the joined text is allocated once. Both loops skip the
    // same pieces, and a recipe without pieces gives an empty string.
    qsizetype size = 0;
    for (const Piece &piece : m_pieces) {
        if (const QString *text = pieceText(piece, context))
            size += text->size();
    }
    QString text;
    text.reserve(size);
    for (const Piece &piece : m_pieces) {
        if (const QString *pieceValue = pieceText(piece, context))
            text += *pieceValue;
    }
    return text;
}

const QList<Recipe::Piece> &Recipe::pieces() const
{
    return m_pieces;
}

bool Recipe::usesKind(PieceKind kind) const
{
    return std::any_of(m_pieces.cbegin(), m_pieces.cend(), [kind](const Piece &piece) { return piece.kind == kind; });
}
