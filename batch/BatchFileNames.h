// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentFormat.h"

#include <QHash>
#include <QString>

// The names a batch run gives its files: the suggested one while it is
// free, else with a number added, " (2)", " (3)", ... Names are compared
// case-folded, as the folders of Windows and macOS compare them.
class BatchFileNames
{
public:
    // suggested (a name of format) when no file of the run has it, else
    // the first numbered name free. folded is suggested case-folded, made
    // beside the text.
    QString free(const QString &suggested, const QString &folded, DocumentFormat format) const;
    // The row whose file took the name folded; 0 when none did.
    int takenBy(const QString &folded) const;
    // Gives the name folded to the file of the row at line.
    void take(const QString &folded, int line);

private:
    // The folded names of the files written, and the row of the pupil in each.
    QHash<QString, int> m_taken;
    // The next number to try after a suggested name, folded: a class of
    // many namesakes is not searched from " (2)" each time.
    mutable QHash<QString, int> m_nextNumbers;
};
