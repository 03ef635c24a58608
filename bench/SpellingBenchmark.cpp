// SPDX-License-Identifier: GPL-3.0-or-later
// Russian spelling with the two well-kept checkers that read Debian's
// hunspell-ru, Hunspell and Nuspell: every word of a 10,000-line memo and of
// one line (what the memo checks again when a line changes), and the
// suggestions for one misspelt word (the right-click menu). Then the places
// of the whole memo as the program finds them, with its remembered answers.
#include "BenchmarkPupils.h"

#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"
#include "checks/TextWords.h"

#include <QStringList>

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>
#include <nuspell/dictionary.hxx>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int memoLines = 10000;

// The words of text, as UTF-8 the libraries take.
std::vector<std::string> wordsOf(const QString &text)
{
    std::vector<std::string> words;
    for (const TextWords::Word &word : TextWords::find(text))
        words.push_back(TextWords::bare(QStringView(text).mid(word.start, word.length)).toStdString());
    return words;
}

struct Dictionaries
{
    std::string affix = SpellChecker::findDictionary().toStdString();
    std::unique_ptr<Hunspell> hunspell;
    nuspell::Dictionary nuspell;
    QString memo = BenchmarkPupils::longMemo(memoLines);
    std::vector<std::string> memoWords = wordsOf(memo);
    std::vector<std::string> lineWords = wordsOf(memo.section(u'\n', 5, 5));

    Dictionaries()
    {
        if (affix.empty())
            return;
        std::string dic = affix.substr(0, affix.size() - 4) + ".dic";
        hunspell = std::make_unique<Hunspell>(affix.c_str(), dic.c_str());
        nuspell.load_aff_dic(affix);
    }
};

const Dictionaries &dictionaries()
{
    static const Dictionaries loaded;
    return loaded;
}

template <typename Spell> void spellAll(benchmark::State &state, const std::vector<std::string> &words, Spell spell)
{
    if (dictionaries().affix.empty()) {
        state.SkipWithError("the Russian dictionary is not installed");
        return;
    }
    for (auto _ : state) {
        int known = 0;
        for (const std::string &word : words)
            known += spell(word) ? 1 : 0;
        benchmark::DoNotOptimize(known);
    }
    state.counters["words"] = double(words.size());
}

bool hunspellSpell(const std::string &word)
{
    return dictionaries().hunspell->spell(word);
}

bool nuspellSpell(const std::string &word)
{
    return dictionaries().nuspell.spell(word);
}

void hunspellWholeMemo(benchmark::State &state)
{
    spellAll(state, dictionaries().memoWords, hunspellSpell);
}
BENCHMARK(hunspellWholeMemo)->Unit(benchmark::kMillisecond);

void nuspellWholeMemo(benchmark::State &state)
{
    spellAll(state, dictionaries().memoWords, nuspellSpell);
}
BENCHMARK(nuspellWholeMemo)->Unit(benchmark::kMillisecond);

void hunspellOneLine(benchmark::State &state)
{
    spellAll(state, dictionaries().lineWords, hunspellSpell);
}
BENCHMARK(hunspellOneLine)->Unit(benchmark::kMicrosecond);

void nuspellOneLine(benchmark::State &state)
{
    spellAll(state, dictionaries().lineWords, nuspellSpell);
}
BENCHMARK(nuspellOneLine)->Unit(benchmark::kMicrosecond);

const std::string misspelt = u"ребенак"_s.toStdString();

void hunspellSuggest(benchmark::State &state)
{
    if (dictionaries().affix.empty()) {
        state.SkipWithError("the Russian dictionary is not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(dictionaries().hunspell->suggest(misspelt));
}
BENCHMARK(hunspellSuggest)->Unit(benchmark::kMillisecond);

void nuspellSuggest(benchmark::State &state)
{
    if (dictionaries().affix.empty()) {
        state.SkipWithError("the Russian dictionary is not installed");
        return;
    }
    std::vector<std::string> suggestions;
    for (auto _ : state) {
        dictionaries().nuspell.suggest(misspelt, suggestions);
        benchmark::DoNotOptimize(suggestions.data());
    }
}
BENCHMARK(nuspellSuggest)->Unit(benchmark::kMillisecond);

// The places list of a 10,000-line memo, the checker's answers remembered
// from a first pass, as when the teacher presses F3 or "готово".
void placesWholeMemo(benchmark::State &state)
{
    SpellChecker checker;
    if (!checker.loadInstalled()) {
        state.SkipWithError("the Russian dictionary is not installed");
        return;
    }
    const QString &memo = dictionaries().memo;
    const PlaceFinder finder(PlaceContext::forRecord(BenchmarkPupils::record(0), &checker));
    benchmark::DoNotOptimize(finder.find(memo).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.find(memo).size());
    state.counters["lines"] = memoLines;
}
BENCHMARK(placesWholeMemo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
