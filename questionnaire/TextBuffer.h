// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the characteristic's text lives: a plain string in the core and the
// batch tool, the editable memo in the window. Only the end of the text is
// touched by the program, so a buffer never needs to copy the whole text.
class TextBuffer
{
public:
    virtual ~TextBuffer();

    virtual QString text() const = 0;
    virtual qsizetype length() const = 0;
    // The last count characters, or the whole text when it is shorter.
    virtual QString tail(qsizetype count) const = 0;
    // Whether the text ends with text; by default through tail().
    virtual bool endsWith(QStringView text) const;
    virtual void append(const QString &text) = 0;
    // Drops the last count characters.
    virtual void chop(qsizetype count) = 0;
};
