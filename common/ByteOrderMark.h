// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The UTF-8 byte-order mark, which every file of this program written in
// UTF-8 begins with and every reader looks for.
inline const QByteArray &utf8ByteOrderMark()
{
    static const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    return mark;
}
