// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/Place.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a place its wording: one table holds the key and the Russian name of each kind, and
// description() builds a line for the teacher from that name and the text around the place. The
// offsets stored in the place are clamped to the text passed in, widened to the paragraph, and
// then cut down to a few words on either side. A contradiction is worded from its two stored
// sentences instead.
struct KindNames
{
    Place::Kind kind;
    // Views of string literals, which live as long as the program; kindKey() and kindName() copy
    // them into strings.
    QStringView key;
    QStringView name;
};

// Every Place::Kind needs a row here, since namesOf() dereferences what it finds without a test
// for the end. A new kind means a new row and a larger array size.
const std::array<KindNames, 8> kindNames = {{
    {Place::Kind::Blank, u"blank", u"пропуск"},
    {Place::Kind::Choice, u"choice", u"окончание или выбор"},
    {Place::Kind::UndeclinedName, u"undeclined-name", u"имя не склонено"},
    {Place::Kind::UnsureName, u"unsure-name", u"проверьте склонение имени"},
    {Place::Kind::OtherFirstName, u"other-name", u"чужое имя"},
    {Place::Kind::UnknownWord, u"unknown-word", u"незнакомое слово"},
    {Place::Kind::Check, u"check", u"проверить"},
    {Place::Kind::Contradiction, u"contradiction", u"противоречие"},
}};

const KindNames &namesOf(Place::Kind kind)
{
    return *std::find_if(kindNames.cbegin(), kindNames.cend(),
                         [kind](const KindNames &names) { return names.kind == kind; });
}

} // namespace

QString Place::kindName(Kind kind)
{
    return namesOf(kind).name.toString();
}

QString Place::kindKey(Kind kind)
{
    return namesOf(kind).key.toString();
}

namespace {

constexpr int wordsAround = 3;

// The last count words of before, with "…" where more come before them.
QString lastWords(QStringView before, int count)
{
    qsizetype cut = before.size();
    qsizetype at = before.size();
    // Each round steps back over spaces and then over one word, and cut moves only to the start of
    // a word. With "а б в г " and a count of 3, cut stops at 2 and the result is "…б в г ", its
    // last space kept to part it from the place.
    for (int words = 0; at > 0 && words < count; ++words) {
        while (at > 0 && before.at(at - 1).isSpace())
            --at;
        if (at == 0)
            break;
        while (at > 0 && !before.at(at - 1).isSpace())
            --at;
        cut = at;
    }
    // Only spaces left before the cut do not earn an "…".
    const bool more = !before.first(cut).trimmed().isEmpty();
    return (more ? u"…"_s : QString()) + before.sliced(cut).toString();
}

// The first count words of after, with "…" where more follow them.
QString firstWords(QStringView after, int count)
{
    qsizetype cut = 0;
    qsizetype at = 0;
    // The mirror of lastWords(): cut moves only to the end of a word, so the space before the
    // first word stays and spaces after the last one go.
    for (int words = 0; at < after.size() && words < count; ++words) {
        while (at < after.size() && after.at(at).isSpace())
            ++at;
        if (at == after.size())
            break;
        while (at < after.size() && !after.at(at).isSpace())
            ++at;
        cut = at;
    }
    const bool more = !after.sliced(cut).trimmed().isEmpty();
    return after.first(cut).toString() + (more ? u"…"_s : QString());
}

} // namespace

QString Place::description(QStringView text) const
{
    // A text shorter than the one searched gives a shorter or empty excerpt, not a read past its
    // end.
    const qsizetype start = qBound<qsizetype>(0, position, text.size());
    const qsizetype end = qBound(start, position + length, text.size());
    // Start 0 is handled apart because lastIndexOf() takes -1 as "from the last character" and
    // would find a break after the place.
    const qsizetype paragraphStart = start == 0 ? 0 : text.lastIndexOf(u'\n', start - 1) + 1;
    qsizetype paragraphEnd = text.indexOf(u'\n', end);
    if (paragraphEnd < 0)
        paragraphEnd = text.size();
    const QString words = lastWords(text.sliced(paragraphStart, start - paragraphStart), wordsAround)
        + text.sliced(start, end - start).toString() + firstWords(text.sliced(end, paragraphEnd - end), wordsAround);
    // Both paragraphs come first: the sentences are long.
    if (kind == Kind::Contradiction)
        return kindName(kind) + u", абзацы "_s + QString::number(line) + u" и "_s + QString::number(otherLine)
            + u": «"_s + this->text + u"» и «"_s + otherText + u"»"_s;
    return kindName(kind) + u" «"_s + this->text + u"» — абзац "_s + QString::number(line) + u": «"_s
        + words.simplified() + u"»"_s;
}
