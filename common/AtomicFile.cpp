#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A device or a pipe cannot be replaced by a new file, and must not be:
// saving onto /dev/full would otherwise swap the device for a plain file
// and report success. Such a target is written in place.
Result writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failure(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        return Result::failure(reason);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Result::failure(file.errorString());
    return Result::success();
}

} // namespace

Result AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(path, bytes);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Result::failure(reason);
    }
    if (!file.commit())
        return Result::failure(file.errorString());
    return Result::success();
}
