// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ExistingIniFile.h"

#include "common/BoundedRead.h"
#include "settings/IniSyntax.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Reads an ini file into memory within the limit of IniSyntax::largestFile. read() by path checks
// and opens the file, then leaves the reading to read() by device; both report why they failed.
// readOrNone() gives no reason, so its empty result may equally mean an empty file.
Result ExistingIniFile::read(const QString &path, QByteArray &bytes)
{
    // Cleared first, because a missing file counts as success and must not leave bytes from an
    // earlier call.
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return Result::success();
    // A FIFO would hold the program up, a device might never end.
    if (!info.isFile())
        return Result::failure(u"на его месте не обычный файл"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(u"его нельзя открыть для чтения, а без этого пропали бы другие его разделы"_s);
    return read(file, bytes);
}

QByteArray ExistingIniFile::readOrNone(const QString &path)
{
    QFile file(path);
    // isFile() stands before open() so that || stops there and a FIFO is never opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = BoundedRead::upTo(file, IniSyntax::largestFile);
    return BoundedRead::isPastLimit(bytes, IniSyntax::largestFile) ? QByteArray() : bytes;
}

Result ExistingIniFile::read(QIODevice &device, QByteArray &bytes)
{
    bool readFailed = false;
    bytes = BoundedRead::upTo(device, IniSyntax::largestFile, &readFailed);
    if (readFailed) {
        // Drops the part already read, so a failure leaves nothing that could pass for the file.
        bytes.clear();
        return Result::failure(u"его не удалось прочитать до конца (ошибка чтения), а без этого пропали бы "
                               u"другие его разделы"_s);
    }
    if (BoundedRead::isPastLimit(bytes, IniSyntax::largestFile)) {
        bytes.clear();
        return Result::failure(IniSyntax::tooLargeText());
    }
    return Result::success();
}
