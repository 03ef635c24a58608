// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <csignal>
#endif

// Ordered parallel work: make(index) runs for every index below count on
// helper threads, and take(index, result) gets the results in the order of
// the indices, on the calling thread, as soon as each is there, so that what
// is made first is taken (written) while the rest is still being made. The
// helpers keep at most a few results each ahead of the taking, so that the
// memory they hold stays small and is used again rather than grown.
//
// make must be safe to run on several threads at once; take is never run on
// a helper. Every helper is joined before inOrder() returns. On Unix the
// helpers block the signals a process is stopped by, so that its handler
// runs on the calling thread and may wait for what a helper is doing.
namespace InOrderDetail {

// Waits until value is no longer old. MinGW's libstdc++ 12 can miss the
// notify of std::atomic::wait on a system without futexes (GCC bug 106183),
// and a batch run then hung for good: there the wait polls, each look a few
// microseconds apart.
template <typename T>
void waitWhile(const std::atomic<T> &value, T old, std::memory_order order = std::memory_order_seq_cst)
{
#ifdef Q_OS_WIN
    while (value.load(order) == old)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
#else
    value.wait(old, order);
#endif
}

} // namespace InOrderDetail

struct InOrderThreads
{
    // A few items are not worth a thread: each helper gets this many at least.
    qsizetype perHelperAtLeast = 16;
    // Helpers beside the calling thread, at most; the machine's cores (less
    // the taker's) bound it too.
    qsizetype helpersAtMost = 4;
    // Results made and not yet taken, per helper.
    qsizetype aheadPerHelper = 8;
    // The cores left to the calling thread: 1 when taking keeps it busy, 0
    // when it mostly waits for the helpers.
    qsizetype coresForTheTaker = 1;

    // How many helpers count items get on this machine; 0 makes them all on
    // the calling thread.
    qsizetype helpersFor(qsizetype count) const
    {
        return std::clamp<qsizetype>(
            std::min<qsizetype>(QThread::idealThreadCount() - coresForTheTaker, count / perHelperAtLeast), 0,
            helpersAtMost);
    }
};

template <typename Item, typename Make, typename Take>
void inOrder(qsizetype count, Make make, Take take, const InOrderThreads &threads = {})
{
    const qsizetype helperCount = threads.helpersFor(count);
    if (helperCount == 0) {
        for (qsizetype index = 0; index < count; ++index)
            take(index, make(index));
        return;
    }
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> taken{0};
    const qsizetype ahead = std::min(count, std::max<qsizetype>(1, threads.aheadPerHelper) * helperCount);
    // A ring of as many slots as results may wait: index and index + ahead
    // are never there at once, as the later is made only once the earlier
    // was taken.
    std::vector<Item> results(static_cast<std::size_t>(ahead));
    const std::unique_ptr<std::atomic<bool>[]> ready(new std::atomic<bool>[std::size_t(ahead)]());
    const auto makeAll = [&] {
#ifdef Q_OS_UNIX
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&stops, signalNumber);
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
#endif
        for (qsizetype index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            for (qsizetype done = taken.load(); index >= done + ahead; done = taken.load())
                InOrderDetail::waitWhile(taken, done);
            const std::size_t slot = std::size_t(index % ahead);
            results[slot] = make(index);
            ready[slot].store(true, std::memory_order_release);
            ready[slot].notify_one();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(helperCount));
    for (qsizetype i = 0; i < helperCount; ++i)
        helpers.emplace_back(makeAll);
    for (qsizetype index = 0; index < count; ++index) {
        const std::size_t slot = std::size_t(index % ahead);
        InOrderDetail::waitWhile(ready[slot], false, std::memory_order_acquire);
        take(index, std::move(results[slot]));
        results[slot] = Item();
        // Before the slot is given to the next index (through taken).
        ready[slot].store(false, std::memory_order_relaxed);
        taken.store(index + 1);
        taken.notify_all();
    }
    for (std::thread &helper : helpers)
        helper.join();
}
