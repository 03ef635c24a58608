// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OwnerlessLock.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A lock left empty by an owner killed as it made it is taken over at once;
// one whose owner is alive, empty for the moment or with its details in,
// never is.
class OwnerlessLockTest : public QObject
{
    Q_OBJECT

private slots:
    void takeOver_data();
    void takeOver();
};

void OwnerlessLockTest::takeOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ownerAlive");
    QTest::addColumn<bool>("taken");
    QTest::newRow("an empty lock whose owner is gone is taken over") << QByteArray() << false << true;
    QTest::newRow("a lock cut off in its details, its owner gone, is taken over") << QByteArray("12") << false << true;
    QTest::newRow("an empty lock whose owner still holds it is not") << QByteArray() << true << false;
    QTest::newRow("a lock of a process still running is not") << QByteArray("live") << true << false;
}

void OwnerlessLockTest::takeOver()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ownerAlive);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"class.csv.lock"_s);
    QLockFile owner(path);
    int held = -1;
    if (bytes == "live") {
        QVERIFY(owner.tryLock(0));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (ownerAlive) {
            // As a live QLockFile holds it from just after making it.
            held = ::open(QFile::encodeName(path).constData(), O_RDWR);
            QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        }
    }
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    QCOMPARE(OwnerlessLock::tryLock(lock, 0), taken);
    QCOMPARE(lock.isLocked(), taken);
    if (!taken)
        QCOMPARE(lock.error(), QLockFile::LockFailedError);
    if (held >= 0)
        ::close(held);
}

QTEST_GUILESS_MAIN(OwnerlessLockTest)
#include "tst_ownerlesslock.moc"
