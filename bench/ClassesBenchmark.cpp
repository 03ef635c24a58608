// SPDX-License-Identifier: GPL-3.0-or-later
// Class files that once cost the square of their size, each at two sizes
// ten times apart, so that the ratio shows the growth: a header of many
// more columns than its short rows have, a class of namesakes in the batch
// tool (beside a class of distinct names of the same size) and a file of
// rows whose quote never closes.
#include "BenchmarkPupils.h"

#include "batch/BatchRunner.h"
#include "classes/ClassFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray headerRow()
{
    const QByteArray file = BenchmarkPupils::classFile(1);
    return file.left(file.indexOf('\n') + 1);
}

// A header of count columns beyond those of a class file, and count rows
// of one cell each: every row lacks every column after its first.
void wideHeaderShortRows(benchmark::State &state)
{
    const auto count = qsizetype(state.range(0));
    QByteArray bytes = headerRow().trimmed();
    for (qsizetype column = 0; column < count; ++column)
        bytes += ";Column" + QByteArray::number(column);
    bytes += '\n' + QByteArray("Школа\n").repeated(count);
    for (auto _ : state) {
        const ClassFile file = ClassFile::parse(bytes);
        if (file.rowErrors().size() + file.unlistedRowErrorCount() != count) {
            state.SkipWithError("not every short row was found");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(wideHeaderShortRows)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Rows of a quote and a letter: each quote closes on the next line and
// text follows it, so every row is an error.
void unclosedQuoteRows(benchmark::State &state)
{
    const auto count = qsizetype(state.range(0));
    const QByteArray bytes = headerRow() + QByteArray("\"a\n").repeated(count);
    for (auto _ : state) {
        const ClassFile file = ClassFile::parse(bytes);
        if (file.rowErrors().size() + file.unlistedRowErrorCount() != count) {
            state.SkipWithError("not every broken row was found");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(unclosedQuoteRows)->Arg(350000)->Arg(3500000)->Unit(benchmark::kMillisecond);

QString scratchParent()
{
    return QDir(u"/dev/shm"_s).exists() ? u"/dev/shm"_s : QDir::tempPath();
}

// The batch tool's run, in the process, into a fresh folder on a tmpfs
// where there is one: the pupils of a class file of count rows, all of one
// name (each then takes the next free number) or all of different names.
void batchOfClass(benchmark::State &state, bool namesakes)
{
    const auto count = int(state.range(0));
    const QTemporaryDir input(scratchParent() + u"/stelmar-bench-XXXXXX"_s);
    const QString classPath = input.filePath(u"class.csv"_s);
    QByteArray bytes = BenchmarkPupils::classFile(namesakes ? 1 : count);
    if (namesakes) {
        const QByteArray row = bytes.mid(headerRow().size());
        bytes = headerRow() + row.repeated(count);
    }
    QFile file(classPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the class file could not be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        state.PauseTiming();
        auto output = std::make_unique<QTemporaryDir>(scratchParent() + u"/stelmar-bench-XXXXXX"_s);
        state.ResumeTiming();
        BatchRunner runner(classPath, output->filePath(u"out"_s), StudentRecord::Style::Draft, DocumentFormat::Text);
        const BatchRunner::Status status = runner.run();
        state.PauseTiming();
        if (status != BatchRunner::Status::AllWritten || runner.writtenCount() != count) {
            state.SkipWithError("the batch tool did not write every pupil");
            break;
        }
        output.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void batchOfNamesakes(benchmark::State &state)
{
    batchOfClass(state, true);
}
BENCHMARK(batchOfNamesakes)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void batchOfDistinctNames(benchmark::State &state)
{
    batchOfClass(state, false);
}
BENCHMARK(batchOfDistinctNames)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
