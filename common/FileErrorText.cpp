// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileErrorText.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include "common/WindowsFiles.h"

#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Words the failures of file writes, with reason() as the centre: it maps a system error code to a
// short Russian phrase and falls back on the system's own message. folderFailure() settles two
// Windows codes itself and passes the rest to reason(). ownerNotKept() and notConfirmedDurable()
// set the phrase inside a longer sentence. No state is kept here, so a caller must fetch the code
// before another system call replaces it.
int FileErrorText::lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

// The phrases start in lower case and have no full stop, because they are set into longer
// sentences: ENOSPC comes out of notConfirmedDurable() as "…на диске: на диске нет места. Не
// выключайте…". Keep new ones in that form.
QString FileErrorText::reason(int systemError)
{
#ifdef Q_OS_WIN
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return tr("на диске нет места");
    case ERROR_ACCESS_DENIED:
        return tr("нет прав на запись");
    case ERROR_WRITE_PROTECT:
        return tr("диск защищён от записи");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return tr("нет такой папки");
    case ERROR_FILENAME_EXCED_RANGE:
        return tr("слишком длинное имя файла");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return tr("файл занят другой программой");
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return tr("диск недоступен (флешка вынута?)");
    case ERROR_INVALID_NAME:
        return tr("недопустимое имя файла (нельзя \\ / : * ? \" < > |)");
    case ERROR_FILE_READ_ONLY:
        return tr("файл только для чтения");
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_UNEXP_NET_ERR:
        return tr("сетевая папка недоступна");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return tr("ошибка ввода-вывода диска");
    default:
        break;
    }
    // Reached by a code without a case above.
    return WindowsFiles::systemMessage(DWORD(systemError));
#else
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines EDQUOT, hence the guard. A used-up quota reads as a full disk.
    case EDQUOT:
#endif
        return tr("на диске нет места");
    case EFBIG:
        return tr("файл больше, чем разрешено записывать");
    case EACCES:
    case EPERM:
        return tr("нет прав на запись");
    case EROFS:
        return tr("диск доступен только для чтения");
    case ENOENT:
        return tr("нет такой папки");
    case ENOTDIR:
        return tr("часть пути — не папка");
    case ENAMETOOLONG:
        return tr("слишком длинное имя файла");
    case EISDIR:
        // Shares the sentence used for other kinds of file: "это не обычный файл, а папка".
        return notARegularFile(tr("папка"));
    case ELOOP:
        return tr("символические ссылки указывают друг на друга по кругу");
    case EIO:
        return tr("ошибка чтения или записи на диске (диск неисправен или отключён?)");
    case ENXIO:
    case ENODEV:
        return tr("устройство недоступно (флешка вынута?)");
    case EBUSY:
    case ETXTBSY:
        return tr("файл занят другой программой");
    default:
        break;
    }
    // strerror() gives bytes in the locale's encoding, which need not be UTF-8.
    return QString::fromLocal8Bit(std::strerror(systemError));
#endif
}

QString FileErrorText::folderFailure(int systemError)
{
#ifdef Q_OS_WIN
    // Neither code has a case in reason(), which would answer with the system's own message.
    if (systemError == ERROR_ALREADY_EXISTS || systemError == ERROR_FILE_EXISTS)
        return tr("часть пути — не папка");
#endif
    return reason(systemError);
}

QString FileErrorText::notARegularFile(const QString &kind)
{
    return tr("это не обычный файл, а %1").arg(kind);
}

QString FileErrorText::ownerNotKept(int systemError)
{
    // reason() would say "нет прав на запись" for these two, but here it was the change of owner
    // that was refused, not a write.
    const QString why = systemError == EPERM || systemError == EACCES ? tr("нет прав") : reason(systemError);
    return tr("новый файл не удалось передать владельцу прежнего, поэтому прежний файл оставлен как был. "
              "Причина: %1")
        .arg(why);
}

QString FileErrorText::notConfirmedDurable(int systemError)
{
    return tr("система не подтвердила, что запись сохранена на диске: %1. Не выключайте компьютер и не "
              "вынимайте флешку: сохраните ещё раз, лучше и в другое место")
        .arg(reason(systemError));
}
