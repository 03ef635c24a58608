#include "student/SettingsFile.h"

#include "common/AtomicFile.h"
#include "common/Windows1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray utf16LeBom = QByteArrayLiteral("\xFF\xFE");
const QByteArray utf16BeBom = QByteArrayLiteral("\xFE\xFF");

// A section of the file and the keys of it that the program keeps.
struct SectionKeys
{
    QString name;
    QStringList keys;
};

SectionKeys form1()
{
    return {u"FORM1"_s, SettingsFile::keys()};
}

SectionKeys options()
{
    return {SettingsFile::optionsSection(), SettingsFile::optionKeys()};
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// A UTF-16 file may hold half of a surrogate pair, which no other encoding
// can store; it becomes the replacement character, as a broken UTF-8
// sequence does.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (character.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeWithoutBom(const QByteArray &bytes, QStringConverter::Encoding encoding, qsizetype bomSize)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return withoutLoneSurrogates(decoder.decode(QByteArrayView(bytes).sliced(bomSize)));
}

// A byte-order mark says UTF-8 or UTF-16. Without one the file is
// Windows-1251, as the Windows program wrote it, unless its non-ASCII bytes
// form valid UTF-8: an editor may have saved it so, and Russian text in
// Windows-1251 practically never forms valid UTF-8.
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8Bom))
        return decodeWithoutBom(bytes, QStringConverter::Utf8, utf8Bom.size());
    if (bytes.startsWith(utf16LeBom))
        return decodeWithoutBom(bytes, QStringConverter::Utf16LE, utf16LeBom.size());
    if (bytes.startsWith(utf16BeBom))
        return decodeWithoutBom(bytes, QStringConverter::Utf16BE, utf16BeBom.size());
    if (!isAscii(bytes) && Windows1251::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Windows1251::decode(bytes);
}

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

struct IniLine
{
    enum class Kind { Blank, Comment, Section, Key, Other };

    Kind kind = Kind::Blank;
    QStringView name;
    QStringView value;
};

bool isQuote(QChar character)
{
    return character == u'"' || character == u'\'';
}

// The private-profile reader's rules: blanks around names and values do not
// count, and one pair of like quotation marks around a whole value is taken off.
IniLine parseLine(QStringView line)
{
    const QStringView content = line.trimmed();
    if (content.isEmpty())
        return {};
    if (content.front() == u';')
        return {IniLine::Kind::Comment, {}, {}};
    if (content.front() == u'[') {
        const qsizetype close = content.indexOf(u']');
        const QStringView name = close < 0 ? content.sliced(1) : content.sliced(1, close - 1);
        return {IniLine::Kind::Section, name.trimmed(), {}};
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return {IniLine::Kind::Other, {}, {}};
    QStringView value = content.sliced(equals + 1).trimmed();
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return {IniLine::Kind::Key, content.first(equals).trimmed(), value};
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
        const IniLine parsed = parseLine(line);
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
        && (stored.front().isSpace() || isQuote(stored.front()) || stored.back().isSpace()
            || isQuote(stored.back())))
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

// Windows-1251 where it holds the text, as the Windows program wrote it.
// Bytes that would also read as valid UTF-8 get the byte-order mark instead,
// since without it the reader takes them for UTF-8.
QByteArray encode(const QString &text)
{
    bool storable = false;
    const QByteArray windowsBytes = Windows1251::encode(text, &storable);
    if (storable && (isAscii(windowsBytes) || !Windows1251::isValidUtf8(windowsBytes)))
        return windowsBytes;
    return utf8Bom + text.toUtf8();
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

SettingsFile::SettingsFile(const QString &path)
    : m_path(path)
{
}

QString SettingsFile::path() const
{
    return m_path;
}

QHash<QString, QString> SettingsFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return findSection(decode(file.readAll()), form1()).values;
}

QHash<QString, QString> SettingsFile::readOptions() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return findSection(decode(file.readAll()), options()).values;
}

const QString &SettingsFile::optionsSection()
{
    static const QString name = u"Stelmar"_s;
    return name;
}

const QStringList &SettingsFile::optionKeys()
{
    static const QStringList keys{finishedTextKey()};
    return keys;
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
        return Result::failure(u"Unable to write to "_s + QDir::toNativeSeparators(m_path) + u'\n' + reason);
    };

    // An existing file that cannot be read would lose its other sections.
    QString oldText;
    QFile existing(m_path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return refused(existing.errorString());
        oldText = decode(existing.readAll());
        existing.close();
    }

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return refused(u"Cannot create the folder "_s + QDir::toNativeSeparators(folder));

    QString text = mergedText(oldText, form1(), values);
    if (optionValues)
        text = mergedText(text, options(), *optionValues);
    const Result written = AtomicFile::write(m_path, encode(text));
    if (!written)
        return refused(written.errorText());
    return Result::success();
}
