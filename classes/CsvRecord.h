// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// One record of a delimited text file as CsvReader splits it.
struct CsvRecord
{
    enum class Problem {
        None,
        // A quoted field runs to the end of the file.
        UnclosedQuote,
        // A closing quote is followed by something other than a delimiter or
        // a line end. When the quote closed on a later line than it opened,
        // the record ends there and the lines after the opening one are read
        // again as records of their own.
        TextAfterQuote,
    };

    // The physical line the record starts on, counting from 1.
    int line = 0;
    // Where the record starts in the text; it runs up to where the next starts.
    qsizetype offset = 0;
    QStringList fields;
    Problem problem = Problem::None;
    // The index of the field the problem is in.
    qsizetype problemField = 0;
    // The physical line the quoted text of a TextAfterQuote field closes on.
    int problemLine = 0;
};
