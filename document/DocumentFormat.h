#pragma once

#include <QString>

#include <optional>

// The formats a characteristic is saved in: the plain text the program has
// always written, a PDF for printing as it is, or OpenDocument text for a
// word processor.
enum class DocumentFormat { Text, Pdf, OpenDocument };

namespace DocumentFormats {

// "txt", "pdf", "odt": the names the batch tool takes.
QString name(DocumentFormat format);
std::optional<DocumentFormat> fromName(const QString &name);
// The file name extension, with its dot; plain text keeps ".doc".
QString extension(DocumentFormat format);
// The suggested name of the plain text file with the format's extension in
// place of its ".doc".
QString fileName(const QString &suggestedTextName, DocumentFormat format);

} // namespace DocumentFormats
