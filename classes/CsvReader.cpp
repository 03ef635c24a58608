// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/CsvReader.h"

#include <utility>

namespace {
constexpr QChar quote = u'"';

bool isLineBreak(QChar character)
{
    return character == u'\n' || character == u'\r';
}

// Most fields are one run: made at their size at once, not grown.
void appendRun(QString &field, QStringView run)
{
    if (field.isEmpty())
        field = run.toString();
    else
        field.append(run);
}
} // namespace

CsvReader::CsvReader(const QString &text, QChar delimiter)
    : m_text(text)
    , m_delimiter(delimiter)
{
}

bool CsvReader::skipLineBreak()
{
    if (atEnd() || !isLineBreak(m_text.at(m_position)))
        return false;
    if (m_text.at(m_position) == u'\r' && m_position + 1 < m_text.size() && m_text.at(m_position + 1) == u'\n')
        ++m_position;
    ++m_position;
    ++m_line;
    return true;
}

void CsvReader::resumeAfterLineOf(qsizetype position, int line)
{
    m_position = position;
    m_line = line;
    while (!atEnd() && !isLineBreak(m_text.at(m_position)))
        ++m_position;
    skipLineBreak();
}

CsvRecord CsvReader::next()
{
    CsvRecord record;
    record.line = m_line;
    record.offset = m_position;
    // Rows mostly have as many fields as the one before.
    record.fields.reserve(m_lastFieldCount);
    QString field;
    bool atFieldStart = true;
    bool afterClosingQuote = false;
    qsizetype quoteOpenedAt = 0;
    int quoteOpenedOnLine = 0;

    while (!atEnd()) {
        const QChar character = m_text.at(m_position);
        if (character == m_delimiter) {
            record.fields.append(std::exchange(field, QString()));
            atFieldStart = true;
            afterClosingQuote = false;
            ++m_position;
        } else if (isLineBreak(character)) {
            skipLineBreak();
            record.fields.append(field);
            m_lastFieldCount = record.fields.size();
            return record;
        } else if (character == quote && atFieldStart) {
            const qsizetype openedAt = m_position;
            const int openedOnLine = m_line;
            ++m_position;
            bool closed = false;
            while (!atEnd() && !closed) {
                const QChar inside = m_text.at(m_position);
                if (inside != quote && !isLineBreak(inside)) {
                    // The quoted text up to the next quote or line break, at once.
                    const qsizetype runStart = m_position;
                    while (!atEnd() && m_text.at(m_position) != quote && !isLineBreak(m_text.at(m_position)))
                        ++m_position;
                    appendRun(field, QStringView(m_text).sliced(runStart, m_position - runStart));
                } else if (inside == quote) {
                    ++m_position;
                    if (!atEnd() && m_text.at(m_position) == quote) {
                        field.append(quote);
                        ++m_position;
                    } else {
                        closed = true;
                    }
                } else {
                    skipLineBreak();
                    field.append(u'\n');
                }
            }
            if (!closed) {
                // The rest of the file is one unfinished field; the rows
                // below the quote's line are read again as rows of their own.
                record.problem = CsvRecord::Problem::UnclosedQuote;
                record.problemField = record.fields.size();
                record.fields.append(field);
                resumeAfterLineOf(openedAt, openedOnLine);
                return record;
            }
            atFieldStart = false;
            afterClosingQuote = true;
            quoteOpenedAt = openedAt;
            quoteOpenedOnLine = openedOnLine;
        } else {
            if (afterClosingQuote && record.problem == CsvRecord::Problem::None) {
                record.problem = CsvRecord::Problem::TextAfterQuote;
                record.problemField = record.fields.size();
                record.problemLine = m_line;
                if (quoteOpenedOnLine != m_line) {
                    // A stray quote took in the lines below it up to the
                    // next quote, which is likely the start of a quoted
                    // field of the following row: read those lines again.
                    record.fields.append(field);
                    resumeAfterLineOf(quoteOpenedAt, quoteOpenedOnLine);
                    return record;
                }
            }
            // The plain text up to the next delimiter or line break, at once;
            // a quote inside it is an ordinary character.
            const qsizetype runStart = m_position;
            ++m_position;
            while (!atEnd() && m_text.at(m_position) != m_delimiter && !isLineBreak(m_text.at(m_position)))
                ++m_position;
            appendRun(field, QStringView(m_text).sliced(runStart, m_position - runStart));
            atFieldStart = false;
        }
    }
    record.fields.append(field);
    return record;
}
