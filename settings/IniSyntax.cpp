// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniSyntax.h"

#include "common/ByteOrderMark.h"
#include "common/Windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Turns the bytes of an INI file into text and back, and splits one line of that text into its
// kind, name and value. detect picks the encoding, textStart uses it to step over the byte-order
// marks, and decodeLine converts what follows. encode chooses bytes that detect will recognise
// again. Nothing is remembered between calls, so whoever works line by line must pass the same
// encoding to decodeLine and encodeLine throughout.
const QByteArray &utf8Bom = utf8ByteOrderMark();
const QByteArray utf16LeBom = QByteArrayLiteral("\xFF\xFE");
const QByteArray utf16BeBom = QByteArrayLiteral("\xFE\xFF");

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// A UTF-16 file may hold half of a surrogate pair, which no other encoding
// can store; it becomes the replacement character, as a broken UTF-8
// sequence does.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // Steps over both halves of a whole pair, or the low half would be taken for a lone one
        // next. D83D DE00 stays as it is, while D83D 0041 becomes FFFD 0041.
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (character.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Windows1251 has no counterpart here and would fall through to Utf8, so decodeLine and encodeLine
// deal with it before calling this.
QStringConverter::Encoding unicodeEncoding(IniSyntax::Encoding encoding)
{
    switch (encoding) {
    case IniSyntax::Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case IniSyntax::Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

} // namespace

QString IniSyntax::tooLargeText()
{
    return QStringLiteral("он больше 1 МБ: это не файл настроек программы, и он оставлен как есть");
}

QString IniSyntax::tooLargeToWriteText()
{
    return QStringLiteral("с этими значениями он стал бы больше 1 МБ, и программа не смогла бы его прочитать; "
                          "сократите текст в полях");
}

IniSyntax::Encoding IniSyntax::detect(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8Bom))
        return Encoding::Utf8WithBom;
    if (bytes.startsWith(utf16LeBom))
        return Encoding::Utf16LE;
    if (bytes.startsWith(utf16BeBom))
        return Encoding::Utf16BE;
    // Pure ASCII is valid UTF-8 too, so it is excluded here and reported as Windows1251, as is an
    // empty file.
    if (!isAscii(bytes) && Windows1251::isValidUtf8(bytes))
        return Encoding::Utf8;
    return Encoding::Windows1251;
}

qsizetype IniSyntax::textStart(const QByteArray &bytes, Encoding encoding)
{
    // An editor that adds a mark to a file that has one leaves several; all
    // of them go, so that what is written after the marks reads back.
    const qsizetype markSize = bomSize(encoding);
    // An empty mark matches anywhere and would never advance the loop below.
    if (markSize == 0)
        return 0;
    // The bytes must hold at least markSize bytes, which is so when encoding came from detect on
    // the same bytes.
    const QByteArrayView mark = QByteArrayView(bytes).first(markSize);
    qsizetype start = 0;
    // EF BB BF EF BB BF 5B moves start to 3, then 6, and stops at 5B.
    while (QByteArrayView(bytes).sliced(start).startsWith(mark))
        start += markSize;
    return start;
}

qsizetype IniSyntax::bomSize(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
        return utf8Bom.size();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return utf16LeBom.size();
    default:
        return 0;
    }
}

QString IniSyntax::decode(const QByteArray &bytes)
{
    const Encoding encoding = detect(bytes);
    return decodeLine(QByteArrayView(bytes).sliced(textStart(bytes, encoding)), encoding);
}

QByteArray IniSyntax::encode(const QString &text)
{
    bool storable = false;
    const QByteArray windowsBytes = Windows1251::encode(text, &storable);
    // "Р°" is D0 B0 in Windows-1251, which is also UTF-8 for "а", so it needs the mark. ASCII is
    // let through first because it passes the UTF-8 check as well.
    if (storable && (isAscii(windowsBytes) || !Windows1251::isValidUtf8(windowsBytes)))
        return windowsBytes;
    return utf8Bom + text.toUtf8();
}

QString IniSyntax::decodeLine(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Windows1251)
        return Windows1251::decode(bytes.toByteArray());
    // A U+FEFF inside the file is a character like any other; the marks at
    // its start are never passed in.
    QStringDecoder decoder(unicodeEncoding(encoding),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return withoutLoneSurrogates(decoder.decode(bytes));
}

QByteArray IniSyntax::encodeLine(const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Windows1251)
        return Windows1251::encode(text);
    // Without the WriteBom flag no mark is produced, so the result can stand in the middle of a
    // file.
    QStringEncoder encoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

bool IniSyntax::isQuote(QChar character)
{
    return character == u'"' || character == u'\'';
}

// The name and value returned are views into line, so its text must outlive the result. Comments
// and sections are recognised before the equals sign is sought: "[a=b]" is a section, not a key.
IniSyntax::Line IniSyntax::parse(QStringView line)
{
    const QStringView content = line.trimmed();
    if (content.isEmpty())
        return {};
    if (content.front() == u';')
        return {Line::Kind::Comment, {}, {}};
    if (content.front() == u'[') {
        const qsizetype close = content.indexOf(u']');
        // Text after the bracket is dropped, and an unclosed header runs to the end of the line:
        // "[ FORM1 ] x" and "[FORM1" both give FORM1.
        const QStringView name = close < 0 ? content.sliced(1) : content.sliced(1, close - 1);
        return {Line::Kind::Section, name.trimmed(), {}};
    }
    // The first equals sign divides the line, so "a=b=c" gives the name a and the value b=c.
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return {Line::Kind::Other, {}, {}};
    QStringView value = content.sliced(equals + 1).trimmed();
    // The size check keeps a single quotation mark from serving as both ends. Blanks inside the
    // quotes survive, as nothing is trimmed afterwards.
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return {Line::Kind::Key, content.first(equals).trimmed(), value};
}
