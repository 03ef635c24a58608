// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileSizeLimit.h"
#include "SmallDisk.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real reason for a write to fail halfway, set up in a folder of its own:
// a file size limit on this process (and the programs it starts), or a
// small disk that is full. Place the files a test needs first, then arm().
class WriteFault
{
public:
    enum class Kind { SizeLimit, FullDisk };

    // For SizeLimit, no file may grow past limitBytes once armed.
    WriteFault(Kind kind, long long limitBytes);

    // Empty when the fault can be set up here, else why not, for QSKIP.
    QString unavailableReason() const;
    QString folder() const;
    QString filePath(const QString &name) const;
    // The files the fault adds to the folder (the full disk's filler).
    QStringList ownEntries() const;
    bool arm();
    // The reason in Russian that a writer should give.
    QString expectedReason() const;

private:
    Kind m_kind;
    long long m_limitBytes;
    QTemporaryDir m_folder;
    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<FileSizeLimit> m_limit;
};
