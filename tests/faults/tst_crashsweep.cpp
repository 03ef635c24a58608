// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

using namespace FaultRun;

// The program killed (SIGKILL, nothing to clean up) at moments chosen at
// random from a seed: just before one of its system calls on the files,
// and for the batch tool also at a moment of the clock. Afterwards every
// file is old or new, the backups are whole, and the next run writes.
// STELMAR_CRASH_SEED gives another seed; a failure names the one it used.
class CrashSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedBeforeACall_data();
    void killedBeforeACall();
    void killedAtAMomentOfTheClock();
    void cleanupTestCase();

private:
    quint32 m_seed = 20270103;
    int m_kills = 0;
    // Locks a kill left behind empty, each taken over by the next run.
    int m_locksLeft = 0;
    QElapsedTimer m_clock;
};

void CrashSweep::initTestCase()
{
    if (const QString reason = unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    if (qEnvironmentVariableIsSet("STELMAR_CRASH_SEED"))
        m_seed = quint32(qEnvironmentVariableIntValue("STELMAR_CRASH_SEED"));
    m_clock.start();
}

void CrashSweep::killedBeforeACall_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kills");
    QTest::newRow("a characteristic saved as text over an old one, with its backup") << u"characteristic text"_s << 12;
    QTest::newRow("a characteristic saved as PDF") << u"characteristic pdf"_s << 8;
    QTest::newRow("a characteristic saved as OpenDocument") << u"characteristic odt"_s << 8;
    QTest::newRow("a characteristic saved as text with a PDF beside")
        << u"characteristic text with a PDF beside"_s << 10;
    QTest::newRow("the answers recorded into the class file") << u"class file"_s << 10;
    QTest::newRow("conf.ini written whole") << u"conf.ini"_s << 8;
    QTest::newRow("conf.ini written in place in a read-only folder") << u"conf.ini in place"_s << 8;
    QTest::newRow("a word added to the teacher's list") << u"words.txt"_s << 8;
    QTest::newRow("a draft written again") << u"draft"_s << 8;
    QTest::newRow("the batch tool writing plain text") << u"batch txt"_s << 12;
    QTest::newRow("the batch tool writing PDF") << u"batch pdf"_s << 8;
    QTest::newRow("the batch tool writing OpenDocument") << u"batch odt"_s << 8;
}

namespace {

// What a run without a fault leaves, and how many calls it counted.
Snapshot writtenWithoutFault(const WritePath &write, int &calls)
{
    QTemporaryDir clean;
    write.setUp(clean.path());
    const Outcome outcome = run(write, clean.path(), {u"any"_s, u"EIO"_s, u"kill"_s, 1 << 30});
    calls = outcome.callsCounted;
    return outcome.exitCode == 0 ? snapshotOf(clean.path()) : Snapshot();
}

QString said(const Outcome &outcome)
{
    return (outcome.out + outcome.err).trimmed().replace(u'\n', u" | "_s);
}

} // namespace

void CrashSweep::killedBeforeACall()
{
    QFETCH(QString, path);
    QFETCH(int, kills);
    const WritePath write = writePath(path);
    int calls = 0;
    const Snapshot written = writtenWithoutFault(write, calls);
    QVERIFY2(!written.isEmpty() && calls > 0, "the write does not run to its end without a fault");

    QRandomGenerator random(m_seed ^ quint32(qHash(path)));
    QStringList failures;
    for (int kill = 0; kill < kills; ++kill) {
        const int nth = 1 + int(random.bounded(quint32(calls)));
        QTemporaryDir folder;
        write.setUp(folder.path());
        const Snapshot before = snapshotOf(folder.path());
        Outcome outcome = run(write, folder.path(), {u"any"_s, u"EIO"_s, u"kill"_s, nth});
        ++m_kills;
        // For the printed formats the program killed is the one the batch
        // tool runs: the tool itself ends, and tells what is in place.
        const QString where = u"seed "_s + QString::number(m_seed) + u", killed before call "_s + QString::number(nth)
            + u" of "_s + QString::number(calls) + u": "_s;
        QStringList broken =
            violations(write, folder.path(), before, written, snapshotOf(folder.path()), outcome, true);
        if (outcome.injected.isEmpty())
            broken.append(u"the process was not killed ("_s + said(outcome) + u')');
        // The next run, on what the killed one left, writes as ever, and
        // takes over a class file's lock left empty (the kill came as it was
        // being written) at once: its owner is gone.
        const Snapshot left = snapshotOf(folder.path());
        m_locksLeft += int(std::count_if(left.keyBegin(), left.keyEnd(), [&](const QString &name) {
            return name.endsWith(u".lock"_s) && left.value(name).bytes.isEmpty();
        }));
        const Outcome next = run(write, folder.path(), {});
        if (next.exitCode != 0)
            broken.append(u"the next run failed: "_s + said(next));
        const Snapshot after = snapshotOf(folder.path());
        for (const QString &target : write.targets) {
            if (!write.batch && !isWritten(target, after, written))
                broken.append(u"the next run did not write "_s + target);
        }
        // Nor does it leave a lock of the killed one; the batch tool also
        // removes the killed run's temporaries (a save of the window's does
        // not yet look for those of another process).
        for (auto each = after.cbegin(); each != after.cend(); ++each) {
            if (!written.contains(each.key()) && !each.key().startsWith(u"backups/"_s)
                && (write.batch || each.key().endsWith(u".lock"_s)))
                broken.append(u"the next run left "_s + each.key());
        }
        if (!broken.isEmpty())
            failures.append(where + broken.join(u"; "_s));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void CrashSweep::killedAtAMomentOfTheClock()
{
    // The plain text batch is one process: a kill by the clock ends all of it.
    const WritePath write = writePath(u"batch txt"_s);
    int calls = 0;
    const Snapshot written = writtenWithoutFault(write, calls);
    QVERIFY(!written.isEmpty());
    QElapsedTimer timer;
    {
        QTemporaryDir folder;
        write.setUp(folder.path());
        timer.start();
        run(write, folder.path(), {});
    }
    const qint64 duration = qMax<qint64>(timer.elapsed(), 5);

    QRandomGenerator random(m_seed);
    QStringList failures;
    for (int kill = 0; kill < 12; ++kill) {
        const int after = int(random.bounded(quint32(duration)));
        QTemporaryDir folder;
        write.setUp(folder.path());
        const Snapshot before = snapshotOf(folder.path());
        const QStringList command = write.command(folder.path());
        QProcess process;
        process.start(command.first(), command.mid(1));
        QVERIFY(process.waitForStarted());
        QThread::msleep(ulong(after));
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
        ++m_kills;
        Outcome outcome;
        outcome.killed = process.exitStatus() != QProcess::NormalExit;
        outcome.exitCode = outcome.killed ? -1 : process.exitCode();
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        const QStringList broken =
            violations(write, folder.path(), before, written, snapshotOf(folder.path()), outcome, true);
        if (!broken.isEmpty())
            failures.append(u"seed "_s + QString::number(m_seed) + u", killed after "_s + QString::number(after)
                            + u" ms: "_s + broken.join(u"; "_s));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void CrashSweep::cleanupTestCase()
{
    qInfo("%d kills in %lld ms (seed %u), %d locks left empty", m_kills, qint64(m_clock.elapsed()), m_seed,
          m_locksLeft);
}

QTEST_GUILESS_MAIN(CrashSweep)
#include "tst_crashsweep.moc"
