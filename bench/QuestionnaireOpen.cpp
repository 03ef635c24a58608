// SPDX-License-Identifier: GPL-3.0-or-later
// A program of its own, run by stelmar-bench-windows: the data window shown,
// the dictionary read (or found missing) as the program reads it after that
// window's first paint, then the questionnaire window built and shown to its
// first paint, as "вперёд" does. Prints "SECONDS PEAK LOADED": the seconds
// from the press to that paint, the process's peak resident memory in KiB
// and 1 when the dictionary was read. Run
// with and without a dictionary where the program looks for one, it gives
// the dictionary's cost in time and in memory.
#include "BenchmarkPupils.h"
#include "FirstPaint.h"

#include "checks/DictionaryLoader.h"
#include "gui/DataWindow.h"
#include "gui/MemoChecks.h"
#include "gui/QuestionnaireWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <chrono>
#include <cstdio>

namespace {

// The peak of this program's own memory: VmHWM, not getrusage(), whose
// figure keeps the peak of the process that started this one (Linux keeps
// it across exec).
long long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stelmar"));
    DataWindow data;
    MemoChecks::loadDictionaryOnceShown(data);
    if (!FirstPaint::showAndWait(data))
        return 1;
    const QDeadlineTimer deadline(30000);
    while (!MemoChecks::dictionary().isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    const auto start = std::chrono::steady_clock::now();
    QuestionnaireWindow questionnaire(BenchmarkPupils::record(0));
    if (!FirstPaint::showAndWait(questionnaire))
        return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %lld %d\n", seconds, peakKilobytes(), MemoChecks::spellChecker().isLoaded() ? 1 : 0);
    return 0;
}
