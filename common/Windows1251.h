// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>

#include <array>

// Windows-1251, the code page of the files this program reads and writes.
// The code page is fixed, so it is a table here rather than a converter the
// toolkit may lack. Nothing is replaced silently: encoding says which
// characters the code page cannot hold.
class Windows1251
{
public:
    // The characters of the bytes 0x80-0xFF; 0x98 has none (0 here). The
    // bytes below 0x80 are ASCII. Like the converters of Windows and of ICU,
    // encode and decode still carry 0x98 as the control character U+0098,
    // so that a file read and written back keeps every byte.
    static const std::array<char16_t, 128> upperHalf;

    // Encodes text piece by piece in one pass and gathers what the code page
    // cannot hold: each such character once, in the order it first occurs
    // (a surrogate pair is one character). Such a character gives '?'.
    class Encoder
    {
    public:
        // With windowsLineEnds, every line break (see LineBreaks) becomes
        // CR LF in the same pass.
        explicit Encoder(bool windowsLineEnds = false);

        void append(QStringView text);
        void reserve(qsizetype bytes);
        const QByteArray &bytes() const;
        const QString &unstorableCharacters() const;
        bool isStorable() const;

    private:
        void addUnstorable(char32_t character);

        QByteArray m_bytes;
        QString m_unstorable;
        QSet<char32_t> m_seen;
        bool m_windowsLineEnds = false;
    };

    // The distinct characters of text that Windows-1251 cannot hold, in the
    // order they first occur; empty when the whole text can be stored.
    static QString unstorableCharacters(const QString &text);
    static bool canStore(const QString &text);

    // storable, when given, tells whether every character had its byte.
    static QByteArray encode(const QString &text, bool *storable = nullptr);
    static QString decode(const QByteArray &bytes);

    // True when bytes are valid UTF-8 (a byte-order mark is allowed).
    static bool isValidUtf8(const QByteArray &bytes);
};
