// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CharacteristicSave.h"

#include "document/DocumentFile.h"

// Works in two phases: a loop hands each target path to the backups, then the chosen file is
// written, and its PDF last. A step that fails marks the later ones as failed with an empty text,
// so that the message stands only where the failure was.
CharacteristicSave::Outcome CharacteristicSave::save(const QString &path, const QString &text, DocumentFormat format,
                                                     CharacteristicFile::Encoding encoding, const QString &pdfPath,
                                                     const FileBackups &backups)
{
    Outcome outcome;
    // Replaced without a question, but never lost.
    for (const QString &replaced : pdfPath.isEmpty() ? QStringList{path} : QStringList{path, pdfPath}) {
        // When the PDF's backup fails, the chosen file's has already been made, though neither
        // file is written.
        const Result kept = backups.keep(replaced);
        if (!kept) {
            outcome.backup = kept;
            outcome.saved = Result::failure(QString());
            outcome.pdf = outcome.saved;
            return outcome;
        }
        // Of those kept but not confirmed, the first says it.
        if (outcome.backup.isDurable())
            outcome.backup = kept;
    }
    outcome.saved = DocumentFile::save(path, text, format, encoding);
    if (outcome.saved && !pdfPath.isEmpty())
        outcome.pdf = DocumentFile::save(pdfPath, text, DocumentFormat::Pdf);
    else if (!outcome.saved)
        outcome.pdf = Result::failure(QString());
    return outcome;
}
