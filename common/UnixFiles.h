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
// Gives the file at fd the rights of the file it replaces, and its owner
// and group as far as this process may (the group alone when it may not
// give the file away, neither when that is not allowed either); the error
// code of setting the rights, or 0.
int keepRights(int fd, mode_t mode, uid_t owner, gid_t group);
// What a file of this mode is, in words, for a message; empty for a regular file.
QString kindOf(mode_t mode);
// True for the error of a sync that the file system does not offer; what it
// holds is then as durable as it gets.
bool syncIsUnsupported(int error);

} // namespace UnixFiles

#endif
