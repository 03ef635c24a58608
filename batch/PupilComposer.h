// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/AtomicFileBatch.h"
#include "document/DocumentFormat.h"
#include "pupil/StudentRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

class BatchDocuments;
struct ClassPupil;

// A pupil of a class file made into the file the batch tool writes: the
// characteristic composed from the answers, in the format asked for, under
// the suggested name. Needs nothing of the other pupils, so that pupils can
// be composed side by side: compose() may run on several threads at once.
class PupilComposer
{
public:
    struct Composed
    {
        // Empty unless the text is kept (setKeepsText()).
        QString text;
        QString suggestedName;
        // The name as folders that do not tell case apart compare it.
        QString foldedName;
        // Empty when the text could not be laid out, or once in the file.
        QByteArray bytes;
        // What Windows-1251 could not hold, for the plain text.
        QString unstorable;
        // The bytes already in a temporary file, when a batch was given.
        std::optional<AtomicFileBatch::Written> file;
    };

    // PDF and OpenDocument also need the documents.
    PupilComposer(StudentRecord::Style style, DocumentFormat format, const BatchDocuments *documents);

    // Keeps the text in what compose() returns, for what reads it again.
    void setKeepsText(bool keepsText);
    // What the characteristic is for, in every pupil's text.
    void setPurpose(const QString &purpose);

    // The pupil's record in the style and for the purpose of the run.
    StudentRecord record(const ClassPupil &pupil) const;
    QString text(const ClassPupil &pupil) const;
    // Composes and encodes once; with a batch, also writes the bytes into a
    // temporary file of it.
    Composed compose(const ClassPupil &pupil, const AtomicFileBatch *batch = nullptr) const;

private:
    StudentRecord::Style m_style;
    DocumentFormat m_format;
    const BatchDocuments *m_documents;
    bool m_keepsText = false;
    QString m_purpose;
};
