// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The zip archive an OpenDocument file is: its entries read out (stored or
// deflated) and written back, so that the parts Qt's writer leaves out (the
// page layout in styles.xml) can be added.
class OdfPackage
{
public:
    using Entry = std::pair<QString, QByteArray>;

    // The entries in archive order; empty when the bytes are no zip this
    // can read.
    static std::optional<QList<Entry>> read(const QByteArray &zip);
    // The entries in the given order, deflated but for "mimetype", which
    // OpenDocument asks to be stored uncompressed, and first.
    static QByteArray write(const QList<Entry> &entries);
};
