#include "questionnaire/TextBuffer.h"

TextBuffer::~TextBuffer() = default;
