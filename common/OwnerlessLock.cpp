#include "common/OwnerlessLock.h"

#include <QLockFile>
#include <QString>
#include <QThread>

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

} // namespace

bool OwnerlessLock::tryLock(QLockFile &lock, int timeout)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() == QLockFile::LockFailedError && detailsUnreadable(lock)) {
        QThread::msleep(detailsWritten);
        // removeStaleLockFile() takes the system's lock on the file before
        // it removes it, and so fails while a live owner holds it.
        if (detailsUnreadable(lock) && lock.removeStaleLockFile() && lock.tryLock(0))
            return true;
    }
    return timeout != 0 && lock.tryLock(timeout);
}
