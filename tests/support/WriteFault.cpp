// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteFault.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

// Sets up one of two write failures and answers for whichever kind was chosen. The small disk
// exists only for FullDisk and is made here, so the other methods look at the kind before touching
// it; the size limit is not made until arm().
WriteFault::WriteFault(Kind kind, long long limitBytes)
    : m_kind(kind)
    , m_limitBytes(limitBytes)
{
    if (kind == Kind::FullDisk)
        m_disk = std::make_unique<SmallDisk>(64);
}

QString WriteFault::unavailableReason() const
{
    if (m_kind == Kind::SizeLimit && !FileSizeLimit::isSupported())
        return u"this system has no file size limit to stop a write halfway"_s;
    if (m_kind == Kind::FullDisk && !m_disk->isMounted())
        return u"mounting a small disk needs Linux and root's rights"_s;
    return QString();
}

QString WriteFault::folder() const
{
    // The temporary m_folder exists for both kinds, but under FullDisk the files must land on the
    // small disk to run out of space.
    return m_kind == Kind::FullDisk ? m_disk->path() : m_folder.path();
}

QString WriteFault::filePath(const QString &name) const
{
    return QDir(folder()).filePath(name);
}

QStringList WriteFault::ownEntries() const
{
    return m_kind == Kind::FullDisk ? QStringList{u"filler"_s} : QStringList();
}

bool WriteFault::arm()
{
    if (m_kind == Kind::FullDisk)
        return m_disk->fill(u"filler"_s);
    m_limit = std::make_unique<FileSizeLimit>(m_limitBytes);
    return m_limit->isActive();
}

QString WriteFault::expectedReason() const
{
    return m_kind == Kind::FullDisk ? u"на диске нет места"_s : u"файл больше, чем разрешено записывать"_s;
}
