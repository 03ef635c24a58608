// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray TestFiles::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates an existing file, so its old bytes are gone even when the write
// then fails.
bool TestFiles::writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString TestFiles::consoleText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
#ifdef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

bool TestFiles::runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

bool TestFiles::makeFullDevice(const QString &path)
{
#ifdef Q_OS_LINUX
    // Major 1, minor 7 is the full device on Linux.
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool TestFiles::makeSymbolicLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    const QFileInfo linkInfo(link);
    // A relative target counts from the link's folder, not from the current one. It is looked up
    // because Windows must be told, when the link is made, whether it points to a folder.
    const QFileInfo targetInfo(QDir(linkInfo.absolutePath()), target);
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (targetInfo.isDir())
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    const std::wstring linkName = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring targetName = QDir::toNativeSeparators(target).toStdWString();
    if (!CreateSymbolicLinkW(linkName.c_str(), targetName.c_str(), flags))
        return false;
    // Believed only when it is there.
    return QFileInfo(link).isSymLink();
#else
    return QFile::link(target, link);
#endif
}

const char *TestFiles::noSymbolicLinks()
{
#ifdef Q_OS_WIN
    return "this system makes no symbolic link for this user (Windows: developer mode or an administrator's "
           "rights; Wine: CreateSymbolicLinkW makes nothing)";
#else
    return "this system makes no symbolic link here";
#endif
}

// Lets QLockFile write a real lock, copies its text, and writes it back with the first two lines
// replaced. That way the remaining lines are what Qt itself expects on this system.
bool TestFiles::writeLockOf(const QString &lockPath, qint64 processId, const QString &programName)
{
    QByteArray text;
    {
        QLockFile own(lockPath);
        // Does not wait: a lock already held at this path gives false at once.
        if (!own.tryLock(0))
            return false;
        // Has to be read while the lock is held, since leaving the scope unlocks it and removes
        // the file.
        text = readAll(lockPath);
    }
    // The number and the program's name, then the rest as Qt wrote it.
    const qsizetype afterName = text.indexOf('\n', text.indexOf('\n') + 1);
    // Fewer than two line feeds in the text end here too, an unreadable lock file included.
    if (afterName < 0)
        return false;
    // The kept part begins with the line feed that ends the second line, so none is added after
    // the name: "1\na\nrest" becomes "77\nb\nrest" for process 77 and program "b".
    return writeAll(lockPath, QByteArray::number(processId) + '\n' + programName.toUtf8() + text.mid(afterName));
}

bool TestFiles::startHolder(QProcess &process, int seconds)
{
    // Starts from the system's environment, so the child still finds what it needs to run. The
    // added variable makes isolateSettings() hold on and exit before any test runs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STELMAR_TEST_HOLD"), QString::number(seconds));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {});
    // Waits for the child's own word, not just for its start. The caller must keep process alive
    // as long as the holder is needed, because the destructor of QProcess kills a running child.
    return process.waitForReadyRead(30000) && process.readAll().startsWith("started");
}

bool TestFiles::makePipe(const QString &path)
{
#ifdef Q_OS_UNIX
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool TestFiles::makeSocket(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // An equal size is refused as well, leaving room for the closing zero that the zeroed address
    // supplies: with a sun_path of 108 bytes, a name may have 107.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // The name stays after the socket is closed.
    close(fd);
    return bound;
#else
    Q_UNUSED(path);
    return false;
#endif
}

#ifdef Q_OS_LINUX
namespace {

// Reads the folder's flags, changes the one bit and writes them all back, so the others survive.
// If reading fails, nothing is written; a file system without such flags gives false.
bool setImmutable(const QString &folder, bool immutable)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

} // namespace
#endif

bool TestFiles::forbidNewEntries(const QString &folder)
{
#ifdef Q_OS_LINUX
    // The flag stops root too, but it stays on the folder until allowNewEntries() clears it, and
    // until then the folder cannot be removed.
    if (runningAsRoot())
        return setImmutable(folder, true);
#endif
#ifdef Q_OS_WIN
    // A Windows folder has no bit that refuses new files (its read-only
    // attribute means nothing to the file system), and a test cannot set
    // an access list that Wine would keep.
    Q_UNUSED(folder);
    return false;
#else
    // On Linux root has already returned above, so this concerns other Unix systems.
    if (runningAsRoot())
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#endif
}

bool TestFiles::forbidSaving(const QString &path)
{
#ifdef Q_OS_WIN
    return QFile::setPermissions(path, QFileDevice::ReadOwner);
#else
    if (runningAsRoot())
        return false;
    // Affects the whole folder: none of its entries can be created, renamed or removed until
    // allowSaving() is called.
    return QFile::setPermissions(QFileInfo(path).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#endif
}

// Sets fixed permissions for folder and file instead of bringing back earlier ones, so it also
// serves where forbidSaving() changed only one of the two.
void TestFiles::allowSaving(const QString &path)
{
    QFile::setPermissions(QFileInfo(path).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestFiles::allowNewEntries(const QString &folder)
{
#ifdef Q_OS_LINUX
    // The flag must go first, since an immutable folder refuses a change of its permissions.
    if (runningAsRoot())
        setImmutable(folder, false);
#endif
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList TestFiles::snapshot(const QString &folder)
{
    using namespace Qt::Literals::StringLiterals;
    QStringList entries;
    // Hidden and System bring in dot files, pipes, sockets and broken links. Links to folders are
    // listed but not followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = path;
        // Asked before isFile(), which looks through a link at its target. Folders and special
        // files are listed by path alone.
        if (info.isSymLink())
            entry += u" -> "_s + info.symLinkTarget();
        else if (info.isFile())
            entry += u" = "_s
                + QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex());
        entries.append(entry);
    }
    // The iterator promises no order; sorted, two snapshots of an unchanged folder compare equal.
    entries.sort();
    return entries;
}
