// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BoundedRead.h"

#include <QIODevice>

QByteArray BoundedRead::upTo(QIODevice &device, qint64 limit, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    const qint64 wanted = limit + 1;
    QByteArray bytes;
    // A file says how large it is, so its bytes come in one read into one
    // allocation; a pipe or a device is read a piece at a time, the room
    // doubling as it fills.
    constexpr qint64 piece = 64 * 1024;
    const qint64 expected = device.isSequential() ? piece : device.size() - device.pos() + 1;
    bytes.reserve(qsizetype(qBound<qint64>(1, expected, wanted)));
    while (bytes.size() < wanted) {
        const qsizetype before = bytes.size();
        if (bytes.capacity() == before)
            bytes.reserve(qsizetype(qMin<qint64>(wanted, 2 * qint64(before))));
        const qint64 room = qMin<qint64>(wanted, bytes.capacity()) - before;
        bytes.resize(before + qsizetype(room));
        const qint64 read = device.read(bytes.data() + before, room);
        bytes.resize(before + qsizetype(qMax<qint64>(0, read)));
        if (read < 0 && readFailed)
            *readFailed = true;
        if (read <= 0)
            break;
    }
    return bytes;
}

bool BoundedRead::isPastLimit(const QByteArray &bytes, qint64 limit)
{
    return bytes.size() > limit;
}
