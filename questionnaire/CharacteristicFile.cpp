#include "questionnaire/CharacteristicFile.h"

#include "common/AtomicFile.h"
#include "common/Windows1251.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// One pass over the text: every kind of line break becomes CR LF.
QString withWindowsLineEnds(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16 + 2);
    const QChar *const end = text.constData() + text.size();
    for (const QChar *character = text.constData(); character != end; ++character) {
        switch (character->unicode()) {
        case u'\r':
            if (character + 1 != end && character[1] == u'\n')
                ++character;
            Q_FALLTHROUGH();
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            result += u"\r\n"_s;
            break;
        default:
            result += *character;
        }
    }
    return result;
}

} // namespace

QString CharacteristicFile::unstorableCharacters(const QString &text)
{
    return Windows1251::unstorableCharacters(withWindowsLineEnds(text));
}

QByteArray CharacteristicFile::encode(const QString &text, Encoding encoding)
{
    const QString windowsText = withWindowsLineEnds(text);
    if (encoding == Encoding::Utf8WithBom)
        return QByteArrayLiteral("\xEF\xBB\xBF") + windowsText.toUtf8();
    return Windows1251::encode(windowsText);
}

Result CharacteristicFile::save(const QString &path, const QString &text, Encoding encoding)
{
    const QString failurePrefix = u"Cannot create file "_s + QDir::toNativeSeparators(path);
    const QString windowsText = withWindowsLineEnds(text);
    QByteArray bytes;
    if (encoding == Encoding::Windows1251) {
        bool storable = false;
        bytes = Windows1251::encode(windowsText, &storable);
        if (!storable)
            return Result::failure(failurePrefix + u"\nWindows-1251 cannot hold these characters: "_s
                                   + Windows1251::unstorableCharacters(windowsText));
    } else {
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + windowsText.toUtf8();
    }
    const Result written = AtomicFile::write(path, bytes);
    if (!written)
        return Result::failure(failurePrefix + u'\n' + written.errorText());
    return Result::success();
}
