// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceFinder.h"

#include "checks/FirstNames.h"
#include "checks/SpellChecker.h"
#include "checks/TextWords.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Items of a bracket this short are endings: "(а)", "(ой)", "(и,ы)", "(её)".
const qsizetype longestEnding = 3;

// Breaks each string into words and folds them, so that one lookup of a folded word answers for
// any spelling in case. A hyphenated word gives three entries: the whole and its two halves.
QSet<QString> foldedSet(const QStringList &words)
{
    QSet<QString> folded;
    for (const QString &word : words) {
        for (const TextWords::Word &part : TextWords::find(word)) {
            const QStringView text = QStringView(word).mid(part.start, part.length);
            folded.insert(TextWords::folded(text));
            // "Петров-Водкин" may stand in the text as one of its halves.
            if (text.contains(u'-')) {
                for (const QStringView half : text.split(u'-'))
                    folded.insert(TextWords::folded(half));
            }
        }
    }
    return folded;
}

// Whether every item is a single word: letters only.
bool allWords(const QList<QStringView> &items)
{
    // An empty item fails, so neither "()" nor "(а,)" counts as a choice.
    return std::all_of(items.cbegin(), items.cend(), [](QStringView item) {
        return !item.isEmpty() && std::all_of(item.cbegin(), item.cend(), [](QChar c) { return c.isLetter(); });
    });
}

// A bracket the teacher has to resolve: endings of either sex
// ("Иванов(а)", "(и,ы)"), words to pick from with slashes
// ("(активен/активна)"), or with commas when they share their ending
// ("(танцевальное, музыкальное, художественное)"). A bracket that explains
// ("(книги, конспекты)", "(или выполняет плохо)") is not one.
bool isChoice(QStringView inside, bool attachedToWord)
{
    QList<QStringView> items;
    for (const QStringView item : inside.split(u','))
        items.append(item.trimmed());
    // Slashes count only in a bracket without commas: "(а/б, в)" splits into "а/б" and "в", and
    // the slash then fails allWords() below.
    if (items.size() == 1 && items.first().contains(u'/')) {
        QList<QStringView> alternatives;
        for (const QStringView alternative : items.first().split(u'/'))
            alternatives.append(alternative.trimmed());
        return allWords(alternatives);
    }
    if (!allWords(items))
        return false;
    const bool allShort =
        std::all_of(items.cbegin(), items.cend(), [](QStringView item) { return item.size() <= longestEnding; });
    if (allShort)
        return true;
    // One letter more is allowed to a single item that touches a word: "ученик(ница)" is a choice,
    // "(пять)" after a space is not.
    if (attachedToWord && items.size() == 1 && items.first().size() <= longestEnding + 1)
        return true;
    if (items.size() < 2)
        return false;
    // Longer words are alternatives when their last two letters agree: "танцевальное" and
    // "музыкальное" share "ое", while "книги" and "конспекты" end in "ги" and "ты". Items of two
    // letters or fewer fail here, as they would be all ending.
    const QStringView ending = items.first().right(2);
    return std::all_of(items.cbegin(), items.cend(), [ending](QStringView item) {
        return item.size() > 2 && item.right(2).compare(ending, Qt::CaseInsensitive) == 0;
    });
}

// Walks back from the word over spaces, opening marks and straight quotes; the first other
// character decides. Reaching the start of the line counts as a sentence start, while a comma, a
// colon or a letter does not.
bool startsSentence(QStringView line, qsizetype start)
{
    for (qsizetype index = start - 1; index >= 0; --index) {
        const QChar character = line[index];
        if (character.isSpace() || character == u'"' || character == u'«' || character == u'(')
            continue;
        return character == u'.' || character == u'!' || character == u'?' || character == u'…';
    }
    return true;
}

// "Вера" and a lone "А" pass; "ВЕРА" does not, so a heading in capitals is not searched for names.
bool isCapitalised(QStringView word)
{
    if (word.isEmpty() || !word.front().isUpper())
        return false;
    return std::none_of(word.cbegin() + 1, word.cend(), [](QChar c) { return c.isUpper(); });
}

// Words without a small letter, such as "МБОУ", are kept from the spelling check by this.
bool hasLowerCase(QStringView word)
{
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLower(); });
}

// "т. п.", "г.", "ул.": a letter or two before a full stop are cut short
// on purpose.
bool isAbbreviation(QStringView line, const TextWords::Word &word)
{
    const qsizetype end = word.start + word.length;
    return word.length <= 2 && end < line.size() && line[end] == u'.';
}

// Both ranges exclude their end, so neighbours that only touch do not overlap: in "Иванов(а)" the
// word ends at 6 where the bracket starts, and is still checked by itself.
bool overlaps(const Places &places, qsizetype start, qsizetype length)
{
    return std::any_of(places.cbegin(), places.cend(), [start, length](const Place &place) {
        return place.position < start + length && start < place.position + place.length;
    });
}

} // namespace

// The word lists are folded because single words are looked up in them; the declined name, the
// phrases and the sentences stay as written because they are searched for literally.
PlaceFinder::PlaceFinder(const PlaceContext &context)
    : m_firstName(TextWords::folded(context.firstName))
    , m_ownWords(foldedSet(context.ownWords))
    , m_otherFirstNames(foldedSet(context.otherFirstNames))
    , m_declinedName(context.declinedName)
    , m_undeclinedNameParts(foldedSet(context.undeclinedNameParts))
    , m_unsureNameParts(foldedSet(context.unsureNameParts))
    , m_checks(context.checks)
    , m_contradictions(context.contradictions)
    , m_spellChecker(context.spellChecker)
{
    // A classmate may share the pupil's given name, which must not be reported as someone else's.
    m_otherFirstNames.remove(m_firstName);
}

// Searches each line by itself, then the whole text for contradictions, whose two sentences may
// stand in different paragraphs. The result is in order of position.
Places PlaceFinder::find(const QString &text) const
{
    Places places;
    qsizetype lineStart = 0;
    int lineNumber = 1;
    // The test is <= so that an empty text, or the empty line after a final line break, is still
    // visited. For "аб" and "в" on two lines the starts are 0 and 3, and the next, 5, is past the
    // size 4 and ends the loop.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        places += findInLine(QStringView(text).mid(lineStart, lineEnd - lineStart), lineNumber, lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
    }
    const Places across = findAcrossLines(text);
    if (!across.isEmpty()) {
        places += across;
        // The lines' places are already in order, so sorting is needed only when contradictions
        // were added at the end. Being stable, it keeps a line's own place ahead of a
        // contradiction that starts at the same position.
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &left, const Place &right) { return left.position < right.position; });
    }
    return places;
}

namespace {

// The sentence of text that holds the part at position, as it stands.
struct Span
{
    // Offsets in the whole text; end is one past the last character.
    qsizetype start = 0;
    qsizetype end = 0;
};

Span sentenceAround(const QString &text, qsizetype position, qsizetype length)
{
    const qsizetype lineStart = position == 0 ? 0 : text.lastIndexOf(u'\n', position - 1) + 1;
    qsizetype lineEnd = text.indexOf(u'\n', position);
    if (lineEnd < 0)
        lineEnd = text.size();
    // A stop found before lineStart belongs to an earlier paragraph, and the sentence then starts
    // with its line.
    const qsizetype stop = text.lastIndexOf(u". "_s, position);
    const qsizetype start = stop >= lineStart ? stop + 2 : lineStart;
    // The search starts at the part's last character, which may itself be the full stop. In "А. Б
    // в. Г." the part "Б в." is at 3 with length 4: the stop before it is at 1, so start is 3; the
    // one found from 6 is at 6, so end is 7, with the full stop and without the space.
    qsizetype end = text.indexOf(u". "_s, position + length - 1);
    end = end < 0 || end >= lineEnd ? lineEnd : end + 1;
    return {start, end};
}

} // namespace

const QList<PlaceContext::Contradiction> &PlaceFinder::contradictions() const
{
    return m_contradictions;
}

// Yields at most one place for each pair, from the first occurrence of either sentence. Line,
// column and position are already the text's own here, unlike those of the finders that work on
// one line.
Places PlaceFinder::findAcrossLines(const QString &text) const
{
    Places places;
    const auto lineOf = [&text](qsizetype position) { return int(QStringView(text).first(position).count(u'\n')) + 1; };
    for (const PlaceContext::Contradiction &pair : m_contradictions) {
        // An empty sentence is ruled out first, as indexOf() finds an empty string in any text and
        // the pair would seem to be there.
        const qsizetype first = pair.first.isEmpty() ? -1 : text.indexOf(pair.first);
        const qsizetype second = first < 0 || pair.second.isEmpty() ? -1 : text.indexOf(pair.second);
        if (second < 0)
            continue;
        // The place is the sentence that comes first; it names the other.
        Span here = sentenceAround(text, first, pair.first.size());
        Span there = sentenceAround(text, second, pair.second.size());
        // The order within a pair says nothing about the order in the text.
        if (there.start < here.start)
            std::swap(here, there);
        const qsizetype lineStart = here.start == 0 ? 0 : text.lastIndexOf(u'\n', here.start - 1) + 1;
        Place place;
        place.line = lineOf(here.start);
        place.column = int(here.start - lineStart) + 1;
        place.position = here.start;
        place.length = here.end - here.start;
        place.kind = Place::Kind::Contradiction;
        place.text = text.mid(here.start, place.length);
        place.otherLine = lineOf(there.start);
        place.otherText = text.mid(there.start, there.end - there.start);
        places.append(place);
    }
    // Places were added in the order of the pairs, not of the text.
    std::sort(places.begin(), places.end(),
              [](const Place &left, const Place &right) { return left.position < right.position; });
    return places;
}

Places PlaceFinder::findInLine(QStringView line, int lineNumber, qsizetype lineStart) const
{
    // Found with positions in the line, then moved to the text's.
    Places places;
    findBlanks(line, places);
    findChoices(line, places);
    findUndeclinedName(line, places);
    findChecks(line, places);
    // Must come last: it skips the words that the four searches above have already covered.
    findWords(line, places);
    std::sort(places.begin(), places.end(),
              [](const Place &left, const Place &right) { return left.position < right.position; });
    for (Place &place : places) {
        place.line = lineNumber;
        // The column is taken while the position still counts from the start of the line: position
        // 4 in a line that starts at 10 gives column 5 and then position 14.
        place.column = int(place.position) + 1;
        place.position += lineStart;
    }
    return places;
}

void PlaceFinder::findBlanks(QStringView line, Places &places) const
{
    qsizetype index = 0;
    while ((index = line.indexOf(u"__"_s, index)) >= 0) {
        // The whole run is one place, so "____" is not reported as two blanks; a single underscore
        // is not a blank.
        qsizetype end = index;
        while (end < line.size() && line[end] == u'_')
            ++end;
        // Line and column stay 0 here, as in the other searches of a line; findInLine() fills them
        // in.
        places.append(Place{0, 0, index, end - index, Place::Kind::Blank, line.mid(index, end - index).toString()});
        index = end;
    }
}

void PlaceFinder::findChoices(QStringView line, Places &places) const
{
    qsizetype open = 0;
    while ((open = line.indexOf(u'(', open)) >= 0) {
        const qsizetype close = line.indexOf(u')', open + 1);
        // Without a closing bracket ahead, no later "(" can be closed either.
        if (close < 0)
            return;
        const QStringView inside = line.mid(open + 1, close - open - 1);
        // Of brackets opened before this close, only the last can hold a
        // choice; going to it at once keeps a line of many "(" linear.
        if (const qsizetype nested = inside.lastIndexOf(u'('); nested >= 0) {
            // For "((а)" the text inside the first bracket is "(а", nested is 0 and open becomes
            // 1, where the next round finds the inner bracket.
            open = open + 1 + nested;
            continue;
        }
        const bool attached = open > 0 && line[open - 1].isLetter();
        if (isChoice(inside, attached)) {
            places.append(
                Place{0, 0, open, close + 1 - open, Place::Kind::Choice, line.mid(open, close + 1 - open).toString()});
        }
        open = close + 1;
    }
}

// Expects a word already folded. A word found in both sets counts as undeclined.
std::optional<Place::Kind> PlaceFinder::namePartKind(const QString &folded) const
{
    if (m_undeclinedNameParts.contains(folded))
        return Place::Kind::UndeclinedName;
    if (m_unsureNameParts.contains(folded))
        return Place::Kind::UnsureName;
    return std::nullopt;
}

void PlaceFinder::findUndeclinedName(QStringView line, Places &places) const
{
    // An empty name must not reach the loop below: it would match everywhere and the search would
    // never move on.
    if (m_declinedName.isEmpty() || (m_undeclinedNameParts.isEmpty() && m_unsureNameParts.isEmpty()))
        return;
    for (qsizetype start = line.indexOf(m_declinedName); start >= 0;
         start = line.indexOf(m_declinedName, start + m_declinedName.size())) {
        // Each occurrence of the full name is walked word by word, and only its doubtful parts
        // become places. With "Нгуен Марии Ивановны" found at 10 and "Нгуен" undeclined, the place
        // is at 10 with length 5.
        for (const TextWords::Word &word : TextWords::find(QStringView(m_declinedName))) {
            const QStringView text = QStringView(m_declinedName).mid(word.start, word.length);
            if (const std::optional<Place::Kind> kind = namePartKind(TextWords::folded(text)))
                places.append(Place{0, 0, start + word.start, word.length, *kind, text.toString()});
        }
    }
}

void PlaceFinder::findChecks(QStringView line, Places &places) const
{
    for (const QString &phrase : m_checks) {
        // The match is exact, case included, and the search resumes after the phrase, so
        // occurrences do not overlap.
        for (qsizetype at = line.indexOf(phrase); at >= 0; at = line.indexOf(phrase, at + phrase.size()))
            places.append(Place{0, 0, at, phrase.size(), Place::Kind::Check, phrase});
    }
}

void PlaceFinder::findWords(QStringView line, Places &places) const
{
    // Words in a blank or a bracket are already in a place of their own.
    const Places marks = places;
    for (const TextWords::Word &found : TextWords::find(line)) {
        if (overlaps(marks, found.start, found.length))
            continue;
        const QStringView word = line.mid(found.start, found.length);
        const QString folded = TextWords::folded(word);
        auto add = [&](Place::Kind kind) {
            places.append(Place{0, 0, found.start, found.length, kind, word.toString()});
        };

        // Comes before the test of the pupil's own words, because those may include the same name
        // parts and would hide them. When the declined name is known, findUndeclinedName() has
        // dealt with them.
        if (const std::optional<Place::Kind> kind = m_declinedName.isEmpty() ? namePartKind(folded) : std::nullopt) {
            add(*kind);
            continue;
        }
        // The pupil's own words are spared both the search for other names and the spelling check.
        if (folded == m_firstName || m_ownWords.contains(folded))
            continue;
        if (isCapitalised(word)) {
            const FirstNames::Match name = FirstNames::match(word);
            // A classmate's name counts anywhere, a name that is also a word only inside a
            // sentence: "Вера" opening a line goes on to the spelling check, while after "и" it is
            // a place.
            const bool aName = m_otherFirstNames.contains(folded) || name == FirstNames::Match::Name
                || (name == FirstNames::Match::NameOrWord && !startsSentence(line, found.start));
            if (aName) {
                add(Place::Kind::OtherFirstName);
                continue;
            }
        }
        if (!m_spellChecker || !hasLowerCase(word) || !TextWords::hasCyrillic(word) || isAbbreviation(line, found))
            continue;
        // A word of mixed scripts is reported without asking the dictionary: a Latin letter that
        // looks like a Cyrillic one cannot be seen on the screen.
        if (TextWords::mixesScripts(word) || !m_spellChecker->isKnown(word.toString()))
            add(Place::Kind::UnknownWord);
    }
}
