// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/OpenDocumentPages.h"

#include "document/OdfPackage.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Margins in centimetres, as CharacteristicLayout's: 3 left, 1.5 right, 2 at
// the top and bottom. A page with a number keeps its body where the others
// have it: 1 cm to the number, half a centimetre of number, half of space.
const QByteArray stylesXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2">
 <office:font-face-decls>
  <style:font-face style:name="Times New Roman" svg:font-family="'Times New Roman'" style:font-family-generic="roman" style:font-pitch="variable"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:text-properties style:font-name="Times New Roman" fo:font-size="14pt" fo:language="ru" fo:country="RU"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
  <style:style style:name="Header" style:family="paragraph" style:class="extra">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="12pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="NumberedPage">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="1cm" fo:margin-bottom="2cm" fo:margin-left="3cm" fo:margin-right="1.5cm"/>
   <style:header-style>
    <style:header-footer-properties fo:min-height="0.5cm" fo:margin-bottom="0.5cm"/>
   </style:header-style>
  </style:page-layout>
  <style:page-layout style:name="FirstPage">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="3cm" fo:margin-right="1.5cm"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="First_20_Page" style:display-name="First Page" style:page-layout-name="FirstPage" style:next-style-name="Standard"/>
  <style:master-page style:name="Standard" style:page-layout-name="NumberedPage">
   <style:header>
    <text:p text:style-name="Header"><text:page-number text:select-page="current"/></text:p>
   </style:header>
  </style:master-page>
 </office:master-styles>
</office:document-styles>
)";

// The first paragraph's style opens the first page, which has no number.
bool startOnTheFirstPage(QByteArray &content)
{
    // The search for the paragraph starts at the body, past the style declarations. If there is no
    // body, the check below discards whatever the second search found.
    const qsizetype body = content.indexOf("<office:text");
    const QByteArray paragraph = "<text:p text:style-name=\"";
    const qsizetype first = content.indexOf(paragraph, body);
    if (body < 0 || first < 0)
        return false;
    const qsizetype nameStart = first + paragraph.size();
    // The text up to the closing quote: text:style-name="p1" gives p1.
    const QByteArray name = content.mid(nameStart, content.indexOf('"', nameStart) - nameStart);
    // The quote after the name keeps "p1" from matching "p10". The attributes must stand in just
    // this order and spacing, as the search compares bytes and does not parse XML.
    const QByteArray style = "<style:style style:name=\"" + name + "\" style:family=\"paragraph\"";
    const qsizetype declared = content.indexOf(style);
    // The declaration has to come before the body; a match further on is not the style that is
    // wanted.
    if (declared < 0 || declared > body)
        return false;
    // The name must equal that of the master page in stylesXml, whose next style, "Standard",
    // brings the page numbers from the second page on. In OpenDocument a paragraph with a master
    // page also starts a new page, so the first paragraph's style must not be shared with later
    // ones. The offsets found above are stale after this insertion.
    content.insert(declared + style.size(), " style:master-page-name=\"First_20_Page\"");
    return true;
}

} // namespace

// Edits two of the entries and adds a third. Any failure gives an empty array, which
// DocumentFile::save() reports as an error without writing a file.
QByteArray OpenDocumentPages::complete(const QByteArray &qtDocument)
{
    std::optional<QList<OdfPackage::Entry>> entries = OdfPackage::read(qtDocument);
    if (!entries)
        return QByteArray();
    bool hasContent = false;
    bool hasManifest = false;
    // Bound by reference, so the edits land in the list that is written out at the end.
    for (auto &[name, bytes] : *entries) {
        if (name == u"content.xml"_s) {
            if (!startOnTheFirstPage(bytes))
                return QByteArray();
            // The layout marks the signature block and the paragraph before
            // it as not to be broken; here they also keep with the next.
            bytes.replace("fo:keep-together=\"true\"", "fo:keep-together=\"always\" fo:keep-with-next=\"always\"");
            hasContent = true;
        } else if (name == u"META-INF/manifest.xml"_s) {
            // The last closing tag is the end of the list, and the new line goes in just before
            // it.
            const qsizetype end = bytes.lastIndexOf("</manifest:manifest>");
            if (end < 0)
                return QByteArray();
            // An OpenDocument package lists its parts in the manifest, so the styles.xml appended
            // below has to be named here.
            bytes.insert(
                end, " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n");
            hasManifest = true;
        }
    }
    // The type entry must already be first, as OdfPackage::write() keeps the order it is given.
    // The test for an empty list comes before first(), which needs an element.
    if (!hasContent || !hasManifest || entries->isEmpty() || entries->first().first != u"mimetype"_s)
        return QByteArray();
    // Added at the end, so that "mimetype" keeps its place.
    entries->append({u"styles.xml"_s, stylesXml});
    return OdfPackage::write(*entries);
}
