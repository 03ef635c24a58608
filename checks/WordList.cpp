// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/WordList.h"

#include "checks/TextWords.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/FileBackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// Far more than any teacher adds; a bigger file is not a word list.
const qint64 largestFile = 4 * 1024 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString WordList::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/words.txt"_s;
}

WordList::WordList(const QString &path, const QString &backupsFolder)
    : m_path(path)
    , m_backupsFolder(backupsFolder)
{
}

const QString &WordList::path() const
{
    return m_path;
}

// The words of the file as it is on disk, read whole: a missing file is an
// empty list; what cannot be read to its end is an error, never a shorter
// list.
Result WordList::readFile(QStringList &words) const
{
    words.clear();
    const QFileInfo info(m_path);
    if (!info.exists())
        return Result::success();
    // A pipe or a device would block the program or never end.
    if (!info.isFile())
        return Result::failure(tr("Словарь учителя %1 не является обычным файлом.").arg(shown(m_path)));
    if (info.size() > largestFile)
        return Result::failure(tr("Словарь учителя %1 слишком велик (больше 4 МБ).").arg(shown(m_path)));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            tr("Не удалось прочитать словарь учителя %1: %2").arg(shown(m_path), file.errorString()));
    bool readFailed = false;
    const QByteArray bytes = BoundedRead::upTo(file, largestFile, &readFailed);
    if (readFailed || file.error() != QFileDevice::NoError)
        return Result::failure(
            tr("Не удалось прочитать словарь учителя %1 до конца (ошибка чтения на диске).").arg(shown(m_path)));
    if (BoundedRead::isPastLimit(bytes, largestFile))
        return Result::failure(tr("Словарь учителя %1 слишком велик (больше 4 МБ).").arg(shown(m_path)));
    QSet<QString> folded;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        QString word = line.trimmed();
        if (word.startsWith(QChar(0xFEFF)))
            word.remove(0, 1);
        if (!word.isEmpty() && !folded.contains(TextWords::folded(word))) {
            words.append(word);
            folded.insert(TextWords::folded(word));
        }
    }
    return Result::success();
}

Result WordList::load()
{
    m_words.clear();
    m_folded.clear();
    QStringList words;
    const Result read = readFile(words);
    if (!read)
        return read;
    m_words = words;
    for (const QString &word : std::as_const(m_words))
        m_folded.insert(TextWords::folded(word));
    return Result::success();
}

Result WordList::add(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'\n') || contains(trimmed))
        return Result::success();
    const QString failed = u"Не удалось добавить слово в словарь учителя "_s + shown(m_path) + u": "_s;
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        return Result::failure(failed + u"это не обычный файл."_s);
    if (!QDir().mkpath(info.absolutePath()))
        return Result::failure(failed + u"не удалось создать папку "_s + shown(info.absolutePath()) + u'.');

    // The file is read again, whole, right before it is rewritten: a list
    // that could not be read (or was read only in part) is never written
    // over, and words another copy of the program added stay.
    QStringList words;
    if (const Result read = readFile(words); !read)
        return Result::failure(failed
                               + u"его не удалось прочитать целиком, а записать его заново значило бы "
                                 u"потерять слова в нём.\n"_s
                               + read.errorText());
    // The list as it was stays among the backups, as a replaced
    // characteristic does.
    const FileBackups backups(m_backupsFolder.isEmpty() ? FileBackups::defaultFolder() : m_backupsFolder);
    const Result kept = backups.keep(m_path);
    if (!kept)
        return Result::failure(failed + kept.errorText());
    words.append(trimmed);
    const Result written = AtomicFile::write(m_path, (words.join(u'\n') + u'\n').toUtf8());
    if (!written)
        return Result::failure(failed + written.errorText());
    m_words = words;
    m_folded.clear();
    for (const QString &each : std::as_const(m_words))
        m_folded.insert(TextWords::folded(each));
    if (!written.isDurable())
        return Result::unconfirmed(u"Слово добавлено в словарь учителя "_s + shown(m_path) + u", но "_s
                                   + written.errorText() + u'.');
    if (!kept.isDurable())
        return Result::unconfirmed(u"Слово добавлено в словарь учителя "_s + shown(m_path) + u". "_s
                                   + kept.errorText());
    return Result::success();
}

bool WordList::contains(const QString &word) const
{
    return m_folded.contains(TextWords::folded(word));
}

const QStringList &WordList::words() const
{
    return m_words;
}
