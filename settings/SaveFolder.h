// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "settings/PreferencesFile.h"

#include <QString>

// Where the save dialog opens: the folder of the last save, which conf.ini
// remembers in a section of its own ("SaveDialog"), while it still exists;
// otherwise the Documents folder, or the home folder where there is none.
// The same section keeps whether a PDF is also written.
class SaveFolder
{
public:
    explicit SaveFolder(const PreferencesFile &preferences = PreferencesFile(sectionName()));

    static QString sectionName();

    QString start() const;
    // Remembers the folder of the file just saved at savedPath.
    Result remember(const QString &savedPath) const;
    // Whether the save dialog's "также сохранить как PDF" was checked last.
    bool alsoPdf() const;
    Result rememberAlsoPdf(bool alsoPdf) const;

private:
    PreferencesFile m_preferences;
};
