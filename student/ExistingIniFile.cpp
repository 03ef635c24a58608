/*
 * Reads an INI file whole or says why it cannot, so that a caller about to rewrite it does not
 * lose the rest. The path overload turns away what is not a regular file and hands the opened file
 * to the device overload, which reads it in pieces up to the size limit. A missing file is a
 * success with no bytes, and a failure leaves bytes empty.
 */
#include "student/ExistingIniFile.h"

#include "student/IniSyntax.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

Result ExistingIniFile::read(const QString &path, QByteArray &bytes)
{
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

Result ExistingIniFile::read(QIODevice &device, QByteArray &bytes)
{
    bytes.clear();
    constexpr qint64 piece = 64 * 1024;
    for (;;) {
        // After 16 full pieces before is 1048576 and wanted is 1. It never reaches 0, since a
        // larger size has already returned, so a read of 0 bytes means the end.
        const qsizetype before = bytes.size();
        // One byte past the limit tells a file too large.
        const qint64 wanted = qMin<qint64>(piece, IniSyntax::largestFile + 1 - before);
        bytes.resize(before + qsizetype(wanted));
        const qint64 got = device.read(bytes.data() + before, wanted);
        // A failed read gives a negative count, which must not shrink the array below before.
        bytes.resize(before + qsizetype(qMax<qint64>(0, got)));
        if (got < 0) {
            bytes.clear();
            return Result::failure(u"его не удалось прочитать до конца (ошибка чтения), а без этого пропали бы "
                                   u"другие его разделы"_s);
        }
        if (bytes.size() > IniSyntax::largestFile) {
            bytes.clear();
            return Result::failure(IniSyntax::tooLargeText());
        }
        if (got == 0)
            return Result::success();
    }
}
