// A program of its own, run by stelmar-bench-windows: the data window shown,
// the dictionary read (or found missing) as the program reads it after that
// window's first paint, then the questionnaire window built and shown to its
// first paint, as "вперёд" does. Prints "SECONDS PEAK": the seconds from the
// press to that paint and the process's peak resident memory in KiB. Run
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

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %ld %d\n", seconds, usage.ru_maxrss, MemoChecks::spellChecker().isLoaded() ? 1 : 0);
    return 0;
}
