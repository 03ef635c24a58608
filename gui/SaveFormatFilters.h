// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentFormat.h"

#include <QString>

class QFileDialog;

// The save dialog's filters: its designed "text files" first, then PDF and
// OpenDocument, then the characteristics' .doc files and all files, both
// plain text. The chosen filter is the format written, and the name in the
// dialog takes that format's extension when the filter changes.
class SaveFormatFilters
{
public:
    static void addTo(QFileDialog *dialog);
    // The .doc files shown and the suggested name of the plain text: the
    // designed save, with the files it may replace in view.
    static void reset(QFileDialog *dialog, const QString &suggestedTextName);
    static DocumentFormat chosen(const QFileDialog *dialog);

    static QString filter(DocumentFormat format);
};
