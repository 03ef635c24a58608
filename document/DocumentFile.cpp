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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(u"Характеристика"_s);
        writer.setCreator(u"Стелмар"_s);
        if (CharacteristicLayout(text).paint(&writer) == 0)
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

Result DocumentFile::save(const QString &path, const QString &text, DocumentFormat format,
                          CharacteristicFile::Encoding encoding)
{
    if (format == DocumentFormat::Text)
        return CharacteristicFile::save(path, text, encoding);
    const QByteArray bytes = format == DocumentFormat::Pdf ? pdf(text) : openDocument(text);
    if (bytes.isEmpty())
        return Result::failure(CharacteristicFile::saveFailureText(path, u"не удалось разложить текст по страницам"_s));
    const Result written = AtomicFile::write(path, bytes);
    if (!written)
        return Result::failure(CharacteristicFile::saveFailureText(path, written.errorText()));
    return Result::success();
}
