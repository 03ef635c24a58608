// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text a reader gets out of a saved PDF or OpenDocument file, through
// the tools a desktop has for it: pdftotext (poppler-utils) and unzip.
// Empty optionals where the tool is missing, for the test to skip.
class DocumentText
{
public:
    // One text a page, line by line as printed ("pdftotext -layout").
    static std::optional<QStringList> pdfPages(const QString &path);
    // Every word with its left edge in points, page by page ("pdftotext -bbox").
    struct Word
    {
        int page = 0;
        qreal left = 0;
        qreal top = 0;
        QString text;
    };
    static std::optional<QList<Word>> pdfWords(const QString &path);
    // pdffonts' table: one line a font.
    static std::optional<QStringList> pdfFonts(const QString &path);

    // The names in the archive and its content.xml.
    static std::optional<QStringList> zipEntries(const QString &path);
    static std::optional<QString> zipEntry(const QString &path, const QString &entry);
    // The paragraphs of an OpenDocument content.xml as plain lines: the
    // spaces and tabs it codes as elements written out.
    static QStringList odfParagraphs(const QString &contentXml);

    // Runs of white space as one blank, none at the ends: how a line reads
    // whatever the layout did with its blanks.
    static QString words(const QString &text);
    // Whether the lines come in text, in this order, each whole (compared
    // word by word); the first one missing when not.
    static std::optional<QString> firstMissing(const QString &text, const QStringList &lines);
};
