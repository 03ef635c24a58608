#include "common/AtomicFile.h"

#include "common/FileErrorText.h"
#include "common/UnixFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <QSaveFile>

#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

Result systemFailure(int systemError)
{
    return Result::failure(FileErrorText::reason(systemError));
}

// What a write in place expects to find at the path.
enum class InPlace { Device, RegularFile };

#ifdef Q_OS_UNIX
// Writes bytes over what the path holds. The path is opened without waiting
// (a pipe swapped in meanwhile would block until a reader came) and checked
// to be what was expected. A regular file is overwritten from the start and
// the rest cut off only then, so that a failing write never finds it
// already emptied.
Result writeInPlace(const QString &path, const QByteArray &bytes, InPlace expected)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno);
    struct stat status {};
    int error = ::fstat(fd, &status) != 0 ? errno : 0;
    const bool device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
    if (error == 0 && (expected == InPlace::Device ? !device : !S_ISREG(status.st_mode))) {
        ::close(fd);
        return Result::failure(FileErrorText::notARegularFile(UnixFiles::kindOf(status.st_mode)));
    }
    if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0)
        error = UnixFiles::writeAll(fd, bytes);
    if (error == 0 && expected == InPlace::RegularFile && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    // A disk keeps what it was given; a character device has nothing to sync.
    if (error == 0 && !S_ISCHR(status.st_mode) && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error == 0 ? Result::success() : systemFailure(error);
}

bool forbidsNewFiles(int systemError)
{
    return systemError == EACCES || systemError == EPERM;
}
#else
// The reason for a failed step: the system's code when there is one, else
// the toolkit's text.
Result failure(int systemError, const QFileDevice &file)
{
    if (systemError == 0)
        return Result::failure(file.errorString());
    return Result::failure(FileErrorText::reason(systemError));
}

Result writeInPlace(const QString &path, const QByteArray &bytes, InPlace expected)
{
    QFile file(path);
    if (!file.open(expected == InPlace::Device ? QIODevice::WriteOnly : QIODevice::ReadWrite))
        return failure(FileErrorText::lastSystemError(), file);
    if (file.write(bytes) != bytes.size() || !file.flush()
        || (expected == InPlace::RegularFile && !file.resize(bytes.size())))
        return failure(FileErrorText::lastSystemError(), file);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(0, file);
    return Result::success();
}

bool forbidsNewFiles(int systemError)
{
    return systemError == ERROR_ACCESS_DENIED;
}
#endif

bool isDevice(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
        && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
#else
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
#endif
}

// Where the bytes go: the end of a chain of links.
QString finalPath(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

#ifdef Q_OS_UNIX
// A hidden name beside target that is not taken yet: short, so that a long
// target name fails on itself.
QByteArray temporaryName(const QString &target)
{
    return QFile::encodeName(QFileInfo(target).absolutePath()) + "/.stelmar-"
        + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

// Opens the file the bytes go to before they replace target. Where the
// system can, it has no name until it is whole, so that a process ended
// halfway leaves nothing behind; else it gets a hidden name. temporary is
// that name, or empty for a file without one.
int openNamedTemporary(const QString &target, mode_t mode, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int openTemporary(const QString &target, mode_t mode, QByteArray &temporary)
{
    temporary.clear();
#ifdef O_TMPFILE
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); fd >= 0)
        return fd;
#endif
    return openNamedTemporary(target, mode, temporary);
}

// The bytes in the temporary file, with the rights of the file it replaces
// (and its owner where this process may give it back: an administrator
// saving a teacher's file must not lock the teacher out), synced once; the
// error code, or 0. The umask narrows a new file as for any program.
int fillTemporary(int fd, const QByteArray &bytes, const struct stat *replaced)
{
    int error = UnixFiles::writeAll(fd, bytes);
    if (error == 0 && replaced)
        error = UnixFiles::keepRights(fd, replaced->st_mode, replaced->st_uid, replaced->st_gid);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    return error;
}

// Gives the nameless file at fd a hidden name; the error code, or 0.
int nameTemporary(int fd, const QString &target, QByteArray &temporary)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary.clear();
    return error;
}

// The bytes in a new file beside target, synced once and checked, then
// renamed over it. Not QSaveFile: its commit syncs a second time, ignoring
// the outcome, after the checked sync that a full disk of a
// delayed-allocation file system needs.
Result replaceThroughTemporary(const QString &target, const QByteArray &bytes, AtomicFile::Options options)
{
    const QByteArray targetName = QFile::encodeName(target);
    mode_t mode = 0666;
    struct stat existing {};
    const bool replacing = ::stat(targetName.constData(), &existing) == 0;
    if (replacing) {
        // A file that may not be written is refused, even where the folder
        // would let it be replaced.
        if (::access(targetName.constData(), W_OK) != 0)
            return systemFailure(errno);
        mode = existing.st_mode & 07777;
    }
    QByteArray temporary;
    int fd = openTemporary(target, mode, temporary);
    if (fd < 0) {
        const int error = errno;
        if (options.directWriteFallback && forbidsNewFiles(error) && QFileInfo(target).isFile())
            return writeInPlace(target, bytes, InPlace::RegularFile);
        return systemFailure(error);
    }
    const struct stat *replaced = replacing ? &existing : nullptr;
    int error = fillTemporary(fd, bytes, replaced);
    if (error == 0 && temporary.isEmpty()) {
        error = nameTemporary(fd, target, temporary);
        // Without /proc a nameless file cannot be given a name: the bytes
        // go again into a named one.
        if (error == ENOENT) {
            ::close(fd);
            fd = openNamedTemporary(target, mode, temporary);
            error = fd < 0 ? errno : fillTemporary(fd, bytes, replaced);
            if (fd < 0)
                temporary.clear();
        }
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), targetName.constData()) != 0)
        error = errno;
    if (error != 0) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return systemFailure(error);
    }
    return Result::success();
}
#else
Result replaceWithSaveFile(const QString &path, const QString &target, const QByteArray &bytes,
                           AtomicFile::Options options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Not QSaveFile's own fallback: it empties the file before writing.
        const int error = FileErrorText::lastSystemError();
        if (options.directWriteFallback && forbidsNewFiles(error) && QFileInfo(target).isFile())
            return writeInPlace(target, bytes, InPlace::RegularFile);
        return failure(error, file);
    }
    // QSaveFile::commit() renames even when its own last flush failed, and
    // a small file is all in the buffer until then: flush and check here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const Result reason = failure(FileErrorText::lastSystemError(), file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return failure(FileErrorText::lastSystemError(), file);
    return Result::success();
}
#endif

} // namespace

QString AtomicFile::nonRegularKind(const QString &path, bool followLinks)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    const int result = followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    return result == 0 ? UnixFiles::kindOf(status.st_mode) : QString();
#else
    const QFileInfo info(path);
    if (!followLinks && info.isSymLink())
        return QCoreApplication::translate("FileErrorText", "символическая ссылка");
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QCoreApplication::translate("FileErrorText", "папка")
                        : QCoreApplication::translate("FileErrorText", "устройство");
#endif
}

Result AtomicFile::syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno);
    int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot sync a folder; their names are as durable as
    // they get.
    if (UnixFiles::syncIsUnsupported(error))
        error = 0;
    return error == 0 ? Result::success() : systemFailure(error);
#else
    // NTFS and the others keep their folders in a journal of their own.
    Q_UNUSED(folder);
    return Result::success();
#endif
}

Result AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    return write(path, bytes, Options {});
}

Result AtomicFile::write(const QString &path, const QByteArray &bytes, Options options)
{
    const QString target = finalPath(path);
#ifdef Q_OS_UNIX
    // A chain of links that never ends names no file: the rename would put
    // one in place of the last link.
    if (QFileInfo(target).isSymLink())
        return systemFailure(ELOOP);
#endif
    if (const QString kind = nonRegularKind(target, true); !kind.isEmpty()) {
        if (options.writeDevicesInPlace && isDevice(target))
            return writeInPlace(target, bytes, InPlace::Device);
        return Result::failure(FileErrorText::notARegularFile(kind));
    }
#ifdef Q_OS_UNIX
    const Result replaced = replaceThroughTemporary(target, bytes, options);
#else
    const Result replaced = replaceWithSaveFile(path, target, bytes, options);
#endif
    if (!replaced)
        return replaced;
    return syncFolder(QFileInfo(target).absolutePath());
}
