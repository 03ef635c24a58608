// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// conf.ini as it is before the program writes it back: the program keeps
// every section it does not own, so a file that cannot be read whole must
// not be written over, or what was not read would be lost.
class ExistingIniFile
{
public:
    // The bytes of the file at path, none when there is no file. Fails with
    // the reason, in Russian, when it is there but not a regular file, or
    // cannot be opened or read to its end, or is larger than IniSyntax::largestFile.
    static Result read(const QString &path, QByteArray &bytes);
    // The bytes of an open device to its end, every read checked.
    static Result read(QIODevice &device, QByteArray &bytes);
    // For reading values only: the bytes of the file at path, or none when
    // it is missing, unreadable, larger than IniSyntax::largestFile or not a
    // regular file (a FIFO would hold the window up, a device never end).
    static QByteArray readOrNone(const QString &path);
};
