// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentFile.h"

#include "common/AtomicFile.h"
#include "document/CharacteristicLayout.h"
#include "document/OpenDocumentPages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextDocument>
#include <QTextDocumentWriter>

using namespace Qt::Literals::StringLiterals;

Result DocumentFile::fontAvailable()
{
    const QRawFont font = QRawFont::fromFont(CharacteristicLayout::bodyFont());
    // A face Qt found but could not open is drawn as boxes and has no
    // tables to embed.
    if (font.isValid() && font.supportsCharacter(QChar(u'Ж')) && !font.fontTable("cmap").isEmpty())
        return Result::success();
    // Through the translation system: the batch tool says it in the user's
    // language.
    return Result::failure(QCoreApplication::translate("DocumentFile",
                                                       "нет шрифта с русскими буквами, чтобы разложить текст по "
                                                       "страницам (нужен Liberation Serif или Times New Roman)"));
}

void DocumentFile::addShippedFonts()
{
    const QDir folder(QCoreApplication::applicationDirPath() + u"/fonts"_s);
    const QStringList names = folder.entryList({u"*.ttf"_s, u"*.otf"_s}, QDir::Files);
    if (names.isEmpty())
        return;
    // From memory: FreeType opens a file by a narrow path, which on Windows
    // cannot name a folder such as C:\Программы\Стелмар.
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            QFontDatabase::addApplicationFontFromData(file.readAll());
    }
    // The OpenDocument names Times New Roman, and its signature's tab stop is
    // measured in it: where the system has none, in its metric twin, as
    // fontconfig does on Linux.
    const QStringList families = QFontDatabase::families();
    for (const auto &[named, twin] :
         {std::pair{u"Times New Roman"_s, u"Liberation Serif"_s}, std::pair{u"Arial"_s, u"Liberation Sans"_s}}) {
        if (!families.contains(named) && families.contains(twin))
            QFont::insertSubstitution(named, twin);
    }
}

QByteArray DocumentFile::pdf(const QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!pdf(
            1, [&text](qsizetype) { return text; }, buffer))
        return QByteArray();
    return buffer.data();
}

bool DocumentFile::pdf(qsizetype count, const std::function<QString(qsizetype)> &textAt, QIODevice &device)
{
    QPdfWriter writer(&device);
    writer.setTitle(u"Характеристика"_s);
    writer.setCreator(u"Стелмар"_s);
    return CharacteristicLayout::paint(&writer, count,
                                       [&textAt](qsizetype index) { return CharacteristicLayout(textAt(index)); })
        > 0;
}

// A PDF may be made on any thread, one QTextDocument and one QPdfWriter a
// thread, with nothing shared between them but the fonts:
// - QTextDocument, its layout and QImage are reentrant; QPdfWriter is
//   QPrinter's PDF engine, which Qt lets a thread paint on (unlike a
//   widget or a pixmap), and each writer is made and ended on its thread;
// - Qt keeps the font engines and their glyph caches a thread (QFontCache is
//   per thread) and guards the font database with its own lock, but the
//   platform's scan of the installed fonts is made once, by whichever
//   thread asks first. Here the application's thread asks first: a
//   characteristic laid out once makes the scan and resolves the body face
//   and its stand-ins before any helper starts, so that every thread finds
//   the same faces the single-threaded run does.
void DocumentFile::prepareForThreads()
{
    static const bool prepared = !pdf(u"Характеристика\nПрепод.: / А. Б. /"_s).isEmpty();
    Q_UNUSED(prepared);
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
    const Result result = AtomicFile::write(path, bytes, {.writeDevicesInPlace = true});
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
    if (const Result font = fontAvailable(); !font)
        return Result::failure(CharacteristicFile::saveFailureText(path, font.errorText()));
    return written(path, format == DocumentFormat::Pdf ? pdf(text) : openDocument(text));
}
