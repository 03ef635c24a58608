// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileBackups.h"
#include "common/Result.h"
#include "document/CharacteristicFile.h"
#include "document/DocumentFormat.h"

#include <QString>

// The questionnaire's save: the file the teacher chose and, when asked, the
// same text as a PDF beside it, each file replaced kept among the backups
// first. A backup that cannot be made stops the save before either file is
// touched; a PDF that fails leaves the file chosen saved.
class CharacteristicSave
{
public:
    struct Outcome
    {
        // The backups of the files about to be replaced: a failure saved
        // nothing; a backup not confirmed durable did not stop the save.
        Result backup = Result::success();
        Result saved = Result::success();
        // Success when no PDF was asked for.
        Result pdf = Result::success();
        bool operator==(const Outcome &) const = default;
    };

    // pdfPath empty: no PDF beside.
    static Outcome save(const QString &path, const QString &text, DocumentFormat format,
                        CharacteristicFile::Encoding encoding, const QString &pdfPath,
                        const FileBackups &backups = FileBackups());
};
