// SPDX-License-Identifier: GPL-3.0-or-later
// One characteristic from start to saved bytes: the opening lines, 32
// answers, the closing lines and the Windows-1251 encoding, the work behind
// "готово" apart from the dialog.
#include "BenchmarkPupils.h"

#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void composeAndEncode(benchmark::State &state)
{
    const StudentRecord record = BenchmarkPupils::record(0);
    const CharacteristicComposer::Answers answers = BenchmarkPupils::answers(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = CharacteristicFile(CharacteristicComposer::compose(record, answers))
                                       .bytes(CharacteristicFile::Encoding::Windows1251);
        benchmark::DoNotOptimize(encoded.constData());
        bytes += encoded.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(composeAndEncode)->Unit(benchmark::kMicrosecond);

// The same with the file written as the window writes it: replaced as a
// whole through a temporary file.
void composeAndSave(benchmark::State &state)
{
    const StudentRecord record = BenchmarkPupils::record(0);
    const CharacteristicComposer::Answers answers = BenchmarkPupils::answers(0);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"characteristic.doc"_s);
    for (auto _ : state) {
        const Result saved = CharacteristicFile(CharacteristicComposer::compose(record, answers))
                                 .save(path, CharacteristicFile::Encoding::Windows1251);
        if (!saved) {
            state.SkipWithError(saved.errorText().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(composeAndSave)->Unit(benchmark::kMicrosecond);

// A memo full of distinct characters that Windows-1251 cannot hold (pasted
// from anywhere), made ready for saving: the check that runs before every
// save. Two sizes show that it grows linearly.
void distinctUnstorableCharacters(benchmark::State &state)
{
    const auto count = char32_t(state.range(0));
    QString text;
    text.reserve(qsizetype(count) * 3);
    for (char32_t codePoint = 0x10000; codePoint < 0x10000 + count; ++codePoint) {
        text += QChar::highSurrogate(codePoint);
        text += QChar::lowSurrogate(codePoint);
        text += u'я';
    }
    for (auto _ : state) {
        const CharacteristicFile file(text);
        if (file.unstorableCharacters().size() != qsizetype(count) * 2) {
            state.SkipWithError("not every character was found unstorable");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(distinctUnstorableCharacters)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
