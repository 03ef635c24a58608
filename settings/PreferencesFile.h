// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "settings/SettingsFile.h"

#include <QString>

// A section of conf.ini of the program's own, beside the data window's
// FORM1: window preferences such as the memo's text size or the folder of
// the last save. Writing a value changes only its own line (or adds it, and
// the section, at the section's or the file's end): every other byte of the
// file stays as it was, FORM1's above all, in the file's own encoding and
// line ends (IniDocument's AsFound layout).
//
// Values are stored in ASCII, with what is not printable ASCII (and '%')
// percent-encoded as UTF-8, so that a value never changes the encoding the
// file needs.
//
// A value the user's file lacks is read from the system's files, as
// SettingsFile reads the data window's (a school's shared folder for the
// saves, say); only the user's file is written.
class PreferencesFile
{
public:
    explicit PreferencesFile(const QString &section, const QString &path = SettingsFile::defaultPath(),
                             const QStringList &systemFiles = SettingsFile::systemPaths());

    QString section() const;
    QString path() const;

    // The value stored under key, in the user's file or else in a system
    // file, or fallback when there is none.
    QString value(const QString &key, const QString &fallback = QString()) const;
    // Stores value under key; the file is replaced as a whole or not at
    // all, and its folder is made if missing. FORM1 is never written here.
    Result setValue(const QString &key, const QString &value) const;

private:
    QString m_section;
    QString m_path;
    QStringList m_systemPaths;
};
