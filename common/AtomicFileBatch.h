// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "common/UnixFiles.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;

// Writes many files into one folder, each whole or not at all, durable at
// the cost of one sync for them all: on Linux every file goes under a
// temporary name first, one syncfs puts them all on disk, then they are
// renamed into place and the folder is synced once. Elsewhere each file is
// written with AtomicFile as it is added.
//
// A name that is there and is not a regular file (a link, a pipe, a device,
// a socket, a folder) is never opened nor replaced: that file is refused.
class AtomicFileBatch
{
public:
    explicit AtomicFileBatch(const QString &folder);
    // Removes the temporary files of a batch that was not committed.
    virtual ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch &) = delete;
    AtomicFileBatch &operator=(const AtomicFileBatch &) = delete;

    // Writes bytes for fileName, a plain name inside the folder; the name
    // itself is not touched before commit(). The error text is the reason,
    // in Russian.
    Result add(const QString &fileName, const QByteArray &bytes);

    // The same in two steps, so that the bytes of many files can be written
    // on several threads at once: written() puts bytes into a temporary file
    // of the folder and may be called from any thread; adopt(), on the
    // batch's own thread, gives it its name, with the same checks and
    // errors as add(). Every file written is to be adopted, or it stays
    // under its temporary name.
    struct Written
    {
        QByteArray temporaryName;
        QByteArray bytes; // where each file is written as it is adopted
        int error = 0;
    };
    Written written(const QByteArray &bytes) const;
    // The same, with the bytes made by write into a device open on the
    // temporary file as they come, so that a large file is never whole in
    // memory. When write returns false, nothing is kept and the error is
    // ECANCELED; when the device failed, it is the device's error.
    Written streamed(const std::function<bool(QIODevice &)> &write) const;
    Result adopt(const QString &fileName, Written &&file);
    // Puts every added file in place: one outcome for each successful add,
    // in their order. When the sync fails, each file is checked on its own,
    // and only those it finds damaged fail. When the folder's sync fails
    // after the renames, the files renamed are written but not confirmed
    // durable (Result::unconfirmed).
    QList<Result> commit();

    // Removes the temporary files of every batch not committed, for a
    // process that is being stopped by a signal: it calls only what a
    // signal handler may, and no batch starts a new temporary file once it
    // was called.
    static void removeTemporariesBeforeExit();

protected:
    // The two syncs of commit(), as the system does them: 0 or the error
    // code. A test puts a failing disk in their place.
    virtual int syncFileSystem(int folderHandle);
    virtual int syncFile(int fileHandle, const QString &fileName);

private:
    struct Pending
    {
        QByteArray temporaryName;
        QByteArray finalName;
    };

    // The file a final name holds, which the new one is to resemble.
    struct Replaced
    {
        bool exists = false;
        unsigned mode = 0666;
        unsigned owner = 0;
        unsigned group = 0;
    };

    // Whether the final name may take a file, and what it replaces.
    Result checkFinalName(const QByteArray &finalName, Replaced &replaced) const;
#ifdef Q_OS_UNIX
    UnixFiles::RightsError writeTemporary(const QByteArray &temporaryName, const QByteArray &bytes,
                                          const Replaced &replaced) const;
    // writeBytes(fd): 0 or the error code.
    UnixFiles::RightsError writeTemporary(const QByteArray &temporaryName, const std::function<int(int)> &writeBytes,
                                          const Replaced &replaced) const;
#endif
    QByteArray nextTemporaryName() const;

    QString m_folder;
    QByteArray m_temporaryPrefix;
    // The names in the folder when the batch began, when they could be read.
    QSet<QByteArray> m_existing;
    bool m_existingKnown = true;
    int m_folderHandle = -1;
    int m_folderError = 0;
    mutable std::atomic<int> m_counter{0};
    QList<Pending> m_pending;
    QList<Result> m_written;
};
