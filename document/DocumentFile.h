// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "document/DocumentFormat.h"
#include "document/CharacteristicFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The characteristic saved in the format the teacher chose: the plain text
// file as it has always been written, or the page layout as a PDF (fonts
// embedded) or as OpenDocument text. Needs a QGuiApplication for PDF and
// OpenDocument, which lay out text.
class DocumentFile
{
public:
    static QByteArray pdf(const QString &text);
    // Several characteristics in one PDF written into device as the pages
    // are painted, each from a new page with its own page numbers: a class
    // printed at once. Each text is asked for (textAt) when its turn comes
    // and let go once painted. False when the pages could not be laid out.
    static bool pdf(qsizetype count, const std::function<QString(qsizetype)> &textAt, QIODevice &device);
    // Makes the PDFs of the threads that call pdf() side by side safe and
    // alike: to be called first, on the application's thread (see the .cpp).
    static void prepareForThreads();
    static QByteArray openDocument(const QString &text);
    // Whether the body face, or any stand-in with Russian letters, is there
    // to lay the pages out with. Without one Qt sets every letter as an
    // empty box and lists no font (Qt's offscreen platform on Windows reads
    // only the fonts it is given), so a save and a batch run refuse then.
    static Result fontAvailable();
    // Adds the fonts in fonts/ beside the program, where the Windows build
    // ships Liberation Serif for the batch tool's offscreen platform, which
    // finds no other font there.
    static void addShippedFonts();

    // Replaces the file at path as a whole, or leaves it as it was; the
    // errors are those of the plain text save. The encoding is the plain
    // text's; the other formats hold every character.
    static Result save(const QString &path, const QString &text, DocumentFormat format,
                       CharacteristicFile::Encoding encoding = CharacteristicFile::Encoding::Windows1251);
};
