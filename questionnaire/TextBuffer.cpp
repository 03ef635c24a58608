#include "questionnaire/TextBuffer.h"

TextBuffer::~TextBuffer() = default;

bool TextBuffer::endsWith(QStringView text) const
{
    return length() >= text.size() && tail(text.size()) == text;
}
