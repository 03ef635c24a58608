// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What a batch run tells the user: its messages, each about a row of the
// class file (0 for the file as a whole), the counts of files written,
// skipped and not confirmed durable, and the places left to check.
class BatchReport
{
public:
    // message as it is, but for the escape sequences a cell may hold for
    // the terminal it goes to.
    void say(int line, const QString &message);
    // The pupil at line was skipped: path was not written, for reason.
    void notWritten(int line, const QString &path, const QString &reason);
    void skipped(int count);
    void written(const QStringList &places);
    // A file written that the disk did not confirm durable, for reason.
    void unconfirmed(const QString &reason);

    // In the order of the rows they are about.
    QStringList messages() const;
    // How many were written and skipped, the places when listed, where,
    // and the class PDF when there is one.
    QString summary(const QString &folder, bool listsPlaces, const QString &classPdfName) const;
    int writtenCount() const;
    int skippedCount() const;
    int unconfirmedCount() const;
    // Why the disk did not confirm the files written, said once.
    const QString &unconfirmedReason() const;
    const QStringList &placeLines() const;

private:
    QList<std::pair<int, QString>> m_messages;
    int m_written = 0;
    int m_skipped = 0;
    int m_unconfirmed = 0;
    QString m_unconfirmedReason;
    QStringList m_placeLines;
};
