/*
 * Passes each text straight to DocumentFile and keeps no state; an empty result goes back
 * unchanged, which BatchRunner reports as a failure.
 */
#include "batch/PrintedDocuments.h"

#include "document/DocumentFile.h"

QByteArray PrintedDocuments::pdf(const QString &text) const
{
    return DocumentFile::pdf(text);
}

QByteArray PrintedDocuments::pdf(const QStringList &texts) const
{
    return DocumentFile::pdf(texts);
}

QByteArray PrintedDocuments::openDocument(const QString &text) const
{
    return DocumentFile::openDocument(text);
}
