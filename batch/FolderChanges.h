// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// The files of a folder as they were before a run, to tell, when the run's
// program stopped midway, how many files it had put in place: each one new
// or replaced since. Hidden files (the runs' temporaries and locks) are not
// counted.
class FolderChanges
{
public:
    explicit FolderChanges(const QString &folder);

    int filesChanged() const;

private:
    struct Seen
    {
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const Seen &) const = default;
    };
    static QHash<QString, Seen> filesOf(const QString &folder);

    QString m_folder;
    QHash<QString, Seen> m_before;
};
