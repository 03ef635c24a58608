// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/RunTemporaries.h"

#include "common/OwnerlessLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>

#include <atomic>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

const auto namePrefix = u".stelmar-batch-"_s;

// The lock this process holds, for the signal handler: a fixed buffer, as
// a handler may not allocate.
char heldLockName[4096];
std::atomic<bool> holdsLock{false};

QString lockName(qint64 processId)
{
    return namePrefix + QString::number(processId) + u".lock"_s;
}

// Whether a run without a lock (of a version before locks) is gone: its
// process no longer runs on this computer.
bool processIsGone(qint64 processId)
{
#ifdef Q_OS_UNIX
    return processId > 0 && ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(processId);
    return false;
#endif
}

} // namespace

QString RunTemporaries::prefix()
{
    return namePrefix + QString::number(QCoreApplication::applicationPid()) + u'-';
}

RunTemporaries::RunTemporaries(const QString &folder)
    : m_folder(folder)
{
    const QString path = QDir(folder).filePath(lockName(QCoreApplication::applicationPid()));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a holder that is no longer running makes a lock stale, never its
    // age: a class of thousands of PDFs takes its time.
    lock->setStaleLockTime(0);
    // Named for the signal handler before the file is there: a signal
    // while it is being made must not leave it.
    const QByteArray name = QFile::encodeName(path);
    const bool named = name.size() < qsizetype(sizeof heldLockName);
    if (named) {
        std::memcpy(heldLockName, name.constData(), std::size_t(name.size()) + 1);
        holdsLock.store(true);
    }
    if (!lock->tryLock(0)) {
        holdsLock.store(false);
        return;
    }
    m_lock = std::move(lock);
}

RunTemporaries::~RunTemporaries()
{
    holdsLock.store(false);
}

void RunTemporaries::removeLockBeforeExit()
{
#ifdef Q_OS_UNIX
    if (holdsLock.exchange(false))
        ::unlink(heldLockName);
#endif
}

int RunTemporaries::removeThoseOfEndedRuns() const
{
    static const QRegularExpression temporary(u"^\\.stelmar-batch-([0-9]{1,10})-.+$"_s);
    static const QRegularExpression lock(u"^\\.stelmar-batch-([0-9]{1,10})\\.lock$"_s);
    const QDir folder(m_folder);
    const qint64 own = QCoreApplication::applicationPid();
    // The process ids of the runs seen, and whether each is gone.
    QHash<qint64, bool> gone;
    QHash<qint64, std::shared_ptr<QLockFile>> takenOver;
    const auto isGone = [&](qint64 processId) {
        if (const auto found = gone.constFind(processId); found != gone.cend())
            return *found;
        bool ended = false;
        const QString lockPath = folder.filePath(lockName(processId));
        if (QFileInfo(lockPath).isFile()) {
            auto held = std::make_shared<QLockFile>(lockPath);
            held->setStaleLockTime(0);
            ended = OwnerlessLock::tryLock(*held, 0);
            if (ended)
                takenOver.insert(processId, held);
        } else {
            ended = processIsGone(processId);
        }
        gone.insert(processId, ended);
        return ended;
    };

    int removed = 0;
    const QStringList names = folder.entryList({namePrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (!match.hasMatch() || lock.match(name).hasMatch())
            continue;
        const qint64 processId = match.captured(1).toLongLong();
        const QFileInfo entry(folder.filePath(name));
        if (processId == own || entry.isSymLink() || !entry.isFile() || !isGone(processId))
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    // A lock left without temporaries goes too, and the lock under which
    // a run killed meanwhile was taking another's over.
    static const QRegularExpression takeover(u"^\\.stelmar-batch-[0-9]{1,10}\\.lock\\.rmlock$"_s);
    for (const QString &name : names) {
        if (const QRegularExpressionMatch match = lock.match(name);
            match.hasMatch() && match.captured(1).toLongLong() != own)
            isGone(match.captured(1).toLongLong());
        if (takeover.match(name).hasMatch() && !QFileInfo(folder.filePath(name)).isSymLink()) {
            QLockFile left(folder.filePath(name));
            left.setStaleLockTime(0);
            if (OwnerlessLock::tryLock(left, 0))
                left.unlock();
        }
    }
    // Released, the locks taken over are removed.
    takenOver.clear();
    return removed;
}
