// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassFile.h"

#include "classes/CsvReader.h"
#include "classes/SpreadsheetText.h"
#include "common/BoundedRead.h"
#include "common/ByteOrderMark.h"
#include "common/VisibleText.h"
#include "common/Windows1251.h"
#include "questionnaire/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns a class file must have, in the order messages list them: the
// ten details, then one answer column per question.
constexpr int detailColumnCount = 10;
// Indexes into columnNames(). The columns from surnameColumn to sexColumn, 6 to 9, are the ones
// isRequired() asks for whatever the mode.
constexpr int surnameColumn = 6;
constexpr int sexColumn = 9;
constexpr int columnCount = detailColumnCount + QuestionnaireSize::questionCount;
// The column of the saved file's name comes after those, and is never required.
constexpr int fileColumnIndex = columnCount;
// One more than columnCount, so that arrays indexed by column have room for fileColumnIndex.
constexpr int knownColumnCount = columnCount + 1;
// Stands for a column the header lacks; being negative, it cannot be mistaken for a field's index.
constexpr qsizetype noField = -1;

const QStringList &columnNames()
{
    // Built once, on the first call. The order must agree with the column constants and with the
    // pointers in detailField(), since a column is known everywhere by its index here. Question n
    // stands at detailColumnCount + n - 1, so Q1 is at 10.
    static const QStringList names = [] {
        QStringList list{u"School"_s,  u"Teacher"_s, u"Director"_s,  u"Grade"_s,      u"BirthYear"_s,
                         u"Address"_s, u"Surname"_s, u"FirstName"_s, u"Patronymic"_s, u"Sex"_s};
        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
            list.append(u"Q"_s + QString::number(question));
        list.append(ClassFile::fileColumn());
        return list;
    }();
    return names;
}

bool isRequired(int column, ClassFile::Columns required)
{
    if (column >= columnCount)
        return false;
    // With any value but Every, only Surname, FirstName, Patronymic and Sex must be there.
    return required == ClassFile::Columns::Every || (column >= surnameColumn && column <= sexColumn);
}

QString *detailField(StudentRecord &record, int column)
{
    QString *const fields[] = {&record.School,  &record.Teacher,   &record.Director,
                               &record.Grade,   &record.BirthYear, &record.Address,
                               &record.Surname, &record.FirstName, &record.Patronymic};
    // Sex is kept as an enum and not as text, so it has no pointer here. The array holds the nine
    // columns before it, 0 to 8; for any later column the result is null, so a caller that
    // dereferences it must stay below sexColumn.
    return column < sexColumn ? fields[column] : nullptr;
}

QString linePrefix(int line)
{
    return ClassFile::tr("line %1: ").arg(line);
}

// A cell's value as messages show it: in quotes, short, and with what
// could drive a terminal escaped.
QString shown(const QString &value)
{
    constexpr qsizetype longest = 40;
    if (value.size() <= longest)
        return u'\'' + VisibleText::escaped(value) + u'\'';
    // The cut must not split a surrogate pair: when the 40th unit is the first half of one, only
    // 39 are kept.
    const qsizetype kept = value.at(longest - 1).isHighSurrogate() ? longest - 1 : longest;
    return u'\'' + VisibleText::escaped(value.left(kept)) + u"…'"_s;
}

// Fields of white space alone count as blank, and so does a record with no fields at all.
bool isBlank(const CsvRecord &record)
{
    for (const QString &field : record.fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

bool holdsNul(const QString &text)
{
    return text.contains(QChar(0));
}

// How far bytes that are not valid UTF-8 are from it: the sequences of
// two bytes or more that are valid, the bytes that are not, and where the
// first of those is.
struct Utf8Scan
{
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
    // Stays -1 while no invalid byte has been found.
    qsizetype firstInvalid = -1;
};

// The length of the valid UTF-8 sequence at offset, 0 when there is none.
qsizetype utf8SequenceAt(QByteArrayView bytes, qsizetype offset)
{
    // Past the end this reads as 0, which is no continuation byte, so a sequence cut short by the
    // end of the bytes fails without a bounds check of its own.
    const auto at = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned lead = at(offset);
    const auto continues = [&](qsizetype count) {
        for (qsizetype i = 1; i <= count; ++i) {
            // A continuation byte has 10 as its top two bits.
            if ((at(offset + i) & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms.
    // None of them matches a range here, so they end at the final return 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continues(1) ? 2 : 0;
    // The second byte's range rules out overlong forms, surrogates and
    // what lies past U+10FFFF.
    const unsigned second = at(offset + 1);
    if (lead >= 0xE0 && lead <= 0xEF) {
        const bool inRange = lead == 0xE0 ? second >= 0xA0 : lead == 0xED ? second <= 0x9F : true;
        return inRange && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const bool inRange = lead == 0xF0 ? second >= 0x90 : lead == 0xF4 ? second <= 0x8F : true;
        return inRange && continues(3) ? 4 : 0;
    }
    return 0;
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    for (qsizetype offset = 0; offset < bytes.size();) {
        const qsizetype length = utf8SequenceAt(bytes, offset);
        if (length == 0) {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = offset;
            ++scan.invalid;
            // Only one byte is passed over, so the rest of a broken sequence is judged anew. In E2
            // 82 41 both E2 and 82 count as invalid, and 41 is then read as plain ASCII.
            ++offset;
            continue;
        }
        if (length > 1)
            ++scan.multiByte;
        offset += length;
    }
    return scan;
}

// A file typed in UTF-8 with a stray byte (pasted from elsewhere, or cut
// short) has far more valid sequences than broken ones; Windows-1251
// Russian text has almost no valid ones (an upper-case letter before "»"
// or "ё" is one), and a broken byte after nearly every letter.
bool isMostlyUtf8(const Utf8Scan &scan)
{
    // Equal counts are enough. Text with one stray byte and no valid multi-byte sequence gives 0
    // against 1, so it is not taken for UTF-8 and parse() goes on to Windows-1251.
    return scan.invalid > 0 && scan.multiByte >= scan.invalid;
}

// "line 3, byte 17: 0xFF": the physical line as CsvReader counts them, and
// the byte within it, counting from 1.
QString bytePosition(QByteArrayView bytes, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        // In "\r\n" only the "\n" counts, so the pair is one line break; a "\r" on its own is one
        // too.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    // The offset must lie within the bytes. parse() passes firstInvalid only when isMostlyUtf8()
    // has seen at least one invalid byte, so it is not -1 there.
    const auto byte = static_cast<unsigned char>(bytes[offset]);
    return ClassFile::tr("line %1, byte %2: 0x%3")
        .arg(line)
        .arg(offset - lineStart + 1)
        .arg(QString::number(byte, 16).toUpper().rightJustified(2, u'0'));
}

// The header row as read with one delimiter, and where it puts each column.
struct HeaderLayout
{
    CsvRecord record;
    // For each column, the index of its field in a row. The braces set it to 0, which would send
    // every column to the first field, so readHeader() fills it with noField before use.
    std::array<qsizetype, knownColumnCount> fieldOf{};
    // How many different known columns the header names; betterHeader() compares the two readings
    // by it.
    int recognised = 0;
    // The first column found a second time, or empty when there is none.
    QString namedTwice;

    // What messages call a field: its column's name as the header spells it.
    QString fieldName(qsizetype field) const
    {
        // The field may lie past the header's end; it is then called by its number, counting from
        // 1, as is a field with an empty heading.
        const QString name = field < record.fields.size() ? record.fields.at(field).trimmed() : QString();
        return name.isEmpty() ? ClassFile::tr("column %1").arg(field + 1) : VisibleText::escaped(name);
    }
};

// Leaves the reader just after the header, so that parseText() can go on with the rows from the
// same reader.
HeaderLayout readHeader(CsvReader &reader)
{
    HeaderLayout header;
    header.fieldOf.fill(noField);
    while (!reader.atEnd()) {
        header.record = reader.next();
        // Blank rows above the header are passed over. A record with a problem ends the search
        // even when it looks blank, so that checkHeader() can report it.
        if (header.record.problem != CsvRecord::Problem::None || !isBlank(header.record))
            break;
    }
    const QStringList &names = columnNames();
    for (qsizetype field = 0; field < header.record.fields.size(); ++field) {
        const QString name = header.record.fields.at(field).trimmed();
        for (int column = 0; column < knownColumnCount; ++column) {
            // Letter case and surrounding spaces do not matter, and a heading that matches no
            // known name is ignored.
            if (name.compare(names.at(column), Qt::CaseInsensitive) != 0)
                continue;
            // The first field with the name keeps the column. The second is only noted, and
            // checkHeader() then refuses the file, as it could not be told which of the two is
            // meant.
            if (header.fieldOf[column] != noField) {
                if (header.namedTwice.isEmpty())
                    header.namedTwice = names.at(column);
            } else {
                header.fieldOf[column] = field;
                ++header.recognised;
            }
        }
    }
    return header;
}

Result checkHeader(const HeaderLayout &header, ClassFile::Columns required)
{
    const CsvRecord &record = header.record;
    const QString prefix = linePrefix(record.line);
    // Quote problems come first: a misplaced quote changes where fields begin and end, so a
    // message about missing columns would mislead.
    if (record.problem == CsvRecord::Problem::UnclosedQuote)
        return Result::failure(prefix + ClassFile::tr("the header has a quote that is never closed"));
    if (record.problem == CsvRecord::Problem::TextAfterQuote)
        return Result::failure(prefix + ClassFile::tr("the header has text after a closing quote"));
    if (isBlank(record))
        return Result::failure(ClassFile::tr("the class file is empty: it has no header row"));
    for (const QString &field : record.fields) {
        if (holdsNul(field))
            return Result::failure(prefix + ClassFile::tr("the header holds a NUL byte"));
    }
    if (!header.namedTwice.isEmpty())
        return Result::failure(prefix + ClassFile::tr("the header names the column %1 twice").arg(header.namedTwice));
    QStringList missing;
    for (int column = 0; column < columnCount; ++column) {
        if (header.fieldOf[column] == noField && isRequired(column, required))
            missing.append(columnNames().at(column));
    }
    if (missing.isEmpty())
        return Result::success();
    QString message = prefix
        + (missing.size() == 1 ? ClassFile::tr("the header lacks the column %1")
                               : ClassFile::tr("the header lacks the columns %1"))
              .arg(missing.join(u", "_s));
    // A header of one field was probably not split by its delimiter at all, hence the hint.
    if (record.fields.size() == 1)
        message += ClassFile::tr(" (columns are separated by ';' or ',')");
    return Result::failure(message);
}

// The delimiter is the one under which the header names more columns.
bool betterHeader(const HeaderLayout &candidate, const HeaderLayout &chosen)
{
    if (candidate.recognised != chosen.recognised)
        return candidate.recognised > chosen.recognised;
    // With as many known columns on both sides, more fields win. A full tie gives false, so the
    // semicolon, which parseText() passes as chosen, stays.
    return candidate.record.fields.size() > chosen.record.fields.size();
}

// The first few missing fields by name and how many more: a header of many
// thousand columns costs a short row no more than five names.
QString missingFields(const HeaderLayout &header, qsizetype actual)
{
    constexpr qsizetype listedAtMost = 5;
    const qsizetype expected = header.record.fields.size();
    QStringList names;
    for (qsizetype field = actual; field < expected && names.size() < listedAtMost; ++field)
        names.append(header.fieldName(field));
    // For a row of 12 fields under a header of 20, fields 12 to 16 are named and 20 - 12 - 5 = 3
    // are left for "and 3 more".
    const qsizetype more = expected - actual - names.size();
    if (more == 0)
        return names.join(u", "_s);
    // Both values go into one arg() call, so a "%2" inside a column's name is not taken for a
    // placeholder.
    return ClassFile::tr("%1 and %2 more").arg(names.join(u", "_s), QString::number(more));
}

// Whether structuralProblems() finds anything, without the messages.
bool isBroken(const CsvRecord &record, const HeaderLayout &header)
{
    // These tests must stay the same as those of structuralProblems(), or a broken row past the
    // listed ones would go on to be read as a sound one.
    return record.problem != CsvRecord::Problem::None || record.fields.size() != header.record.fields.size()
        || std::any_of(record.fields.begin(), record.fields.end(), holdsNul);
}

// textHoldsNul: whether the whole text holds a NUL, so that the fields of a
// text without one need no look of their own.
QStringList structuralProblems(const CsvRecord &record, const HeaderLayout &header, QChar delimiter, bool textHoldsNul)
{
    // The rows of a sound file.
    if (record.problem == CsvRecord::Problem::None && record.fields.size() == header.record.fields.size()
        && (!textHoldsNul || std::none_of(record.fields.cbegin(), record.fields.cend(), holdsNul)))
        return {};
    const QString prefix = linePrefix(record.line);
    const qsizetype expected = header.record.fields.size();
    const qsizetype actual = record.fields.size();
    // A quote problem is reported alone and before the field count, which the quote itself may
    // have thrown off.
    switch (record.problem) {
    case CsvRecord::Problem::UnclosedQuote:
        return {
            prefix
            + ClassFile::tr("%1: a quote opens here and is never closed").arg(header.fieldName(record.problemField))};
    case CsvRecord::Problem::TextAfterQuote:
        // The lines differ when the quoted text runs over line breaks; naming both shows how far
        // the stray quote reached.
        if (record.problemLine != record.line)
            return {prefix
                    + ClassFile::tr("%1: the quote opened here closes only on line %2, and text follows it")
                          .arg(header.fieldName(record.problemField), QString::number(record.problemLine))};
        return {prefix
                + ClassFile::tr("%1: text follows the closing quote").arg(header.fieldName(record.problemField))};
    case CsvRecord::Problem::None:
        break;
    }
    if (actual < expected) {
        return {prefix
                + ClassFile::tr("%1: missing; the row has %2 fields, the header %3")
                      .arg(missingFields(header, actual), QString::number(actual), QString::number(expected))};
    }
    if (actual > expected)
        return {prefix
                + ClassFile::tr("too many fields: %1, the header has %2; a text that holds '%3' must be in double "
                                "quotes")
                      .arg(QString::number(actual), QString::number(expected), QString(delimiter))};
    QStringList problems;
    // The only case that can give several messages, one for each field with a NUL.
    for (qsizetype field = 0; field < actual; ++field) {
        if (holdsNul(record.fields.at(field)))
            problems.append(prefix + ClassFile::tr("%1: holds a NUL byte").arg(header.fieldName(field)));
    }
    return problems;
}

} // namespace

ClassFile::ClassFile()
    : m_status(Result::success())
{
}

int ClassFile::offeredOptions(int question)
{
    static const std::array<int, QuestionnaireSize::questionCount> counts = [] {
        std::array<int, QuestionnaireSize::questionCount> made{};
        for (int number = 1; number <= QuestionnaireSize::questionCount; ++number) {
            const auto &options = Catalogue::question(number).options;
            // This is the number of the last slot in use and not a count of slots: if the first,
            // second and fourth qualify and the third does not, the result is 4.
            int count = 0;
            for (int slot = 0; slot < QuestionnaireSize::optionCount; ++slot) {
                if (options[slot].tested && options[slot].line)
                    count = slot + 1;
            }
            made[number - 1] = count;
        }
        return made;
    }();
    // A question outside the range offers 0 options instead of reading past the array.
    return question >= 1 && question <= QuestionnaireSize::questionCount ? counts[question - 1] : 0;
}

QString ClassFile::fileColumn()
{
    return u"File"_s;
}

// Tries the encodings from the surest sign to the weakest: UTF-16 marks, valid UTF-8, nearly valid
// UTF-8, and Windows-1251 for what is left. A failure comes back as a ClassFile whose status()
// tells why.
ClassFile ClassFile::parse(const QByteArray &bytes, Columns required)
{
    ClassFile file;
    const QByteArray &utf8Bom = utf8ByteOrderMark();
    // Besides the mark, the high byte of the first character must be 0, as in FF FE 53 00 or FE FF
    // 00 53. The mark alone would not do, since in Windows-1251 its bytes are the letters "я" and
    // "ю".
    const bool utf16 = bytes.size() >= 4
        && ((bytes.startsWith("\xFF\xFE") && bytes.at(3) == 0) || (bytes.startsWith("\xFE\xFF") && bytes.at(2) == 0));
    if (utf16) {
        file.m_status = Result::failure(tr("the class file is in UTF-16; save it as CSV in UTF-8 or Windows-1251"));
        return file;
    }
    // Decoded once: the text is read from what tells that it is UTF-8.
    const QByteArrayView body = bytes.startsWith(utf8Bom) ? QByteArrayView(bytes).sliced(utf8Bom.size()) : bytes;
    // Stateless makes a sequence cut off at the end an error, where the decoder would otherwise
    // wait for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString utf8Text = utf8.decode(body);
    if (!utf8.hasError()) {
        file.m_encoding = Encoding::Utf8;
        // The decoder would drop a second byte-order mark, which the text keeps.
        if (body.startsWith(utf8Bom))
            utf8Text = QString::fromUtf8(body);
        file.parseText(utf8Text, required);
    } else if (bytes.startsWith(utf8Bom)) {
        file.m_status =
            Result::failure(tr("the class file starts with a UTF-8 byte-order mark but is not valid UTF-8"));
    } else if (const Utf8Scan scan = scanUtf8(bytes); isMostlyUtf8(scan)) {
        // The position is counted in the whole file's bytes, so it matches what an editor shows;
        // this branch is reached only without a byte-order mark.
        file.m_status = Result::failure(tr("%1 is not UTF-8, though the rest of the class file is; save the file as "
                                           "UTF-8 again, or type that character anew")
                                            .arg(bytePosition(bytes, scan.firstInvalid)));
    } else {
        // What spreadsheet programs on Russian Windows save.
        file.m_encoding = Encoding::Windows1251;
        file.parseText(Windows1251::decode(bytes), required);
    }
    return file;
}

ClassFile ClassFile::read(const QString &path, Columns required)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // Asked before opening, so that a folder gets a message of its own and not the system's error
    // for a failed open.
    if (QFileInfo(path).isDir()) {
        ClassFile file;
        file.m_status = Result::failure(tr("cannot read the class file %1: it is a folder").arg(shownPath));
        return file;
    }
    QFile input(path);
    QByteArray bytes;
    if (input.open(QIODevice::ReadOnly))
        bytes = BoundedRead::upTo(input, largestFile);
    // Covers both a failed open, which leaves bytes empty, and an error while reading.
    if (input.error() != QFileDevice::NoError) {
        ClassFile file;
        file.m_status = Result::failure(tr("cannot read the class file %1: %2").arg(shownPath, input.errorString()));
        return file;
    }
    // Judged by the bytes read, and before parse(), so that only part of a too large file is never
    // taken for the whole class.
    if (BoundedRead::isPastLimit(bytes, largestFile)) {
        ClassFile file;
        file.m_status = Result::failure(
            tr("cannot read the class file %1: it is larger than 64 MB, far more than any class needs").arg(shownPath));
        return file;
    }
    return parse(bytes, required);
}

void ClassFile::parseText(const QString &text, Columns required)
{
    // Each delimiter gets its own reader from the start of the text, as the header has to be read
    // both ways before one can be chosen. The header and the reader used below must come from the
    // same choice.
    CsvReader semicolonReader(text, u';');
    CsvReader commaReader(text, u',');
    const HeaderLayout semicolonHeader = readHeader(semicolonReader);
    const HeaderLayout commaHeader = readHeader(commaReader);
    const bool comma = betterHeader(commaHeader, semicolonHeader);
    const HeaderLayout &header = comma ? commaHeader : semicolonHeader;
    CsvReader &reader = comma ? commaReader : semicolonReader;
    // Set before the header is checked, so it holds the choice even when the status is a failure.
    m_delimiter = comma ? u',' : u';';

    m_status = checkHeader(header, required);
    // On failure no row is read and m_fieldOfColumn stays empty, which fieldOfColumn() answers
    // with noField.
    if (!m_status)
        return;
    m_fieldOfColumn = QList<qsizetype>(header.fieldOf.begin(), header.fieldOf.end());
    m_headerLine = header.record.line;
    // A column the header lacks reads as an empty cell in every row.
    const bool textHoldsNul = holdsNul(text);
    const auto cell = [&header](const CsvRecord &record, int column) {
        const qsizetype field = header.fieldOf[column];
        // Needs a row with as many fields as the header. structuralProblems() has turned away the
        // others by the time this is called.
        return field == noField ? QString() : record.fields.at(field);
    };

    while (!reader.atEnd()) {
        const CsvRecord record = reader.next();
        // A row of delimiters alone is skipped as well, whatever its number of fields.
        if (record.problem == CsvRecord::Problem::None && isBlank(record))
            continue;
        // Past the rows whose messages are kept, a broken row is only counted.
        if (m_rowErrors.size() >= listedRowErrors && isBroken(record, header)) {
            // No messages are built, as addRowError() would drop them here anyway.
            addRowError(record.line, {});
            continue;
        }
        QStringList problems = structuralProblems(record, header, m_delimiter, textHoldsNul);
        if (!problems.isEmpty()) {
            addRowError(record.line, problems);
            // With fields missing, extra or misquoted, the cells cannot be matched to columns, so
            // the row is not looked at further.
            continue;
        }

        // Only a row with problems needs its prefix.
        const auto prefix = [&record] { return linePrefix(record.line); };
        ClassPupil pupil;
        pupil.line = record.line;
        // The loop ends before sexColumn, so detailField() is never null here.
        for (int column = 0; column < sexColumn; ++column)
            *detailField(pupil.record, column) = SpreadsheetText::unguarded(cell(record, column));
        pupil.savedFile = SpreadsheetText::unguarded(cell(record, fileColumnIndex));

        // The spelling as typed is kept for the message; only the copy in lower case is compared.
        const QString sex = cell(record, sexColumn).trimmed();
        const QString sexWord = sex.toLower();
        if (sexWord == u"жен"_s || sexWord == u"ж"_s)
            pupil.record.sex = StudentRecord::Sex::Girl;
        else if (sexWord == u"муж"_s || sexWord == u"м"_s)
            pupil.record.sex = StudentRecord::Sex::Boy;
        else if (sex.isEmpty())
            problems.append(prefix() + tr("Sex: empty; it must be муж or жен"));
        else
            problems.append(prefix() + tr("Sex: %1 is not муж or жен").arg(shown(sex)));

        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
            const int column = detailColumnCount + question - 1;
            const qsizetype field = header.fieldOf[column];
            // Looked at in place: most answers are one digit.
            const QStringView answer =
                field == noField ? QStringView() : QStringView(record.fields.at(field)).trimmed();
            // A longer cell such as "10" gives -1, as does a character that is no digit, so both
            // are refused below.
            const int digit = answer.size() == 1 ? answer.at(0).digitValue() : -1;
            // An empty cell and "0" are both stored as 0, no answer. For a question with 4 options
            // "4" is taken and "5" is a problem.
            const bool isOption = digit >= 0 && digit <= ClassFile::offeredOptions(question);
            if (answer.isEmpty() || isOption)
                pupil.answers[question - 1] = isOption ? digit : 0;
            else
                problems.append(prefix()
                                + tr("%1: %2 is not an option 1–%3")
                                      .arg(columnNames().at(column), shown(answer.toString()),
                                           QString::number(ClassFile::offeredOptions(question))));
        }

        // A row becomes a pupil whole or not at all. Its problems with the sex and the answers are
        // gathered first, so that they are all reported together.
        if (problems.isEmpty())
            m_pupils.append(std::move(pupil));
        else
            addRowError(record.line, problems);
    }
}

// Tells whether the file was read and its header accepted. Broken rows do not change it; they are
// found through rowErrors() and unlistedRowErrorCount().
const Result &ClassFile::status() const
{
    return m_status;
}

// Rows without problems only, in the order of the file.
const QList<ClassPupil> &ClassFile::pupils() const
{
    return m_pupils;
}

void ClassFile::addRowError(int line, const QStringList &messages)
{
    // The first listedRowErrors broken rows keep their messages; later ones are only counted,
    // which bounds the memory a badly broken file takes.
    if (m_rowErrors.size() < listedRowErrors) {
        m_rowErrors.append({line, messages});
        return;
    }
    // Must come before the count goes up, since a count of 0 is what marks the first unlisted row.
    if (m_unlistedRowErrors == 0)
        m_firstUnlistedLine = line;
    ++m_unlistedRowErrors;
}

const QList<ClassRowError> &ClassFile::rowErrors() const
{
    return m_rowErrors;
}

qsizetype ClassFile::unlistedRowErrorCount() const
{
    return m_unlistedRowErrors;
}

// Has a meaning only when unlistedRowErrorCount() is above 0.
int ClassFile::firstUnlistedLine() const
{
    return m_firstUnlistedLine;
}

// Set once parse() has decoded the text, so it says nothing about a file refused before that.
ClassFile::Encoding ClassFile::encoding() const
{
    return m_encoding;
}

QChar ClassFile::delimiter() const
{
    return m_delimiter;
}

int ClassFile::headerLine() const
{
    return m_headerLine;
}

qsizetype ClassFile::fieldOfColumn(const QString &name) const
{
    // The name must be spelt exactly as in columnNames(), unlike the headings of the file, where
    // case is ignored.
    const qsizetype column = columnNames().indexOf(name);
    // An unknown name, a column the header lacks and a file whose header was refused all give
    // noField.
    return column < 0 || column >= m_fieldOfColumn.size() ? noField : m_fieldOfColumn.at(column);
}
