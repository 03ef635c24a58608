/*
 * Turns a characteristic's text into the bytes of a Windows text file and writes them to disk. The
 * text first gets CR LF line ends and is then encoded, so that checking, encoding and saving all
 * judge the same converted text. A character Windows-1251 cannot hold stops a save before the disk
 * is touched, and the failure text lists the characters. Both kinds of failure, encoding and
 * writing, go through the same wording, which names the path and then the reason.
 */
#include "questionnaire/CharacteristicFile.h"

#include "common/AtomicFile.h"
#include "common/Windows1251.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// One pass over the text: every kind of line break becomes CR LF, and the
// runs between them are copied whole.
QString withWindowsLineEnds(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16 + 2);
    const QStringView view(text);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t character = view[i].unicode();
        if (character != u'\r' && character != u'\n' && character != QChar::ParagraphSeparator
            && character != QChar::LineSeparator)
            continue;
        result += view.sliced(runStart, i - runStart);
        result += u"\r\n";
        // CR LF counts as one break, so its LF is skipped here: "a\r\nb" keeps a single break,
        // while "a\n\rb" gets two.
        if (character == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    result += view.sliced(runStart);
    return result;
}

// The bytes of a text that already has CR LF line ends; storable tells
// whether Windows-1251 held every character (UTF-8 always does).
QByteArray encodedBytes(const QString &windowsText, CharacteristicFile::Encoding encoding, bool *storable)
{
    if (encoding == CharacteristicFile::Encoding::Utf8WithBom) {
        *storable = true;
        return QByteArrayLiteral("\xEF\xBB\xBF") + windowsText.toUtf8();
    }
    return Windows1251::encode(windowsText, storable);
}

} // namespace

QString CharacteristicFile::unstorableCharacters(const QString &text)
{
    // Converted first, so that a Unicode line or paragraph separator, which becomes CR LF, is not
    // reported as unstorable.
    return Windows1251::unstorableCharacters(withWindowsLineEnds(text));
}

QByteArray CharacteristicFile::encode(const QString &text, Encoding encoding)
{
    bool storable = false;
    // The storable flag is dropped here; a caller who must know about lost characters asks
    // unstorableCharacters first.
    return encodedBytes(withWindowsLineEnds(text), encoding, &storable);
}

QString CharacteristicFile::saveFailureText(const QString &path, const QString &reason)
{
    return u"Cannot create file "_s + QDir::toNativeSeparators(path) + u'\n' + reason;
}

Result CharacteristicFile::save(const QString &path, const QString &text, Encoding encoding)
{
    const QString windowsText = withWindowsLineEnds(text);
    bool storable = false;
    const QByteArray bytes = encodedBytes(windowsText, encoding, &storable);
    if (!storable)
        return Result::failure(saveFailureText(path, u"Windows-1251 cannot hold these characters: "_s
                                                         + Windows1251::unstorableCharacters(windowsText)));
    const Result written = AtomicFile::write(path, bytes);
    if (!written)
        return Result::failure(saveFailureText(path, written.errorText()));
    return Result::success();
}
