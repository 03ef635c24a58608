#include "settings/PreferencesFile.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "settings/ExistingIniFile.h"
#include "settings/IniSyntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Encoding = IniSyntax::Encoding;

// One line of the file as bytes: where it starts, where its text ends and
// where its line end (CR LF, LF or CR, or none on the last line) ends.
struct ByteLine
{
    qsizetype start = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

qsizetype unitSize(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 1;
}

// The code unit at offset: a byte, or a UTF-16 unit of either order.
char16_t unitAt(const QByteArray &bytes, qsizetype offset, Encoding encoding)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (encoding == Encoding::Utf16LE)
        return char16_t(byte(offset) | byte(offset + 1) << 8);
    if (encoding == Encoding::Utf16BE)
        return char16_t(byte(offset) << 8 | byte(offset + 1));
    return byte(offset);
}

// CR and LF are single units in every encoding the file may have, never
// part of a longer sequence, so lines can be cut apart as bytes.
// The end of the whole code units: a UTF-16 file may end in half of one.
qsizetype usableEnd(const QByteArray &bytes, Encoding encoding)
{
    return bytes.size() - qMax<qsizetype>(0, bytes.size() - IniSyntax::bomSize(encoding)) % unitSize(encoding);
}

QList<ByteLine> splitLines(const QByteArray &bytes, Encoding encoding)
{
    const qsizetype unit = unitSize(encoding);
    const qsizetype usable = usableEnd(bytes, encoding);
    QList<ByteLine> lines;
    qsizetype offset = IniSyntax::textStart(bytes, encoding);
    while (offset < usable) {
        ByteLine line{offset, offset, offset};
        while (line.textEnd < usable && unitAt(bytes, line.textEnd, encoding) != u'\r'
               && unitAt(bytes, line.textEnd, encoding) != u'\n')
            line.textEnd += unit;
        line.end = line.textEnd;
        if (line.end < usable) {
            const char16_t first = unitAt(bytes, line.end, encoding);
            line.end += unit;
            if (first == u'\r' && line.end < usable && unitAt(bytes, line.end, encoding) == u'\n')
                line.end += unit;
        }
        lines.append(line);
        offset = line.end;
    }
    return lines;
}

// The lines of the section and of its key, as indexes into the file's lines.
struct SectionLines
{
    qsizetype header = -1;
    qsizetype lastEntry = -1;
    qsizetype key = -1;
    QString value;
};

SectionLines findSection(const QByteArray &bytes, const QList<ByteLine> &lines, Encoding encoding,
                         const QString &section, const QString &key)
{
    SectionLines found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView text = QByteArrayView(bytes).sliced(lines[i].start, lines[i].textEnd - lines[i].start);
        const QString decoded = IniSyntax::decodeLine(text, encoding);
        const IniSyntax::Line parsed = IniSyntax::parse(decoded);
        if (parsed.kind == IniSyntax::Line::Kind::Section) {
            // The first section of the name counts, as the Windows reader has it.
            if (found.header >= 0)
                break;
            if (parsed.name.compare(section, Qt::CaseInsensitive) == 0)
                found.header = found.lastEntry = i;
            continue;
        }
        if (found.header < 0)
            continue;
        if (parsed.kind != IniSyntax::Line::Kind::Blank && parsed.kind != IniSyntax::Line::Kind::Comment)
            found.lastEntry = i;
        if (parsed.kind == IniSyntax::Line::Kind::Key && found.key < 0
            && parsed.name.compare(key, Qt::CaseInsensitive) == 0) {
            found.key = i;
            found.value = parsed.value.toString();
        }
    }
    return found;
}

QByteArray stored(const QString &value)
{
    return QUrl::toPercentEncoding(value, "/\\:()_-.,~"_ba);
}

QString unstored(const QString &value)
{
    // A value typed by hand may hold other characters: they are taken as they are.
    for (const QChar character : value) {
        if (character.unicode() >= 0x80)
            return value;
    }
    // A U+FEFF at the start is part of the value, not a byte-order mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArray::fromPercentEncoding(value.toLatin1()));
}

// The value under key in path's section, if the file holds one.
std::optional<QString> storedValue(const QString &path, const QString &section, const QString &key)
{
    // A FIFO or a device in its place would hold the window up, or never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = BoundedRead::upTo(file, IniSyntax::largestFile);
    if (BoundedRead::isPastLimit(bytes, IniSyntax::largestFile))
        return std::nullopt;
    const Encoding encoding = IniSyntax::detect(bytes);
    const SectionLines found = findSection(bytes, splitLines(bytes, encoding), encoding, section, key);
    if (found.key < 0)
        return std::nullopt;
    return unstored(found.value);
}
} // namespace

PreferencesFile::PreferencesFile(const QString &section, const QString &path, const QStringList &systemFiles)
    : m_section(section)
    , m_path(path)
    , m_systemPaths(systemFiles)
{
    m_systemPaths.removeAll(path);
}

QString PreferencesFile::section() const
{
    return m_section;
}

QString PreferencesFile::path() const
{
    return m_path;
}

QString PreferencesFile::value(const QString &key, const QString &fallback) const
{
    for (const QString &path : QStringList{m_path} + m_systemPaths) {
        if (const std::optional<QString> stored = storedValue(path, m_section, key))
            return *stored;
    }
    return fallback;
}

Result PreferencesFile::setValue(const QString &key, const QString &value) const
{
    const auto refused = [this](const QString &reason) {
        return Result::failure(u"Не удалось записать настройки в файл "_s + QDir::toNativeSeparators(m_path) + u":\n"_s
                               + reason);
    };
    if (m_section.compare(u"FORM1"_s, Qt::CaseInsensitive) == 0)
        return refused(u"раздел FORM1 принадлежит окну данных"_s);

    // An existing file that cannot be read whole would lose everything else in it.
    QByteArray bytes;
    if (const Result read = ExistingIniFile::read(m_path, bytes); !read)
        return refused(read.errorText());

    const Encoding encoding = IniSyntax::detect(bytes);
    // Whatever went after half a UTF-16 code unit would change how the
    // text before it reads.
    if (usableEnd(bytes, encoding) != bytes.size())
        return refused(u"файл в кодировке UTF-16 обрывается на середине знака"_s);
    const QList<ByteLine> lines = splitLines(bytes, encoding);
    const SectionLines found = findSection(bytes, lines, encoding, m_section, key);
    // New lines end as the file's first line does.
    QByteArray lineEnd = IniSyntax::encodeLine(u"\r\n"_s, encoding);
    if (!lines.isEmpty() && lines.first().end > lines.first().textEnd)
        lineEnd = bytes.mid(lines.first().textEnd, lines.first().end - lines.first().textEnd);
    const QByteArray keyLine = IniSyntax::encodeLine(key + u'=' + QString::fromLatin1(stored(value)), encoding);

    QByteArray text = bytes;
    if (found.key >= 0) {
        const ByteLine &line = lines.at(found.key);
        text.replace(line.start, line.textEnd - line.start, keyLine);
    } else if (found.header >= 0) {
        const ByteLine &line = lines.at(found.lastEntry);
        const QByteArray end = line.end > line.textEnd ? QByteArray() : lineEnd;
        text.insert(line.end, end + keyLine + lineEnd);
    } else {
        QByteArray section;
        if (!lines.isEmpty()) {
            const ByteLine &last = lines.last();
            if (last.end == last.textEnd)
                section += lineEnd;
            if (last.textEnd > last.start)
                section += lineEnd;
        }
        section += IniSyntax::encodeLine(u'[' + m_section + u']', encoding) + lineEnd + keyLine + lineEnd;
        text += section;
    }

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return refused(u"папку не удалось создать"_s);
    // As for the edits: a read-only settings folder with a writable conf.ini
    // gets the file written in place.
    if (text.size() > IniSyntax::largestFile)
        return refused(IniSyntax::tooLargeToWriteText());
    const Result written = AtomicFile::write(m_path, text, { .directWriteFallback = true });
    if (!written)
        return refused(written.errorText());
    return Result::success();
}
