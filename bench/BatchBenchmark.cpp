// The batch tool on a class of 1,000 pupils, as a whole process from start to
// exit, against the floor: the same bytes written into as many files by a
// plain loop of fopen, fwrite and fclose.
#include "BenchmarkPupils.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pupilCount = 1000;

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

    BatchInput()
    {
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

const BatchInput &batchInput()
{
    static const BatchInput input;
    return input;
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

// Times writeClass, which writes the class's files into an empty folder,
// and checks what it wrote.
template<typename WriteClass>
void timeClassWrites(benchmark::State &state, const char *failure, WriteClass writeClass)
{
    const BatchInput &input = batchInput();
    if (!input.error.empty()) {
        state.SkipWithError(input.error.c_str());
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const std::string output = input.freshFolder(++run);
        const auto start = std::chrono::steady_clock::now();
        const bool written = writeClass(input, output);
        state.SetIterationTime(secondsSince(start));
        if (!written || !writtenFilesMatch(output, input.expected)) {
            state.SkipWithError(failure);
            break;
        }
        QDir(QString::fromStdString(output)).removeRecursively();
    }
    state.counters["files"] = double(input.expected.size());
}

void batchProcess(benchmark::State &state)
{
    timeClassWrites(state, "stelmar-batch did not write the class's files",
                    [](const BatchInput &input, const std::string &output) {
                        return ChildProcess::run(STELMAR_BATCH_EXECUTABLE, {input.classFile, output}) == 0;
                    });
}
BENCHMARK(batchProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void writeFilesFloor(benchmark::State &state)
{
    timeClassWrites(state, "the floor did not write the class's files",
                    [](const BatchInput &input, const std::string &output) {
                        for (const WrittenFile &file : input.expected) {
                            std::FILE *stream = std::fopen((output + '/' + file.name).c_str(), "wb");
                            if (!stream)
                                return false;
                            std::fwrite(file.bytes.constData(), 1, size_t(file.bytes.size()), stream);
                            std::fclose(stream);
                        }
                        return true;
                    });
}
BENCHMARK(writeFilesFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The class as PDFs, timed against the same class as plain text in the same
// iteration, the order alternating; the text run is the counter "floor_us".
void batchPdfProcess(benchmark::State &state)
{
    const BatchInput &input = batchInput();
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

} // namespace
