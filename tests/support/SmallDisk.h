// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs of some kilobytes) mounted on a
// temporary folder while alive, so that a test can fill it up for real.
// Mounting needs Linux and root's rights; where they are missing,
// isMounted() is false and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const;
    QString path() const;
    QString filePath(const QString &name) const;
    // Writes a file of that name until the disk takes no more byte; true
    // when the disk is then full.
    bool fill(const QString &name = QStringLiteral("filler"));

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
};
