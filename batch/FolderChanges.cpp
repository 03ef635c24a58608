// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/FolderChanges.h"

#include <QDir>
#include <QFileInfo>

FolderChanges::FolderChanges(const QString &folder)
    : m_folder(folder)
    , m_before(filesOf(folder))
{
}

int FolderChanges::filesChanged() const
{
    int changed = 0;
    const QHash<QString, Seen> now = filesOf(m_folder);
    for (auto each = now.cbegin(); each != now.cend(); ++each) {
        const auto before = m_before.constFind(each.key());
        if (before == m_before.cend() || !(*before == each.value()))
            ++changed;
    }
    return changed;
}

QHash<QString, FolderChanges::Seen> FolderChanges::filesOf(const QString &folder)
{
    QHash<QString, Seen> files;
    // A file put in place by a rename is another file: its times are those
    // of its writing, its status change that of the rename.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries)
        files.insert(entry.fileName(), {entry.size(), entry.lastModified(), entry.metadataChangeTime()});
    return files;
}
