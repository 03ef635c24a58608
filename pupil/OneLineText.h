// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupil/StudentRecord.h"

#include <QString>

// The texts of the data window's fields are one line each: they go into one
// line of the characteristic and one line of the settings file. Whatever
// would break or indent that line becomes a blank.
class OneLineText
{
public:
    // Each line break (CR LF counting as one, and the Unicode line and
    // paragraph separators), each tab and each other control character
    // (C0, DEL, C1) becomes one blank.
    static QString from(const QString &text);
    // The record with each of its texts made one line so.
    static StudentRecord from(StudentRecord record);
};
