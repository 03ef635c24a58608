// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// "conf.ini", where the data window keeps the texts of its nine edits between
// runs: section "FORM1", one key=value line per edit, Windows-1251 and CR LF
// as the Windows program wrote it. It reads such files with the Windows
// private-profile reader's rules and rewrites only the nine keys' lines,
// keeping every other section, key and comment (through IniDocument, in its
// WindowsProgram layout).
//
// A school's administrator may preset the values for every user in the
// system's configuration folders ($XDG_CONFIG_DIRS/stelmar/conf.ini, such as
// /etc/xdg/stelmar/conf.ini): a key the user's own file lacks is read from
// there. Only the user's file is ever written.
class SettingsFile
{
public:
    // conf.ini in the user's own configuration folder.
    static QString defaultPath();
    // conf.ini in each of the system's configuration folders, the first
    // the one that counts most; never the user's own.
    static QStringList systemPaths();
    // Edit1Text, Edit2Text, Edit3Text, Edit5Text ... Edit10Text: the keys in
    // the order they are read and written.
    static const QStringList &keys();

    explicit SettingsFile(const QString &path = defaultPath(), const QStringList &systemFiles = systemPaths());

    QString path() const;

    // The values stored in section FORM1 for those of the nine keys that are
    // present, in the user's file or else in a system file. Missing or
    // unreadable files give an empty map.
    QHash<QString, QString> read() const;

    // The program's own options, in a section of their own so that the
    // data window's section stays as the Windows program wrote it.
    static const QString &optionsSection();
    static const QStringList &optionKeys();
    // "1" when the characteristic is written as a finished text.
    static const QString &finishedTextKey();
    // What the finished text says the characteristic is for.
    static const QString &purposeKey();
    QHash<QString, QString> readOptions() const;
    // Both at once, from one reading of the file. No file gives none of
    // them; a file that is there but cannot be read whole (not a regular
    // file, no right to read it, a read error, past 1 MB) gives none and
    // fails with the path and the reason, in Russian, for the window to
    // say why its fields are empty. What the user's file lacks comes from
    // the system files, as with read().
    Result read(QHash<QString, QString> &values, QHash<QString, QString> &optionValues) const;

    // Stores the values of the nine keys (a key without a value gets the empty
    // text) and leaves the rest of the file as it was. The file is replaced
    // as a whole or not at all; the folder is created if missing.
    Result write(const QHash<QString, QString> &values) const;
    // The same, and the options with them, in one replacement of the file.
    Result write(const QHash<QString, QString> &values,
                 const std::optional<QHash<QString, QString>> &optionValues) const;

private:
    // The section's values in the user's file, and those it lacks from the
    // system files.
    QHash<QString, QString> readSection(const QString &name, const QStringList &keys) const;
    // Adds what values lack of the section from the system files.
    void addSystemDefaults(QHash<QString, QString> &values, const QString &name, const QStringList &keys) const;
    // read(values, optionValues) from the user's file alone.
    Result readOwnFile(QHash<QString, QString> &values, QHash<QString, QString> &optionValues) const;

    QString m_path;
    QStringList m_systemPaths;
};
