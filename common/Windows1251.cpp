#include "common/Windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char *const codePageName = "windows-1251";
}

QString Windows1251::unstorableCharacters(const QString &text)
{
    QStringEncoder encoder(codePageName);
    if (!encoder.isValid())
        return text;
    // Fast path: most texts are plain Russian and encode in one go.
    // encode() converts lazily: only assigning the result runs it.
    const QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return QString();

    QString unstorable;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString character = text.mid(i, length);
        QStringEncoder single(codePageName);
        const QByteArray encoded = single.encode(character);
        if (single.hasError() && !unstorable.contains(character))
            unstorable += character;
        i += length;
    }
    return unstorable;
}

bool Windows1251::canStore(const QString &text)
{
    return unstorableCharacters(text).isEmpty();
}

QByteArray Windows1251::encode(const QString &text, bool *storable)
{
    QStringEncoder encoder(codePageName);
    const QByteArray bytes = encoder.encode(text);
    if (storable)
        *storable = encoder.isValid() && !encoder.hasError();
    return bytes;
}

QString Windows1251::decode(const QByteArray &bytes)
{
    QStringDecoder decoder(codePageName);
    return decoder.decode(bytes);
}

bool Windows1251::isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}
