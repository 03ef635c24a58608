// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A cell the program writes into a class file, kept from being taken for a
// formula when the file is opened in a spreadsheet (LibreOffice Calc, Excel):
// a text beginning with =, +, -, @, a tab or a carriage return would run
// as one there ("=2+3" in the Grade column, or a link that sends a row
// away); a line break first is treated alike. Such a text gets an apostrophe before it, which spreadsheets read
// as "this is text", in a quoted cell; reading the file takes it off again,
// so that the windows and the batch tool see what the teacher typed.
class SpreadsheetText
{
public:
    // The text as the cell holds it. Apostrophes already in front of a
    // formula's first sign get one more, so that every text reads back.
    static QString guarded(const QString &text);
    // The text a cell stands for: guarded() undone.
    static QString unguarded(const QString &cell);
    // Whether guarded() changes the text.
    static bool needsGuard(const QString &text);
};
