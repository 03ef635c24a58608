// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up to the first paint of its data window, against
// floors that are programs of their own: a bare window of its size, one with
// a label, and the same content built by hand. Every contender is a fresh
// process run to its first paint (FirstPaintWatch, preloaded into it, ends it
// there), the program as the teacher starts it: its icon, its translator and
// a conf.ini as it writes one. Program and floor run in interleaved pairs
// (A B A B ...); each pair gives a ratio of wall time and of peak memory, and
// the median with the smallest and largest is reported. With valgrind at
// hand the instructions to first paint are counted too (callgrind), in pairs
// the same way.
//
// STELMAR_PROGRAM names the program to measure (an installed one, say);
// QT_QPA_PLATFORM picks the platform, offscreen when unset.
#include "gui/DesignFont.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run
{
    double seconds = 0;
    double peakKilobytes = 0;
};

QString programPath()
{
    const QString chosen = qEnvironmentVariable("STELMAR_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(STELMAR_PROGRAM) : chosen;
}

QProcessEnvironment watchedEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_PRELOAD"_s, QStringLiteral(STELMAR_FIRST_PAINT_WATCH));
    return environment;
}

// A fresh process to its first paint; nothing when it was never painted.
std::optional<Run> runToFirstPaint(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(watchedEnvironment());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(30000);
    if (!output.startsWith("painted "))
        return std::nullopt;
    return Run{seconds, output.mid(8).trimmed().toDouble()};
}

// The instructions a fresh process runs to its first paint, counted by
// callgrind; nothing when it could not be counted.
std::optional<double> instructionsToFirstPaint(const QString &program, const QStringList &arguments)
{
    const QTemporaryDir folder;
    const QString counts = folder.filePath(u"callgrind.out"_s);
    QProcess process;
    process.setProcessEnvironment(watchedEnvironment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStandardPaths::findExecutable(u"valgrind"_s),
                  QStringList{u"--tool=callgrind"_s, u"--callgrind-out-file="_s + counts, program} + arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return std::nullopt;
    QFile file(counts);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary: ") || line.startsWith("totals: "))
            return line.mid(line.indexOf(' ') + 1).toDouble();
    }
    return std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Counters NAME, NAME_min and NAME_max: the median of the pairs' ratios and
// their spread; NAME_measured and NAME_floor: the medians of each side.
void reportRatios(benchmark::State &state, const char *name, const std::vector<double> &measured,
                  const std::vector<double> &floors)
{
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < measured.size(); ++pair)
        ratios.push_back(measured[pair] / floors[pair]);
    const std::string key(name);
    state.counters[key] = median(ratios);
    state.counters[key + "_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters[key + "_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters[key + "_measured"] = median(measured);
    state.counters[key + "_floor"] = median(floors);
}

struct Floor
{
    const char *name;
    QStringList arguments;
};

void startUpAgainst(benchmark::State &state, const Floor &floor)
{
    const QString program = programPath();
    std::vector<double> seconds, floorSeconds, memory, floorMemory;
    for (auto _ : state) {
        const std::optional<Run> measured = runToFirstPaint(program, {});
        const std::optional<Run> floorRun = runToFirstPaint(QStringLiteral(STELMAR_STARTUP_FLOOR), floor.arguments);
        if (!measured || !floorRun) {
            state.SkipWithError(!measured ? "the program was never painted" : "the floor was never painted");
            return;
        }
        state.SetIterationTime(measured->seconds);
        seconds.push_back(measured->seconds);
        floorSeconds.push_back(floorRun->seconds);
        memory.push_back(measured->peakKilobytes);
        floorMemory.push_back(floorRun->peakKilobytes);
    }
    reportRatios(state, "ratio", seconds, floorSeconds);
    state.counters["floor_ms"] = state.counters["ratio_floor"] * 1000;
    reportRatios(state, "memory", memory, floorMemory);
}

void instructionsAgainst(benchmark::State &state, const Floor &floor)
{
    if (QStandardPaths::findExecutable(u"valgrind"_s).isEmpty()) {
        state.SkipWithError("valgrind is not installed");
        return;
    }
    const QString program = programPath();
    std::vector<double> measured, floors;
    for (auto _ : state) {
        const std::optional<double> counted = instructionsToFirstPaint(program, {});
        const std::optional<double> floorCounted =
            instructionsToFirstPaint(QStringLiteral(STELMAR_STARTUP_FLOOR), floor.arguments);
        if (!counted || !floorCounted) {
            state.SkipWithError("callgrind counted no first paint");
            return;
        }
        state.SetIterationTime(*counted / 1e9);
        measured.push_back(*counted);
        floors.push_back(*floorCounted);
    }
    reportRatios(state, "instructions", measured, floors);
}

// conf.ini as the program writes it after the teacher's first forward press.
bool writeSettings()
{
    QHash<QString, QString> values;
    const QStringList edits{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit5"_s, u"Edit6"_s,
                            u"Edit7"_s, u"Edit8"_s, u"Edit9"_s, u"Edit10"_s};
    for (const QString &edit : edits)
        values.insert(edit + u"Text"_s, u"Текст поля "_s + edit);
    const QHash<QString, QString> options{{SettingsFile::finishedTextKey(), u"0"_s}};
    return SettingsFile().write(values, options).isOk();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data of their own, which the processes started inherit.
    const QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    const QTemporaryDir dataFolder;
    qputenv("XDG_DATA_HOME", dataFolder.path().toLocal8Bit());
    const QTemporaryDir runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());

    QApplication application(argc, argv);
    QApplication::setApplicationName(u"stelmar"_s);
    if (!writeSettings())
        return 1;
    const std::string platform = QApplication::platformName().toStdString();
    static const Floor floors[] = {
        {"hand-built", {u"hand-built"_s, DesignFont::family()}}, {"bare", {u"bare"_s}}, {"label", {u"label"_s}}};
    for (const Floor &floor : floors) {
        benchmark::RegisterBenchmark(("startUp/" + platform + "/floor:" + floor.name).c_str(), startUpAgainst, floor)
            ->Iterations(21)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Floor &floor : floors) {
        benchmark::RegisterBenchmark(("startUpInstructions/" + platform + "/floor:" + floor.name).c_str(),
                                     instructionsAgainst, floor)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
