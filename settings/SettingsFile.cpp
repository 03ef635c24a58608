#include "settings/SettingsFile.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/FileErrorText.h"
#include "settings/ExistingIniFile.h"
#include "settings/IniSyntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <functional>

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

using IniLine = IniSyntax::Line;

// Calls visit for every line of text, without its line end (CR LF, LF or a
// lone CR), until visit returns false.
void forEachLine(QStringView text, const std::function<bool(QStringView)> &visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (!visit(text.sliced(start, end - start)) || end == text.size())
            return;
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
}

qsizetype keyIndex(const QStringList &keys, QStringView name)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (name.compare(keys.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// What the first section of the name holds, as line numbers counted from 0.
// Later sections of that name and later lines of a key already seen are
// ignored, as the Windows reader ignores them.
struct Form1Section
{
    qsizetype headerLine = -1;
    // The last line of the section that is neither blank nor a comment.
    qsizetype lastEntryLine = -1;
    QList<qsizetype> keyLines;
    QHash<QString, QString> values;
};

Form1Section findSection(QStringView text, const SectionKeys &wanted)
{
    Form1Section section;
    section.keyLines = QList<qsizetype>(wanted.keys.size(), -1);
    qsizetype lineNumber = -1;
    forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        const IniLine parsed = IniSyntax::parse(line);
        if (parsed.kind == IniLine::Kind::Section) {
            if (section.headerLine >= 0)
                return false;
            if (parsed.name.compare(wanted.name, Qt::CaseInsensitive) == 0)
                section.headerLine = section.lastEntryLine = lineNumber;
            return true;
        }
        if (section.headerLine < 0)
            return true;
        if (parsed.kind != IniLine::Kind::Blank && parsed.kind != IniLine::Kind::Comment)
            section.lastEntryLine = lineNumber;
        const qsizetype index = parsed.kind == IniLine::Kind::Key ? keyIndex(wanted.keys, parsed.name) : -1;
        if (index >= 0 && section.keyLines[index] < 0) {
            section.keyLines[index] = lineNumber;
            section.values.insert(wanted.keys.at(index), parsed.value.toString());
        }
        return true;
    });
    return section;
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

QString keyLine(const SectionKeys &wanted, const QHash<QString, QString> &values, qsizetype index)
{
    const QString &key = wanted.keys.at(index);
    return key + u'=' + storedValue(values.value(key)) + u"\r\n"_s;
}

QString appendedKeyLines(const SectionKeys &wanted, const QHash<QString, QString> &values,
                         const Form1Section &section)
{
    QString lines;
    for (qsizetype i = 0; i < section.keyLines.size(); ++i) {
        if (section.keyLines.at(i) < 0)
            lines += keyLine(wanted, values, i);
    }
    return lines;
}

// The file's text with the nine keys' lines of FORM1 rewritten, the missing
// ones added after the section's last entry, and every other line kept.
QString mergedText(QStringView oldText, const SectionKeys &wanted, const QHash<QString, QString> &values)
{
    const Form1Section section = findSection(oldText, wanted);
    QString text;
    text.reserve(oldText.size() + 1024);
    qsizetype lineNumber = -1;
    bool endsWithBlankLine = true;
    forEachLine(oldText, [&](QStringView line) {
        ++lineNumber;
        const qsizetype index = section.keyLines.indexOf(lineNumber);
        if (index >= 0) {
            text += keyLine(wanted, values, index);
        } else {
            text += line;
            text += u"\r\n"_s;
        }
        if (lineNumber == section.lastEntryLine)
            text += appendedKeyLines(wanted, values, section);
        endsWithBlankLine = line.trimmed().isEmpty();
        return true;
    });
    if (section.headerLine < 0) {
        if (!endsWithBlankLine)
            text += u"\r\n"_s;
        text += u'[' + wanted.name + u"]\r\n"_s + appendedKeyLines(wanted, values, section);
    }
    return text;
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
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/conf.ini"_s;
}

const QStringList &SettingsFile::keys()
{
    static const QStringList keys{u"Edit1Text"_s, u"Edit2Text"_s, u"Edit3Text"_s,
                                  u"Edit5Text"_s, u"Edit6Text"_s, u"Edit7Text"_s,
                                  u"Edit8Text"_s, u"Edit9Text"_s, u"Edit10Text"_s};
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
    QHash<QString, QString> values = findSection(IniSyntax::decode(readBytes(m_path)), SectionKeys{name, keys}).values;
    addSystemDefaults(values, name, keys);
    return values;
}

void SettingsFile::addSystemDefaults(QHash<QString, QString> &values, const QString &name,
                                     const QStringList &keys) const
{
    for (const QString &systemPath : m_systemPaths) {
        const QHash<QString, QString> defaults =
            findSection(IniSyntax::decode(readBytes(systemPath)), SectionKeys{name, keys}).values;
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
    const QString text = IniSyntax::decode(bytes);
    values = findSection(text, dataWindow()).values;
    optionValues = findSection(text, options()).values;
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

QByteArray SettingsFile::readBytes(const QString &path)
{
    // Only a regular file is read: a FIFO in its place would hold the
    // window up until something wrote to it, a device might never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = BoundedRead::upTo(file, IniSyntax::largestFile);
    return BoundedRead::isPastLimit(bytes, IniSyntax::largestFile) ? QByteArray() : bytes;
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
    const QString oldText = IniSyntax::decode(oldBytes);

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return refused(u"не удалось создать папку "_s + QDir::toNativeSeparators(folder));

    QString text = mergedText(oldText, dataWindow(), values);
    if (optionValues) {
        // Only the options given are written: an option the caller does not
        // set keeps its line, or stays absent.
        SectionKeys given = options();
        given.keys.removeIf([&](const QString &key) { return !optionValues->contains(key); });
        text = mergedText(text, given, *optionValues);
    }
    // A settings folder may be read-only while conf.ini in it stays
    // writable: then the file is written in place.
    const QByteArray bytes = IniSyntax::encode(text);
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
