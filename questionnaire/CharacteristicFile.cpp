#include "questionnaire/CharacteristicFile.h"

#include "common/AtomicFile.h"
#include "common/Windows1251.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

QString withWindowsLineEnds(const QString &text)
{
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s);
    normalised.replace(u'\r', u'\n');
    normalised.replace(QChar::ParagraphSeparator, u'\n');
    normalised.replace(QChar::LineSeparator, u'\n');
    normalised.replace(u"\n"_s, u"\r\n"_s);
    return normalised;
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
    if (encoding == Encoding::Windows1251) {
        const QString unstorable = unstorableCharacters(text);
        if (!unstorable.isEmpty())
            return Result::failure(failurePrefix + u"\nWindows-1251 cannot hold these characters: "_s
                                   + unstorable);
    }
    const Result written = AtomicFile::write(path, encode(text, encoding));
    if (!written)
        return Result::failure(failurePrefix + u'\n' + written.errorText());
    return Result::success();
}
