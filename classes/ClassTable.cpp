// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassTable.h"

#include "classes/CsvReader.h"
#include "classes/SpreadsheetText.h"
#include "common/ByteOrderMark.h"
#include "common/Windows1251.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cuts a class file into rows of raw cells and joins them back after edits. The constructor lets
// CsvReader find where records start, then slices the original bytes at those offsets, so
// untouched cells are never decoded or encoded again. ensureColumn() gives the field number that
// setCell() needs and must come first for a column the file lacks, as setCell() refuses a field
// beyond the row's cells. All edits stay in m_rows until bytes() puts the file together.
constexpr char quote = '"';

bool isQuoted(const QByteArray &cell)
{
    return cell.startsWith(quote);
}

bool isBlank(const QList<QByteArray> &cells)
{
    return std::all_of(cells.cbegin(), cells.cend(),
                       [](const QByteArray &cell) { return QString::fromLatin1(cell).trimmed().isEmpty(); });
}

// The cells of a row that the reader found whole, split by the reader's
// rules: a quote opens quoted text only at the start of a cell, a doubled
// quote inside it stands for one, and a delimiter outside it ends the cell.
QList<QByteArray> splitCells(const QByteArray &content, char delimiter)
{
    QList<QByteArray> cells;
    qsizetype start = 0;
    bool atCellStart = true;
    bool insideQuotes = false;
    // With ';' as delimiter, "a;b";c gives two cells, the first keeping its quotes, since only a
    // delimiter outside quotes cuts.
    for (qsizetype position = 0; position < content.size(); ++position) {
        const char byte = content.at(position);
        if (insideQuotes) {
            if (byte == quote && position + 1 < content.size() && content.at(position + 1) == quote)
                ++position;
            else if (byte == quote)
                insideQuotes = false;
        } else if (byte == delimiter) {
            cells.append(content.sliced(start, position - start));
            start = position + 1;
            atCellStart = true;
            continue;
        } else if (byte == quote && atCellStart) {
            insideQuotes = true;
        }
        // Any byte but a delimiter ends the start of the cell, so the quote in a"b;c is plain text
        // and the ';' still separates.
        atCellStart = false;
    }
    cells.append(content.sliced(start));
    return cells;
}

QByteArray lineBreakAtEnd(const QByteArray &raw)
{
    // Tested before the single characters: otherwise the '\r' of a CR LF would stay behind in the
    // last cell.
    if (raw.endsWith("\r\n"))
        return "\r\n"_ba;
    if (raw.endsWith('\r') || raw.endsWith('\n'))
        return raw.right(1);
    return {};
}

} // namespace

ClassTable::ClassTable(const QByteArray &bytes, const ClassFile &file)
    : m_file(file)
    , m_encoding(file.encoding())
    , m_delimiter(file.delimiter().toLatin1())
{
    const QByteArray &utf8Bom = utf8ByteOrderMark();
    if (m_encoding == ClassFile::Encoding::Utf8 && bytes.startsWith(utf8Bom))
        m_byteOrderMark = utf8Bom;
    const QByteArray body = bytes.sliced(m_byteOrderMark.size());

    // One character a byte: the reader then finds its records at the byte
    // offsets where the decoded text has them.
    CsvReader reader(QString::fromLatin1(body), file.delimiter());
    QList<CsvRecord> records;
    while (!reader.atEnd())
        records.append(reader.next());

    for (qsizetype index = 0; index < records.size(); ++index) {
        const CsvRecord &record = records.at(index);
        // Each row runs up to the next record's start, so the slices adjoin and no byte falls
        // between them, even after the reader went back over lines.
        const qsizetype end = index + 1 < records.size() ? records.at(index + 1).offset : body.size();
        const QByteArray raw = body.sliced(record.offset, end - record.offset);
        Row row;
        row.line = record.line;
        row.lineBreak = lineBreakAtEnd(raw);
        const QByteArray content = raw.chopped(row.lineBreak.size());
        if (record.problem == CsvRecord::Problem::None) {
            row.cells = splitCells(content, m_delimiter);
            // A differing count means the byte split and the reader disagree; field numbers would
            // then point at the wrong cells, so the row is kept as one piece.
            row.whole = row.cells.size() == record.fields.size();
        }
        if (!row.whole)
            row.cells = {content};
        if (record.line == file.headerLine() && m_headerRow < 0)
            m_headerRow = m_rows.size();
        m_rowOfLine.insert(row.line, m_rows.size());
        m_rows.append(row);
    }
}

QByteArray ClassTable::bytes() const
{
    QByteArray out = m_byteOrderMark;
    for (const Row &row : m_rows) {
        out += row.cells.join(m_delimiter);
        out += row.lineBreak;
    }
    return out;
}

qsizetype ClassTable::ensureColumn(const QString &name)
{
    // The file's own columns come first, then those added here, so asking twice for a name adds
    // one column only.
    if (const qsizetype field = m_file.fieldOfColumn(name); field >= 0)
        return field;
    if (const auto found = m_addedFields.constFind(name); found != m_addedFields.cend())
        return *found;
    // Without a readable header there is nothing to extend; setCell() refuses the -1.
    if (m_headerRow < 0 || !m_rows.at(m_headerRow).whole)
        return -1;

    Row &header = m_rows[m_headerRow];
    // Taken before the append, it is the new cell's index: a header of 5 cells gets field 5, and a
    // row of 4 grows to 5, still one short.
    const qsizetype width = header.cells.size();
    const bool headerQuoted = std::all_of(header.cells.cbegin(), header.cells.cend(), isQuoted);
    header.cells.append(cellFor(name, headerQuoted));
    // Every row keeps as many cells more or fewer than the header as it
    // had, so that no row the reader refused becomes a pupil, nor the other
    // way round.
    for (qsizetype index = m_headerRow + 1; index < m_rows.size(); ++index) {
        Row &row = m_rows[index];
        if (row.whole && !isBlank(row.cells))
            row.cells.append(QByteArray());
    }
    m_addedFields.insert(name, width);
    return width;
}

Result ClassTable::setCell(int line, qsizetype field, const QString &value)
{
    Row *row = rowAt(line);
    if (!row || !row->whole || field < 0 || field >= row->cells.size())
        return Result::failure(u"в файле класса нет целой строки, которая начинается в строке "_s
                               + QString::number(line));
    bool restQuoted = true;
    bool anyOther = false;
    for (qsizetype other = 0; other < row->cells.size(); ++other) {
        // Empty cells say nothing of the row's quoting style, and the cell being replaced is
        // judged apart. anyOther keeps a row of only empty cells from counting as quoted.
        if (other == field || row->cells.at(other).isEmpty())
            continue;
        anyOther = true;
        restQuoted = restQuoted && isQuoted(row->cells.at(other));
    }
    // Tried before the row is touched, so a text the encoding lacks leaves the old cell as it was.
    bool storable = true;
    encoded(value, &storable);
    if (!storable)
        return Result::failure(u"текст «"_s + value + u"» нельзя записать в кодировке Windows-1251 файла класса"_s);
    // Never a formula in a spreadsheet: quoted, after an apostrophe.
    const bool guarded = SpreadsheetText::needsGuard(value);
    // The apostrophe goes in before the quoting: =2+3 is stored as "'=2+3" with its quotes.
    row->cells[field] =
        cellFor(SpreadsheetText::guarded(value), guarded || isQuoted(row->cells.at(field)) || (anyOther && restQuoted));
    return Result::success();
}

QByteArray ClassTable::encoded(const QString &text, bool *storable) const
{
    if (m_encoding == ClassFile::Encoding::Utf8) {
        *storable = true;
        return text.toUtf8();
    }
    return Windows1251::encode(text, storable);
}

QByteArray ClassTable::cellFor(const QString &value, bool quoted) const
{
    bool storable = true;
    const QByteArray bytes = encoded(value, &storable);
    // Looks at the encoded bytes, as these are what the reader will split: an unquoted delimiter
    // or line break would start a new cell or row.
    const bool needsQuotes =
        bytes.contains(m_delimiter) || bytes.contains(quote) || bytes.contains('\n') || bytes.contains('\r');
    if (!quoted && !needsQuotes)
        return bytes;
    // Inner quotes are doubled in a copy before the outer pair is added, so 5 "B" becomes "5
    // ""B""".
    return quote + QByteArray(bytes).replace("\"", "\"\"") + quote;
}

ClassTable::Row *ClassTable::rowAt(int line)
{
    // Only the line a row starts on is a key; a later line of a quoted cell finds nothing and
    // gives null.
    const auto found = m_rowOfLine.constFind(line);
    return found == m_rowOfLine.cend() ? nullptr : &m_rows[*found];
}
