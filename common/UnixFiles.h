// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few POSIX steps that the file writers share, on systems that have them.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace UnixFiles {

// Writes all of bytes to fd, through interrupted and partial writes; the
// error code, or 0.
int writeAll(int fd, const QByteArray &bytes);
// Why a replacement could not be given the owner or the rights of the file
// it replaces: the error code, 0 when it was.
struct RightsError
{
    int code = 0;
    // The owner could not be given back, rather than the rights.
    bool ofOwner = false;
    explicit operator bool() const
    {
        return code != 0;
    }
};
// Gives the file at fd the rights of the file it replaces, and its owner
// and group. A user who may not give files away (EPERM without root's
// rights) keeps the new file, with the group given back where allowed;
// any other failure, and any failure of root's, is an error, for the old
// file to stay: an administrator's save must not leave a teacher's file
// owned by root.
RightsError keepRights(int fd, mode_t mode, uid_t owner, gid_t group);
// The reason, in Russian.
QString reason(const RightsError &error);
// What a file of this mode is, in words, for a message; empty for a regular file.
QString kindOf(mode_t mode);
// True for the error of a sync that the file system does not offer; what it
// holds is then as durable as it gets.
bool syncIsUnsupported(int error);

} // namespace UnixFiles

#endif
