// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Encoding = IniSyntax::Encoding;

// Cuts the bytes of an ini file into lines, looks up and sets keys among them, and joins the lines
// into bytes again. The constructor settles the encoding, the starting marks and the end for new
// lines, which later calls rely on. find() gives values() and setLines() indexes into m_lines,
// good only until a line is inserted. In the AsFound layout each line carries its original bytes
// beside its decoded text, and bytes() prefers them for lines that were not set.
qsizetype unitSize(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 1;
}

// The code unit at offset: a byte, or a UTF-16 unit of either order.
char16_t unitAt(const QByteArray &bytes, qsizetype offset, Encoding encoding)
{
    // Where char is signed, a byte from 0x80 up would become negative and spoil the unit it is
    // combined into.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (encoding == Encoding::Utf16LE)
        return char16_t(byte(offset) | byte(offset + 1) << 8);
    if (encoding == Encoding::Utf16BE)
        return char16_t(byte(offset) << 8 | byte(offset + 1));
    return byte(offset);
}

bool isLineBreak(char16_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

// The first match wins, so of two keys differing only in case the second is never found.
qsizetype keyIndex(const QStringList &keys, QStringView name)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (name.compare(keys.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList keysOf(const QList<IniDocument::KeyLine> &lines)
{
    QStringList keys;
    for (const IniDocument::KeyLine &line : lines)
        keys.append(line.key);
    return keys;
}

} // namespace

IniDocument::IniDocument(const QByteArray &bytes, Layout layout)
    : m_layout(layout)
    , m_encoding(IniSyntax::detect(bytes))
{
    // CR and LF are single code units in every encoding the file may have,
    // never part of a longer sequence, so lines can be cut apart as bytes.
    const qsizetype unit = unitSize(m_encoding);
    const qsizetype start = IniSyntax::textStart(bytes, m_encoding);
    // The end of the whole code units: a UTF-16 file may end in half of one.
    const qsizetype whole = bytes.size() - (bytes.size() - start) % unit;
    // With text from offset 2 in a UTF-16 file of 7 bytes, whole is 7 - 5 % 2 = 6 and the last
    // byte is the half unit. Single-byte units always leave a remainder of 0.
    m_halfCodeUnit = whole != bytes.size();
    // Half a unit alone reads as nothing.
    m_start = bytes.first(whole == start ? bytes.size() : start);
    qsizetype offset = m_start.size();
    while (offset < bytes.size()) {
        qsizetype textEnd = offset;
        while (textEnd < whole && !isLineBreak(unitAt(bytes, textEnd, m_encoding)))
            textEnd += unit;
        // Takes the half unit into the last line, so that its byte is kept in found.
        if (textEnd == whole)
            textEnd = bytes.size();
        qsizetype end = textEnd;
        if (end < bytes.size()) {
            const char16_t first = unitAt(bytes, end, m_encoding);
            end += unit;
            // CR LF makes one line end, not two. Checking end against whole first keeps unitAt()
            // from reading past the bytes.
            if (first == u'\r' && end < whole && unitAt(bytes, end, m_encoding) == u'\n')
                end += unit;
        }
        const QByteArray found = bytes.sliced(offset, textEnd - offset);
        // After a line end, half a unit reads as the replacement character.
        const QString text = !found.isEmpty() && found.size() < unit ? QString(QChar::ReplacementCharacter)
                                                                     : IniSyntax::decodeLine(found, m_encoding);
        // A last line without a line end gets an empty end, which setLines() tests before putting
        // anything after it.
        m_lines.append({text, found, bytes.sliced(textEnd, end - textEnd), true});
        offset = end;
    }
    // New lines end as the file's first line does.
    m_lineEnd = !m_lines.isEmpty() && !m_lines.first().end.isEmpty() ? m_lines.first().end
                                                                     : IniSyntax::encodeLine(u"\r\n"_s, m_encoding);
}

bool IniDocument::endsInHalfCodeUnit() const
{
    return m_halfCodeUnit;
}

IniDocument::Section IniDocument::find(const QString &name, const QStringList &keys) const
{
    Section section;
    // -1 stands for a key that has no line in the section.
    section.keyLines = QList<qsizetype>(keys.size(), -1);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const IniSyntax::Line parsed = IniSyntax::parse(m_lines.at(i).text);
        if (parsed.kind == IniSyntax::Line::Kind::Section) {
            // Any next header closes the section, so a later section of the same name is not
            // searched.
            if (section.header >= 0)
                break;
            // lastEntry starts at the header, so that keys added to an empty section go right
            // below it.
            if (parsed.name.compare(name, Qt::CaseInsensitive) == 0)
                section.header = section.lastEntry = i;
            continue;
        }
        if (section.header < 0)
            continue;
        // Blank lines and comments do not move lastEntry: with the header at 3, a key at 4 and a
        // blank line at 5, new keys are inserted at 5, ahead of the blank.
        if (parsed.kind != IniSyntax::Line::Kind::Blank && parsed.kind != IniSyntax::Line::Kind::Comment)
            section.lastEntry = i;
        const qsizetype index = parsed.kind == IniSyntax::Line::Kind::Key ? keyIndex(keys, parsed.name) : -1;
        if (index >= 0 && section.keyLines.at(index) < 0)
            section.keyLines[index] = i;
    }
    return section;
}

QHash<QString, QString> IniDocument::values(const QString &section, const QStringList &keys) const
{
    const Section found = find(section, keys);
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A key that was not found gets no entry, which tells it apart from a key with an empty
        // value.
        if (const qsizetype line = found.keyLines.at(i); line >= 0)
            values.insert(keys.at(i), IniSyntax::parse(m_lines.at(line).text).value.toString());
    }
    return values;
}

IniDocument::Line IniDocument::newLine(const QString &text) const
{
    return {text, {}, m_lineEnd, false};
}

bool IniDocument::isEmptyLine(const Line &line) const
{
    return m_layout == Layout::AsFound ? line.text.isEmpty() : line.text.trimmed().isEmpty();
}

void IniDocument::setLines(const QString &section, const QList<KeyLine> &lines)
{
    // Looked up once for all the lines. Replacing a line keeps the indexes valid, and insertions
    // wait until every replacement is done.
    const Section found = find(section, keysOf(lines));
    QList<Line> added;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line line = newLine(lines.at(i).key + u'=' + lines.at(i).storedValue);
        if (const qsizetype index = found.keyLines.at(i); index >= 0) {
            // The replaced line keeps its own line end, even an empty one at the end of the file.
            line.end = m_lines.at(index).end;
            m_lines[index] = line;
        } else {
            added.append(line);
        }
    }
    if (found.header >= 0) {
        if (added.isEmpty())
            return;
        // The last entry may be the file's last line with no line end; the first added key would
        // otherwise run on in the same line.
        if (m_lines.at(found.lastEntry).end.isEmpty())
            m_lines[found.lastEntry].end = m_lineEnd;
        // Adding i keeps the given order: after entry 4, two new lines land at 5 and 6.
        for (qsizetype i = 0; i < added.size(); ++i)
            m_lines.insert(found.lastEntry + 1 + i, added.at(i));
        return;
    }
    if (!m_lines.isEmpty()) {
        if (m_lines.last().end.isEmpty())
            m_lines.last().end = m_lineEnd;
        // An empty document skips this, so its first section starts without a line above it.
        if (!isEmptyLine(m_lines.last()))
            m_lines.append(newLine(QString()));
    }
    m_lines.append(newLine(u'[' + section + u']'));
    m_lines.append(added);
}

QByteArray IniDocument::bytes() const
{
    // This layout encodes all the text anew; the stored bytes, line ends and starting marks are
    // not used.
    if (m_layout == Layout::WindowsProgram) {
        QString text;
        for (const Line &line : m_lines)
            text += line.text + u"\r\n"_s;
        return IniSyntax::encode(text);
    }
    QByteArray bytes = m_start;
    // Found bytes are written as they were, since decoding and encoding again need not give the
    // same bytes.
    for (const Line &line : m_lines)
        bytes += (line.isFound ? line.found : IniSyntax::encodeLine(line.text, m_encoding)) + line.end;
    return bytes;
}
