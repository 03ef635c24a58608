#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// The saved characteristic: the memo's text with CR LF line ends, in
// Windows-1251, or in UTF-8 with a byte-order mark when the teacher chose so
// for a text that Windows-1251 cannot hold.
class CharacteristicFile
{
public:
    enum class Encoding { Windows1251, Utf8WithBom };

    // The characters of text that a Windows-1251 file cannot hold.
    static QString unstorableCharacters(const QString &text);
    static QByteArray encode(const QString &text, Encoding encoding);
    // Replaces the file at path as a whole, or leaves it as it was.
    static Result save(const QString &path, const QString &text, Encoding encoding);
    // What a failed save of the file at path says, with the reason.
    static QString saveFailureText(const QString &path, const QString &reason);
};
