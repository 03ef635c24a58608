// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// The given names the checks know (the list in first-names.txt).
class FirstNames
{
public:
    enum class Match {
        NotAName,
        Name,
        // A name that is also a common word ("Вера", "Надежда"): a name only
        // where a sentence does not start with it.
        NameOrWord,
    };

    // word as written; case and ё/е do not matter.
    static Match match(QStringView word);
};
