// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// How conf.ini is read, as the Windows private-profile reader reads it: its
// encodings and the kinds of line it is made of. Shared by the data
// window's section and the program's own preference sections.
class IniSyntax
{
public:
    enum class Encoding { Windows1251, Utf8, Utf8WithBom, Utf16LE, Utf16BE };

    // Far beyond any settings file: a larger one is not read, and not
    // written over, since what it holds is not the program's.
    static constexpr qint64 largestFile = 1024 * 1024;
    // Why such a file is left alone, for the teacher.
    static QString tooLargeText();
    // Why a file that would grow past the cap is not written: it would not
    // be read again.
    static QString tooLargeToWriteText();

    struct Line
    {
        enum class Kind { Blank, Comment, Section, Key, Other };

        Kind kind = Kind::Blank;
        QStringView name;
        QStringView value;
    };

    // A byte-order mark says UTF-8 or UTF-16. Without one the file is
    // Windows-1251, as the Windows program wrote it, unless its non-ASCII
    // bytes form valid UTF-8: an editor may have saved it so, and Russian
    // text in Windows-1251 practically never forms valid UTF-8.
    static Encoding detect(const QByteArray &bytes);
    static qsizetype bomSize(Encoding encoding);
    // Where the text begins: after every byte-order mark the file starts
    // with, however many there are.
    static qsizetype textStart(const QByteArray &bytes, Encoding encoding);
    // The whole file's text, without its byte-order marks.
    static QString decode(const QByteArray &bytes);
    // A whole file: Windows-1251 where it holds the text, as the Windows
    // program wrote it. Bytes that would also read as valid UTF-8 get UTF-8
    // with the byte-order mark instead, since without it the reader takes
    // them for UTF-8.
    static QByteArray encode(const QString &text);
    // Bytes of one line of a file in encoding, with no byte-order mark:
    // line breaks are the same bytes in each line, so a file can be read
    // and written line by line.
    static QString decodeLine(QByteArrayView bytes, Encoding encoding);
    static QByteArray encodeLine(const QString &text, Encoding encoding);

    // Blanks around names and values do not count, and one pair of like
    // quotation marks around a whole value is taken off.
    static Line parse(QStringView line);
    static bool isQuote(QChar character);
};
