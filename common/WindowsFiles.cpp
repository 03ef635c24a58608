// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WindowsFiles.h"

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// NTFS, FAT and exFAT take no longer name of one file or folder.
constexpr qsizetype longestName = 255;
// The longest path the calls take without the \\?\ prefix, less room for
// the temporary file's name.
constexpr qsizetype longestPlainPath = MAX_PATH - 12;

class Handle
{
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (isValid())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool isValid() const
    {
        return m_handle != INVALID_HANDLE_VALUE;
    }
    HANDLE get() const
    {
        return m_handle;
    }
    // Closed here, checked: the last error, or 0.
    DWORD close()
    {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        return CloseHandle(handle) ? 0 : GetLastError();
    }

private:
    HANDLE m_handle;
};

DWORD writeAll(HANDLE file, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, qsizetype(1) << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return GetLastError();
        // A write that takes nothing and says no error would loop forever.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        data += written;
        left -= written;
    }
    return 0;
}

// A name beside target that is not taken yet, hidden, short, so that a
// long target name fails on itself.
std::wstring temporaryPath(const QString &target)
{
    return WindowsFiles::nativePath(QFileInfo(target).absolutePath() + u"/.stelmar-"_s
                                    + QString::number(QCoreApplication::applicationPid()) + u'-'
                                    + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s);
}

// Another program that reads the file just then (a second copy of this one,
// an antivirus, the search indexer) keeps Windows from replacing it: tried
// again for up to two seconds before it counts as busy.
bool replaceWhenFree(const std::wstring &target, const std::wstring &replacement)
{
    for (int attempt = 0;; ++attempt) {
        if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                         REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                         nullptr, nullptr))
            return true;
        const DWORD error = GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
            || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
        if (!busy || attempt == 40)
            return false;
        Sleep(50);
    }
}

} // namespace

std::wstring WindowsFiles::nativePath(const QString &path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Past MAX_PATH the calls want the path whole, behind \\?\.
    if (native.size() >= longestPlainPath && !native.startsWith(u"\\\\?\\"_s)) {
        if (native.startsWith(u"\\\\"_s))
            native = u"\\\\?\\UNC\\"_s + native.mid(2);
        else
            native = u"\\\\?\\"_s + native;
    }
    return native.toStdWString();
}

WindowsFiles::Outcome WindowsFiles::replace(const QString &target, const QByteArray &bytes)
{
    if (QFileInfo(target).fileName().size() > longestName)
        return {ERROR_FILENAME_EXCED_RANGE, false};
    const std::wstring targetPath = nativePath(target);
    const DWORD attributes = GetFileAttributesW(targetPath.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    // Windows writes no read-only file; a rename would replace it all the same.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY))
        return {ERROR_ACCESS_DENIED, false};

    std::wstring temporary;
    HANDLE opened = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && opened == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryPath(target);
        // No sharing: nothing reads the file before it is whole.
        opened = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (opened == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS
            && GetLastError() != ERROR_ALREADY_EXISTS)
            return {GetLastError(), true};
    }
    if (opened == INVALID_HANDLE_VALUE)
        return {ERROR_FILE_EXISTS, true};
    Handle file(opened);

    DWORD error = writeAll(file.get(), bytes);
    // On the disk before it takes the name, so that a power cut leaves the
    // old file or the new one, never a name on missing bytes.
    if (error == 0 && !FlushFileBuffers(file.get()))
        error = GetLastError();
    if (const DWORD closed = file.close(); error == 0)
        error = closed;
    // Hidden only while it is not whole: the file in place has the
    // attributes of the one it replaces (ReplaceFileW keeps them on Windows,
    // Wine's keeps the new file's), a new one none.
    if (error == 0 && !SetFileAttributesW(temporary.c_str(), replacing ? attributes : FILE_ATTRIBUTE_NORMAL))
        error = GetLastError();
    if (error == 0 && replacing) {
        if (!replaceWhenFree(targetPath, temporary)) {
            error = GetLastError();
            // The old file went, the new one did not take its name yet: it
            // still may.
            if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
                error = MoveFileExW(temporary.c_str(), targetPath.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                    ? 0
                    : GetLastError();
        }
    } else if (error == 0
               && !MoveFileExW(temporary.c_str(), targetPath.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0)
        DeleteFileW(temporary.c_str());
    return {error, false};
}

QString WindowsFiles::reservedDeviceName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    // "con.doc", "NUL.txt.bak" and "aux " are the device too.
    name = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    while (name.endsWith(u' '))
        name.chop(1);
    name = name.toUpper();
    static const QStringList devices = [] {
        QStringList names{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s, u"CONIN$"_s, u"CONOUT$"_s};
        for (int number = 1; number <= 9; ++number)
            names << u"COM"_s + QString::number(number) << u"LPT"_s + QString::number(number);
        // Windows takes the superscript digits as the same ports.
        for (const QChar digit : {QChar(u'¹'), QChar(u'²'), QChar(u'³')})
            names << u"COM"_s + digit << u"LPT"_s + digit;
        return names;
    }();
    return devices.contains(name) ? name : QString();
}

QString WindowsFiles::systemMessage(unsigned long error)
{
    // In the user's language, as the program's own texts are (Russian on a
    // Russian Windows).
    wchar_t *buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text;
    if (length > 0 && buffer)
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    if (buffer)
        LocalFree(buffer);
    // "Отказано в доступе." reads as a reason after a colon without its stop.
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty())
        return u"ошибка Windows %1"_s.arg(error);
    return text.at(0).toLower() + text.mid(1);
}
#endif
