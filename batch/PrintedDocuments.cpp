// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PrintedDocuments.h"

#include "document/DocumentFile.h"

PrintedDocuments::PrintedDocuments()
{
    // Done at construction, so the shipped fonts are already added when unavailable() looks for a
    // font or a text is laid out.
    DocumentFile::addShippedFonts();
}

QString PrintedDocuments::unavailable() const
{
    const Result font = DocumentFile::fontAvailable();
    // An empty string means the font was found; otherwise the failed check's own error text is the
    // answer.
    return font ? QString() : font.errorText();
}

QByteArray PrintedDocuments::pdf(const QString &text) const
{
    return DocumentFile::pdf(text);
}

bool PrintedDocuments::pdf(qsizetype count, const std::function<QString(qsizetype)> &textAt, QIODevice &device) const
{
    return DocumentFile::pdf(count, textAt, device);
}

void PrintedDocuments::prepareForThreads() const
{
    DocumentFile::prepareForThreads();
}

QByteArray PrintedDocuments::openDocument(const QString &text) const
{
    return DocumentFile::openDocument(text);
}
