// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Characteristic.h"

#include "questionnaire/FinishedText.h"
#include "questionnaire/TextBuffer.h"

using namespace Qt::Literals::StringLiterals;

QString Characteristic::initialText()
{
    return u"Характеристика\n\n"_s;
}

namespace {

// What Windows keeps for its devices, with or without an extension and in
// any case; a trailing blank does not make it another name there.
bool isReservedOnWindows(QStringView stem)
{
    static const QStringList devices{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    static const QString portDigits = u"123456789\u00B9\u00B2\u00B3"_s;
    while (stem.endsWith(u' '))
        stem.chop(1);
    for (const QString &device : devices) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    return stem.size() == 4
        && (stem.first(3).compare(u"COM"_s, Qt::CaseInsensitive) == 0
            || stem.first(3).compare(u"LPT"_s, Qt::CaseInsensitive) == 0)
        && portDigits.contains(stem.at(3));
}

// Most file systems take names of up to 255 bytes; the stem is cut to
// leave room for a number the batch tool adds to a namesake's file and for
// any of the extensions.
constexpr qsizetype longestStemBytes = 200;

QString withinNameLength(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    QStringView stem = QStringView(name).first(dot);
    if (stem.toUtf8().size() <= longestStemBytes)
        return name;
    qsizetype bytes = 0;
    qsizetype kept = 0;
    while (kept < stem.size()) {
        const qsizetype width = stem.at(kept).isHighSurrogate() && kept + 1 < stem.size() ? 2 : 1;
        const qsizetype characterBytes = stem.sliced(kept, width).toUtf8().size();
        if (bytes + characterBytes > longestStemBytes)
            break;
        bytes += characterBytes;
        kept += width;
    }
    // Windows drops blanks and dots at the end of a name.
    stem = stem.first(kept);
    while (stem.endsWith(u' ') || stem.endsWith(u'.'))
        stem.chop(1);
    // Nothing left would make ".doc", a hidden file.
    return (stem.isEmpty() ? u"_"_s : stem.toString()) + name.sliced(dot);
}

} // namespace

QString Characteristic::suggestedFileName(const StudentRecord &record)
{
    const QString joined = record.Surname + u'_' + record.FirstName + u'_' + record.Patronymic + u".doc"_s;
    // A pupil's name must never lead the file out of the folder the teacher
    // picks, nor hold what Windows or Linux refuse in a file name, nor
    // invisible characters that make the name read other than it is (a
    // right-to-left override turns "cod.exe" round).
    static const QString forbidden = u"/\\:*?\"<>|"_s;
    QString name;
    name.reserve(joined.size());
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar character = joined.at(i);
        if (character.isHighSurrogate() && i + 1 < joined.size() && joined.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(character, joined.at(i + 1));
            ++i;
            if (QChar::category(codePoint) == QChar::Other_Format)
                name += u'_';
            else
                name += QStringView(joined).sliced(i - 1, 2);
            continue;
        }
        const QChar::Category category = character.category();
        const bool refused = forbidden.contains(character) || category == QChar::Other_Control
            || category == QChar::Other_Format || character.isSurrogate();
        name += refused ? QChar(u'_') : character;
    }
    // A name starting with a dot is hidden in the teacher's file manager.
    if (name.startsWith(u'.'))
        name[0] = u'_';
    if (isReservedOnWindows(QStringView(name).first(name.indexOf(u'.'))))
        name.prepend(u'_');
    return withinNameLength(name);
}

Characteristic::Characteristic(TextBuffer &buffer)
    : m_buffer(buffer)
{
}

QString Characteristic::text() const
{
    return m_buffer.text();
}

QString Characteristic::appendLine(const QString &line)
{
    // Two steps: the teacher's own text on the last line is ended first,
    // then the line goes in with its break. So an empty line stays a blank
    // line below the teacher's, and every later line has a break too.
    const bool endsWithBreak = m_buffer.length() == 0 || m_buffer.endsWith(u"\n");
    const QString appended = (endsWithBreak ? QString() : u"\n"_s) + line + u'\n';
    m_buffer.append(appended);
    return appended;
}

bool Characteristic::removeAppended(const QString &appended)
{
    if (appended.isEmpty() || !m_buffer.endsWith(appended))
        return false;
    m_buffer.chop(appended.size());
    return true;
}

void Characteristic::appendOpeningLines(const StudentRecord &record)
{
    if (record.style == StudentRecord::Style::Finished) {
        appendLine(FinishedText::compose(record, {}));
        return;
    }
    if (record.sex == StudentRecord::Sex::Girl) {
        appendLine(u"учащейся "_s + record.Grade + u" класса "_s + record.School + u" "_s + record.Surname + u"(ой) "_s
                   + record.FirstName + u"(и,ы) "_s + record.Patronymic + u"(ы) "_s + record.BirthYear
                   + u" года рождения."_s);
        appendLine(u"Проживающая по адресу: "_s + record.Address + u"."_s);
    } else {
        appendLine(u"учащегося "_s + record.Grade + u" класса "_s + record.School + u" "_s + record.Surname + u"(а) "_s
                   + record.FirstName + u"(а,я) "_s + record.Patronymic + u"а "_s + record.BirthYear
                   + u" года рождения."_s);
        appendLine(u"Проживающий по адресу: "_s + record.Address + u"."_s);
    }
    appendLine(u"Обучается в данной школе с __ класса. "_s);
}

bool Characteristic::appendClosingLines(const StudentRecord &record)
{
    if (m_closingAppended)
        return false;
    m_closingText = appendLine(QString());
    m_closingText += appendLine(u"Директор школы:        / "_s + record.Director + u" /"_s);
    m_closingText += appendLine(u"Классный руководитель:        / "_s + record.Teacher + u" /"_s);
    m_closingText += appendLine(u"дата __________"_s);
    m_closingAppended = true;
    return true;
}

bool Characteristic::removeClosingLines()
{
    if (!m_closingAppended || !removeAppended(m_closingText))
        return false;
    m_closingText.clear();
    m_closingAppended = false;
    return true;
}

bool Characteristic::hasClosingLines() const
{
    return m_closingAppended;
}

qsizetype Characteristic::closingLinesPosition() const
{
    if (!m_closingAppended || m_closingText.isEmpty() || !m_buffer.endsWith(m_closingText))
        return -1;
    return m_buffer.length() - m_closingText.size();
}

const QString &Characteristic::closingText() const
{
    return m_closingText;
}

void Characteristic::resumeClosingLines(bool appended, const QString &closingText)
{
    m_closingAppended = appended;
    m_closingText = appended ? closingText : QString();
}
