// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PupilComposer.h"

#include "batch/BatchDocuments.h"
#include "classes/ClassPupil.h"
#include "document/CharacteristicFile.h"
#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"

PupilComposer::PupilComposer(StudentRecord::Style style, DocumentFormat format, const BatchDocuments *documents)
    : m_style(style)
    , m_format(format)
    , m_documents(documents)
{
}

void PupilComposer::setKeepsText(bool keepsText)
{
    m_keepsText = keepsText;
}

void PupilComposer::setPurpose(const QString &purpose)
{
    m_purpose = purpose;
}

StudentRecord PupilComposer::record(const ClassPupil &pupil) const
{
    StudentRecord record = pupil.record;
    record.style = m_style;
    record.Purpose = m_purpose;
    return record;
}

QString PupilComposer::text(const ClassPupil &pupil) const
{
    return CharacteristicComposer::compose(record(pupil), pupil.answers);
}

PupilComposer::Composed PupilComposer::compose(const ClassPupil &pupil, const AtomicFileBatch *batch) const
{
    Composed composed;
    composed.text = text(pupil);
    composed.suggestedName = DocumentFormats::fileName(Characteristic::suggestedFileName(pupil.record), m_format);
    composed.foldedName = composed.suggestedName.toCaseFolded();
    if (m_format == DocumentFormat::Text) {
        // The plain text is made ready once, its code page chosen by what
        // it holds.
        const CharacteristicFile plain(composed.text);
        composed.bytes = plain.bytes(plain.fittingEncoding());
        composed.unstorable = plain.unstorableCharacters();
    } else {
        // PDF and OpenDocument hold every character.
        composed.bytes = !m_documents         ? QByteArray()
            : m_format == DocumentFormat::Pdf ? m_documents->pdf(composed.text)
                                              : m_documents->openDocument(composed.text);
    }
    // The files' bytes are written side by side too; only their names
    // wait for the pupils before them. Bytes that could not be laid out
    // are no file.
    if (batch && !composed.bytes.isEmpty()) {
        composed.file = batch->written(composed.bytes);
        composed.bytes.clear();
    }
    if (!m_keepsText)
        composed.text.clear();
    return composed;
}
