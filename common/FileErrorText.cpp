#include "common/FileErrorText.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

int FileErrorText::lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

QString FileErrorText::reason(int systemError)
{
#ifdef Q_OS_WIN
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return u"на диске нет места"_s;
    case ERROR_ACCESS_DENIED:
        return u"нет прав на запись"_s;
    case ERROR_WRITE_PROTECT:
        return u"диск защищён от записи"_s;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return u"нет такой папки"_s;
    case ERROR_FILENAME_EXCED_RANGE:
        return u"слишком длинное имя файла"_s;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return u"файл занят другой программой"_s;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return u"диск недоступен (флешка вынута?)"_s;
    default:
        break;
    }
    return qt_error_string(systemError);
#else
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return u"на диске нет места"_s;
    case EFBIG:
        return u"файл больше, чем разрешено записывать"_s;
    case EACCES:
    case EPERM:
        return u"нет прав на запись"_s;
    case EROFS:
        return u"диск доступен только для чтения"_s;
    case ENOENT:
        return u"нет такой папки"_s;
    case ENOTDIR:
        return u"часть пути — не папка"_s;
    case ENAMETOOLONG:
        return u"слишком длинное имя файла"_s;
    case EISDIR:
        return notARegularFile(u"папка"_s);
    case ELOOP:
        return u"символические ссылки указывают друг на друга по кругу"_s;
    case EIO:
        return u"ошибка чтения или записи на диске (диск неисправен или отключён?)"_s;
    case ENXIO:
    case ENODEV:
        return u"устройство недоступно (флешка вынута?)"_s;
    case EBUSY:
    case ETXTBSY:
        return u"файл занят другой программой"_s;
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(systemError));
#endif
}

QString FileErrorText::notARegularFile(const QString &kind)
{
    return u"это не обычный файл, а "_s + kind;
}

QString FileErrorText::ownerNotKept(int systemError)
{
    const QString why = systemError == EPERM || systemError == EACCES ? u"нет прав"_s : reason(systemError);
    return u"новый файл не удалось передать владельцу прежнего, поэтому прежний файл оставлен как был. Причина: "_s
        + why;
}

QString FileErrorText::notConfirmedDurable(int systemError)
{
    return u"система не подтвердила, что запись сохранена на диске: "_s + reason(systemError)
        + u". Не выключайте компьютер и не вынимайте флешку: сохраните ещё раз, лучше и в другое место"_s;
}
