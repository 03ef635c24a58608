// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Text from a file as a message may quote it: control characters (C0, DEL
// and C1), invisible format characters (such as a right-to-left override)
// and halves of surrogate pairs are written as escapes, \x1b or \u202e, so
// that a cell can neither drive the terminal the message goes to nor make
// the message read other than it is. Everything else stays as it is, so
// text that is already escaped comes back unchanged.
class VisibleText
{
public:
    static QString escaped(QStringView text);
};
