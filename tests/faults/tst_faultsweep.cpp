// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultRun.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace FaultRun;

// Every write of the program, run again and again with its first, second,
// third ... system call of one kind failing, until a run meets no fault:
// whatever failed, the files are old or new, the teacher is told what is
// true, nothing temporary stays, and the backups are whole.
class FaultSweep : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others, and a QSKIP in it skips every row of the sweep.
    void initTestCase();
    void everyFailingCall_data();
    void everyFailingCall();
    void cleanupTestCase();

private:
    // The folder as a write without a fault leaves it, by write path.
    QHash<QString, Snapshot> m_written;
    // Both counts run on over all rows. The run that ends a row without a fault is in m_runs but
    // not in m_injected, and the clean run that fills m_written is in neither.
    int m_runs = 0;
    int m_injected = 0;
    QElapsedTimer m_clock;
};

void FaultSweep::initTestCase()
{
    if (const QString reason = unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_clock.start();
}

namespace {

// One way for a system call to fail: sentence ends the row's name, fault holds the call, the error
// and, where given, the mode. The number of the call stays out of it, because everyFailingCall
// counts that up itself.
struct FaultKind
{
    const char *sentence;
    Fault fault;
};

const FaultKind faultKinds[] = {
    {"an open fails (EIO)", {u"open"_s, u"EIO"_s}},
    {"a file may not be opened (EACCES)", {u"open"_s, u"EACCES"_s}},
    {"a read fails (EIO)", {u"read"_s, u"EIO"_s}},
    {"a read stops at a bad sector halfway", {u"read"_s, u"EIO"_s, u"partial"_s}},
    {"the disk is full (ENOSPC)", {u"write"_s, u"ENOSPC"_s}},
    {"the quota is used up (EDQUOT)", {u"write"_s, u"EDQUOT"_s}},
    {"a write is cut short, then the disk is full", {u"write"_s, u"ENOSPC"_s, u"short"_s}},
    {"the disk fills up and stays full", {u"write"_s, u"ENOSPC"_s, u"persist"_s}},
    {"the disk breaks and every read fails from then on", {u"read"_s, u"EIO"_s, u"persist"_s}},
    {"every sync fails from then on", {u"fsync"_s, u"EIO"_s, u"persist"_s}},
    {"a sync fails (EIO)", {u"fsync"_s, u"EIO"_s}},
    {"the file system's sync fails (EIO)", {u"syncfs"_s, u"EIO"_s}},
    {"a rename fails (EIO)", {u"rename"_s, u"EIO"_s}},
    {"a link fails (ENOSPC)", {u"link"_s, u"ENOSPC"_s}},
    {"a close reports a lost write (EIO)", {u"close"_s, u"EIO"_s}},
    {"the rights cannot be set (EPERM)", {u"fchmod"_s, u"EPERM"_s}},
    {"the owner cannot be given back (EPERM)", {u"fchown"_s, u"EPERM"_s}},
    {"the owner cannot be given back (EIO)", {u"fchown"_s, u"EIO"_s}},
    {"a file cannot be cut to its length (EIO)", {u"ftruncate"_s, u"EIO"_s}},
};

} // namespace

// Crosses every write path with every kind of fault. A path named draft gives, for one, the row
// "the draft write, when a sync fails (EIO)". The fault travels as three strings, and the mode is
// empty where the table names none.
void FaultSweep::everyFailingCall_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("mode");
    for (const WritePath &path : writePaths()) {
        for (const FaultKind &kind : faultKinds) {
            const QByteArray row = "the " + path.name.toUtf8() + " write, when " + kind.sentence;
            QTest::newRow(row.constData()) << path.name << kind.fault.call << kind.fault.error << kind.fault.mode;
        }
    }
}

void FaultSweep::everyFailingCall()
{
    QFETCH(QString, path);
    QFETCH(QString, call);
    QFETCH(QString, error);
    QFETCH(QString, mode);
    const WritePath write = writePath(path);
    if (call == u"fchown"_s && ::geteuid() != 0)
        QSKIP("a replaced file is another user's, and its owner given back, only with root's rights");

    // The first row of a path makes the clean run and later rows of that path reuse its snapshot.
    // It is stored only after the exit code is checked, so a failed clean run is tried again by
    // the next row instead of being compared against.
    if (!m_written.contains(path)) {
        QTemporaryDir clean;
        write.setUp(clean.path());
        const Outcome outcome = run(write, clean.path(), {});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        m_written.insert(path, snapshotOf(clean.path()));
    }
    // value() returns a copy, which this reference keeps alive to the end of the function.
    const Snapshot &written = m_written.value(path);

    QStringList failures;
    // Far more calls of one kind than any of these writes makes.
    constexpr int mostCalls = 60;
    // Declared outside the loop because the check after it reads it: a break leaves nth at 60 or
    // less, while a loop that runs out leaves it at 61.
    int nth = 1;
    for (; nth <= mostCalls; ++nth) {
        // A new folder for each run, so that what one fault leaves cannot change the next run's
        // calls or its snapshot before.
        QTemporaryDir folder;
        write.setUp(folder.path());
        const Snapshot before = snapshotOf(folder.path());
        const Outcome outcome = run(write, folder.path(), {call, error, mode, nth});
        ++m_runs;
        m_injected += outcome.injected.isEmpty() ? 0 : 1;
        // Checked before the loop may break, so the last run, which met no fault, is held to the
        // same rules as the others.
        const QStringList broken =
            violations(write, folder.path(), before, written, snapshotOf(folder.path()), outcome);
        if (!broken.isEmpty())
            failures.append(u"call "_s + QString::number(nth) + u": "_s + broken.join(u"; "_s) + u"\n    said: "_s
                            + (outcome.out + outcome.err).trimmed().replace(u'\n', u" | "_s));
        // No injected call means the write ended before its nth call of this kind. A write with
        // three such calls meets a fault in runs 1 to 3, and run 4 ends the sweep.
        if (outcome.injected.isEmpty())
            break;
    }
    QVERIFY2(nth <= mostCalls, "the write never ran to its end without a fault");
    // Failures are gathered over the whole sweep and told together, so one bad call does not hide
    // those after it.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void FaultSweep::cleanupTestCase()
{
    qInfo("%d runs, %d of them with a call failed, in %lld ms", m_runs, m_injected, qint64(m_clock.elapsed()));
}

// Makes a QCoreApplication only, so the sweep needs no display.
QTEST_GUILESS_MAIN(FaultSweep)
#include "tst_faultsweep.moc"
