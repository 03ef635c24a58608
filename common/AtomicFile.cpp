#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes go straight to the system, unbuffered: a buffered write that the
// disk takes only in part (nearly full, or past a size limit) is otherwise
// flushed at commit without a word, and a cut-off file replaces the old one.
// Written straight, the short count shows.
const QIODevice::OpenMode writeMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

QString shortWriteReason(const QFileDevice &file, qint64 written, qsizetype size)
{
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return u"записано только "_s + QString::number(qMax<qint64>(written, 0)) + u" байт из "_s
           + QString::number(size) + u" (нет места на диске?)"_s;
}

// A device or a pipe cannot be replaced by a new file, and must not be:
// saving onto /dev/full would otherwise swap the device for a plain file
// and report success. Such a target is written in place.
Result writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(writeMode))
        return Result::failure(file.errorString());
    if (const qint64 written = file.write(bytes); written != bytes.size()) {
        const QString reason = shortWriteReason(file, written, bytes.size());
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
    if (!file.open(writeMode))
        return Result::failure(file.errorString());
    if (const qint64 written = file.write(bytes); written != bytes.size()) {
        const QString reason = shortWriteReason(file, written, bytes.size());
        file.cancelWriting();
        return Result::failure(reason);
    }
    if (!file.commit())
        return Result::failure(file.errorString());
    return Result::success();
}
