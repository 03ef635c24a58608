// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the benchmarks' figures as a Markdown table: each measured run next
// to its floor, with the ratio and the goal. Reads the JSON files that
// Google Benchmark writes with --benchmark_out; takes the median when the
// runs were repeated.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// Picks which of a Timing's two values a figure uses. Real time includes waiting for the disk or
// for a child process, which CPU time leaves out.
enum class Clock { Cpu, Real };

// One row of the table. The rows are filled by position, so the order of the fields matters. The
// floor decides how a row is worked out: empty for a limit on the time itself, pairedFloor for
// ratios the benchmark reports, otherwise the name of a second run to divide by.
struct Figure
{
    QString label;
    // Must equal what runName() makes of the JSON entry, arguments and iteration count included
    // but without the clock suffix.
    QString measured;
    // Empty when the figure has a goal of its own rather than a floor.
    QString floor;
    // Applies to the measured run and to a floor that is a run of its own, so that both sides of a
    // ratio are timed alike.
    Clock clock;
    // The largest ratio to the floor, or without a floor the largest time in
    // microseconds, that the goal allows; 0 when there is no goal.
    double goal;
    // For a figure in pairs: the counters NAME, NAME_min and NAME_max that
    // hold the median of the pairs' ratios and its spread.
    QString counter = u"ratio"_s;
};

// As a figure's floor: the benchmark ran with its floor in interleaved
// pairs and reports the median of the pairs' ratios itself.
const QString pairedFloor = u"(paired)"_s;

// The rows in the order they are printed. The names are plain text tied to the benchmarks: if
// batchAgainstFloor were registered with another count than Iterations(11), its name would no
// longer end in "iterations:11" and its rows would read "not run".
const QList<Figure> &figures()
{
    static const QList<Figure> list{
        {u"One characteristic: start, 32 answers, closing lines, encoding (CPU)"_s,
         u"composeAndEncode"_s,
         {},
         Clock::Cpu,
         1000},
        {u"The same and saved to a file (CPU)"_s, u"composeAndSave"_s, {}, Clock::Cpu, 1000},
        {u"Batch tool, 1,000 pupils on the disk, whole process / fopen-fwrite-fclose loop, in pairs"_s,
         u"batchAgainstFloor/pupils:1000/tmpfs:0/iterations:11"_s, pairedFloor, Clock::Real, 2.5},
        {u"Batch tool, 10,000 pupils on the disk, whole process / fopen-fwrite-fclose loop, in pairs"_s,
         u"batchAgainstFloor/pupils:10000/tmpfs:0/iterations:11"_s, pairedFloor, Clock::Real, 2.5},
        {u"Batch tool, 1,000 pupils on a tmpfs, whole process / fopen-fwrite-fclose loop, in pairs"_s,
         u"batchAgainstFloor/pupils:1000/tmpfs:1/iterations:11"_s, pairedFloor, Clock::Real, 2},
        {u"Batch tool, 10,000 pupils on a tmpfs, whole process / fopen-fwrite-fclose loop, in pairs"_s,
         u"batchAgainstFloor/pupils:10000/tmpfs:1/iterations:11"_s, pairedFloor, Clock::Real, 2},
        {u"Its writing alone (temporary files, one syncfs, renames, one folder sync), 1,000 files on the disk, in pairs"_s,
         u"fileBatchAgainstFloor/pupils:1000/tmpfs:0/iterations:11"_s, pairedFloor, Clock::Real, 0},
        {u"Its writing alone, 1,000 files on a tmpfs, in pairs"_s,
         u"fileBatchAgainstFloor/pupils:1000/tmpfs:1/iterations:11"_s, pairedFloor, Clock::Real, 0},
        {u"Characters Windows-1251 cannot hold: 200,000 distinct / 20,000 distinct (CPU)"_s,
         u"distinctUnstorableCharacters/200000"_s, u"distinctUnstorableCharacters/20000"_s, Clock::Cpu, 12},
        {u"A class file's short rows under a wide header: 20,000 columns and rows / 2,000 (CPU)"_s,
         u"wideHeaderShortRows/20000"_s, u"wideHeaderShortRows/2000"_s, Clock::Cpu, 12},
        {u"A class file of rows whose quote never closes: 3,500,000 rows (10 MB) / 350,000 (CPU)"_s,
         u"unclosedQuoteRows/3500000"_s, u"unclosedQuoteRows/350000"_s, Clock::Cpu, 12},
        {u"Batch tool in the process, a class of namesakes: 20,000 pupils / 2,000"_s, u"batchOfNamesakes/20000"_s,
         u"batchOfNamesakes/2000"_s, Clock::Real, 12},
        {u"Batch tool in the process, 20,000 namesakes / 20,000 distinct names"_s, u"batchOfNamesakes/20000"_s,
         u"batchOfDistinctNames/20000"_s, Clock::Real, 1.5},
        {u"One characteristic of 45 lines saved as PDF / as plain text, in the same iterations"_s, u"pdfOf45Lines"_s,
         u"pdfOf45Lines:floor"_s, Clock::Real, 0},
        {u"The same as OpenDocument / as plain text"_s, u"openDocumentOf45Lines"_s, u"openDocumentOf45Lines:floor"_s,
         Clock::Real, 0},
        {u"Batch tool, 1,000 pupils as PDF / as plain text, in the same iterations"_s, u"batchPdfProcess"_s,
         u"batchPdfProcess:floor"_s, Clock::Real, 0},
        {u"Memo: 10,000 appended lines / 1,000 appended lines"_s, u"memoAppend/10000"_s, u"memoAppend/1000"_s,
         Clock::Cpu, 12},
        {u"Typing a letter and taking it out, in a 10,000-line memo / in a 10-line memo"_s, u"memoTyping/10000"_s,
         u"memoTyping/10"_s, Clock::Cpu, 1.5},
        {u"The same in a 10,000-line memo (CPU)"_s, u"memoTyping/10000"_s, {}, Clock::Cpu, 16000},
        {u"The same / a plain text edit that checks nothing"_s, u"memoTyping/10000"_s, u"memoTypingFloor/10000"_s,
         Clock::Cpu, 0},
        {u"Spelling every word of a 10,000-line memo: Hunspell / Nuspell"_s, u"hunspellWholeMemo"_s,
         u"nuspellWholeMemo"_s, Clock::Cpu, 0},
        {u"Spelling every word of one line: Hunspell / Nuspell"_s, u"hunspellOneLine"_s, u"nuspellOneLine"_s,
         Clock::Cpu, 0},
        {u"Suggestions for one misspelt word: Hunspell / Nuspell"_s, u"hunspellSuggest"_s, u"nuspellSuggest"_s,
         Clock::Cpu, 0},
        {u"Places of a 10,000-line memo, spelling included, answers remembered (CPU)"_s,
         u"placesWholeMemo"_s,
         {},
         Clock::Cpu,
         0},
        {u"Saving a 10 MB memo / fopen-fwrite-fclose of its bytes"_s, u"memoSave10MB"_s, u"writeMemoBytesFloor"_s,
         Clock::Real, 0},
        {u"Form1 built and shown in a running program / a bare window of its size"_s, u"showForm1"_s,
         u"showBareWindow"_s, Clock::Real, 0},
        {u"One keystroke, 10,000-line memo / 10-line memo, in pairs"_s,
         u"memoTypingLongAgainstShort/countChanges:0/iterations:400"_s, pairedFloor, Clock::Real, 1.1},
        {u"The same when each key changes the count of places, in pairs"_s,
         u"memoTypingLongAgainstShort/countChanges:1/iterations:400"_s, pairedFloor, Clock::Real, 1.1},
        {u"One keystroke, the questionnaire's memo / a plain QPlainTextEdit, in pairs"_s,
         u"memoTypingAgainstPlainEdit/iterations:400"_s, pairedFloor, Clock::Real, 1.5},
        {u"\"вперёд\" to the questionnaire's first paint, dictionary read / no dictionary, own processes, in pairs"_s,
         u"questionnaireOpenedWithTheDictionary/iterations:11"_s, pairedFloor, Clock::Real, 1.2},
        {u"Peak memory with the questionnaire open, dictionary read / no dictionary, in pairs"_s,
         u"questionnaireOpenedWithTheDictionary/iterations:11"_s, pairedFloor, Clock::Real, 1.3, u"memory"_s},
        {u"The same first paint while the dictionary is still being read / no reading going on, in pairs"_s,
         u"questionnaireWhileTheDictionaryLoads/iterations:21"_s, pairedFloor, Clock::Real, 0},
        {u"--format pdf, 1,000 pupils in the process / QTextDocument::print on as many threads, in pairs"_s,
         u"pdfsAgainstThreadedFloor/iterations:3"_s, pairedFloor, Clock::Real, 1.3},
        {u"The same / the same run on one thread, in pairs"_s, u"pdfsAgainstOneThread/iterations:3"_s, pairedFloor,
         Clock::Real, 0},
        {u"--class-pdf, 1,000 pupils, peak memory / one pupil's PDF in one process, in pairs"_s,
         u"classPdfMemory/pupils:1000/iterations:3"_s, pairedFloor, Clock::Real, 1.3, u"memory"_s},
        {u"--class-pdf, 10,000 pupils, peak memory / one pupil's PDF in one process, in pairs"_s,
         u"classPdfMemory/pupils:10000/iterations:1"_s, pairedFloor, Clock::Real, 1.3, u"memory"_s},
    };
    // The start-up figures are the same seven rows for each platform, so they are generated. The
    // lambda runs once and copies the list above, which must therefore be declared before it.
    static const QList<Figure> withStartUp = [] {
        QList<Figure> all = list;
        for (const QString &platform : {u"offscreen"_s, u"xcb"_s}) {
            const QString on = platform == u"xcb"_s ? u"on X11"_s : u"offscreen"_s;
            const QString prefix = u"Start-up to the data window's first paint, "_s + on + u", the program / "_s;
            const QString handBuilt = u"/floor:hand-built/iterations:"_s;
            all += {
                {prefix + u"the same window built by hand: wall time, in pairs"_s,
                 u"startUp/"_s + platform + handBuilt + u"21"_s, pairedFloor, Clock::Real, 1.05},
                {prefix + u"the same window built by hand: instructions (callgrind), in pairs"_s,
                 u"startUpInstructions/"_s + platform + handBuilt + u"3"_s, pairedFloor, Clock::Real, 1.0,
                 u"instructions"_s},
                {prefix + u"the same window built by hand: peak memory, in pairs"_s,
                 u"startUp/"_s + platform + handBuilt + u"21"_s, pairedFloor, Clock::Real, 1.05, u"memory"_s},
                {prefix + u"a bare window of its size: wall time"_s,
                 u"startUp/"_s + platform + u"/floor:bare/iterations:21"_s, pairedFloor, Clock::Real, 0},
                {prefix + u"a bare window of its size: instructions"_s,
                 u"startUpInstructions/"_s + platform + u"/floor:bare/iterations:3"_s, pairedFloor, Clock::Real, 0,
                 u"instructions"_s},
                {prefix + u"a window with one label: wall time"_s,
                 u"startUp/"_s + platform + u"/floor:label/iterations:21"_s, pairedFloor, Clock::Real, 0},
                {prefix + u"a window with one label: instructions"_s,
                 u"startUpInstructions/"_s + platform + u"/floor:label/iterations:3"_s, pairedFloor, Clock::Real, 0,
                 u"instructions"_s},
            };
        }
        return all;
    }();
    return withStartUp;
}

// Both times are in microseconds whatever unit the JSON file used, so figures from different
// benchmarks can be divided and compared with goals directly.
struct Timing
{
    double cpuMicroseconds = 0;
    double realMicroseconds = 0;
    // The counters of a benchmark run in pairs with its floor.
    QJsonObject counters;
};

// A unit not listed here, "us" included, leaves the value as it is. So 0.25 in "s" becomes 250000,
// and 250 in "us" stays 250.
double toMicroseconds(double value, const QString &unit)
{
    if (unit == u"ns"_s)
        return value / 1000;
    if (unit == u"ms"_s)
        return value * 1000;
    if (unit == u"s"_s)
        return value * 1000000;
    return value;
}

// The run's name without the suffix that says which clock it was timed by.
QString runName(const QJsonObject &entry)
{
    // The run_name of an aggregate lacks the "_median" that its name carries, so a median and the
    // single runs behind it come out under one name. The plain name is the fallback when there is
    // no run_name.
    QString name = entry.value(u"run_name"_s).toString(entry.value(u"name"_s).toString());
    for (const QString &suffix : {u"/manual_time"_s, u"/real_time"_s}) {
        if (name.endsWith(suffix))
            name.chop(suffix.size());
    }
    return name;
}

// Adds one file's runs to the timings gathered so far. When a name comes up again the later entry
// replaces the earlier one, across files too, except that a single run does not replace a median.
void readResults(const QString &path, QHash<QString, Timing> &timings, QTextStream &errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << "cannot read " << path << Qt::endl;
        // Only this file is given up: main() goes on with the next path, and figures found in no
        // file are shown as not run.
        return;
    }
    // Text that does not parse, or has no "benchmarks" array, gives an empty array here, and the
    // loop adds nothing.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(u"benchmarks"_s).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        // A run that ended in an error, as after SkipWithError, has no time to trust, so its
        // figure is left without this entry.
        if (entry.contains(u"error_occurred"_s) && entry.value(u"error_occurred"_s).toBool())
            continue;
        const bool aggregate = entry.value(u"run_type"_s).toString() == u"aggregate"_s;
        // Of the aggregates only the median is kept; a mean or a standard deviation would
        // otherwise overwrite it under the same run name.
        if (aggregate && entry.value(u"aggregate_name"_s).toString() != u"median"_s)
            continue;
        const QString name = runName(entry);
        // A median, once there, wins over the single runs it sums up.
        if (!aggregate && timings.contains(name + u"#median"_s))
            continue;
        const QString unit = entry.value(u"time_unit"_s).toString();
        // The fields are set by position: CPU time first, then real time. Both share the entry's
        // one time unit.
        Timing timing{toMicroseconds(entry.value(u"cpu_time"_s).toDouble(), unit),
                      toMicroseconds(entry.value(u"real_time"_s).toDouble(), unit),
                      {}};
        // Google Benchmark writes a benchmark's own counters as members of the entry itself,
        // beside its name and times, so keeping the whole entry lets main() look up "ratio" or
        // "floor_ms" by name.
        timing.counters = entry;
        timings.insert(name, timing);
        // The extra key marks that a median is held for this name. Without it, a single run read
        // later, from a second file for instance, would replace the median.
        if (aggregate)
            timings.insert(name + u"#median"_s, timing);
        // A floor timed in the same iterations as the run, in microseconds.
        if (entry.contains(u"floor_us"_s)) {
            // The counter is in microseconds already and does not go through toMicroseconds(). It
            // is stored for both clocks, as a run named for instance "batchPdfProcess:floor",
            // which a figure can then name as its floor like any other run.
            const double floor = entry.value(u"floor_us"_s).toDouble();
            timings.insert(name + u":floor"_s, Timing{floor, floor, {}});
        }
    }
}

QString shownTime(double microseconds)
{
    if (microseconds >= 1000000)
        return QString::number(microseconds / 1000000, 'f', 2) + u" s"_s;
    if (microseconds >= 1000)
        return QString::number(microseconds / 1000, 'f', 1) + u" ms"_s;
    return QString::number(microseconds, 'f', 0) + u" µs"_s;
}

// A paired figure's measured run and floor as shown: a time, instructions
// or memory.
QString shownCounter(const QString &counter, double value)
{
    // The unit follows from the counter's name. Instructions come as a plain count; memory comes
    // in KiB, so 51200 is shown as "50.0 MiB"; for other names the value is taken as microseconds.
    if (counter == u"instructions"_s)
        return QString::number(value / 1e6, 'f', 1) + u" M instructions"_s;
    if (counter == u"memory"_s)
        return QString::number(value / 1024, 'f', 1) + u" MiB"_s;
    return shownTime(value);
}

// The time in microseconds, or a negative number when the run is missing.
double timeOf(const QHash<QString, Timing> &timings, const QString &name, Clock clock)
{
    // An empty name stands for a figure without a floor. pairedFloor names no run either, so a
    // paired figure gets -1 for its floor here and takes the floor from its counters instead.
    const auto found = timings.constFind(name);
    if (name.isEmpty() || found == timings.constEnd())
        return -1;
    return clock == Clock::Cpu ? found->cpuMicroseconds : found->realMicroseconds;
}

} // namespace

// Takes the paths of the JSON files as arguments. They are all read before the first row is
// printed, since a figure's run and its floor may stand in different files.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream errors(stderr);
    QHash<QString, Timing> timings;
    for (const QString &path : application.arguments().sliced(1))
        readResults(path, timings, errors);

    // The six columns here must keep the order in which the loop writes its cells.
    out << "| Figure | Measured | Floor | Ratio | Goal | Met |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Figure &figure : figures()) {
        const double measured = timeOf(timings, figure.measured, figure.clock);
        const double floor = timeOf(timings, figure.floor, figure.clock);
        const QString missing = u"not run"_s;
        // Zero counts as a time; only the negative number from timeOf() means that the run is
        // missing.
        QString measuredText = measured >= 0 ? shownTime(measured) : missing;
        QString floorText = u"—"_s;
        QString ratioText = u"—"_s;
        QString goalText = u"—"_s;
        QString metText = u"—"_s;
        const auto paired = timings.constFind(figure.measured);
        // A missing run gives an empty object, so the test for the counter below fails without a
        // case of its own.
        const QJsonObject counters = paired != timings.constEnd() ? paired->counters : QJsonObject();
        const QString &key = figure.counter;
        if (figure.floor == pairedFloor && counters.contains(key)) {
            // The median of the pairs' own ratios, not one shown time divided by the other. For
            // pairs of 10/5, 30/10 and 12/4 ms the ratios are 2, 3 and 3, so the median is 3,
            // while the mean time of 17.3 ms over the median floor of 5 ms would give 3.47.
            const double ratio = counters.value(key).toDouble();
            // The time pairs name their floor in milliseconds; the others in
            // their own unit, beside the measured run's median.
            if (key == u"ratio"_s) {
                // Milliseconds become the microseconds that shownTime() expects.
                floorText = shownTime(counters.value(u"floor_ms"_s).toDouble() * 1000);
            } else {
                floorText = shownCounter(key, counters.value(key + u"_floor"_s).toDouble());
                // Replaces the time set above: a memory or instructions row names a run that was
                // also timed, and that time would not belong beside a floor in MiB or
                // instructions. For "memory" the counters read are memory_measured and
                // memory_floor.
                measuredText = shownCounter(key, counters.value(key + u"_measured"_s).toDouble());
            }
            // The median comes first, then the smallest and largest ratio of the pairs in
            // brackets.
            ratioText = QString::number(ratio, 'f', 3) + u" × ("_s
                + QString::number(counters.value(key + u"_min"_s).toDouble(), 'f', 3) + u"–"_s
                + QString::number(counters.value(key + u"_max"_s).toDouble(), 'f', 3) + u')';
            // The median alone is judged, not the spread, and before rounding: against a goal of
            // 1.05 a ratio of 1.0504 is shown as 1.050 and still fails. With a goal of 0 both
            // cells keep their dash.
            if (figure.goal > 0) {
                goalText = u"≤ "_s + QString::number(figure.goal) + u" ×"_s;
                metText = ratio <= figure.goal ? u"yes"_s : u"**no**"_s;
            }
        } else if (!figure.floor.isEmpty()) {
            // A paired figure whose run is missing, or lacks its counter, also ends up here: its
            // floor is -1, so the row says "not run", shows its goal and has no ratio.
            floorText = floor >= 0 ? shownTime(floor) : missing;
            if (figure.goal > 0)
                goalText = u"≤ "_s + QString::number(figure.goal) + u" ×"_s;
            // The floor has to be above zero because it is the divisor; a measured time of zero is
            // allowed.
            if (measured >= 0 && floor > 0) {
                // Two separate runs are divided here, so there is no spread to show. 24 ms over 2
                // ms gives "12.00 ×", which meets a goal of 12, as the limit itself is allowed.
                const double ratio = measured / floor;
                ratioText = QString::number(ratio, 'f', 2) + u" ×"_s;
                if (figure.goal > 0)
                    metText = ratio <= figure.goal ? u"yes"_s : u"**no**"_s;
            }
        } else if (figure.goal > 0) {
            // Without a floor the goal is a time in microseconds: 16000 is shown as "< 16.0 ms".
            // Here the limit itself is not allowed, unlike with the ratios.
            goalText = u"< "_s + shownTime(figure.goal);
            if (measured >= 0)
                metText = measured < figure.goal ? u"yes"_s : u"**no**"_s;
        }
        // The label goes into its cell unescaped, so a vertical bar in it would split the row into
        // more columns.
        out << "| " << figure.label << " | " << measuredText << " | " << floorText << " | " << ratioText << " | "
            << goalText << " | " << metText << " |\n";
    }
    // The exit status does not tell whether the goals were met; that is read from the last column.
    return 0;
}
