// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallDisk.h"

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

SmallDisk::SmallDisk(int kilobytes)
{
#ifdef Q_OS_LINUX
    // Without a folder there is nothing to mount on, and m_mounted stays false.
    if (!m_mountPoint.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData())
        == 0;
#else
    Q_UNUSED(kilobytes);
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    // Runs before the member m_mountPoint is destroyed, which removes the folder. MNT_DETACH lets
    // the unmount go through even while a file on it is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
#endif
}

bool SmallDisk::isMounted() const
{
    return m_mounted;
}

QString SmallDisk::path() const
{
    return m_mountPoint.path();
}

QString SmallDisk::filePath(const QString &name) const
{
    return m_mountPoint.filePath(name);
}

bool SmallDisk::fill(const QString &name)
{
#ifdef Q_OS_LINUX
    // O_APPEND makes a second call with the same name add to the file instead of overwriting it.
    const int fd =
        ::open(QFile::encodeName(filePath(name)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(512, 'f');
    int error = 0;
    // A short write is no error, so the loop goes on until a write fails outright.
    while (error == 0) {
        if (::write(fd, block.constData(), 1) < 0)
            error = errno;
        else if (::write(fd, block.constData(), std::size_t(block.size())) < 0)
            error = errno;
    }
    ::close(fd);
    // Any other error ends the loop too, but does not prove the disk full.
    return error == ENOSPC;
#else
    Q_UNUSED(name);
    return false;
#endif
}
