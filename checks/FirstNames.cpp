// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/FirstNames.h"

#include "checks/TextWords.h"

#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tells whether a word is a given name by looking it up in a table read from a Qt resource, one
// name to a line. List entries and the word asked about both go through TextWords::folded, so they
// meet in the same form. If the resource does not open, the table is empty and every word is
// NotAName.
QHash<QString, FirstNames::Match> readNames()
{
    QHash<QString, FirstNames::Match> names;
    QFile file(u":/checks/first-names.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString name = line.trimmed();
        if (name.isEmpty() || name.startsWith(u'#'))
            continue;
        // The star is a mark, not part of the name: it has to go before folding, or the entry
        // would never equal a word of a text.
        const bool alsoAWord = name.endsWith(u'*');
        if (alsoAWord)
            name.chop(1);
        names.insert(TextWords::folded(name), alsoAWord ? FirstNames::Match::NameOrWord : FirstNames::Match::Name);
    }
    return names;
}

} // namespace

FirstNames::Match FirstNames::match(QStringView word)
{
    // Filled on the first call and kept for the rest of the run.
    static const QHash<QString, Match> names = readNames();
    return names.value(TextWords::folded(word), Match::NotAName);
}
