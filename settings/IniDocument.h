// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IniSyntax.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// conf.ini as the one editor of it sees it: the file cut into lines as the
// Windows private-profile reader cuts it (CR LF, LF or a lone CR), each line
// read by IniSyntax. Sections and keys are found by the reader's rules: the
// first section of a name counts, and in it the first line of a key, names in
// any case. Setting a key replaces its line, or adds it after the section's
// last entry, or adds the section with it at the end of the file; every other
// line stays as it was.
class IniDocument
{
public:
    // How the file is written back.
    enum class Layout {
        // Every byte that is not a key line set here stays: the file's
        // encoding and byte-order marks, each line's own line end. New lines
        // end as the first line does (CR LF in a new file), and a section
        // added at the end follows an empty line.
        AsFound,
        // As the Windows program wrote it: every line ends in CR LF and the
        // text is encoded by IniSyntax::encode (Windows-1251 where it can
        // hold it); a section added at the end follows a blank line.
        WindowsProgram
    };

    // One line to set: the key's name as it is written, and its value as
    // it goes into the line.
    struct KeyLine
    {
        QString key;
        QString storedValue;
    };

    explicit IniDocument(const QByteArray &bytes, Layout layout = Layout::AsFound);

    // A UTF-16 file that ends in half a code unit. The half unit reads as the
    // replacement character at the end of the last line, as nothing when the
    // file holds nothing else after its marks.
    bool endsInHalfCodeUnit() const;

    // The values of those of keys that section holds, under the names as
    // keys gives them.
    QHash<QString, QString> values(const QString &section, const QStringList &keys) const;
    // Writes each line's key=value into section, in the order given for the
    // lines that are added.
    void setLines(const QString &section, const QList<KeyLine> &lines);

    // The whole file, as the layout writes it.
    QByteArray bytes() const;

private:
    struct Line
    {
        QString text;
        // The line's bytes as found, its line end apart; empty for a line
        // set or added here.
        QByteArray found;
        QByteArray end;
        bool isFound = false;
    };
    // Where the first section of the name is and what it holds, as indexes
    // into m_lines.
    struct Section
    {
        qsizetype header = -1;
        // The last line of the section that is neither blank nor a comment.
        qsizetype lastEntry = -1;
        QList<qsizetype> keyLines;
    };

    Section find(const QString &name, const QStringList &keys) const;
    Line newLine(const QString &text) const;
    bool isEmptyLine(const Line &line) const;

    Layout m_layout;
    IniSyntax::Encoding m_encoding;
    // The byte-order marks the file starts with.
    QByteArray m_start;
    QList<Line> m_lines;
    QByteArray m_lineEnd;
    bool m_halfCodeUnit = false;
};
