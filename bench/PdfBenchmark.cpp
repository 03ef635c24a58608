// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's PDFs, in the process: each pupil's PDF made on the helper
// threads, against a floor of Qt's own parts on the same number of threads
// (a QTextDocument of the text printed by a QPdfWriter into a file, a pupil
// a thread at a time), and against the same run on one thread. Interleaved
// pairs, the order alternating; the counters are the median ratio and its
// range.
#include "BenchmarkPupils.h"

#include "batch/BatchRunner.h"
#include "batch/PrintedDocuments.h"
#include "common/InOrder.h"
#include "document/CharacteristicLayout.h"
#include "document/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pupils = 1000;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Class
{
    QTemporaryDir folder;
    QString classPath = folder.filePath(u"class.csv"_s);
    QStringList texts;

    Class()
    {
        QFile file(classPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(BenchmarkPupils::classFile(pupils));
        for (int pupil = 0; pupil < pupils; ++pupil)
            texts.append(
                CharacteristicComposer::compose(BenchmarkPupils::record(pupil), BenchmarkPupils::answers(pupil)));
    }
};

Class &sharedClass()
{
    static Class shared;
    return shared;
}

// The tool's own run; the seconds, or -1 when not every file was written.
double toolRun(const QString &output, qsizetype helpers)
{
    const PrintedDocuments documents;
    const auto start = std::chrono::steady_clock::now();
    BatchRunner runner(sharedClass().classPath, output, StudentRecord::Style::Draft, DocumentFormat::Pdf);
    runner.setDocuments(&documents);
    runner.setHelperThreads(helpers);
    runner.run();
    const double seconds = secondsSince(start);
    QDir(output).removeRecursively();
    return runner.writtenCount() == pupils ? seconds : -1;
}

// The helpers the tool gives a class of PDFs on this machine.
qsizetype toolHelpers()
{
    InOrderThreads threads;
    threads.perHelperAtLeast = 2;
    threads.helpersAtMost = QThread::idealThreadCount();
    threads.coresForTheTaker = 0;
    return threads.helpersFor(pupils);
}

// The floor: the texts as QTextDocuments printed into files, on as many
// threads as the tool's helpers.
double floorRun(const QString &output)
{
    QDir().mkpath(output);
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    const auto printAll = [&] {
        for (int index = next.fetch_add(1); index < pupils; index = next.fetch_add(1)) {
            QFile file(output + u"/"_s + QString::number(index) + u".pdf"_s);
            if (!file.open(QIODevice::WriteOnly))
                continue;
            QPdfWriter writer(&file);
            writer.setPageLayout(CharacteristicLayout::pageLayout());
            QTextDocument document;
            document.setDefaultFont(CharacteristicLayout::bodyFont());
            document.setPlainText(sharedClass().texts.at(index));
            document.print(&writer);
        }
    };
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < std::max<qsizetype>(1, toolHelpers()); ++i)
        threads.emplace_back(printAll);
    for (std::thread &thread : threads)
        thread.join();
    const double seconds = secondsSince(start);
    QDir(output).removeRecursively();
    return seconds;
}

void report(benchmark::State &state, const std::vector<double> &ratios, const std::vector<double> &floors, double goal)
{
    if (ratios.empty())
        return;
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["floor_ms"] = median(floors) * 1000;
    state.counters["helpers"] = double(toolHelpers());
    if (goal > 0)
        state.counters["goal"] = goal;
}

// measured(output) and floor(output) in interleaved pairs.
template <typename Measured, typename Floor>
void paired(benchmark::State &state, Measured measured, Floor floor, double goal)
{
    std::vector<double> ratios;
    std::vector<double> floors;
    int run = 0;
    for (auto _ : state) {
        const QString a = sharedClass().folder.filePath(u"a"_s + QString::number(++run));
        const QString b = sharedClass().folder.filePath(u"b"_s + QString::number(run));
        double tool = 0;
        if (run % 2)
            tool = measured(a);
        const double base = floor(b);
        if (!(run % 2))
            tool = measured(a);
        if (tool < 0 || base < 0) {
            state.SkipWithError("not every PDF was written");
            return;
        }
        state.SetIterationTime(tool);
        ratios.push_back(tool / base);
        floors.push_back(base);
    }
    report(state, ratios, floors, goal);
}

void pdfsAgainstThreadedFloor(benchmark::State &state)
{
    paired(
        state, [](const QString &output) { return toolRun(output, -1); }, floorRun, 1.3);
}
BENCHMARK(pdfsAgainstThreadedFloor)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratio here is the threaded run to the one-thread run (today's before
// the helpers made PDFs): below 1 is faster.
void pdfsAgainstOneThread(benchmark::State &state)
{
    paired(
        state, [](const QString &output) { return toolRun(output, -1); },
        [](const QString &output) { return toolRun(output, 0); }, 0);
}
BENCHMARK(pdfsAgainstOneThread)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Peak
{
    double kilobytes = -1;
    double seconds = 0;
};

// Runs program to its end; its peak memory (its own and its children's) and
// time. Through /usr/bin/time: the peak a process reports for a child it
// started itself keeps the peak of this benchmark (Linux keeps it across
// exec), and time's own is small.
Peak runMeasured(const char *program, const std::vector<std::string> &arguments)
{
    const QTemporaryDir folder;
    const std::string report = folder.filePath(u"peak"_s).toStdString();
    std::vector<std::string> timed{"-f", "%M", "-o", report, program};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv{const_cast<char *>("/usr/bin/time")};
    for (const std::string &argument : timed)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv("/usr/bin/time", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return {};
    const double seconds = secondsSince(start);
    QFile peak(QString::fromStdString(report));
    if (!peak.open(QIODevice::ReadOnly))
        return {};
    // After "Command exited with non-zero status" when it did.
    return {peak.readAll().trimmed().split('\n').last().toDouble(), seconds};
}

// The class PDF of range(0) pupils as the tool writes it (with the plain
// text files it writes beside it) against the floor's one QTextDocument
// printed into one file: peak memory ("memory", "memory_floor" in KiB) in
// pairs, and the class PDF's size.
void classPdfMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    const QString classPath = folder.filePath(u"class.csv"_s);
    {
        QFile file(classPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchmarkPupils::classFile(count)) < 0) {
            state.SkipWithError("cannot write the class file");
            return;
        }
    }
    std::vector<double> ratios;
    std::vector<double> floors;
    std::vector<double> measuredPeaks;
    double pdfBytes = 0;
    int run = 0;
    for (auto _ : state) {
        const QString output = folder.filePath(u"out"_s + QString::number(++run));
        const std::string floorPdf = folder.filePath(u"floor.pdf"_s).toStdString();
        const auto tool = [&] {
            return runMeasured(STELMAR_BATCH_EXECUTABLE,
                               {"--class-pdf", classPath.toStdString(), output.toStdString()});
        };
        const auto floor = [&] { return runMeasured(STELMAR_CLASS_PDF_FLOOR, {classPath.toStdString(), floorPdf}); };
        Peak measured;
        if (run % 2)
            measured = tool();
        const Peak base = floor();
        if (!(run % 2))
            measured = tool();
        if (measured.kilobytes <= 0 || base.kilobytes <= 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(measured.seconds);
        ratios.push_back(measured.kilobytes / base.kilobytes);
        floors.push_back(base.kilobytes);
        measuredPeaks.push_back(measured.kilobytes);
        pdfBytes = double(QFileInfo(output + u"/class.pdf"_s).size());
        QDir(output).removeRecursively();
    }
    state.counters["memory"] = median(ratios);
    state.counters["memory_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["memory_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["memory_floor"] = median(floors);
    state.counters["memory_measured"] = median(measuredPeaks);
    state.counters["pdf_bytes"] = pdfBytes;
    state.counters["goal"] = 1.3;
}
BENCHMARK(classPdfMemory)->ArgName("pupils")->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(classPdfMemory)->ArgName("pupils")->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    DocumentFile::prepareForThreads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
