// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/FileErrorText.h"
#include "settings/ExistingIniFile.h"
#include "settings/IniDocument.h"
#include "settings/IniSyntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// A section of the file and the keys of it that the program keeps.
struct SectionKeys
{
    QString name;
    QStringList keys;
};

SectionKeys dataWindow()
{
    return {u"FORM1"_s, SettingsFile::keys()};
}

SectionKeys options()
{
    return {SettingsFile::optionsSection(), SettingsFile::optionKeys()};
}

// A value as it goes into its line: the line breaks the reader splits at
// become blanks, so a value cannot add lines, and a value that the reader
// would trim or unquote is put in double quotes, which the reader takes off
// again. Other separators stay: they end no line of this file.
QString storedValue(const QString &value)
{
    QString stored = value;
    stored.replace(u"\r\n"_s, u" "_s);
    stored.replace(u'\r', u' ');
    stored.replace(u'\n', u' ');
    if (!stored.isEmpty()
        && (stored.front().isSpace() || IniSyntax::isQuote(stored.front()) || stored.back().isSpace()
            || IniSyntax::isQuote(stored.back())))
        return u'"' + stored + u'"';
    return stored;
}

QList<IniDocument::KeyLine> keyLines(const SectionKeys &wanted, const QHash<QString, QString> &values)
{
    QList<IniDocument::KeyLine> lines;
    for (const QString &key : wanted.keys)
        lines.append({key, storedValue(values.value(key))});
    return lines;
}

// The writers' reason for this code speaks of writing.
bool deniesReading(int systemError)
{
#ifdef Q_OS_WIN
    return systemError == ERROR_ACCESS_DENIED;
#else
    return systemError == EACCES || systemError == EPERM;
#endif
}

} // namespace

QString SettingsFile::defaultPath()
{
#ifdef Q_OS_WIN
    // %APPDATA%\stelmar\conf.ini, which roams with the teacher's profile
    // beside the backups and the drafts (Qt's configuration folder there is
    // %LOCALAPPDATA%, which stays on one PC).
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/conf.ini"_s;
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/conf.ini"_s;
#endif
}

const QStringList &SettingsFile::keys()
{
    static const QStringList keys{u"Edit1Text"_s, u"Edit2Text"_s, u"Edit3Text"_s, u"Edit5Text"_s, u"Edit6Text"_s,
                                  u"Edit7Text"_s, u"Edit8Text"_s, u"Edit9Text"_s, u"Edit10Text"_s};
    return keys;
}

QStringList SettingsFile::systemPaths()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QStringList paths;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation)) {
        if (QDir::cleanPath(folder) != QDir::cleanPath(own))
            paths.append(folder + u"/conf.ini"_s);
    }
    return paths;
}

SettingsFile::SettingsFile(const QString &path, const QStringList &systemFiles)
    : m_path(path)
    , m_systemPaths(systemFiles)
{
    // The user's own file is no default for itself.
    m_systemPaths.removeAll(path);
}

QString SettingsFile::path() const
{
    return m_path;
}

QHash<QString, QString> SettingsFile::readSection(const QString &name, const QStringList &keys) const
{
    QHash<QString, QString> values = IniDocument(ExistingIniFile::readOrNone(m_path)).values(name, keys);
    addSystemDefaults(values, name, keys);
    return values;
}

void SettingsFile::addSystemDefaults(QHash<QString, QString> &values, const QString &name,
                                     const QStringList &keys) const
{
    for (const QString &systemPath : m_systemPaths) {
        const QHash<QString, QString> defaults =
            IniDocument(ExistingIniFile::readOrNone(systemPath)).values(name, keys);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            if (!values.contains(it.key()))
                values.insert(it.key(), it.value());
        }
    }
}

QHash<QString, QString> SettingsFile::read() const
{
    return readSection(dataWindow().name, dataWindow().keys);
}

QHash<QString, QString> SettingsFile::readOptions() const
{
    return readSection(options().name, options().keys);
}

Result SettingsFile::readOwnFile(QHash<QString, QString> &values, QHash<QString, QString> &optionValues) const
{
    values.clear();
    optionValues.clear();
    const auto failed = [this](const QString &reason) {
        return Result::failure(u"Не удалось прочитать "_s + QDir::toNativeSeparators(m_path) + u'\n' + reason);
    };
    // A name with nothing under it, a dangling link included, is a first run.
    if (!QFileInfo::exists(m_path))
        return Result::success();
    if (const QString kind = AtomicFile::nonRegularKind(m_path, true); !kind.isEmpty())
        return failed(FileErrorText::notARegularFile(kind));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = FileErrorText::lastSystemError();
        return failed(deniesReading(error) ? u"нет прав на чтение этого файла"_s : FileErrorText::reason(error));
    }
    bool readFailed = false;
    const QByteArray bytes = BoundedRead::upTo(file, IniSyntax::largestFile, &readFailed);
    if (readFailed)
        return failed(u"файл не удалось прочитать до конца: ошибка чтения на диске"_s);
    if (BoundedRead::isPastLimit(bytes, IniSyntax::largestFile))
        return failed(IniSyntax::tooLargeText());
    const IniDocument document(bytes);
    values = document.values(dataWindow().name, dataWindow().keys);
    optionValues = document.values(options().name, options().keys);
    return Result::success();
}

Result SettingsFile::read(QHash<QString, QString> &values, QHash<QString, QString> &optionValues) const
{
    const Result own = readOwnFile(values, optionValues);
    if (own) {
        addSystemDefaults(values, dataWindow().name, dataWindow().keys);
        addSystemDefaults(optionValues, options().name, options().keys);
    }
    return own;
}

const QString &SettingsFile::optionsSection()
{
    static const QString name = u"Stelmar"_s;
    return name;
}

const QStringList &SettingsFile::optionKeys()
{
    static const QStringList keys{finishedTextKey(), purposeKey()};
    return keys;
}

const QString &SettingsFile::purposeKey()
{
    static const QString key = u"Purpose"_s;
    return key;
}

const QString &SettingsFile::finishedTextKey()
{
    static const QString key = u"FinishedText"_s;
    return key;
}

Result SettingsFile::write(const QHash<QString, QString> &values) const
{
    return write(values, std::nullopt);
}

Result SettingsFile::write(const QHash<QString, QString> &values,
                           const std::optional<QHash<QString, QString>> &optionValues) const
{
    const auto refused = [this](const QString &reason) {
        return Result::failure(u"Не удалось записать "_s + QDir::toNativeSeparators(m_path) + u'\n' + reason);
    };

    if (const QString kind = AtomicFile::nonRegularKind(m_path, true); !kind.isEmpty())
        return refused(FileErrorText::notARegularFile(kind));
    // An existing file that cannot be read whole would lose its other sections.
    QByteArray oldBytes;
    if (const Result read = ExistingIniFile::read(m_path, oldBytes); !read)
        return refused(read.errorText());

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return refused(u"не удалось создать папку "_s + QDir::toNativeSeparators(folder));

    // Every line ends in CR LF, as the Windows program wrote the file.
    IniDocument document(oldBytes, IniDocument::Layout::WindowsProgram);
    document.setLines(dataWindow().name, keyLines(dataWindow(), values));
    if (optionValues) {
        // Only the options given are written: an option the caller does not
        // set keeps its line, or stays absent.
        SectionKeys given = options();
        given.keys.removeIf([&](const QString &key) { return !optionValues->contains(key); });
        document.setLines(given.name, keyLines(given, *optionValues));
    }
    // A settings folder may be read-only while conf.ini in it stays
    // writable: then the file is written in place.
    const QByteArray bytes = document.bytes();
    if (bytes.size() > IniSyntax::largestFile)
        return refused(IniSyntax::tooLargeToWriteText());
    const Result written = AtomicFile::write(m_path, bytes, {.directWriteFallback = true});
    if (!written)
        return refused(written.errorText());
    if (!written.isDurable())
        return Result::unconfirmed(u"Файл "_s + QDir::toNativeSeparators(m_path) + u" записан, но "_s
                                   + written.errorText() + u'.');
    return Result::success();
}
