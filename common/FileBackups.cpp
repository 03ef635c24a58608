#include "common/FileBackups.h"

#include "common/AtomicFile.h"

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

// A version's name: the time and, for a second version within one second,
// its number after a comma.
QString versionName(const NameParts &parts, const QString &time, int number)
{
    const QString count = number > 1 ? u", "_s + QString::number(number) : QString();
    return parts.base + u" ("_s + time + count + u')' + parts.suffix;
}

QRegularExpression versionPattern(const NameParts &parts)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(parts.base)
                              + uR"( \((\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)(?:, (\d+))?\))"_s
                              + QRegularExpression::escape(parts.suffix) + u'$');
}

// Characteristics are small: a larger file is never read into memory.
constexpr qint64 largestKept = qint64(64) * 1024 * 1024;

bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || a.size() > largestKept)
        return false;
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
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

    const QStringList versions = versionsOf(target.fileName());
    if (!versions.isEmpty() && sameBytes(versions.first(), path))
        return Result::success();

    if (!QDir().mkpath(m_folder))
        return failed(u"папку не удалось создать"_s);
    const NameParts parts = partsOf(target.fileName());
    const QString time = when.toString(timeFormat);
    QString copy;
    // A link under the name, even one that leads nowhere, is not written through.
    for (int number = 1; copy.isEmpty() || QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++number)
        copy = QDir(m_folder).filePath(versionName(parts, time, number));
    // Through the atomic writer rather than a plain copy: the version is on
    // disk before the save replaces the original, a copy cut short leaves
    // no half version, and the reason is in Russian.
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return failed(unreadable(original));
    const QByteArray bytes = original.readAll();
    if (original.error() != QFileDevice::NoError)
        return failed(unreadable(original));
    original.close();
    if (const Result written = AtomicFile::write(copy, bytes); !written)
        return failed(written.errorText());

    // The new version is in place: now the oldest beyond the bound can go.
    const QStringList kept = versionsOf(target.fileName());
    for (qsizetype i = m_versionsKept; i < kept.size(); ++i)
        QFile::remove(kept.at(i));
    return Result::success();
}

QStringList FileBackups::versionsOf(const QString &fileName) const
{
    const QRegularExpression pattern = versionPattern(partsOf(fileName));
    struct Version
    {
        QString time;
        int number;
        QString path;
    };
    QList<Version> versions;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            versions.append({match.captured(1), qMax(1, match.captured(2).toInt()), folder.filePath(name)});
    }
    std::sort(versions.begin(), versions.end(), [](const Version &a, const Version &b) {
        return a.time != b.time ? a.time > b.time : a.number > b.number;
    });
    QStringList paths;
    for (const Version &version : versions)
        paths += version.path;
    return paths;
}
