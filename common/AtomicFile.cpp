// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AtomicFile.h"

#include "common/FileErrorText.h"
#include "common/UnixFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include "common/WindowsFiles.h"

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
// All of a regular file's bytes from its start; the error code, or 0. A
// read that fails is told from the end, however much came before it.
int readWhole(int fd, QByteArray &bytes)
{
    bytes.clear();
    char piece[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        bytes.append(piece, qsizetype(got));
    }
}

// Puts the old bytes back over a file whose writing in place failed: from
// the start, cut to their length, synced; the error code, or 0.
int writeBack(int fd, const QByteArray &old)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = UnixFiles::writeAll(fd, old))
        return error;
    if (::ftruncate(fd, off_t(old.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// The reason a write in place failed, and what became of the file.
Result inPlaceFailure(int error, int restoreError)
{
    return Result::failure(FileErrorText::reason(error)
                           + (restoreError == 0 ? u"; прежнее содержимое файла записано обратно"_s
                                                : u"; прежнее содержимое вернуть не удалось, файл может быть "
                                                  u"испорчен: "_s
                                      + FileErrorText::reason(restoreError)));
}

// Writes bytes over what the path holds. The path is opened without waiting
// (a pipe swapped in meanwhile would block until a reader came) and checked
// to be what was expected. A regular file is read whole first and
// overwritten from the start, the rest cut off only then, so that a failing
// write never finds it already emptied; when a step fails, its old bytes
// are written back.
Result writeInPlace(const QString &path, const QByteArray &bytes, InPlace expected)
{
    const int access = expected == InPlace::RegularFile ? O_RDWR : O_WRONLY;
    int fd = ::open(QFile::encodeName(path).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno);
    struct stat status
    {
    };
    int error = ::fstat(fd, &status) != 0 ? errno : 0;
    const bool device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
    if (error == 0 && (expected == InPlace::Device ? !device : !S_ISREG(status.st_mode))) {
        ::close(fd);
        return Result::failure(FileErrorText::notARegularFile(UnixFiles::kindOf(status.st_mode)));
    }
    if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    QByteArray old;
    if (error == 0 && expected == InPlace::RegularFile) {
        // Without the old bytes in hand a failure could not be undone.
        if (const int unread = readWhole(fd, old)) {
            ::close(fd);
            return systemFailure(unread);
        }
        if (::lseek(fd, 0, SEEK_SET) != 0)
            error = errno;
    }
    bool touched = false;
    if (error == 0) {
        touched = true;
        error = UnixFiles::writeAll(fd, bytes);
    }
    if (error == 0 && expected == InPlace::RegularFile && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    // A disk keeps what it was given; a character device has nothing to sync.
    if (error == 0 && !S_ISCHR(status.st_mode) && ::fsync(fd) != 0)
        error = errno;
    const bool closeFailed = ::close(fd) != 0 && errno != EINTR;
    if (error == 0 && closeFailed)
        error = errno;
    if (error != 0 && touched && expected == InPlace::RegularFile) {
        // Opened again for the old bytes: a descriptor may keep reporting
        // the error it met (a lost write, a file system gone read-only).
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        int restoreError = fd < 0 ? errno : writeBack(fd, old);
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR && restoreError == 0)
            restoreError = errno;
        return inPlaceFailure(error, restoreError);
    }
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
    struct stat status
    {
    };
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
// error code, or 0, and ownerLost when the owner could not be given back.
// The umask narrows a new file as for any program.
int fillTemporary(int fd, const QByteArray &bytes, const struct stat *replaced, bool &ownerLost)
{
    int error = UnixFiles::writeAll(fd, bytes);
    if (error == 0 && replaced) {
        const UnixFiles::RightsError kept =
            UnixFiles::keepRights(fd, replaced->st_mode, replaced->st_uid, replaced->st_gid);
        error = kept.code;
        ownerLost = kept.ofOwner;
    }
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
    struct stat existing
    {
    };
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
    bool ownerLost = false;
    int error = fillTemporary(fd, bytes, replaced, ownerLost);
    if (error == 0 && temporary.isEmpty()) {
        error = nameTemporary(fd, target, temporary);
        // Without /proc a nameless file cannot be given a name: the bytes
        // go again into a named one.
        if (error == ENOENT) {
            ::close(fd);
            fd = openNamedTemporary(target, mode, temporary);
            error = fd < 0 ? errno : fillTemporary(fd, bytes, replaced, ownerLost);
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
        return ownerLost ? Result::failure(FileErrorText::ownerNotKept(error)) : systemFailure(error);
    }
    return Result::success();
}
#else
Result replaceOnWindows(const QString &target, const QByteArray &bytes, AtomicFile::Options options)
{
    const WindowsFiles::Outcome outcome = WindowsFiles::replace(target, bytes);
    if (outcome.error == 0)
        return Result::success();
    if (outcome.temporaryRefused && options.directWriteFallback && forbidsNewFiles(int(outcome.error))
        && QFileInfo(target).isFile())
        return writeInPlace(target, bytes, InPlace::RegularFile);
    return systemFailure(int(outcome.error));
}
#endif

} // namespace

QString AtomicFile::nonRegularKind(const QString &path, bool followLinks)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    const int result = followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    return result == 0 ? UnixFiles::kindOf(status.st_mode) : QString();
#else
    // "con.doc" in any folder is the console, never a file.
    if (const QString device = WindowsFiles::reservedDeviceName(path); !device.isEmpty())
        return u"устройство "_s + device;
    const QFileInfo info(path);
    if (!followLinks && info.isSymLink())
        return QCoreApplication::translate("FileErrorText", "символическая ссылка");
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QCoreApplication::translate("FileErrorText", "папка")
                        : QCoreApplication::translate("FileErrorText", "устройство");
#endif
}

int AtomicFile::folderSyncError(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot sync a folder; their names are as durable as
    // they get.
    return UnixFiles::syncIsUnsupported(error) ? 0 : error;
#else
    // NTFS and the others keep their folders in a journal of their own.
    Q_UNUSED(folder);
    return 0;
#endif
}

Result AtomicFile::syncFolder(const QString &folder)
{
    const int error = folderSyncError(folder);
    return error == 0 ? Result::success() : systemFailure(error);
}

Result AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    return write(path, bytes, Options{});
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
    const Result replaced = replaceOnWindows(target, bytes, options);
#endif
    if (!replaced)
        return replaced;
    // The new file is in place, the old one gone: what failed now is only
    // the confirmation that the new name survives a power cut.
    if (const int error = folderSyncError(QFileInfo(target).absolutePath()))
        return Result::unconfirmed(FileErrorText::notConfirmedDurable(error));
    return replaced;
}
