// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/TextBuffer.h"

// Supplies the base destructor and a suffix test built on length() and tail().
TextBuffer::~TextBuffer() = default;

bool TextBuffer::endsWith(QStringView text) const
{
    return length() >= text.size() && tail(text.size()) == text;
}
