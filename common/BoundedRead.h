// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QIODevice;

// Reads a device to its end, but never more than a limit and one byte: a
// device that never ends (/dev/zero, a pipe fed forever) or a file far
// larger than any the program writes stops there, and the caller tells
// "too large" by the one byte past the limit.
class BoundedRead
{
public:
    // readFailed, when given, tells a read that failed from the end.
    static QByteArray upTo(QIODevice &device, qint64 limit, bool *readFailed = nullptr);
    // Whether what upTo() returned stopped at the limit.
    static bool isPastLimit(const QByteArray &bytes, qint64 limit);
};
