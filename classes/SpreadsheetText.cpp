// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/SpreadsheetText.h"

namespace {

constexpr QChar apostrophe = u'\'';

bool startsFormula(QChar first)
{
    // A line feed too: the reader gives a carriage return in a cell as one.
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r'
        || first == u'\n';
}

// Whether text is apostrophes (minimum of them) and then a formula's first sign.
bool isFormulaAfterApostrophes(const QString &text, qsizetype minimum)
{
    qsizetype apostrophes = 0;
    while (apostrophes < text.size() && text.at(apostrophes) == apostrophe)
        ++apostrophes;
    return apostrophes >= minimum && apostrophes < text.size() && startsFormula(text.at(apostrophes));
}

} // namespace

bool SpreadsheetText::needsGuard(const QString &text)
{
    return isFormulaAfterApostrophes(text, 0);
}

QString SpreadsheetText::guarded(const QString &text)
{
    return needsGuard(text) ? apostrophe + text : text;
}

QString SpreadsheetText::unguarded(const QString &cell)
{
    return isFormulaAfterApostrophes(cell, 1) ? cell.mid(1) : cell;
}
