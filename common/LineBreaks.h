// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

// The one rule for line breaks in a text on its way to a file: CR LF, a lone
// LF, a lone CR and the editor's paragraph and line separators each end a
// line, and each becomes CR LF in the file.
namespace LineBreaks {

// How many code units the break at i takes (2 for CR LF), or 0 when none
// starts there.
inline qsizetype lengthAt(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'\r':
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
        return 1;
    default:
        return 0;
    }
}

} // namespace LineBreaks
