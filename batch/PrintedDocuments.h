// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchDocuments.h"

// PDF and OpenDocument as the program saves them (DocumentFile); needs a
// QGuiApplication. The fonts shipped beside the program are added to Qt's.
class PrintedDocuments : public BatchDocuments
{
public:
    PrintedDocuments();
    QString unavailable() const override;
    QByteArray pdf(const QString &text) const override;
    bool pdf(qsizetype count, const std::function<QString(qsizetype)> &textAt, QIODevice &device) const override;
    void prepareForThreads() const override;
    QByteArray openDocument(const QString &text) const override;
};
