// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

// The teacher's own words, which the spell checker is to take as right: one
// a line in a UTF-8 file under the program's data folder, rewritten whole
// (atomically) when a word is added.
class WordList
{
    Q_DECLARE_TR_FUNCTIONS(WordList)

public:
    // words.txt in QStandardPaths::AppDataLocation.
    static QString defaultPath();

    // The versions the list had before each add are kept in backupsFolder
    // (empty: the program's own, FileBackups::defaultFolder()).
    explicit WordList(const QString &path = defaultPath(), const QString &backupsFolder = QString());

    const QString &path() const;
    // A missing file is an empty list. What cannot be read to its end is an
    // error, and the list stays empty.
    Result load();
    // Adds word to the file as it is on disk, after keeping the file among
    // the backups; a file that cannot be read whole is left alone and the
    // add fails. When it fails the list and the file stay as they were.
    Result add(const QString &word);
    bool contains(const QString &word) const;
    const QStringList &words() const;

private:
    Result readFile(QStringList &words) const;

    QString m_path;
    QString m_backupsFolder;
    QStringList m_words;
    // The words folded (lower case, ё as е), to look them up.
    QSet<QString> m_folded;
};
