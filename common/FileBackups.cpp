// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileBackups.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString timeFormat = u"yyyy-MM-dd HH-mm-ss"_s;

// "Name" and ".doc" of "Name.doc": the time goes in between, so that the
// version still opens with the program that opens the file.
struct NameParts
{
    QString base;
    QString suffix;
};

NameParts partsOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    return {info.completeBaseName(), suffix.isEmpty() ? QString() : u'.' + suffix};
}

// A version's name: the time of the save and the version's number, which
// orders the versions of a name. The clock may be wrong (a flat battery
// dates a save years back) or show one second for many saves: the number
// only grows, from the highest kept.
QString versionName(const NameParts &parts, const QString &time, qint64 sequence)
{
    return parts.base + u" ("_s + time + u", № "_s + QString::number(sequence) + u')' + parts.suffix;
}

// Also the names of earlier versions of the program: the time alone, or a
// second version within one second with its number after a comma.
QRegularExpression versionPattern(const NameParts &parts)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(parts.base)
                              + uR"( \((\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)(?:, (\d+))?(?:, № (\d+))?\))"_s
                              + QRegularExpression::escape(parts.suffix) + u'$');
}

struct Version
{
    // 0 for a version named by an earlier program: older than every numbered one.
    qint64 sequence;
    QString time;
    int number;
    QString path;
};

// The versions of a name in the folder, newest first.
QList<Version> versionsIn(const QString &folderPath, const QString &fileName)
{
    const QRegularExpression pattern = versionPattern(partsOf(fileName));
    QList<Version> versions;
    const QDir folder(folderPath);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            versions.append({match.captured(3).toLongLong(), match.captured(1), qMax(1, match.captured(2).toInt()),
                             folder.filePath(name)});
    }
    std::sort(versions.begin(), versions.end(), [](const Version &a, const Version &b) {
        if (a.sequence != b.sequence)
            return a.sequence > b.sequence;
        return a.time != b.time ? a.time > b.time : a.number > b.number;
    });
    return versions;
}

// Characteristics are small: a larger file is never compared, one past the
// second bound never read into memory.
constexpr qint64 largestCompared = qint64(64) * 1024 * 1024;
constexpr qint64 largestKept = qint64(1024) * 1024 * 1024;

// The bytes of a file, read to its end; false when a read failed, however
// much came before it.
bool readWhole(QFile &file, QByteArray &bytes)
{
    bool readFailed = false;
    bytes = BoundedRead::upTo(file, largestKept, &readFailed);
    return !readFailed && file.error() == QFileDevice::NoError && !BoundedRead::isPastLimit(bytes, largestKept);
}

bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || a.size() > largestCompared)
        return false;
    QByteArray aBytes;
    QByteArray bBytes;
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && readWhole(a, aBytes) && readWhole(b, bBytes)
        && aBytes == bBytes;
}

QString unreadable(const QFile &file)
{
    return file.error() == QFileDevice::PermissionsError ? u"файл не удалось прочитать: нет прав на чтение"_s
                                                         : u"файл не удалось прочитать"_s;
}

} // namespace

QString FileBackups::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/backups"_s;
}

FileBackups::FileBackups(const QString &folder, int versionsKept)
    : m_folder(folder)
    , m_versionsKept(qMax(1, versionsKept))
{
}

QString FileBackups::folder() const
{
    return m_folder;
}

Result FileBackups::keep(const QString &path, const QDateTime &when) const
{
    const QFileInfo target(path);
    if (!target.isFile())
        return Result::success();
    const auto failed = [&](const QString &reason) {
        return Result::failure(u"Не удалось сохранить прежнюю версию файла "_s
                               + QDir::toNativeSeparators(target.absoluteFilePath()) + u" в папку резервных копий "_s
                               + QDir::toNativeSeparators(m_folder) + u":\n"_s + reason);
    };

    const QList<Version> versions = versionsIn(m_folder, target.fileName());
    if (!versions.isEmpty() && sameBytes(versions.first().path, path))
        return Result::success();

    if (!QDir().mkpath(m_folder))
        return failed(u"папку не удалось создать"_s);
    const NameParts parts = partsOf(target.fileName());
    const QString time = when.toString(timeFormat);
    qint64 sequence = 0;
    for (const Version &version : versions)
        sequence = qMax(sequence, version.sequence);
    QString copy;
    // A link under the name, even one that leads nowhere, is not written through.
    while (copy.isEmpty() || QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        copy = QDir(m_folder).filePath(versionName(parts, time, ++sequence));
    // Through the atomic writer rather than a plain copy: the version is on
    // disk before the save replaces the original, a copy cut short leaves
    // no half version, and the reason is in Russian.
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return failed(unreadable(original));
    // A read that fails partway gives part of the file: that is no backup.
    QByteArray bytes;
    if (!readWhole(original, bytes))
        return failed(BoundedRead::isPastLimit(bytes, largestKept)
                          ? u"файл больше 1 ГБ"_s
                          : u"файл не удалось прочитать до конца (ошибка чтения на диске)"_s);
    original.close();
    const Result written = AtomicFile::write(copy, bytes);
    if (!written)
        return failed(written.errorText());

    // The new version is in place: now the oldest beyond the bound can go,
    // never the one just kept.
    const QList<Version> kept = versionsIn(m_folder, target.fileName());
    for (qsizetype i = m_versionsKept; i < kept.size(); ++i) {
        if (kept.at(i).path != copy)
            QFile::remove(kept.at(i).path);
    }
    // The version is there, but may yet be lost to a power cut: the save
    // goes on, and the teacher is told.
    if (!written.isDurable())
        return Result::unconfirmed(u"Прежняя версия файла "_s + QDir::toNativeSeparators(target.absoluteFilePath())
                                   + u" сохранена в папку резервных копий "_s + QDir::toNativeSeparators(m_folder)
                                   + u", но "_s + written.errorText() + u'.');
    return Result::success();
}

QStringList FileBackups::versionsOf(const QString &fileName) const
{
    QStringList paths;
    for (const Version &version : versionsIn(m_folder, fileName))
        paths += version.path;
    return paths;
}
