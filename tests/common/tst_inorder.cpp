// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/InOrder.h"

#include <QList>
#include <QTest>

#include <mutex>
#include <set>
#include <thread>

// Ordered parallel work: every item made once, taken in order on the
// calling thread, with the makers never far ahead of the taking.
class TestInOrder : public QObject
{
    Q_OBJECT

private slots:
    void everyItemIsMadeOnceAndTakenInOrder_data();
    void everyItemIsMadeOnceAndTakenInOrder();
    void theMakersStayAFewItemsAheadOfTheTaking();
};

void TestInOrder::everyItemIsMadeOnceAndTakenInOrder_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("helpersAtMost");
    QTest::addColumn<bool>("onHelpers");
    // The last column tells whether helpers make the items; with nothing to make it is false, even
    // though four helpers are allowed.
    QTest::newRow("no items") << qsizetype(0) << qsizetype(4) << false;
    QTest::newRow("too few items for a helper, made on the calling thread") << qsizetype(15) << qsizetype(4) << false;
    QTest::newRow("no helpers allowed") << qsizetype(1000) << qsizetype(0) << false;
    QTest::newRow("one helper") << qsizetype(100) << qsizetype(1) << true;
    QTest::newRow("many helpers, many items") << qsizetype(5000) << qsizetype(8) << true;
}

void TestInOrder::everyItemIsMadeOnceAndTakenInOrder()
{
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, helpersAtMost);
    QFETCH(bool, onHelpers);
    if (onHelpers && QThread::idealThreadCount() < 2)
        QSKIP("one core: no helpers");
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    // A multiset keeps repeats, so an item made twice can be seen when the counts are compared
    // below.
    std::multiset<qsizetype> made;
    std::set<std::thread::id> makers;
    QList<qsizetype> taken;
    bool takenOnCaller = true;
    InOrderThreads threads;
    threads.helpersAtMost = helpersAtMost;
    inOrder<QString>(
        count,
        [&](qsizetype index) {
            // Makers may run on several threads at once and share both sets. The taking below uses
            // no lock, as it is expected on the calling thread alone.
            const std::lock_guard guard(lock);
            made.insert(index);
            makers.insert(std::this_thread::get_id());
            return QString::number(index);
        },
        [&](qsizetype index, QString &&result) {
            takenOnCaller = takenOnCaller && std::this_thread::get_id() == caller;
            // A failed QCOMPARE returns from this lambda, not from the test; the index is then not
            // appended, so the list checked below falls short as well.
            QCOMPARE(result, QString::number(index));
            taken.append(index);
        },
        threads);
    QCOMPARE(qsizetype(made.size()), count);
    // The total and the number of distinct indexes both equal count, so no item was made twice.
    QCOMPARE(qsizetype(std::set<qsizetype>(made.begin(), made.end()).size()), count);
    QList<qsizetype> inOrder;
    for (qsizetype index = 0; index < count; ++index)
        inOrder.append(index);
    QCOMPARE(taken, inOrder);
    QVERIFY(takenOnCaller);
    // With helpers, the calling thread must make nothing itself. The check of count is needed
    // because with no items the set of makers is empty and would look like the work of helpers.
    QCOMPARE(count > 0 && !makers.contains(caller), onHelpers);
}

void TestInOrder::theMakersStayAFewItemsAheadOfTheTaking()
{
    if (QThread::idealThreadCount() < 3)
        QSKIP("needs two helpers");
    InOrderThreads threads;
    threads.helpersAtMost = 2;
    // Two helpers at three items each give a window of 6 items.
    threads.aheadPerHelper = 3;
    std::atomic<qsizetype> takenCount{0};
    std::atomic<qsizetype> furthestAhead{0};
    inOrder<int>(
        200,
        [&](qsizetype index) {
            qsizetype ahead = index - takenCount.load();
            // Raises the maximum without a lock: a failed exchange reloads the value seen, and the
            // loop ends once that is no smaller than this lead.
            for (qsizetype seen = furthestAhead.load();
                 ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead);)
                ;
            return int(index);
        },
        [&](qsizetype, int &&) {
            // A slow writer: the makers must wait for it, not run on.
            QThread::usleep(200);
            // Counted after the pause, so the item being taken still counts as not taken.
            takenCount.fetch_add(1);
        },
        threads);
    QCOMPARE(takenCount.load(), qsizetype(200));
    // The lead must stay below 6: with 10 items taken, index 15 may be made, as 15 - 10 = 5, but
    // index 16 may not.
    QVERIFY2(furthestAhead.load() < 2 * 3, qPrintable(QString::number(furthestAhead.load())));
    // A lead of 0 throughout would mean that nothing was made ahead of the taking.
    QVERIFY(furthestAhead.load() > 0);
}

QTEST_GUILESS_MAIN(TestInOrder)
#include "tst_inorder.moc"
