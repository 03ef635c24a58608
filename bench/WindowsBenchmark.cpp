// The windows, offscreen: lines appended to the questionnaire's memo through
// the window's own append path, the save of a large memo, and the data
// window built and shown in a running program. The program's start-up is
// StartUpBenchmark's.
#include "BenchmarkPupils.h"
#include "FirstPaint.h"

#include "questionnaire/Characteristic.h"
#include "document/CharacteristicFile.h"
#include "gui/MemoTextBuffer.h"
#include "gui/DataWindow.h"
#include "gui/QuestionnaireWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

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
        const Result saved =
            CharacteristicFile(buffer.text()).save(path, CharacteristicFile::Encoding::Windows1251);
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
    const QByteArray bytes =
        CharacteristicFile::encode(tenMegabyteText(), CharacteristicFile::Encoding::Windows1251);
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

// Within a running program: the data window built and shown to its first
// paint, against a bare window of the same size.
template<typename Window>
void showUntilPainted(benchmark::State &state)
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
BENCHMARK_TEMPLATE(showUntilPainted, QWidget)
    ->Name("showBareWindow")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedQuestionnaireWindow.reset();
    return 0;
}
