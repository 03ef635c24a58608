// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#if __has_include(<iconv.h>)
#include <iconv.h>
// Set only where the header was found; the two iconv functions and their test rows appear or
// vanish together with it.
#define STELMAR_HAVE_ICONV 1
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What another converter makes of one UTF-16 code unit: its byte, or
// nothing when the code page has none.
using OneUnitEncoder = std::optional<char> (*)(char16_t);
// And of one byte: its character, or nothing.
using OneByteDecoder = std::optional<char16_t> (*)(unsigned char);

// 0x98 has no character. ICU, as Windows does, carries it as the control
// U+0098 both ways; iconv refuses it both ways.
constexpr unsigned char unassignedByte = 0x98;

// The encoder is made anew for each call, so nothing held over from one unit, such as the first
// half of a surrogate pair, can reach the next.
std::optional<char> encodeWithQt(char16_t unit)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(QStringView(&unit, 1));
    // The size is checked besides the error flag: a result without an error but with no byte, or
    // with several, counts as unstorable too.
    if (encoder.hasError() || bytes.size() != 1)
        return std::nullopt;
    return bytes.at(0);
}

std::optional<char16_t> decodeWithQt(unsigned char byte)
{
    QStringDecoder decoder("windows-1251");
    const char input = char(byte);
    const QString text = decoder.decode(QByteArrayView(&input, 1));
    // A converter may report a byte without a character by an error or by U+FFFD in the text; both
    // become nothing here, so the caller has one case to handle.
    if (decoder.hasError() || text.size() != 1 || text.at(0) == QChar::ReplacementCharacter)
        return std::nullopt;
    return text.at(0).unicode();
}

#ifdef STELMAR_HAVE_ICONV
std::optional<char> encodeWithIconv(char16_t unit)
{
    // Naming the byte order keeps a byte order mark out of the exchange. The input is therefore
    // laid out low byte first: U+042F goes in as 2F 04.
    iconv_t converter = iconv_open("CP1251", "UTF-16LE");
    char input[2] = {char(unit & 0xFF), char(unit >> 8)};
    char output[8] = {};
    char *in = input;
    char *out = output;
    std::size_t inLeft = sizeof input;
    std::size_t outLeft = sizeof output;
    // iconv moves the pointers and counts the remaining bytes down. After a full conversion inLeft
    // is 0 and outLeft has dropped from 8 to 7, which is how the one written byte is recognised
    // below.
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // iconv's refusal of U+0098 is turned into the byte the other references give, so one
    // expectation serves all rows. Should iconv accept it, the result is nothing, and the row
    // shows the change.
    if (unit == unassignedByte)
        return converted == std::size_t(-1) ? std::optional<char>(char(unassignedByte)) : std::nullopt;
    if (converted == std::size_t(-1) || inLeft != 0 || sizeof output - outLeft != 1)
        return std::nullopt;
    return output[0];
}

std::optional<char16_t> decodeWithIconv(unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-16LE", "CP1251");
    char input[1] = {char(byte)};
    char output[8] = {};
    char *in = input;
    char *out = output;
    std::size_t inLeft = sizeof input;
    std::size_t outLeft = sizeof output;
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (byte == unassignedByte)
        return converted == std::size_t(-1) ? std::optional<char16_t>(unassignedByte) : std::nullopt;
    if (converted == std::size_t(-1) || inLeft != 0 || sizeof output - outLeft != 2)
        return std::nullopt;
    // The two bytes are joined low first: 90 04 becomes U+0490. Without the casts a signed char of
    // 0x90 would widen to a negative number and overwrite the high byte with ones.
    return char16_t(static_cast<unsigned char>(output[0]) | static_cast<unsigned char>(output[1]) << 8);
}
#endif

#ifdef Q_OS_WIN
// Windows' own code page 1251, which Word and Notepad read the files with.
std::optional<char> encodeWithWindows(char16_t unit)
{
    const wchar_t input = wchar_t(unit);
    char output[8] = {};
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows would put a similar-looking character in place of a
    // missing one and the unit would pass as storable. What it can't map is then reported through
    // usedDefault.
    const int written =
        WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, &input, 1, output, int(sizeof output), nullptr, &usedDefault);
    if (written != 1 || usedDefault)
        return std::nullopt;
    return output[0];
}

std::optional<char16_t> decodeWithWindows(unsigned char byte)
{
    const char input = char(byte);
    wchar_t output[4] = {};
    // With MB_ERR_INVALID_CHARS a byte that has no character makes the call return 0 instead of
    // yielding a substitute, so the comparison with 1 catches it.
    if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &input, 1, output, 4) != 1)
        return std::nullopt;
    return char16_t(output[0]);
}
#endif

bool qtHasTheCodePage()
{
    return QStringEncoder("windows-1251").isValid();
}

#ifdef STELMAR_HAVE_ICONV
// The macro drops its argument where the converter is not compiled, so the data functions can name
// encodeWithIconv on a system that has no such function.
#define STELMAR_ICONV_OR_NULL(function) &function
#else
#define STELMAR_ICONV_OR_NULL(function) nullptr
#endif
#ifdef Q_OS_WIN
#define STELMAR_WINDOWS_OR_NULL(function) &function
#else
#define STELMAR_WINDOWS_OR_NULL(function) nullptr
#endif

// A row for each reference this system has: Qt's converter where Qt is
// built with ICU, iconv on Unix, the system's own on Windows.
template <typename Converter> void addReferenceRows(Converter qt, Converter iconvConverter, Converter windowsConverter)
{
    // The column holds function pointers; each row thus runs the whole test loop against one
    // converter.
    QTest::addColumn<Converter>("reference");
    if (qtHasTheCodePage())
        QTest::newRow("the toolkit's own converter") << qt;
    if (iconvConverter)
        QTest::newRow("the C library's iconv") << iconvConverter;
    if (windowsConverter)
        QTest::newRow("Windows' own code page 1251") << windowsConverter;
}

QString hex(unsigned value)
{
    return u"0x"_s + QString::number(value, 16).toUpper();
}

} // namespace

// These specialise a Qt template, so they stand outside the unnamed namespace, and before the data
// functions, whose use of addReferenceRows needs both types registered.
Q_DECLARE_METATYPE(OneUnitEncoder)
Q_DECLARE_METATYPE(OneByteDecoder)

class TestWindows1251 : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeUnitEncodesAsTheReferenceDoes_data();
    void everyCodeUnitEncodesAsTheReferenceDoes();
    void everyByteDecodesAsTheReferenceDoes_data();
    void everyByteDecodesAsTheReferenceDoes();
    void unstorableCharacters_data();
    void unstorableCharacters();
    void textEncodedInPiecesEqualsTextEncodedWhole();
};

void TestWindows1251::everyCodeUnitEncodesAsTheReferenceDoes_data()
{
    addReferenceRows<OneUnitEncoder>(&encodeWithQt, STELMAR_ICONV_OR_NULL(encodeWithIconv),
                                     STELMAR_WINDOWS_OR_NULL(encodeWithWindows));
}

void TestWindows1251::everyCodeUnitEncodesAsTheReferenceDoes()
{
    QFETCH(OneUnitEncoder, reference);
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end. Surrogate halves are covered as well, each one standing alone.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto character = char16_t(unit);
        bool storable = false;
        const QByteArray bytes = Windows1251::encode(QString(QChar(character)), &storable);
        const std::optional<char> expected = reference(character);
        QVERIFY2(storable == expected.has_value(), qPrintable(u"U+"_s + QString::number(unit, 16).toUpper()));
        // For an unstorable unit only the flag is compared here; the question mark written in its
        // place is checked by unstorableCharacters().
        if (expected) {
            QCOMPARE(bytes.size(), 1);
            // Compared as text such as 0xA8, so that a failure prints readable codes.
            QCOMPARE(hex(static_cast<unsigned char>(bytes.at(0))), hex(static_cast<unsigned char>(*expected)));
        }
    }
}

void TestWindows1251::everyByteDecodesAsTheReferenceDoes_data()
{
    addReferenceRows<OneByteDecoder>(&decodeWithQt, STELMAR_ICONV_OR_NULL(decodeWithIconv),
                                     STELMAR_WINDOWS_OR_NULL(decodeWithWindows));
}

void TestWindows1251::everyByteDecodesAsTheReferenceDoes()
{
    QFETCH(OneByteDecoder, reference);
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const QString decoded = Windows1251::decode(QByteArray(1, char(byte)));
        QCOMPARE(decoded.size(), 1);
        const std::optional<char16_t> expected = reference(static_cast<unsigned char>(byte));
        // A byte without a character reads as the replacement character.
        const char16_t wanted = expected.value_or(char16_t(QChar::ReplacementCharacter));
        QVERIFY2(decoded.at(0).unicode() == wanted,
                 qPrintable(hex(byte) + u" gives U+"_s + QString::number(decoded.at(0).unicode(), 16)));
    }
}

void TestWindows1251::unstorableCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unstorable");
    QTest::addColumn<QByteArray>("bytes");
    // The space after an escape such as \xB9 also ends it; a hexadecimal digit directly behind
    // would be read as part of the same escape.
    QTest::newRow("Russian text with ё, № and typographic quotes is storable")
        << u"Ёж № 5 «ёлка» — „да“"_s << QString()
        << QByteArray("\xA8\xE6 \xB9 5 \xAB\xB8\xEB\xEA\xE0\xBB \x97 \x84\xE4\xE0\x93");
    // Eight UTF-16 units make six characters, hence six question marks, while only three different
    // ones are named.
    QTest::newRow("each unstorable character is named once, in the order it first occurs")
        << u"βαβ😀α😀"_s << u"βα😀"_s << QByteArray("??????");
    QTest::newRow("a surrogate pair is one character and one question mark") << u"a😀b"_s << u"😀"_s << QByteArray("a?b");
    QTest::newRow("a lone surrogate is unstorable too")
        << QString(QChar(0xD800)) + u"я"_s << QString(QChar(0xD800)) << QByteArray("?\xFF");
}

void TestWindows1251::unstorableCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, unstorable);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1251::unstorableCharacters(text), unstorable);
    // Starts at the opposite of what a storable text gives, so encode() has to set it.
    bool storable = false;
    QCOMPARE(Windows1251::encode(text, &storable), bytes);
    QCOMPARE(storable, unstorable.isEmpty());
}

void TestWindows1251::textEncodedInPiecesEqualsTextEncodedWhole()
{
    const QString text = u"Ученица 7 А: αβ и Ω, снова α"_s;
    Windows1251::Encoder pieces;
    // The 28 units go in as five pieces of five and one of three. The first α lies in the third
    // piece and the last in the sixth, so naming it once requires the encoder to remember what
    // earlier pieces held.
    for (qsizetype start = 0; start < text.size(); start += 5)
        pieces.append(QStringView(text).sliced(start, qMin<qsizetype>(5, text.size() - start)));
    bool storable = true;
    QCOMPARE(pieces.bytes(), Windows1251::encode(text, &storable));
    QCOMPARE(pieces.unstorableCharacters(), u"αβΩ"_s);
    QVERIFY(!storable);
}

QTEST_GUILESS_MAIN(TestWindows1251)
#include "tst_windows1251.moc"
