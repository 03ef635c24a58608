/*
 * Maps a save format to its short name and its file extension, and a name back to its format.
 * name() is the single source: fromName() compares against it and extension() builds on it, except
 * that plain text is named "txt" but saved as ".doc".
 */
#include "document/DocumentFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace DocumentFormats {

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
    // The match is exact: "odt" is found, "ODT" gives nullopt.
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
    // For Pdf "a.doc" becomes "a.pdf"; a name without ".doc" is kept whole, so "a.b" becomes
    // "a.b.pdf".
    const QString stem = suggestedTextName.endsWith(textExtension) ? suggestedTextName.chopped(textExtension.size())
                                                                    : suggestedTextName;
    return stem + extension(format);
}

} // namespace DocumentFormats
