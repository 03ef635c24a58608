// SPDX-License-Identifier: GPL-3.0-or-later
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
// Whether name ends in one of the extensions a characteristic is saved
// with (.doc, .txt, .pdf, .odt, in any case).
bool hasCharacteristicExtension(const QString &name);
// name (or a path) with the format's extension in place of a
// characteristic's, or after any other.
QString withExtension(const QString &name, DocumentFormat format);
// Where a save goes when the teacher chose path in the save dialog: the
// plain text exactly there, a PDF or OpenDocument file under a name with
// its own extension, so that a PDF never ends up named ".doc".
QString savedPath(const QString &chosenPath, DocumentFormat format);
// A second file of format beside the one at savedPath: the same name with
// the format's extension.
QString besidePath(const QString &savedPath, DocumentFormat format);

} // namespace DocumentFormats
