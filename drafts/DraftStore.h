// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "drafts/Draft.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The drafts of characteristics not yet saved, one file each in a folder of
// the program's data location, written whole or not at all. A draft that
// cannot be taken up again (damaged, or written by another version of the
// program) is never deleted: it is set aside with its text beside it.
class DraftStore
{
public:
    // The version of the files this program writes.
    static constexpr int version = 1;

    struct Found
    {
        QString path;
        Draft draft;
        // Held while this program may take the draft up: another copy of
        // the program then neither offers it nor writes it.
        std::shared_ptr<QLockFile> lock;
    };
    struct Scan
    {
        // The drafts that can be taken up again, newest first; those in use
        // by another running copy of the program are left out.
        QList<Found> drafts;
        // One message for each draft set aside, saying why and where it is.
        QStringList setAside;
    };

    // The program's own folder: "drafts" in its data location.
    DraftStore();
    explicit DraftStore(const QString &folder);

    const QString &folder() const;

    static QByteArray serialise(const Draft &draft);
    // Fails with the reason when bytes are not a draft of this version.
    static Result parse(const QByteArray &bytes, Draft &draft);

    // A name no draft has yet, for a questionnaire just started.
    QString newDraftPath() const;
    Result write(const QString &path, const Draft &draft) const;
    // The lock beside the draft at path, held; none when another running
    // copy holds it. A lock left by a process that is gone is taken over.
    static std::shared_ptr<QLockFile> lock(const QString &path);
    void remove(const QString &path) const;
    Scan scan() const;

private:
    QString setAside(const QString &path, const QByteArray &bytes, const QString &reason) const;

    QString m_folder;
};
