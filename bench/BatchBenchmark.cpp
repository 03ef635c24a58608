// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool on a class of 1,000 and of 10,000 pupils, as a whole
// process from start to exit, against the floor: the same bytes written into
// as many files by a plain loop of fopen, fwrite and fclose. Tool and floor
// run in interleaved pairs (A B A B ...) into a folder on the disk and on a
// tmpfs; each pair gives a ratio, and the median ratio with its spread is
// reported, so that a figure holds on a shared, noisy machine.
#include "BenchmarkPupils.h"
#include "ChildProcess.h"

#include "common/AtomicFileBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the files go: a folder on the disk the build is on, or a tmpfs.
enum Place { OnDisk = 0, OnTmpfs = 1 };

QString tmpfsFolder()
{
#ifdef Q_OS_LINUX
    struct statfs status
    {
    };
    if (statfs("/dev/shm", &status) == 0 && status.f_type == TMPFS_MAGIC)
        return u"/dev/shm"_s;
#endif
    return QString();
}

struct WrittenFile
{
    std::string name;
    QByteArray bytes;
};

// The class file, and what the batch tool writes for it, made once.
struct BatchInput
{
    QTemporaryDir folder;
    std::string classFile;
    std::vector<WrittenFile> expected;
    std::string error;

    BatchInput(int pupilCount, Place place)
        : folder(place == OnTmpfs ? tmpfsFolder() + u"/stelmar-bench-XXXXXX"_s
                                  : QDir::tempPath() + u"/stelmar-bench-XXXXXX"_s)
    {
        if (place == OnTmpfs && tmpfsFolder().isEmpty()) {
            error = "no tmpfs at /dev/shm";
            return;
        }
        classFile = folder.filePath(u"class.csv"_s).toStdString();
        QFile file(QString::fromStdString(classFile));
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchmarkPupils::classFile(pupilCount)) < 0) {
            error = "cannot write the class file";
            return;
        }
        file.close();
        const QString reference = folder.filePath(u"reference"_s);
        if (ChildProcess::run(STELMAR_BATCH_EXECUTABLE, {classFile, reference.toStdString()}) != 0) {
            error = "stelmar-batch failed on the class file";
            return;
        }
        const QDir written(reference);
        for (const QString &name : written.entryList(QDir::Files, QDir::Name)) {
            QFile output(written.filePath(name));
            if (!output.open(QIODevice::ReadOnly)) {
                error = "cannot read what stelmar-batch wrote";
                return;
            }
            expected.push_back({name.toStdString(), output.readAll()});
        }
    }

    std::string freshFolder(int run) const
    {
        const QString path = folder.filePath(u"run-"_s + QString::number(run));
        QDir().mkpath(path);
        return path.toStdString();
    }
};

const BatchInput &batchInput(int pupilCount, Place place)
{
    static std::map<std::pair<int, Place>, std::unique_ptr<BatchInput>> inputs;
    auto &input = inputs[{pupilCount, place}];
    if (!input)
        input = std::make_unique<BatchInput>(pupilCount, place);
    return *input;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool writtenFilesMatch(const std::string &folder, const std::vector<WrittenFile> &expected)
{
    const QDir written(QString::fromStdString(folder));
    if (written.entryList(QDir::Files).size() != qsizetype(expected.size()))
        return false;
    QFile sample(written.filePath(QString::fromStdString(expected.back().name)));
    return sample.open(QIODevice::ReadOnly) && sample.readAll() == expected.back().bytes;
}

bool runTool(const BatchInput &input, const std::string &output)
{
    return ChildProcess::run(STELMAR_BATCH_EXECUTABLE, {input.classFile, output}) == 0;
}

bool runFloor(const BatchInput &input, const std::string &output)
{
    for (const WrittenFile &file : input.expected) {
        std::FILE *stream = std::fopen((output + '/' + file.name).c_str(), "wb");
        if (!stream)
            return false;
        std::fwrite(file.bytes.constData(), 1, size_t(file.bytes.size()), stream);
        std::fclose(stream);
    }
    return true;
}

// The seconds one write of the class took into a fresh folder, or a
// negative number when it did not write what it should.
template <typename WriteClass> double timedWrite(const BatchInput &input, int run, WriteClass writeClass)
{
    const std::string output = input.freshFolder(run);
    const auto start = std::chrono::steady_clock::now();
    const bool written = writeClass(input, output);
    const double seconds = secondsSince(start);
    const bool matches = written && writtenFilesMatch(output, input.expected);
    QDir(QString::fromStdString(output)).removeRecursively();
    return matches ? seconds : -1;
}

// The tool's way of writing alone, in this process, on the finished bytes:
// every file under a temporary name, one sync, the renames, one folder sync.
bool runFileBatch(const BatchInput &input, const std::string &output)
{
    AtomicFileBatch batch(QString::fromStdString(output));
    for (const WrittenFile &file : input.expected) {
        if (!batch.add(QString::fromStdString(file.name), file.bytes))
            return false;
    }
    const QList<Result> outcomes = batch.commit();
    return std::all_of(outcomes.begin(), outcomes.end(), [](const Result &outcome) { return outcome.isOk(); });
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration is one pair, measured then floor; the iteration's time is
// the measured one's.
template <typename WriteClass> void pairedWithFloor(benchmark::State &state, WriteClass measured)
{
    const int pupils = int(state.range(0));
    const BatchInput &input = batchInput(pupils, Place(state.range(1)));
    if (!input.error.empty()) {
        state.SkipWithError(input.error.c_str());
        return;
    }
    std::vector<double> ratios;
    std::vector<double> floors;
    int run = 0;
    for (auto _ : state) {
        const double tool = timedWrite(input, ++run, measured);
        const double floor = timedWrite(input, ++run, runFloor);
        if (tool < 0 || floor < 0) {
            state.SkipWithError(tool < 0 ? "the measured run did not write the class's files"
                                         : "the floor did not write the class's files");
            break;
        }
        state.SetIterationTime(tool);
        ratios.push_back(tool / floor);
        floors.push_back(floor);
    }
    if (ratios.empty())
        return;
    state.counters["files"] = double(input.expected.size());
    state.counters["floor_ms"] = median(floors) * 1000;
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
void batchAgainstFloor(benchmark::State &state)
{
    pairedWithFloor(state, runTool);
}
BENCHMARK(batchAgainstFloor)
    ->ArgNames({"pupils", "tmpfs"})
    ->Args({1000, OnDisk})
    ->Args({10000, OnDisk})
    ->Args({1000, OnTmpfs})
    ->Args({10000, OnTmpfs})
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The class as PDFs, timed against the same class as plain text in the same
// iteration, the order alternating; the text run is the counter "floor_us".
void batchPdfProcess(benchmark::State &state)
{
    const BatchInput &input = batchInput(1000, OnDisk);
    if (!input.error.empty()) {
        state.SkipWithError(input.error.c_str());
        return;
    }
    const auto runTool = [&](const std::vector<std::string> &options, const std::string &output) {
        std::vector<std::string> arguments = options;
        arguments.push_back(input.classFile);
        arguments.push_back(output);
        return ChildProcess::run(STELMAR_BATCH_EXECUTABLE, arguments) == 0;
    };
    int run = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const std::string pdfOutput = input.freshFolder(++run);
        const std::string textOutput = input.freshFolder(++run);
        const bool textFirst = run % 4 == 2;
        auto start = std::chrono::steady_clock::now();
        bool written = true;
        if (textFirst) {
            written = runTool({}, textOutput);
            floorSeconds += secondsSince(start);
            start = std::chrono::steady_clock::now();
        }
        written = runTool({"--format", "pdf"}, pdfOutput) && written;
        state.SetIterationTime(secondsSince(start));
        if (!textFirst) {
            start = std::chrono::steady_clock::now();
            written = runTool({}, textOutput) && written;
            floorSeconds += secondsSince(start);
        }
        const QDir pdfs(QString::fromStdString(pdfOutput));
        if (!written || pdfs.entryList({u"*.pdf"_s}, QDir::Files).size() != qsizetype(input.expected.size())
            || !writtenFilesMatch(textOutput, input.expected)) {
            state.SkipWithError("stelmar-batch did not write the class's files");
            break;
        }
        QDir(QString::fromStdString(pdfOutput)).removeRecursively();
        QDir(QString::fromStdString(textOutput)).removeRecursively();
    }
    state.counters["floor_us"] = benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(batchPdfProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// The writing alone: what the tool's durable design costs over plain files.
void fileBatchAgainstFloor(benchmark::State &state)
{
    pairedWithFloor(state, runFileBatch);
}
BENCHMARK(fileBatchAgainstFloor)
    ->ArgNames({"pupils", "tmpfs"})
    ->Args({1000, OnDisk})
    ->Args({1000, OnTmpfs})
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
