// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// A row of a class file that names no pupil who can be written, and why.
struct ClassRowError
{
    // The physical line the row starts on.
    int line = 0;
    // One text per fault, each starting "line N: ".
    QStringList messages;

    bool operator==(const ClassRowError &other) const = default;
};
