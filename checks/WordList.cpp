#include "checks/WordList.h"

#include "checks/TextWords.h"
#include "common/AtomicFile.h"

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

WordList::WordList(const QString &path)
    : m_path(path)
{
}

const QString &WordList::path() const
{
    return m_path;
}

Result WordList::load()
{
    m_words.clear();
    m_folded.clear();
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
    const QByteArray bytes = file.read(largestFile + 1);
    if (file.error() != QFileDevice::NoError)
        return Result::failure(
            tr("Не удалось прочитать словарь учителя %1: %2").arg(shown(m_path), file.errorString()));
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        QString word = line.trimmed();
        if (word.startsWith(QChar(0xFEFF)))
            word.remove(0, 1);
        if (!word.isEmpty() && !contains(word)) {
            m_words.append(word);
            m_folded.insert(TextWords::folded(word));
        }
    }
    return Result::success();
}

Result WordList::add(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'\n') || contains(trimmed))
        return Result::success();
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        return Result::failure(u"Не удалось добавить слово в словарь учителя: "_s + shown(m_path)
                               + u" не является обычным файлом."_s);
    if (!QDir().mkpath(info.absolutePath()))
        return Result::failure(u"Не удалось добавить слово в словарь учителя: не удалось создать папку "_s
                               + shown(info.absolutePath()) + u'.');

    QStringList words = m_words;
    words.append(trimmed);
    const Result written = AtomicFile::write(m_path, (words.join(u'\n') + u'\n').toUtf8());
    if (!written)
        return Result::failure(u"Не удалось добавить слово в словарь учителя "_s + shown(m_path) + u": "_s
                               + written.errorText());
    m_words = words;
    m_folded.insert(TextWords::folded(trimmed));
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
