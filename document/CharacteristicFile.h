// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The saved characteristic: the memo's text with CR LF line ends, in
// Windows-1251, or in UTF-8 with a byte-order mark when the teacher chose so
// for a text that Windows-1251 cannot hold. Made once per save: one pass
// converts the line ends, encodes and finds what the code page cannot hold.
class CharacteristicFile
{
    Q_DECLARE_TR_FUNCTIONS(CharacteristicFile)

public:
    enum class Encoding { Windows1251, Utf8WithBom };

    explicit CharacteristicFile(const QString &text);

    // The characters of the text that a Windows-1251 file cannot hold, each
    // once; empty when it holds them all.
    const QString &unstorableCharacters() const;
    // Windows-1251 when it holds the whole text, else UTF-8.
    Encoding fittingEncoding() const;
    QByteArray bytes(Encoding encoding) const;
    // Replaces the file at path as a whole, or leaves it as it was; a
    // device the teacher chose is written in place. The error text names
    // the file and the reason, in Russian.
    Result save(const QString &path, Encoding encoding) const;

    static QString saveFailureText(const QString &path, const QString &reason);
    // What a save that succeeded tells: nothing, or that the disk did not
    // confirm the file durable.
    static Result savedOutcome(const QString &path, const Result &written);
    // The characters as the teacher is shown them: each visible one with its
    // code point, an invisible one by its code point alone, the first
    // shownAtMost of them and a count of the rest.
    static QString describeCharacters(const QString &characters, int shownAtMost = 20);
    // The bytes of text in one call, for those that need no more.
    static QByteArray encode(const QString &text, Encoding encoding);

private:
    QString m_text;
    QByteArray m_windows1251;
    QString m_unstorable;
};
