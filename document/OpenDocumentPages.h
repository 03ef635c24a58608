// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Completes the OpenDocument text Qt's writer makes, which has paragraphs
// and their formats but no pages: adds styles.xml with the page layout (A4,
// the margins of the printed document, the page number at the top from the
// second page on, Times New Roman 14 pt and Russian as the defaults), and
// keeps the signature block together as the PDF does.
class OpenDocumentPages
{
public:
    // Empty when the archive is not what Qt's writer makes.
    static QByteArray complete(const QByteArray &qtDocument);
};
