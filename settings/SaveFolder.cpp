// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keeps the last save's folder and a yes/no choice in one preferences section. Nothing is cached
// here: start and alsoPdf ask the preferences on each call, so they see what the remember methods
// stored.
const QString folderKey = u"Folder"_s;
const QString alsoPdfKey = u"AlsoPdf"_s;
} // namespace

SaveFolder::SaveFolder(const PreferencesFile &preferences)
    : m_preferences(preferences)
{
}

QString SaveFolder::sectionName()
{
    return u"SaveDialog"_s;
}

QString SaveFolder::start() const
{
    // A folder since removed, or a flash drive taken out, is passed over.
    const QString last = m_preferences.value(folderKey);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

Result SaveFolder::remember(const QString &savedPath) const
{
    // absolutePath drops the file name and resolves a relative path, so the stored folder does not
    // depend on a later working directory.
    return m_preferences.setValue(folderKey, QFileInfo(savedPath).absolutePath());
}

bool SaveFolder::alsoPdf() const
{
    // A missing key gives an empty string, which counts as false.
    return m_preferences.value(alsoPdfKey) == u"1"_s;
}

Result SaveFolder::rememberAlsoPdf(bool alsoPdf) const
{
    return m_preferences.setValue(alsoPdfKey, alsoPdf ? u"1"_s : u"0"_s);
}
