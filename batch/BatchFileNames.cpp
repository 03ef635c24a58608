// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchFileNames.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds a name that no earlier file of the run has, putting a number before the extension: "a.doc"
// becomes "a (2).doc". free() only proposes; until take() records the folded result, it proposes
// the same name again.
QString withSuffix(const QString &fileName, int number, DocumentFormat format)
{
    const QString extension = DocumentFormats::extension(format);
    const QString stem = fileName.endsWith(extension) ? fileName.chopped(extension.size()) : fileName;
    return stem + u" ("_s + QString::number(number) + u')' + extension;
}

} // namespace

QString BatchFileNames::free(const QString &suggested, const QString &folded, DocumentFormat format) const
{
    if (!m_taken.contains(folded))
        return suggested;
    // The numbering goes on where the last file of that name left it.
    int &number = m_nextNumbers[folded];
    // A new entry starts at 0, so this makes the first number 2.
    number = qMax(number, 2);
    QString name = withSuffix(suggested, number, format);
    while (m_taken.contains(name.toCaseFolded()))
        name = withSuffix(suggested, ++number, format);
    return name;
}

int BatchFileNames::takenBy(const QString &folded) const
{
    // A missing name gives 0.
    return m_taken.value(folded);
}

void BatchFileNames::take(const QString &folded, int line)
{
    m_taken.insert(folded, line);
}
