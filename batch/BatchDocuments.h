// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The printed formats of the batch tool. They lay out pages with Qt Gui, so
// the plain text tool runs without them (and without loading Qt Gui at all);
// the program that makes them gives them to the BatchRunner.
class BatchDocuments
{
public:
    virtual ~BatchDocuments();

    // Empty when the text could not be laid out. Safe on several threads
    // at once once prepareForThreads() has been called.
    virtual QByteArray pdf(const QString &text) const = 0;
    // count texts, each from a new page, written into device as they are
    // laid out; textAt(index) is asked for each in its turn. False when
    // they could not be laid out.
    virtual bool pdf(qsizetype count, const std::function<QString(qsizetype)> &textAt, QIODevice &device) const = 0;
    // On the application's thread, before pdf(text) runs on others.
    virtual void prepareForThreads() const = 0;
    virtual QByteArray openDocument(const QString &text) const = 0;
    // Why no page can be laid out here at all (no font with Russian
    // letters), in Russian; empty when pages can be made.
    virtual QString unavailable() const = 0;
};
