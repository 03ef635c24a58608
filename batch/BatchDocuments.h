#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The printed formats of the batch tool. They lay out pages with Qt Gui, so
// the plain text tool runs without them (and without loading Qt Gui at all);
// the program that makes them gives them to the BatchRunner.
class BatchDocuments
{
public:
    virtual ~BatchDocuments();

    // Empty when the text could not be laid out.
    virtual QByteArray pdf(const QString &text) const = 0;
    // Each text from a new page.
    virtual QByteArray pdf(const QStringList &texts) const = 0;
    virtual QByteArray openDocument(const QString &text) const = 0;
};
