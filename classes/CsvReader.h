// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classes/CsvRecord.h"

#include <QString>

// Splits text into records as spreadsheet programs write them: fields
// between delimiters, a field in double quotes may hold the delimiter, line
// breaks and doubled quotes. Line ends are LF, CR LF or a lone CR; a line
// break inside a quoted field reads as LF. One pass; only the lines that a
// broken quote took in are read a second time.
class CsvReader
{
public:
    CsvReader(const QString &text, QChar delimiter);

    bool atEnd() const
    {
        return m_position >= m_text.size();
    }
    CsvRecord next();

private:
    // Moves past the line break at m_position, if any, and counts the line.
    bool skipLineBreak();
    void resumeAfterLineOf(qsizetype position, int line);

    QString m_text;
    QChar m_delimiter;
    qsizetype m_position = 0;
    int m_line = 1;
    qsizetype m_lastFieldCount = 0;
};
