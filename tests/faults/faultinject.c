// SPDX-License-Identifier: GPL-3.0-or-later
// A failing disk for one folder, preloaded into a test's child process
// (LD_PRELOAD): the N-th system call of one kind on a path under the folder
// fails with a chosen error, or does half its work first, as a full disk or
// a bad sector would. Calls on other paths (Qt's plugins, fonts, the
// program's own start) pass through uncounted, so that N names the same
// call on every run.
//
// STELMAR_FAULT_DIR    the folder whose files are counted (an absolute path)
// STELMAR_FAULT_CALL   open, read, write, fsync, syncfs, rename, link,
//                      close, fchmod, fchown, ftruncate, or any
// STELMAR_FAULT_NTH    which call of that kind fails, counting from 1
// STELMAR_FAULT_ERRNO  the error, by name (ENOSPC, EIO, EDQUOT, EPERM, ...)
// STELMAR_FAULT_MODE   fail (the default); short: a write writes half and
//                      the next write on that file fails; partial: a read
//                      returns half of what it read and the next read of
//                      that file fails; persist: that call and every later
//                      one of its kind fail, as a disk that stays full or
//                      broken; kill: the process is killed (SIGKILL) just
//                      before the call
// STELMAR_FAULT_LOG    a file that gets a line for each fault injected
// STELMAR_FAULT_NO_NEW_FILES  when set, creating a file under the folder
//                      fails with EACCES, and asking whether a folder there
//                      may be written is answered no, as for a folder the
//                      user may read but not write
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum Kind { Open, Read, Write, Fsync, Syncfs, Rename, Link, Close, Fchmod, Fchown, Ftruncate, Any, KindCount };
static const char *const kindNames[KindCount] = {"open", "read",  "write",  "fsync",  "syncfs",    "rename",
                                                 "link", "close", "fchmod", "fchown", "ftruncate", "any"};
enum Mode { Fail, Short, Partial, Persist, Kill };

#define TRACKED_FDS 65536
// 1: a file under the folder; 2: one whose next read or write fails.
static _Atomic unsigned char tracked[TRACKED_FDS];
static atomic_int counts[KindCount];
static atomic_int ready;
static char folder[4096];
static size_t folderLength;
static int chosenKind = -1;
static int chosenCall;
static int chosenError = EIO;
static int chosenMode = Fail;
static int noNewFiles;
static atomic_int disarmed;
static char logPath[4096];

static const struct
{
    const char *name;
    int value;
} errorNames[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EDQUOT", EDQUOT}, {"EPERM", EPERM},
                  {"EACCES", EACCES}, {"EROFS", EROFS},   {"EFBIG", EFBIG},   {"EINTR", EINTR},
                  {"ENOENT", ENOENT}, {"EMFILE", EMFILE}, {"EBUSY", EBUSY},   {"EXDEV", EXDEV}};

static void setUp(void)
{
    if (atomic_load(&ready))
        return;
    const char *dir = getenv("STELMAR_FAULT_DIR");
    if (dir && strlen(dir) < sizeof folder) {
        strcpy(folder, dir);
        folderLength = strlen(folder);
        while (folderLength > 1 && folder[folderLength - 1] == '/')
            folder[--folderLength] = 0;
    }
    const char *call = getenv("STELMAR_FAULT_CALL");
    for (int kind = 0; call && kind < KindCount; ++kind) {
        if (strcmp(call, kindNames[kind]) == 0)
            chosenKind = kind;
    }
    const char *nth = getenv("STELMAR_FAULT_NTH");
    chosenCall = nth ? atoi(nth) : 0;
    const char *error = getenv("STELMAR_FAULT_ERRNO");
    for (size_t i = 0; error && i < sizeof errorNames / sizeof errorNames[0]; ++i) {
        if (strcmp(error, errorNames[i].name) == 0)
            chosenError = errorNames[i].value;
    }
    const char *mode = getenv("STELMAR_FAULT_MODE");
    if (mode && strcmp(mode, "short") == 0)
        chosenMode = Short;
    else if (mode && strcmp(mode, "partial") == 0)
        chosenMode = Partial;
    else if (mode && strcmp(mode, "persist") == 0)
        chosenMode = Persist;
    else if (mode && strcmp(mode, "kill") == 0)
        chosenMode = Kill;
    noNewFiles = getenv("STELMAR_FAULT_NO_NEW_FILES") != NULL;
    const char *log = getenv("STELMAR_FAULT_LOG");
    if (log && strlen(log) < sizeof logPath)
        strcpy(logPath, log);
    atomic_store(&ready, 1);
}

// The system's own function of that name, found once.
#define REAL(name)                                                                                                     \
    static __typeof__(&name) real_##name;                                                                              \
    if (!real_##name) {                                                                                                \
        void *symbol = dlsym(RTLD_NEXT, #name);                                                                        \
        memcpy(&real_##name, &symbol, sizeof symbol);                                                                  \
    }

static int underFolder(const char *path)
{
    if (!path || folderLength == 0)
        return 0;
    if (path[0] != '/') {
        // Relative to the working folder, which the tests keep outside.
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd))
            return 0;
        return strncmp(cwd, folder, folderLength) == 0 && (cwd[folderLength] == '/' || cwd[folderLength] == 0);
    }
    return strncmp(path, folder, folderLength) == 0 && (path[folderLength] == '/' || path[folderLength] == 0);
}

static int isTracked(int fd)
{
    return fd >= 0 && fd < TRACKED_FDS && atomic_load(&tracked[fd]) != 0;
}

static int underAt(int dirfd, const char *path)
{
    if (path && path[0] != '/' && dirfd != AT_FDCWD)
        return isTracked(dirfd);
    return underFolder(path);
}

static void track(int fd, int under)
{
    if (fd >= 0 && fd < TRACKED_FDS)
        atomic_store(&tracked[fd], under ? 1 : 0);
}

static void logLine(const char *line, int length)
{
    if (!logPath[0] || length <= 0)
        return;
    REAL(open)
    REAL(write)
    REAL(close)
    const int fd = real_open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)real_write(fd, line, (size_t)length);
    real_close(fd);
}

static void note(const char *name, int call)
{
    char line[128];
    logLine(line, snprintf(line, sizeof line, "%s %d %d %d\n", name, call, chosenError, chosenMode));
}

// Whether this call, one of a counted file, is the one to fail; kills the
// process instead when so asked. The log names it as name, or by its kind.
static int strikesAs(int kind, const char *name)
{
    setUp();
    if ((chosenKind != kind && chosenKind != Any) || atomic_load(&disarmed))
        return 0;
    const int call = atomic_fetch_add(&counts[chosenKind == Any ? Any : kind], 1) + 1;
    if (call < chosenCall || (call > chosenCall && chosenMode != Persist))
        return 0;
    if (call == chosenCall)
        note(name ? name : kindNames[kind], call);
    if (chosenMode == Kill)
        kill(getpid(), SIGKILL);
    return 1;
}

static int strikes(int kind)
{
    return strikesAs(kind, NULL);
}

// For a child that checks what it wrote once its write is over: no call
// fails after this.
void stelmar_faults_disarm(void)
{
    atomic_store(&disarmed, 1);
}

// The calls counted when every kind was, for the crash sweep to choose from.
__attribute__((destructor)) static void noteTotal(void)
{
    if (chosenKind != Any || atomic_load(&counts[Any]) >= chosenCall)
        return;
    char line[64];
    logLine(line, snprintf(line, sizeof line, "total %d\n", atomic_load(&counts[Any])));
}

// O_TMPFILE holds O_DIRECTORY's bit too.
static int createsFile(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

static int refusesNewFile(const char *path, int dirfd, int flags)
{
    setUp();
    return noNewFiles && createsFile(flags) && underAt(dirfd, path);
}

static int opened(int dirfd, const char *path, int flags, mode_t mode, int at)
{
    setUp();
    const int under = underAt(dirfd, path);
    struct stat status;
    if (under && refusesNewFile(path, dirfd, flags)
        && ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_EXCL) || fstatat(dirfd, path, &status, 0) != 0)) {
        errno = EACCES;
        return -1;
    }
    if (under && strikes(Open)) {
        errno = chosenError;
        return -1;
    }
    REAL(openat)
    const int fd = real_openat(at ? dirfd : AT_FDCWD, path, flags, mode);
    if (fd >= 0)
        track(fd, under);
    return fd;
}

static mode_t modeOf(int flags, va_list arguments)
{
    return createsFile(flags) ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened(AT_FDCWD, path, flags, mode, 0);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened(AT_FDCWD, path, flags, mode, 0);
}

int __open_2(const char *path, int flags)
{
    return opened(AT_FDCWD, path, flags, 0, 0);
}

int __open64_2(const char *path, int flags)
{
    return opened(AT_FDCWD, path, flags, 0, 0);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened(dirfd, path, flags, mode, 1);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened(dirfd, path, flags, mode, 1);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    return opened(dirfd, path, flags, 0, 1);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    return opened(dirfd, path, flags, 0, 1);
}

int creat(const char *path, mode_t mode)
{
    return opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, 0);
}

int creat64(const char *path, mode_t mode)
{
    return creat(path, mode);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    REAL(read)
    if (!isTracked(fd))
        return real_read(fd, buffer, count);
    if (atomic_load(&tracked[fd]) == 2) {
        errno = chosenError;
        return -1;
    }
    if (!strikes(Read))
        return real_read(fd, buffer, count);
    if (chosenMode != Partial) {
        errno = chosenError;
        return -1;
    }
    // A bad sector halfway: the bytes before it come, then every read fails.
    const ssize_t got = real_read(fd, buffer, count);
    atomic_store(&tracked[fd], 2);
    if (got <= 1) {
        errno = chosenError;
        return -1;
    }
    lseek(fd, -(off_t)(got - got / 2), SEEK_CUR);
    return got / 2;
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    REAL(write)
    if (!isTracked(fd))
        return real_write(fd, buffer, count);
    if (atomic_load(&tracked[fd]) == 2) {
        errno = chosenError;
        return -1;
    }
    if (!strikes(Write))
        return real_write(fd, buffer, count);
    if (chosenMode != Short || count < 2) {
        errno = chosenError;
        return -1;
    }
    // The disk fills up halfway: half goes in, the next write fails.
    atomic_store(&tracked[fd], 2);
    return real_write(fd, buffer, count / 2);
}

#define FD_CALL(name, kind, signature, arguments)                                                                      \
    int name signature                                                                                                 \
    {                                                                                                                  \
        REAL(name)                                                                                                     \
        if (isTracked(fd) && strikesAs(kind, #name)) {                                                                 \
            errno = chosenError;                                                                                       \
            return -1;                                                                                                 \
        }                                                                                                              \
        return real_##name arguments;                                                                                  \
    }

FD_CALL(fsync, Fsync, (int fd), (fd))
FD_CALL(fdatasync, Fsync, (int fd), (fd))
FD_CALL(syncfs, Syncfs, (int fd), (fd))
FD_CALL(fchmod, Fchmod, (int fd, mode_t mode), (fd, mode))
FD_CALL(fchown, Fchown, (int fd, uid_t owner, gid_t group), (fd, owner, group))
FD_CALL(ftruncate, Ftruncate, (int fd, off_t length), (fd, length))
FD_CALL(ftruncate64, Ftruncate, (int fd, off_t length), (fd, length))

int close(int fd)
{
    REAL(close)
    if (!isTracked(fd))
        return real_close(fd);
    const int strike = strikes(Close);
    track(fd, 0);
    // The file is closed all the same, as the system does after EIO.
    const int result = real_close(fd);
    if (strike) {
        errno = chosenError;
        return -1;
    }
    return result;
}

int dup(int fd)
{
    REAL(dup)
    const int copy = real_dup(fd);
    if (copy >= 0)
        track(copy, isTracked(fd));
    return copy;
}

int dup2(int fd, int copy)
{
    REAL(dup2)
    const int result = real_dup2(fd, copy);
    if (result >= 0)
        track(result, isTracked(fd));
    return result;
}

int dup3(int fd, int copy, int flags)
{
    REAL(dup3)
    const int result = real_dup3(fd, copy, flags);
    if (result >= 0)
        track(result, isTracked(fd));
    return result;
}

int rename(const char *from, const char *to)
{
    REAL(rename)
    if ((underFolder(from) || underFolder(to)) && strikes(Rename)) {
        errno = chosenError;
        return -1;
    }
    return real_rename(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL(renameat)
    if ((underAt(fromDir, from) || underAt(toDir, to)) && strikes(Rename)) {
        errno = chosenError;
        return -1;
    }
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    REAL(renameat2)
    if ((underAt(fromDir, from) || underAt(toDir, to)) && strikes(Rename)) {
        errno = chosenError;
        return -1;
    }
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    REAL(linkat)
    setUp();
    if (underAt(toDir, to) && (noNewFiles || strikes(Link))) {
        errno = noNewFiles ? EACCES : chosenError;
        return -1;
    }
    return real_linkat(fromDir, from, toDir, to, flags);
}

// The folder that takes no new file says so to a program that asks.
static int deniesWrite(int dirfd, const char *path, int mode)
{
    setUp();
    if (!noNewFiles || !(mode & W_OK) || !underAt(dirfd, path))
        return 0;
    struct stat status;
    return fstatat(dirfd, path, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

int access(const char *path, int mode)
{
    REAL(access)
    if (deniesWrite(AT_FDCWD, path, mode)) {
        errno = EACCES;
        return -1;
    }
    return real_access(path, mode);
}

int faccessat(int dirfd, const char *path, int mode, int flags)
{
    REAL(faccessat)
    if (deniesWrite(dirfd, path, mode)) {
        errno = EACCES;
        return -1;
    }
    return real_faccessat(dirfd, path, mode, flags);
}

int link(const char *from, const char *to)
{
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}
