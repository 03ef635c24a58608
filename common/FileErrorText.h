// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// The reason a file could not be written, in Russian, for every writer of the
// program and the batch tool: the system's error code is turned into words a
// teacher understands. Codes without a Russian text keep the system's own.
// The batch tool translates them into English for an English user.
class FileErrorText
{
    Q_DECLARE_TR_FUNCTIONS(FileErrorText)

public:
    // The error code of the system call that failed last on this thread
    // (errno, or GetLastError() on Windows). Read it right after the call.
    static int lastSystemError();
    static QString reason(int systemError);
    // The reason a folder and those above it could not be made: as reason(),
    // but where Windows says that a name on the way is taken (by a file), that
    // a part of the path is not a folder, as Unix says.
    static QString folderFailure(int systemError);
    // For a name that is a folder, a link, a pipe, a socket or a device where
    // a file is expected; kind is what it is, in words, e.g. "папка".
    static QString notARegularFile(const QString &kind);
    // For a replacement that could not be given the replaced file's owner.
    static QString ownerNotKept(int systemError);
    // For a write whose bytes are in place but whose sync failed: the
    // system has not confirmed that they are on the disk. The callers put
    // what was written before it ("Файл … записан, но ").
    static QString notConfirmedDurable(int systemError);
};
