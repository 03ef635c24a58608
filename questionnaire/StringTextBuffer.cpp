// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/StringTextBuffer.h"

// Keeps the text in one QString and hands each operation to it, so QString's own rules settle the
// edge cases.
StringTextBuffer::StringTextBuffer(const QString &text)
    : m_text(text)
{
}

QString StringTextBuffer::text() const
{
    return m_text;
}

qsizetype StringTextBuffer::length() const
{
    return m_text.size();
}

QString StringTextBuffer::tail(qsizetype count) const
{
    // right() returns the whole text when count exceeds its length.
    return m_text.right(count);
}

bool StringTextBuffer::endsWith(QStringView text) const
{
    return m_text.endsWith(text);
}

void StringTextBuffer::reserve(qsizetype size)
{
    m_text.reserve(size);
}

void StringTextBuffer::append(const QString &text)
{
    m_text += text;
}

void StringTextBuffer::chop(qsizetype count)
{
    // A count of the full length or more leaves the text empty.
    m_text.chop(count);
}
