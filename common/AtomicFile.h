// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which replaces the target only once every byte is on disk; then
// the folder is synced, so that the new name survives a power cut too. Every
// step is checked: on failure the old file is left byte for byte, no new
// file stands under the name, and the error text is the system's reason in
// Russian, for the caller to wrap. When only the folder's sync fails after
// the new file took the name, the outcome is a success not confirmed
// durable (Result::unconfirmed), with the reason.
//
// A target that is not a regular file is refused without being opened
// (opening a pipe would wait for a reader), except a device when the caller
// allows it. A symbolic link is followed.
class AtomicFile
{
public:
    struct Options
    {
        // A device the user chose, such as /dev/full or a printer, cannot be
        // replaced by a new file: it is written in place instead.
        bool writeDevicesInPlace = false;
        // When the folder forbids a temporary file but the file itself may
        // be written, overwrite it in place, every step still checked (no
        // longer all or nothing, but never emptied before the new bytes,
        // and the old bytes written back when a step fails).
        bool directWriteFallback = false;
    };

    static Result write(const QString &path, const QByteArray &bytes, Options options);
    static Result write(const QString &path, const QByteArray &bytes);

    // What a path names, in words, when it is there and not a regular file
    // ("папка", "символическая ссылка", ...); empty for a regular file or
    // nothing at all. Links are not followed when followLinks is false.
    static QString nonRegularKind(const QString &path, bool followLinks);

    // Makes the names in a folder durable after files were created or
    // renamed in it; a no-op where the system has no such call.
    static Result syncFolder(const QString &folder);
    // The same, as the system's error code, or 0.
    static int folderSyncError(const QString &folder);
};
