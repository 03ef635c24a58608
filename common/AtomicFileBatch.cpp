// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AtomicFileBatch.h"

#include "common/AtomicFile.h"
#include "common/FileErrorText.h"
#include "common/UnixFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

#ifdef Q_OS_LINUX

namespace {

Result systemFailure(int systemError)
{
    return Result::failure(FileErrorText::reason(systemError));
}

// A file being written as its bytes are made, in chunks (a PDF comes in
// thousands of small pieces), every write checked: the first error is kept
// and every write after it fails.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Writes what is still held; 0 or the first error.
    int finish()
    {
        writePending();
        return m_error;
    }

protected:
    qint64 readData(char *, qint64) override
    {
        return -1;
    }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        m_pending.append(data, qsizetype(size));
        if (m_pending.size() >= chunkSize)
            writePending();
        return m_error == 0 ? size : -1;
    }

private:
    static constexpr qsizetype chunkSize = 256 * 1024;

    void writePending()
    {
        if (m_error == 0 && !m_pending.isEmpty())
            m_error = UnixFiles::writeAll(m_fd, m_pending);
        m_pending.clear();
    }

    int m_fd;
    int m_error = 0;
    QByteArray m_pending;
};

// The batches alive in the process, for a signal handler to find; a few at
// most at once.
constexpr int liveBatchesAtMost = 8;
std::atomic<AtomicFileBatch *> liveBatches[liveBatchesAtMost];
// Set once the process is being stopped: no temporary file is begun then.
std::atomic<bool> stopping{false};
// The temporary files being created at this moment, on any thread.
std::atomic<int> creating{0};

} // namespace

AtomicFileBatch::AtomicFileBatch(const QString &folder)
    : m_folder(folder)
    , m_temporaryPrefix(".stelmar-batch-" + QByteArray::number(QCoreApplication::applicationPid()) + '-')
{
    m_folderHandle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderHandle < 0) {
        m_folderError = errno;
        return;
    }
    // The names already there, read once: only those need a look of their
    // own before a file of that name is made. One planted later is still
    // never opened, only replaced by the rename.
    const int listing = ::dup(m_folderHandle);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        m_existingKnown = false;
        return;
    }
    while (const dirent *entry = ::readdir(entries))
        m_existing.insert(QByteArray(entry->d_name));
    ::closedir(entries);
    for (std::atomic<AtomicFileBatch *> &slot : liveBatches) {
        AtomicFileBatch *none = nullptr;
        if (slot.compare_exchange_strong(none, this))
            break;
    }
}

AtomicFileBatch::~AtomicFileBatch()
{
    for (std::atomic<AtomicFileBatch *> &slot : liveBatches) {
        AtomicFileBatch *self = this;
        slot.compare_exchange_strong(self, nullptr);
    }
    for (const Pending &pending : std::as_const(m_pending))
        ::unlinkat(m_folderHandle, pending.temporaryName.constData(), 0);
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
}

Result AtomicFileBatch::checkFinalName(const QByteArray &finalName, Replaced &replaced) const
{
    // lstat: a link is judged as a link, never by what it points at.
    struct stat existing
    {
    };
    replaced = Replaced();
    if (m_existingKnown && !m_existing.contains(finalName)) {
        // Nothing of that name when the batch began.
    } else if (::fstatat(m_folderHandle, finalName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(existing.st_mode))
            return Result::failure(FileErrorText::notARegularFile(UnixFiles::kindOf(existing.st_mode)));
        replaced = {true, unsigned(existing.st_mode & 07777), unsigned(existing.st_uid), unsigned(existing.st_gid)};
    } else if (errno != ENOENT) {
        return systemFailure(errno);
    }
    return Result::success();
}

QByteArray AtomicFileBatch::nextTemporaryName() const
{
    // A short name of its own, so that a long final name fails on itself;
    // hidden, and marked as the tool's.
    return m_temporaryPrefix + QByteArray::number(m_counter.fetch_add(1) + 1) + ".tmp";
}

UnixFiles::RightsError AtomicFileBatch::writeTemporary(const QByteArray &temporaryName, const QByteArray &bytes,
                                                       const Replaced &replaced) const
{
    return writeTemporary(
        temporaryName, [&bytes](int fd) { return UnixFiles::writeAll(fd, bytes); }, replaced);
}

UnixFiles::RightsError AtomicFileBatch::writeTemporary(const QByteArray &temporaryName,
                                                       const std::function<int(int)> &writeBytes,
                                                       const Replaced &replaced) const
{
    // Counted while it is made, so that a process being stopped waits for
    // it before removing the temporary files.
    creating.fetch_add(1);
    const int fd = stopping.load()
        ? -1
        : ::openat(m_folderHandle, temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   mode_t(replaced.mode));
    const int openError = fd < 0 && !stopping.load() ? errno : EINTR;
    creating.fetch_sub(1);
    if (fd < 0)
        return {openError};
    UnixFiles::RightsError error{writeBytes(fd)};
    // The umask narrows a new file as it does for any program; a replaced
    // file keeps the rights and the owner it had.
    if (!error && replaced.exists)
        error = UnixFiles::keepRights(fd, mode_t(replaced.mode), uid_t(replaced.owner), gid_t(replaced.group));
    if (::close(fd) != 0 && !error && errno != EINTR)
        error.code = errno;
    if (error)
        ::unlinkat(m_folderHandle, temporaryName.constData(), 0);
    return error;
}

Result AtomicFileBatch::add(const QString &fileName, const QByteArray &bytes)
{
    if (m_folderHandle < 0)
        return systemFailure(m_folderError);
    const QByteArray finalName = QFile::encodeName(fileName);
    Replaced replaced;
    if (const Result checked = checkFinalName(finalName, replaced); !checked)
        return checked;
    const QByteArray temporaryName = nextTemporaryName();
    if (const UnixFiles::RightsError error = writeTemporary(temporaryName, bytes, replaced))
        return Result::failure(UnixFiles::reason(error));
    m_pending.append({temporaryName, finalName});
    return Result::success();
}

AtomicFileBatch::Written AtomicFileBatch::written(const QByteArray &bytes) const
{
    Written file;
    if (m_folderHandle < 0)
        return file;
    file.temporaryName = nextTemporaryName();
    file.error = writeTemporary(file.temporaryName, bytes, Replaced()).code;
    if (file.error != 0)
        file.temporaryName.clear();
    return file;
}

AtomicFileBatch::Written AtomicFileBatch::streamed(const std::function<bool(QIODevice &)> &write) const
{
    Written file;
    if (m_folderHandle < 0)
        return file;
    file.temporaryName = nextTemporaryName();
    file.error = writeTemporary(
                     file.temporaryName,
                     [&write](int fd) {
                         DescriptorDevice device(fd);
                         const bool made = write(device);
                         const int error = device.finish();
                         return error != 0 ? error : made ? 0 : ECANCELED;
                     },
                     Replaced())
                     .code;
    if (file.error != 0)
        file.temporaryName.clear();
    return file;
}

Result AtomicFileBatch::adopt(const QString &fileName, Written &&file)
{
    // What add() would say first, it says first here too.
    const auto discard = [&] {
        if (!file.temporaryName.isEmpty())
            ::unlinkat(m_folderHandle, file.temporaryName.constData(), 0);
    };
    if (m_folderHandle < 0)
        return systemFailure(m_folderError);
    const QByteArray finalName = QFile::encodeName(fileName);
    Replaced replaced;
    if (const Result checked = checkFinalName(finalName, replaced); !checked) {
        discard();
        return checked;
    }
    if (file.error != 0)
        return systemFailure(file.error);
    // A replaced file keeps the rights and, as far as may be, the owner it had.
    if (replaced.exists) {
        const int fd = ::openat(m_folderHandle, file.temporaryName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const UnixFiles::RightsError error = fd < 0
            ? UnixFiles::RightsError{errno}
            : UnixFiles::keepRights(fd, mode_t(replaced.mode), uid_t(replaced.owner), gid_t(replaced.group));
        if (fd >= 0)
            ::close(fd);
        if (error) {
            discard();
            return Result::failure(UnixFiles::reason(error));
        }
    }
    m_pending.append({file.temporaryName, finalName});
    return Result::success();
}

QList<Result> AtomicFileBatch::commit()
{
    QList<Result> outcomes(m_pending.size(), Result::success());
    if (m_pending.isEmpty())
        return outcomes;

    if (syncFileSystem(m_folderHandle) != 0) {
        // The error may be another program's on the same file system:
        // each file's own sync tells whether it is one of ours.
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const int fd =
                ::openat(m_folderHandle, m_pending[i].temporaryName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            const int error = fd < 0 ? errno : syncFile(fd, QFile::decodeName(m_pending[i].finalName));
            if (fd >= 0)
                ::close(fd);
            if (error != 0)
                outcomes[i] = systemFailure(error);
        }
    }

    bool renamed = false;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const Pending &pending = m_pending[i];
        if (outcomes[i]
            && ::renameat(m_folderHandle, pending.temporaryName.constData(), m_folderHandle,
                          pending.finalName.constData())
                != 0)
            outcomes[i] = systemFailure(errno);
        if (outcomes[i])
            renamed = true;
        else
            ::unlinkat(m_folderHandle, pending.temporaryName.constData(), 0);
    }
    m_pending.clear();

    // The files renamed are in place, the old ones gone: a failed sync of
    // the folder leaves them written, but not confirmed durable.
    if (renamed && ::fsync(m_folderHandle) != 0 && !UnixFiles::syncIsUnsupported(errno)) {
        const Result unconfirmed = Result::unconfirmed(FileErrorText::notConfirmedDurable(errno));
        for (Result &outcome : outcomes) {
            if (outcome)
                outcome = unconfirmed;
        }
    }
    return outcomes;
}

int AtomicFileBatch::syncFileSystem(int folderHandle)
{
    return ::syncfs(folderHandle) == 0 ? 0 : errno;
}

void AtomicFileBatch::removeTemporariesBeforeExit()
{
    const int savedErrno = errno;
    stopping.store(true);
    // A file being created on another thread now is waited for, a moment
    // at most: the signal may have come on that very thread.
    const timespec moment{0, 1000000};
    for (int wait = 0; wait < 200 && creating.load() != 0; ++wait)
        ::nanosleep(&moment, nullptr);
    for (std::atomic<AtomicFileBatch *> &slot : liveBatches) {
        const AtomicFileBatch *batch = slot.load();
        if (!batch || batch->m_folderHandle < 0)
            continue;
        // Every name the batch gave out; those already renamed or removed
        // are simply not there any more.
        char name[256];
        const qsizetype prefixLength = std::min<qsizetype>(batch->m_temporaryPrefix.size(), 200);
        std::memcpy(name, batch->m_temporaryPrefix.constData(), std::size_t(prefixLength));
        const int count = batch->m_counter.load();
        for (int number = 1; number <= count; ++number) {
            char digits[16];
            int length = 0;
            for (int rest = number; rest > 0; rest /= 10)
                digits[length++] = char('0' + rest % 10);
            qsizetype at = prefixLength;
            while (length > 0)
                name[at++] = digits[--length];
            std::memcpy(name + at, ".tmp", 5);
            ::unlinkat(batch->m_folderHandle, name, 0);
        }
    }
    errno = savedErrno;
}

int AtomicFileBatch::syncFile(int fileHandle, const QString &fileName)
{
    Q_UNUSED(fileName);
    return ::fsync(fileHandle) == 0 ? 0 : errno;
}

#else

AtomicFileBatch::AtomicFileBatch(const QString &folder)
    : m_folder(folder)
{
}

AtomicFileBatch::~AtomicFileBatch() = default;

Result AtomicFileBatch::add(const QString &fileName, const QByteArray &bytes)
{
    const QString path = QDir(m_folder).filePath(fileName);
    if (const QString kind = AtomicFile::nonRegularKind(path, false); !kind.isEmpty())
        return Result::failure(FileErrorText::notARegularFile(kind));
    const Result written = AtomicFile::write(path, bytes);
    if (written)
        m_written.append(written);
    return written;
}

AtomicFileBatch::Written AtomicFileBatch::written(const QByteArray &bytes) const
{
    Written file;
    file.bytes = bytes;
    return file;
}

AtomicFileBatch::Written AtomicFileBatch::streamed(const std::function<bool(QIODevice &)> &write) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Written file;
    if (write(buffer))
        file.bytes = buffer.data();
    else
        file.error = ECANCELED;
    return file;
}

Result AtomicFileBatch::adopt(const QString &fileName, Written &&file)
{
    if (file.error != 0)
        return Result::failure(FileErrorText::reason(file.error));
    return add(fileName, file.bytes);
}

QList<Result> AtomicFileBatch::commit()
{
    return std::exchange(m_written, {});
}

// Each file is in place as soon as it is added: nothing to remove.
void AtomicFileBatch::removeTemporariesBeforeExit() { }

// Each file was synced as it was written.
int AtomicFileBatch::syncFileSystem(int folderHandle)
{
    Q_UNUSED(folderHandle);
    return 0;
}

int AtomicFileBatch::syncFile(int fileHandle, const QString &fileName)
{
    Q_UNUSED(fileHandle);
    Q_UNUSED(fileName);
    return 0;
}

#endif
