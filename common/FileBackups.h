// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Earlier versions of the files the program replaces, kept in one folder
// under the program's data location: "Name (2026-12-18 18-40-05, № 7).doc"
// for "Name.doc", with the time of the save and the version's number, a
// bounded number of versions per file name, the lowest number going first.
// The number orders the versions, not the clock, which may be set wrong. A teacher who saved over the wrong file gets
// it back by copying a version out of the folder.
class FileBackups
{
public:
    static constexpr int defaultVersionsKept = 10;

    // "backups" in the program's data location.
    static QString defaultFolder();

    explicit FileBackups(const QString &folder = defaultFolder(), int versionsKept = defaultVersionsKept);

    QString folder() const;

    // Copies the regular file at path into the folder before it is replaced,
    // then drops the versions of its name beyond the bound. Nothing is kept
    // when there is no regular file there (nothing to lose, or a device or
    // FIFO that must not be read) or when the newest version already holds
    // the same bytes. A failure means the file has not been kept; a version
    // kept that the disk did not confirm durable comes back unconfirmed.
    Result keep(const QString &path, const QDateTime &when = QDateTime::currentDateTime()) const;

    // The paths of the versions kept of fileName, newest (the highest
    // number) first; versions named without a number, by an earlier
    // version of the program, come last, by their time.
    QStringList versionsOf(const QString &fileName) const;

private:
    QString m_folder;
    int m_versionsKept;
};
