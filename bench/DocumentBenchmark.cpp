// SPDX-License-Identifier: GPL-3.0-or-later
// A 45-line characteristic saved as a PDF and as OpenDocument text, each
// against the plain text save of the same text in the same iteration, the
// order alternating, so that both see the same disk and machine load.
#include "BenchmarkPupils.h"

#include "document/DocumentFile.h"
#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"
#include "questionnaire/StringTextBuffer.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

// Title, empty line, three opening lines, 32 answers, four lines the teacher
// typed, and the four closing lines: 45 lines.
QString fortyFiveLines()
{
    const StudentRecord record = BenchmarkPupils::record(0);
    QString text = CharacteristicComposer::compose(record, BenchmarkPupils::answers(0));
    const qsizetype closing = text.lastIndexOf(u"\n\n"_s) + 1;
    QString typed;
    for (int line = 1; line <= 4; ++line)
        typed += BenchmarkPupils::typicalLine(line) + u'\n';
    return text.insert(closing, typed);
}

double secondsOf(const auto &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the save in format as the iteration and the plain text save beside
// it as the counter "floor_us" (microseconds an iteration).
void againstText(benchmark::State &state, DocumentFormat format)
{
    const QString text = fortyFiveLines();
    if (text.count(u'\n') != 45) {
        state.SkipWithError("the characteristic is not 45 lines long");
        return;
    }
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"characteristic"_s + DocumentFormats::extension(format));
    const QString textPath = folder.filePath(u"characteristic.doc"_s);
    bool failed = false;
    const auto save = [&] { failed |= !DocumentFile::save(path, text, format); };
    const auto saveText = [&] { failed |= !DocumentFile::save(textPath, text, DocumentFormat::Text); };
    double floorSeconds = 0;
    bool textFirst = false;
    for (auto _ : state) {
        textFirst = !textFirst;
        if (textFirst)
            floorSeconds += secondsOf(saveText);
        const double seconds = secondsOf(save);
        if (!textFirst)
            floorSeconds += secondsOf(saveText);
        state.SetIterationTime(seconds);
        if (failed) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    state.counters["floor_us"] = benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

void pdfOf45Lines(benchmark::State &state)
{
    againstText(state, DocumentFormat::Pdf);
}
BENCHMARK(pdfOf45Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

void openDocumentOf45Lines(benchmark::State &state)
{
    againstText(state, DocumentFormat::OpenDocument);
}
BENCHMARK(openDocumentOf45Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // The layout needs fonts, which come with a QGuiApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
