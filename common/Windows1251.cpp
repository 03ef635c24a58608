// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Windows1251.h"

#include "common/LineBreaks.h"

#include <QStringDecoder>

// Converts between UTF-16 text and Windows-1251 bytes, both ways from this one table of the
// characters for bytes 0x80 to 0xFF. decode() looks a byte up in it directly, while
// makeReverseTable() turns it round for the Encoder. An Encoder gathers bytes over its append()
// calls, puts '?' for a character without a byte and remembers which those were. encode(),
// canStore() and unstorableCharacters() each run a fresh Encoder over one text. A zero entry means
// that the byte has no character.
const std::array<char16_t, 128> Windows1251::upperHalf = {
    // 0x80
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    // 0x90; 0x98 is unassigned
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0000,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    // 0xA0
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    // 0xB0
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    // 0xC0-0xFF: А-Я and а-я in alphabetical order, without Ё and ё
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};

namespace {

// Stands for U+0098 in both directions, so that this byte survives decoding and encoding again.
constexpr unsigned char unassignedByte = 0x98;

// The byte of every UTF-16 code unit, 0 for none and for NUL itself: one
// look-up and one rarely taken branch a character, whatever the mix of
// Latin and Cyrillic. With withLineBreaks, CR and LF also give 0, so that
// the line ends are caught by the same branch.
std::array<unsigned char, 0x10000> makeReverseTable(bool withLineBreaks)
{
    // Starts as all zeros, so whatever is not set below has no byte.
    std::array<unsigned char, 0x10000> bytes{};
    for (unsigned ascii = 1; ascii < 0x80; ++ascii)
        bytes[ascii] = static_cast<unsigned char>(ascii);
    // Index 0x40 holds U+0410, for example, so entry 0x0410 becomes 0x80 + 0x40 = 0xC0.
    for (std::size_t index = 0; index < Windows1251::upperHalf.size(); ++index) {
        // Without this test the empty entry would give NUL the byte 0x98.
        if (const char16_t character = Windows1251::upperHalf[index])
            bytes[character] = static_cast<unsigned char>(0x80 + index);
    }
    bytes[unassignedByte] = unassignedByte;
    if (withLineBreaks) {
        bytes[u'\r'] = 0;
        bytes[u'\n'] = 0;
    }
    return bytes;
}

const std::array<unsigned char, 0x10000> &reverseTable(bool withLineBreaks)
{
    // Both tables are built on the first call, whichever is asked for, and then shared; C++ makes
    // this initialisation safe between threads.
    static const std::array<unsigned char, 0x10000> plain = makeReverseTable(false);
    static const std::array<unsigned char, 0x10000> breaking = makeReverseTable(true);
    return withLineBreaks ? breaking : plain;
}

} // namespace

Windows1251::Encoder::Encoder(bool windowsLineEnds)
    : m_windowsLineEnds(windowsLineEnds)
{
}

// Looks no further than the text it is given: a CR LF or a surrogate pair must come within one
// call to count as one.
void Windows1251::Encoder::append(QStringView text)
{
    const auto &reverse = reverseTable(m_windowsLineEnds);
    // At most two bytes a code unit (a line break), one for the rest:
    // written in place, the rest cut off.
    const qsizetype start = m_bytes.size();
    const qsizetype most = start + text.size() * (m_windowsLineEnds ? 2 : 1);
    // At least doubling the capacity keeps many small appends from moving the buffer each time.
    if (m_bytes.capacity() < most)
        m_bytes.reserve(qMax(most, 2 * m_bytes.capacity()));
    m_bytes.resize(most);
    // Taken only after the resize, which may move the buffer.
    char *out = m_bytes.data() + start;
    const QChar *units = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Four at a time while each has its byte, as nearly all have: one
        // branch for the four.
        while (i + 4 <= size) {
            const unsigned char b0 = reverse[units[i].unicode()];
            const unsigned char b1 = reverse[units[i + 1].unicode()];
            const unsigned char b2 = reverse[units[i + 2].unicode()];
            const unsigned char b3 = reverse[units[i + 3].unicode()];
            // The single & tests all four without branching between them. On a zero nothing has
            // been written and i has not moved, so the code below handles one unit, and the next
            // round tries four again.
            if (!((b0 != 0) & (b1 != 0) & (b2 != 0) & (b3 != 0)))
                break;
            out[0] = char(b0);
            out[1] = char(b1);
            out[2] = char(b2);
            out[3] = char(b3);
            out += 4;
            i += 4;
        }
        // The loop of four may have used up the text exactly.
        if (i >= size)
            break;
        const char16_t character = units[i].unicode();
        const unsigned char byte = reverse[character];
        if (byte != 0) [[likely]] {
            *out++ = char(byte);
            continue;
        }
        // NUL is storable although its entry is 0, the mark for none.
        if (character == 0) {
            *out++ = '\0';
            continue;
        }
        // Without this option CR and LF never get here, having bytes of their own, while the
        // paragraph and line separators end up as '?'.
        if (m_windowsLineEnds) {
            if (const qsizetype breakLength = LineBreaks::lengthAt(text, i)) {
                *out++ = '\r';
                *out++ = '\n';
                // The loop's own ++i steps over the last unit: for CR LF, 1 here and 1 there.
                i += breakLength - 1;
                continue;
            }
        }
        char32_t codePoint = character;
        // A pair is one character and gives one '?'; a lone half is recorded as it stands.
        if (QChar::isHighSurrogate(character) && i + 1 < size && units[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(character, units[i + 1].unicode());
            ++i;
        }
        addUnstorable(codePoint);
        *out++ = '?';
    }
    // With Windows line ends, "a", LF, "b" had room for 6 bytes and keeps 4.
    m_bytes.resize(out - m_bytes.constData());
}

void Windows1251::Encoder::reserve(qsizetype bytes)
{
    m_bytes.reserve(bytes);
}

void Windows1251::Encoder::addUnstorable(char32_t character)
{
    // Each character is listed once, in order of first appearance: "λxλ" gives "λ".
    if (m_seen.contains(character))
        return;
    m_seen.insert(character);
    if (QChar::requiresSurrogates(character)) {
        m_unstorable.append(QChar::highSurrogate(character));
        m_unstorable.append(QChar::lowSurrogate(character));
    } else {
        m_unstorable.append(QChar(char16_t(character)));
    }
}

const QByteArray &Windows1251::Encoder::bytes() const
{
    return m_bytes;
}

const QString &Windows1251::Encoder::unstorableCharacters() const
{
    return m_unstorable;
}

bool Windows1251::Encoder::isStorable() const
{
    return m_unstorable.isEmpty();
}

QString Windows1251::unstorableCharacters(const QString &text)
{
    Encoder encoder;
    encoder.append(text);
    return encoder.unstorableCharacters();
}

bool Windows1251::canStore(const QString &text)
{
    return unstorableCharacters(text).isEmpty();
}

// The bytes are returned even when something was not storable, with '?' in its place; storable may
// be null.
QByteArray Windows1251::encode(const QString &text, bool *storable)
{
    Encoder encoder;
    encoder.append(text);
    if (storable)
        *storable = encoder.isStorable();
    return encoder.bytes();
}

// Cannot fail: each byte gives exactly one character, and line breaks stay as they are.
QString Windows1251::decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        // 0x98 is caught before the look-up, where its entry is 0.
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(value < 0x80 || value == unassignedByte ? char16_t(value) : upperHalf[value - 0x80]);
    }
    return text;
}

bool Windows1251::isValidUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error, rather than a start kept for a next
    // call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding runs when the result is turned into a QString, so this must come before
    // hasError().
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}
