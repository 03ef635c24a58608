// SPDX-License-Identifier: GPL-3.0-or-later
// The windows, offscreen: lines appended to the questionnaire's memo through
// the window's own append path, the save of a large memo, and the data
// window built and shown in a running program. The program's start-up is
// StartUpBenchmark's.
#include "BenchmarkPupils.h"
#include "FirstPaint.h"

#include "questionnaire/Characteristic.h"
#include "document/CharacteristicFile.h"
#include "checks/DictionaryLoader.h"
#include "checks/SpellChecker.h"
#include "gui/MemoChecks.h"
#include "gui/MemoTextBuffer.h"
#include "gui/DataWindow.h"
#include "gui/QuestionnaireWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The questionnaire window as the data window hands over to it, shown.
struct ShownQuestionnaire
{
    StudentRecord record = BenchmarkPupils::record(0);
    QuestionnaireWindow window{record};
    QPlainTextEdit *memo = nullptr;

    ShownQuestionnaire()
    {
        FirstPaint::showAndWait(window);
        memo = window.memo();
    }
};

// Made on first use and gone before the application object is.
std::unique_ptr<ShownQuestionnaire> sharedQuestionnaireWindow;

ShownQuestionnaire &questionnaireWindow()
{
    if (!sharedQuestionnaireWindow)
        sharedQuestionnaireWindow = std::make_unique<ShownQuestionnaire>();
    return *sharedQuestionnaireWindow;
}

void memoAppend(benchmark::State &state)
{
    QPlainTextEdit *memo = questionnaireWindow().memo;
    if (!memo) {
        state.SkipWithError("the questionnaire window has no Memo1");
        return;
    }
    const int lineCount = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        memo->setPlainText(Characteristic::initialText());
        QCoreApplication::processEvents();
        state.ResumeTiming();

        MemoTextBuffer buffer(*memo);
        Characteristic characteristic(buffer);
        for (int line = 0; line < lineCount; ++line)
            characteristic.appendLine(BenchmarkPupils::typicalLine(line));
        // The memo lays out and paints what was added.
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = lineCount;
}
BENCHMARK(memoAppend)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One letter typed at the end of a line of a memo of state.range(0) lines,
// and taken out again, with everything the window does on it: the changed line is
// checked again for places and spelling, and the count of places is summed.
// Types into memo, a memo of lineCount lines, as the benchmark says.
void typeIntoMemo(benchmark::State &state, QPlainTextEdit &memo, int lineCount)
{
    memo.setPlainText(BenchmarkPupils::longMemo(lineCount));
    QCoreApplication::processEvents();
    // The same line in both memos (the first answer), so that only the
    // length of the memo differs.
    QTextCursor cursor(memo.document()->findBlockByNumber(5));
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The line typed in is on screen, as the teacher's is.
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        cursor.insertText(u"у"_s);
        QCoreApplication::processEvents();
        cursor.deletePreviousChar();
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = lineCount;
}

void memoTyping(benchmark::State &state)
{
    QPlainTextEdit *memo = questionnaireWindow().memo;
    if (!memo) {
        state.SkipWithError("the questionnaire window has no Memo1");
        return;
    }
    typeIntoMemo(state, *memo, int(state.range(0)));
    memo->setPlainText(Characteristic::initialText());
}
BENCHMARK(memoTyping)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: the same typing in a plain text edit of the memo's size and
// font, which checks nothing.
void memoTypingFloor(benchmark::State &state)
{
    QPlainTextEdit *memo = questionnaireWindow().memo;
    if (!memo) {
        state.SkipWithError("the questionnaire window has no Memo1");
        return;
    }
    QPlainTextEdit plain;
    plain.setFont(memo->font());
    plain.resize(memo->size());
    plain.setLineWrapMode(memo->lineWrapMode());
    plain.setVerticalScrollBarPolicy(memo->verticalScrollBarPolicy());
    FirstPaint::showAndWait(plain);
    typeIntoMemo(state, plain, int(state.range(0)));
}
BENCHMARK(memoTypingFloor)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A memo of 10 MB, as its Windows-1251 file would be.
QString tenMegabyteText()
{
    constexpr qsizetype size = 10 * 1024 * 1024;
    QString text = Characteristic::initialText();
    for (int line = 0; text.size() < size; ++line)
        text += BenchmarkPupils::typicalLine(line) + u'\n';
    return text;
}

void memoSave10MB(benchmark::State &state)
{
    QPlainTextEdit *memo = questionnaireWindow().memo;
    if (!memo) {
        state.SkipWithError("the questionnaire window has no Memo1");
        return;
    }
    memo->setPlainText(tenMegabyteText());
    QCoreApplication::processEvents();
    const MemoTextBuffer buffer(*memo);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"characteristic.doc"_s);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Result saved = CharacteristicFile(buffer.text()).save(path, CharacteristicFile::Encoding::Windows1251);
        state.SetIterationTime(secondsSince(start));
        if (!saved) {
            state.SkipWithError(saved.errorText().toStdString().c_str());
            break;
        }
    }
    const QByteArray saved = CharacteristicFile::encode(buffer.text(), CharacteristicFile::Encoding::Windows1251);
    state.SetBytesProcessed(state.iterations() * saved.size());
    memo->setPlainText(Characteristic::initialText());
}
BENCHMARK(memoSave10MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void writeMemoBytesFloor(benchmark::State &state)
{
    const QByteArray bytes = CharacteristicFile::encode(tenMegabyteText(), CharacteristicFile::Encoding::Windows1251);
    const QTemporaryDir folder;
    const std::string path = folder.filePath(u"characteristic.doc"_s).toStdString();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE *stream = std::fopen(path.c_str(), "wb");
        if (!stream) {
            state.SkipWithError("cannot create the file");
            break;
        }
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        std::fclose(stream);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(writeMemoBytesFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// Interleaved pairs: each iteration times the measured side and its floor
// one after the other, the order alternating, and keeps their ratio; the
// counters are the median ratio, its range and the floor's median.
struct Pairs
{
    std::vector<double> ratios;
    std::vector<double> floors;
    bool measuredFirst = true;

    // Runs measure and floor one after the other, the order alternating
    // from one call to the next; their results.
    template <typename Measure, typename Floor> auto inTurn(Measure &&measure, Floor &&floor)
    {
        decltype(measure()) measured{};
        if (measuredFirst)
            measured = measure();
        const auto floored = floor();
        if (!measuredFirst)
            measured = measure();
        measuredFirst = !measuredFirst;
        return std::pair{measured, floored};
    }

    void add(double measured, double floor)
    {
        ratios.push_back(measured / floor);
        floors.push_back(floor);
    }
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    void report(benchmark::State &state, double goal) const
    {
        if (ratios.empty())
            return;
        state.counters["ratio"] = median(ratios);
        state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
        state.counters["floor_ms"] = median(floors) * 1e3;
        state.counters["goal"] = goal;
    }
};

// One keystroke into memo and its undoing, with what the window does on
// them; the seconds.
double keystroke(QTextCursor &cursor, const QString &typed)
{
    const auto start = std::chrono::steady_clock::now();
    cursor.insertText(typed);
    QCoreApplication::processEvents();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, int(typed.size()));
    cursor.removeSelectedText();
    QCoreApplication::processEvents();
    return secondsSince(start);
}

QTextCursor typingCursor(QPlainTextEdit &memo, int lineCount)
{
    memo.setPlainText(BenchmarkPupils::longMemo(lineCount));
    QCoreApplication::processEvents();
    QTextCursor cursor(memo.document()->findBlockByNumber(5));
    cursor.movePosition(QTextCursor::EndOfBlock);
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
    QCoreApplication::processEvents();
    return cursor;
}

// A keystroke in a 10,000-line memo against the same in a 10-line one, both
// questionnaire windows; range(0) 1 types a word the dictionary does not
// know, so that the count of places changes with each key.
void memoTypingLongAgainstShort(benchmark::State &state)
{
    const QString typed = state.range(0) ? u" ршщ"_s : u"у"_s;
    ShownQuestionnaire longOne;
    ShownQuestionnaire shortOne;
    QTextCursor longCursor = typingCursor(*longOne.memo, 10000);
    QTextCursor shortCursor = typingCursor(*shortOne.memo, 10);
    Pairs pairs;
    for (auto _ : state) {
        const auto [measured, floor] =
            pairs.inTurn([&] { return keystroke(longCursor, typed); }, [&] { return keystroke(shortCursor, typed); });
        state.SetIterationTime(measured);
        pairs.add(measured, floor);
    }
    pairs.report(state, 1.1);
}
BENCHMARK(memoTypingLongAgainstShort)
    ->ArgName("countChanges")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

// A keystroke in the questionnaire's memo against a plain text edit of its
// size and font, which checks nothing; both of 10 lines.
void memoTypingAgainstPlainEdit(benchmark::State &state)
{
    ShownQuestionnaire questionnaire;
    QPlainTextEdit plain;
    plain.setFont(questionnaire.memo->font());
    plain.resize(questionnaire.memo->size());
    plain.setLineWrapMode(questionnaire.memo->lineWrapMode());
    FirstPaint::showAndWait(plain);
    QTextCursor memoCursor = typingCursor(*questionnaire.memo, 10);
    QTextCursor plainCursor = typingCursor(plain, 10);
    Pairs pairs;
    for (auto _ : state) {
        const auto [measured, floor] =
            pairs.inTurn([&] { return keystroke(memoCursor, u"у"_s); }, [&] { return keystroke(plainCursor, u"у"_s); });
        state.SetIterationTime(measured);
        pairs.add(measured, floor);
    }
    pairs.report(state, 1.5);
}
BENCHMARK(memoTypingAgainstPlainEdit)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// "вперёд" to the questionnaire's first paint while the dictionary is being
// read on its thread (the teacher pressed at once), against the same window
// with no reading going on.
void questionnaireWhileTheDictionaryLoads(benchmark::State &state)
{
    const QString affix = SpellChecker::findDictionary();
    if (affix.isEmpty()) {
        state.SkipWithError("no Russian dictionary installed");
        return;
    }
    const StudentRecord record = BenchmarkPupils::record(0);
    const auto shown = [&record] {
        const auto start = std::chrono::steady_clock::now();
        QuestionnaireWindow window(record);
        FirstPaint::showAndWait(window);
        return secondsSince(start);
    };
    Pairs pairs;
    for (auto _ : state) {
        const auto whileLoading = [&] {
            SpellChecker checker;
            DictionaryLoader loader(checker);
            loader.start(affix);
            return shown();
        };
        const auto [measured, floor] = pairs.inTurn(whileLoading, shown);
        state.SetIterationTime(measured);
        pairs.add(measured, floor);
        QCoreApplication::processEvents();
    }
    pairs.report(state, 1.2);
}
BENCHMARK(questionnaireWhileTheDictionaryLoads)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The questionnaire opened in a process of its own once the dictionary has
// been read after the data window's first paint, against the same with no
// dictionary where the program looks for one: the time from the press to
// the first paint (counter "ratio") and the peak memory ("memory"), in pairs.
void questionnaireOpenedWithTheDictionary(benchmark::State &state)
{
    const QString affix = SpellChecker::findDictionary();
    if (affix.isEmpty()) {
        state.SkipWithError("no Russian dictionary installed");
        return;
    }
    const QTemporaryDir home;
    const QTemporaryDir withDictionary;
    const QTemporaryDir without;
    QDir().mkpath(withDictionary.filePath(u"hunspell"_s));
    QFile::link(affix, withDictionary.filePath(u"hunspell/ru_RU.aff"_s));
    QFile::link(affix.chopped(4) + u".dic"_s, withDictionary.filePath(u"hunspell/ru_RU.dic"_s));
    struct Opened
    {
        double seconds = -1;
        double peak = 0;
        bool loaded = false;
    };
    const auto open = [&](const QString &dataDirs) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_DATA_DIRS"_s, dataDirs);
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral(STELMAR_QUESTIONNAIRE_OPEN), {});
        Opened opened;
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return opened;
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() == 3)
            opened = {fields[0].toDouble(), fields[1].toDouble(), fields[2] == "1"};
        return opened;
    };
    Pairs times;
    Pairs memory;
    for (auto _ : state) {
        const auto [measured, floor] =
            times.inTurn([&] { return open(withDictionary.path()); }, [&] { return open(without.path()); });
        if (measured.seconds < 0 || floor.seconds < 0 || !measured.loaded || floor.loaded) {
            state.SkipWithError("the questionnaire was not opened as asked");
            return;
        }
        state.SetIterationTime(measured.seconds);
        times.add(measured.seconds, floor.seconds);
        memory.add(measured.peak, floor.peak);
    }
    times.report(state, 1.2);
    state.counters["memory"] = Pairs::median(memory.ratios);
    state.counters["memory_min"] = *std::min_element(memory.ratios.begin(), memory.ratios.end());
    state.counters["memory_max"] = *std::max_element(memory.ratios.begin(), memory.ratios.end());
    state.counters["memory_floor"] = Pairs::median(memory.floors);
    std::vector<double> measuredPeaks;
    for (std::size_t i = 0; i < memory.ratios.size(); ++i)
        measuredPeaks.push_back(memory.ratios[i] * memory.floors[i]);
    state.counters["memory_measured"] = Pairs::median(measuredPeaks);
}
BENCHMARK(questionnaireOpenedWithTheDictionary)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// Within a running program: the data window built and shown to its first
// paint, against a bare window of the same size.
template <typename Window> void showUntilPainted(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<Window>();
        window->resize(643, 390);
        const bool painted = FirstPaint::showAndWait(*window);
        state.SetIterationTime(secondsSince(start));
        if (!painted) {
            state.SkipWithError("the window was never painted");
            break;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(showUntilPainted, DataWindow)->Name("showForm1")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(showUntilPainted, QWidget)->Name("showBareWindow")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen, and with settings of its own, so that no real conf.ini is read.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    const QTemporaryDir dataFolder;
    qputenv("XDG_DATA_HOME", dataFolder.path().toLocal8Bit());

    QApplication application(argc, argv);
    QApplication::setApplicationName(u"stelmar"_s);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The program's dictionary read before anything is measured, as it is
    // once the data window has been up a moment.
    {
        QWidget first;
        MemoChecks::loadDictionaryOnceShown(first);
        FirstPaint::showAndWait(first);
        const QDeadlineTimer deadline(30000);
        while (!MemoChecks::dictionary().isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedQuestionnaireWindow.reset();
    return 0;
}
