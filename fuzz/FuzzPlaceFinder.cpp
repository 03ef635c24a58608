// SPDX-License-Identifier: GPL-3.0-or-later
// The search for places on any text, with the Russian dictionary when it is
// installed, and the promises the memo and the batch listing rely on: every
// place selects exactly its text, the places come in order without
// overlapping, and line and column say where the position is.
#include "FuzzCheck.h"

#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

const SpellChecker &spellChecker()
{
    static SpellChecker checker;
    static const bool loaded = checker.loadInstalled().isOk();
    Q_UNUSED(loaded);
    return checker;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    PlaceContext context;
    context.firstName = u"Иван"_s;
    context.undeclinedNameParts = {u"Нгуен"_s};
    context.spellChecker = &spellChecker();
    const Places places = PlaceFinder(context).find(text);

    qsizetype previousEnd = 0;
    for (const Place &place : places) {
        FuzzCheck::require(place.length > 0 && place.position >= previousEnd, "places are in order, apart");
        FuzzCheck::require(text.mid(place.position, place.length) == place.text, "a place selects its text",
                           place.text);
        const qsizetype lineStart = text.lastIndexOf(u'\n', place.position - 1 < 0 ? 0 : place.position - 1);
        const qsizetype start = place.position == 0 || lineStart < 0 ? 0 : lineStart + 1;
        FuzzCheck::require(place.column == place.position - start + 1, "the column counts from the line's start");
        FuzzCheck::require(place.line == QStringView(text).left(place.position).count(u'\n') + 1,
                           "the line counts the breaks before the place");
        previousEnd = place.position + place.length;
    }
    return 0;
}
