#pragma once

#include "batch/BatchDocuments.h"

// PDF and OpenDocument as the program saves them (DocumentFile); needs a
// QGuiApplication.
class PrintedDocuments : public BatchDocuments
{
public:
    QByteArray pdf(const QString &text) const override;
    QByteArray pdf(const QStringList &texts) const override;
    QByteArray openDocument(const QString &text) const override;
};
