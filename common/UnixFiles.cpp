// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/UnixFiles.h"

#include "common/FileErrorText.h"

#ifdef Q_OS_UNIX

#include <QCoreApplication>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Steps for replacing a file on Unix, done on an open descriptor: write the bytes, then give the
// new file the old one's owner and rights. Failures come back as errno values, which reason()
// turns into words.
int UnixFiles::writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            // Interrupted before any byte was written: the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take only a part: after 60 of 100 bytes, the next call starts at byte 60
        // with 40 left.
        data += written;
        left -= written;
    }
    return 0;
}

UnixFiles::RightsError UnixFiles::keepRights(int fd, mode_t mode, uid_t owner, gid_t group)
{
    struct stat made
    {
    };
    if (::fstat(fd, &made) != 0)
        return {errno, false};
    if (made.st_uid != owner || made.st_gid != group) {
        if (::fchown(fd, owner, group) != 0) {
            // Saved at once, as later calls may change errno.
            const int error = errno;
            if (error != EPERM || ::geteuid() == 0)
                return {error, true};
            // An owner of -1 leaves the owner as it is, so only the group changes. EPERM is
            // accepted here too.
            if (made.st_gid != group && ::fchown(fd, uid_t(-1), group) != 0 && errno != EPERM)
                return {errno, true};
        }
    }
    // The rights after the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, mode & 07777) != 0)
        return {errno, false};
    return {};
}

QString UnixFiles::reason(const RightsError &error)
{
    if (!error.ofOwner)
        return FileErrorText::reason(error.code);
    return FileErrorText::ownerNotKept(error.code);
}

QString UnixFiles::kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    // Translated in the context of FileErrorText, where its tr() looks up the same word.
    if (S_ISDIR(mode))
        return QCoreApplication::translate("FileErrorText", "папка");
    if (S_ISLNK(mode))
        return QCoreApplication::translate("FileErrorText", "символическая ссылка");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("FileErrorText", "именованный канал");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("FileErrorText", "сокет");
    return QCoreApplication::translate("FileErrorText", "устройство");
}

bool UnixFiles::syncIsUnsupported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EROFS;
}

#endif
