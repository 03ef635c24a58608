// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/VisibleText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Goes through UTF-16 text one code point at a time: isHidden() judges it by its Unicode category,
// and escape() spells a hidden one in hexadecimal.
bool isHidden(char32_t codePoint)
{
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate;
}

QString escape(char32_t codePoint)
{
    if (codePoint < 0x100)
        return u"\\x"_s + QString::number(codePoint, 16).rightJustified(2, u'0');
    // The width is fixed by the range, with zeros in front: U+0007 gives \x07, U+E0001 gives
    // \U000e0001.
    if (codePoint < 0x10000)
        return u"\\u"_s + QString::number(codePoint, 16).rightJustified(4, u'0');
    return u"\\U"_s + QString::number(codePoint, 16).rightJustified(8, u'0');
}

} // namespace

QString VisibleText::escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A half without its partner keeps its own value, whose category is surrogate, and so is
        // escaped.
        const bool pair = unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(unit, text.at(i + 1)) : unit.unicode();
        if (isHidden(codePoint))
            result += escape(codePoint);
        else
            result += text.sliced(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return result;
}
