// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classes/ClassFile.h"
#include "common/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A class file's bytes cut into rows and cells, so that a few cells can be
// changed and everything else written back byte for byte: the other
// columns, their order, the delimiter, the quoting, the line ends and the
// encoding. Only the delimiters, quotes and line breaks are looked at, which
// are the same bytes in UTF-8 and in Windows-1251.
class ClassTable
{
public:
    // file is what ClassFile::parse made of bytes.
    ClassTable(const QByteArray &bytes, const ClassFile &file);

    QByteArray bytes() const;

    // The field of a column; a missing column is added after the header's
    // last, with an empty cell at the end of every row below it that is not
    // blank.
    qsizetype ensureColumn(const QString &name);
    // Replaces the cell of field in the row starting on line. Quoted as the
    // cell was, as the rest of its row is, or when the text needs it; a text
    // a spreadsheet would take for a formula is guarded (SpreadsheetText).
    Result setCell(int line, qsizetype field, const QString &value);

private:
    struct Row
    {
        int line = 0;
        // The cells as they are in the file, quotes and all; one whole cell
        // holding the row's bytes when the row could not be read as cells.
        QList<QByteArray> cells;
        QByteArray lineBreak;
        bool whole = false;
    };

    QByteArray encoded(const QString &text, bool *storable) const;
    QByteArray cellFor(const QString &value, bool quoted) const;
    Row *rowAt(int line);

    ClassFile m_file;
    QByteArray m_byteOrderMark;
    QList<Row> m_rows;
    QHash<int, qsizetype> m_rowOfLine;
    qsizetype m_headerRow = -1;
    ClassFile::Encoding m_encoding;
    char m_delimiter;
    // The columns added here, after the header's own.
    QHash<QString, qsizetype> m_addedFields;
};
