#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251, the code page of the files this program reads and writes.
// Conversion goes through Qt's own converters; nothing is replaced silently:
// callers ask first which characters the code page cannot hold.
class Windows1251
{
public:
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
