// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OwnerlessLock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The moment a live owner needs, between making its lock and writing its
// details in, not to be taken for a dead one.
constexpr unsigned long detailsWritten = 20;

bool detailsUnreadable(const QLockFile &lock)
{
    qint64 processId = 0;
    QString host;
    QString application;
    return !lock.getLockInfo(&processId, &host, &application);
}

// Removes the lock when it is there, empty or unreadable, and no process
// holds the system's lock on it.
bool removeIfOwnerless(QLockFile &lock)
{
    if (!QFileInfo::exists(lock.fileName()) || !detailsUnreadable(lock))
        return false;
    QThread::msleep(detailsWritten);
    // removeStaleLockFile() takes the system's lock on the file before it
    // removes it, and so fails while a live owner holds it.
    return detailsUnreadable(lock) && lock.removeStaleLockFile();
}

} // namespace

bool OwnerlessLock::tryLock(QLockFile &lock, int timeout)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    // QLockFile takes a stale lock over under a second one beside it; that
    // one left empty by an owner killed there would hold every takeover off.
    QLockFile removal(lock.fileName() + u".rmlock"_s);
    const bool removalFreed = removeIfOwnerless(removal);
    const bool freed = removeIfOwnerless(lock);
    if ((removalFreed || freed) && lock.tryLock(0))
        return true;
    return timeout != 0 && lock.tryLock(timeout);
}
