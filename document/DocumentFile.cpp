#include "document/DocumentFile.h"

#include "common/AtomicFile.h"
#include "document/CharacteristicLayout.h"
#include "document/OpenDocumentPages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>

using namespace Qt::Literals::StringLiterals;

QByteArray DocumentFile::pdf(const QString &text)
{
    return pdf(QStringList{text});
}

QByteArray DocumentFile::pdf(const QStringList &texts)
{
    QList<CharacteristicLayout> layouts;
    layouts.reserve(texts.size());
    for (const QString &text : texts)
        layouts.append(CharacteristicLayout(text));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(u"Характеристика"_s);
        writer.setCreator(u"Стелмар"_s);
        if (CharacteristicLayout::paint(&writer, layouts) == 0)
            return QByteArray();
    }
    return buffer.data();
}

QByteArray DocumentFile::openDocument(const QString &text)
{
    const std::unique_ptr<QTextDocument> document = CharacteristicLayout(text).document();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(document.get()))
        return QByteArray();
    return OpenDocumentPages::complete(buffer.data());
}

namespace {

Result written(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return Result::failure(CharacteristicFile::saveFailureText(path, u"не удалось разложить текст по страницам"_s));
    // As the plain text: a device the teacher chose is written in place.
    const Result result = AtomicFile::write(path, bytes, { .writeDevicesInPlace = true });
    if (!result)
        return Result::failure(CharacteristicFile::saveFailureText(path, result.errorText()));
    return CharacteristicFile::savedOutcome(path, result);
}

} // namespace

Result DocumentFile::save(const QString &path, const QString &text, DocumentFormat format,
                          CharacteristicFile::Encoding encoding)
{
    if (format == DocumentFormat::Text)
        return CharacteristicFile(text).save(path, encoding);
    return written(path, format == DocumentFormat::Pdf ? pdf(text) : openDocument(text));
}
