#include "common/AtomicFile.h"

#include <QSaveFile>

Result AtomicFile::write(const QString &path, const QByteArray &bytes)
{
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
