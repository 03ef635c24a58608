// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentFormat.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace DocumentFormats {

// Turns formats into names and extensions and rewrites file names between them, working on strings
// alone without looking at the disk. extension() builds on name(), while savedPath() and
// besidePath() rely on withExtension(), which cuts a known extension before it adds the new one.
QString name(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Pdf:
        return u"pdf"_s;
    case DocumentFormat::OpenDocument:
        return u"odt"_s;
    case DocumentFormat::Text:
        break;
    }
    return u"txt"_s;
}

std::optional<DocumentFormat> fromName(const QString &name)
{
    // Compares with what name() gives, so the two cannot drift apart; "PDF" in capitals matches
    // nothing. A new format has to be added to this list too.
    for (const DocumentFormat format : {DocumentFormat::Text, DocumentFormat::Pdf, DocumentFormat::OpenDocument}) {
        if (name == DocumentFormats::name(format))
            return format;
    }
    return std::nullopt;
}

QString extension(DocumentFormat format)
{
    return format == DocumentFormat::Text ? u".doc"_s : u'.' + name(format);
}

QString fileName(const QString &suggestedTextName, DocumentFormat format)
{
    const QString textExtension = extension(DocumentFormat::Text);
    const QString stem =
        suggestedTextName.endsWith(textExtension) ? suggestedTextName.chopped(textExtension.size()) : suggestedTextName;
    return stem + extension(format);
}

namespace {

qsizetype characteristicExtensionSize(const QString &name)
{
    static const QStringList known = {u".doc"_s, u".txt"_s, u".pdf"_s, u".odt"_s};
    for (const QString &extension : known) {
        // A name that is only the extension ("/folder/.doc") has none.
        if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size()
            && name.at(name.size() - extension.size() - 1) != u'/')
            return extension.size();
    }
    return 0;
}

} // namespace

bool hasCharacteristicExtension(const QString &name)
{
    return characteristicExtensionSize(name) > 0;
}

QString withExtension(const QString &name, DocumentFormat format)
{
    // With no known extension the size is 0 and nothing is cut: "a.b" becomes "a.b.pdf", while
    // "a.DOC" becomes "a.pdf".
    return name.chopped(characteristicExtensionSize(name)) + extension(format);
}

QString savedPath(const QString &chosenPath, DocumentFormat format)
{
    // This check minds the case: "a.PDF" goes on to withExtension() and comes back as "a.pdf".
    if (format == DocumentFormat::Text || chosenPath.endsWith(extension(format)))
        return chosenPath;
    return withExtension(chosenPath, format);
}

QString besidePath(const QString &savedPath, DocumentFormat format)
{
    // "a.doc" gives "a.pdf", but "a.PDF" would differ from its PDF only in case, one file on some
    // systems, so it gives "a.PDF.pdf".
    const QString beside = withExtension(savedPath, format);
    // A plain text the teacher named ".pdf" keeps its name; the PDF goes after it.
    return beside.compare(savedPath, Qt::CaseInsensitive) == 0 ? savedPath + extension(format) : beside;
}

} // namespace DocumentFormats
