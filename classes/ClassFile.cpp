#include "classes/ClassFile.h"

#include "classes/CsvReader.h"
#include "common/ByteOrderMark.h"
#include "common/Windows1251.h"
#include "questionnaire/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns a class file must have, in the order messages list them: the
// ten details, then one answer column per question.
constexpr int detailColumnCount = 10;
constexpr int surnameColumn = 6;
constexpr int sexColumn = 9;
constexpr int columnCount = detailColumnCount + QuestionnaireSize::questionCount;
// The column of the saved file's name comes after those, and is never required.
constexpr int fileColumnIndex = columnCount;
constexpr int knownColumnCount = columnCount + 1;
constexpr qsizetype noField = -1;

const QStringList &columnNames()
{
    static const QStringList names = [] {
        QStringList list { u"School"_s, u"Teacher"_s, u"Director"_s, u"Grade"_s, u"BirthYear"_s,
                           u"Address"_s, u"Surname"_s, u"FirstName"_s, u"Patronymic"_s, u"Sex"_s };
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
    return required == ClassFile::Columns::Every || (column >= surnameColumn && column <= sexColumn);
}

QString *detailField(StudentRecord &record, int column)
{
    QString *const fields[] = { &record.School, &record.Teacher, &record.Director, &record.Grade,
                                &record.BirthYear, &record.Address, &record.Surname, &record.FirstName,
                                &record.Patronymic };
    return column < sexColumn ? fields[column] : nullptr;
}

QString linePrefix(int line)
{
    return u"line "_s + QString::number(line) + u": "_s;
}

// A cell's value as messages show it: in quotes, and short.
QString shown(const QString &value)
{
    constexpr qsizetype longest = 40;
    if (value.size() <= longest)
        return u'\'' + value + u'\'';
    const qsizetype kept = value.at(longest - 1).isHighSurrogate() ? longest - 1 : longest;
    return u'\'' + value.left(kept) + u"…'"_s;
}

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

// The header row as read with one delimiter, and where it puts each column.
struct HeaderLayout
{
    CsvRecord record;
    std::array<qsizetype, knownColumnCount> fieldOf {};
    int recognised = 0;
    QString namedTwice;

    // What messages call a field: its column's name as the header spells it.
    QString fieldName(qsizetype field) const
    {
        const QString name = field < record.fields.size() ? record.fields.at(field).trimmed() : QString();
        return name.isEmpty() ? u"column "_s + QString::number(field + 1) : name;
    }
};

HeaderLayout readHeader(CsvReader &reader)
{
    HeaderLayout header;
    header.fieldOf.fill(noField);
    while (!reader.atEnd()) {
        header.record = reader.next();
        if (header.record.problem != CsvRecord::Problem::None || !isBlank(header.record))
            break;
    }
    const QStringList &names = columnNames();
    for (qsizetype field = 0; field < header.record.fields.size(); ++field) {
        const QString name = header.record.fields.at(field).trimmed();
        for (int column = 0; column < knownColumnCount; ++column) {
            if (name.compare(names.at(column), Qt::CaseInsensitive) != 0)
                continue;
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
    if (record.problem == CsvRecord::Problem::UnclosedQuote)
        return Result::failure(prefix + u"the header has a quote that is never closed"_s);
    if (record.problem == CsvRecord::Problem::TextAfterQuote)
        return Result::failure(prefix + u"the header has text after a closing quote"_s);
    if (isBlank(record))
        return Result::failure(u"the class file is empty: it has no header row"_s);
    for (const QString &field : record.fields) {
        if (holdsNul(field))
            return Result::failure(prefix + u"the header holds a NUL byte"_s);
    }
    if (!header.namedTwice.isEmpty())
        return Result::failure(prefix + u"the header names the column "_s + header.namedTwice + u" twice"_s);
    QStringList missing;
    for (int column = 0; column < columnCount; ++column) {
        if (header.fieldOf[column] == noField && isRequired(column, required))
            missing.append(columnNames().at(column));
    }
    if (missing.isEmpty())
        return Result::success();
    QString message = prefix + (missing.size() == 1 ? u"the header lacks the column "_s
                                                    : u"the header lacks the columns "_s)
        + missing.join(u", "_s);
    if (record.fields.size() == 1)
        message += u" (columns are separated by ';' or ',')"_s;
    return Result::failure(message);
}

// The delimiter is the one under which the header names more columns.
bool betterHeader(const HeaderLayout &candidate, const HeaderLayout &chosen)
{
    if (candidate.recognised != chosen.recognised)
        return candidate.recognised > chosen.recognised;
    return candidate.record.fields.size() > chosen.record.fields.size();
}

QString listOfNames(const QStringList &names)
{
    constexpr qsizetype listedAtMost = 5;
    if (names.size() <= listedAtMost)
        return names.join(u", "_s);
    return names.first(listedAtMost).join(u", "_s) + u" and "_s
        + QString::number(names.size() - listedAtMost) + u" more"_s;
}

QStringList structuralProblems(const CsvRecord &record, const HeaderLayout &header, QChar delimiter)
{
    const QString prefix = linePrefix(record.line);
    const qsizetype expected = header.record.fields.size();
    const qsizetype actual = record.fields.size();
    switch (record.problem) {
    case CsvRecord::Problem::UnclosedQuote:
        return { prefix + header.fieldName(record.problemField)
                 + u": a quote opens here and is never closed"_s };
    case CsvRecord::Problem::TextAfterQuote:
        if (record.problemLine != record.line)
            return { prefix + header.fieldName(record.problemField) + u": the quote opened here closes only on line "_s
                     + QString::number(record.problemLine) + u", and text follows it"_s };
        return { prefix + header.fieldName(record.problemField) + u": text follows the closing quote"_s };
    case CsvRecord::Problem::None:
        break;
    }
    if (actual < expected) {
        QStringList missing;
        for (qsizetype field = actual; field < expected; ++field)
            missing.append(header.fieldName(field));
        return { prefix + listOfNames(missing) + u": missing; the row has "_s + QString::number(actual)
                 + u" fields, the header "_s + QString::number(expected) };
    }
    if (actual > expected)
        return { prefix + u"too many fields: "_s + QString::number(actual) + u", the header has "_s
                 + QString::number(expected) + u"; a text that holds '"_s + delimiter
                 + u"' must be in double quotes"_s };
    QStringList problems;
    for (qsizetype field = 0; field < actual; ++field) {
        if (holdsNul(record.fields.at(field)))
            problems.append(prefix + header.fieldName(field) + u": holds a NUL byte"_s);
    }
    return problems;
}

} // namespace

ClassFile::ClassFile()
    : m_status(Result::success())
{
}

QString ClassFile::fileColumn()
{
    return u"File"_s;
}

ClassFile ClassFile::parse(const QByteArray &bytes, Columns required)
{
    ClassFile file;
    const QByteArray &utf8Bom = utf8ByteOrderMark();
    const bool utf16 = bytes.size() >= 4
        && ((bytes.startsWith("\xFF\xFE") && bytes.at(3) == 0) || (bytes.startsWith("\xFE\xFF") && bytes.at(2) == 0));
    if (utf16) {
        file.m_status = Result::failure(
            u"the class file is in UTF-16; save it as CSV in UTF-8 or Windows-1251"_s);
        return file;
    }
    if (Windows1251::isValidUtf8(bytes)) {
        file.m_encoding = Encoding::Utf8;
        file.parseText(QString::fromUtf8(bytes.startsWith(utf8Bom) ? bytes.sliced(utf8Bom.size()) : bytes),
                       required);
    } else if (bytes.startsWith(utf8Bom)) {
        file.m_status = Result::failure(
            u"the class file starts with a UTF-8 byte-order mark but is not valid UTF-8"_s);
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
    if (QFileInfo(path).isDir()) {
        ClassFile file;
        file.m_status = Result::failure(u"cannot read the class file "_s + shownPath + u": it is a folder"_s);
        return file;
    }
    QFile input(path);
    QByteArray bytes;
    if (input.open(QIODevice::ReadOnly))
        bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        ClassFile file;
        file.m_status = Result::failure(u"cannot read the class file "_s + shownPath + u": "_s
                                        + input.errorString());
        return file;
    }
    return parse(bytes, required);
}

void ClassFile::parseText(const QString &text, Columns required)
{
    CsvReader semicolonReader(text, u';');
    CsvReader commaReader(text, u',');
    const HeaderLayout semicolonHeader = readHeader(semicolonReader);
    const HeaderLayout commaHeader = readHeader(commaReader);
    const bool comma = betterHeader(commaHeader, semicolonHeader);
    const HeaderLayout &header = comma ? commaHeader : semicolonHeader;
    CsvReader &reader = comma ? commaReader : semicolonReader;
    m_delimiter = comma ? u',' : u';';

    m_status = checkHeader(header, required);
    if (!m_status)
        return;
    m_fieldOfColumn = QList<qsizetype>(header.fieldOf.begin(), header.fieldOf.end());
    m_headerLine = header.record.line;
    // A column the header lacks reads as an empty cell in every row.
    const auto cell = [&header](const CsvRecord &record, int column) {
        const qsizetype field = header.fieldOf[column];
        return field == noField ? QString() : record.fields.at(field);
    };

    while (!reader.atEnd()) {
        const CsvRecord record = reader.next();
        if (record.problem == CsvRecord::Problem::None && isBlank(record))
            continue;
        QStringList problems = structuralProblems(record, header, m_delimiter);
        if (!problems.isEmpty()) {
            m_rowErrors.append({ record.line, problems });
            continue;
        }

        const QString prefix = linePrefix(record.line);
        ClassPupil pupil;
        pupil.line = record.line;
        for (int column = 0; column < sexColumn; ++column)
            *detailField(pupil.record, column) = cell(record, column);
        pupil.savedFile = cell(record, fileColumnIndex);

        const QString sex = cell(record, sexColumn).trimmed();
        const QString sexWord = sex.toLower();
        if (sexWord == u"жен"_s || sexWord == u"ж"_s)
            pupil.record.sex = StudentRecord::Sex::Girl;
        else if (sexWord == u"муж"_s || sexWord == u"м"_s)
            pupil.record.sex = StudentRecord::Sex::Boy;
        else if (sex.isEmpty())
            problems.append(prefix + u"Sex: empty; it must be муж or жен"_s);
        else
            problems.append(prefix + u"Sex: "_s + shown(sex) + u" is not муж or жен"_s);

        for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
            const int column = detailColumnCount + question - 1;
            const QString answer = cell(record, column).trimmed();
            const int digit = answer.size() == 1 ? answer.at(0).digitValue() : -1;
            const bool isOption = digit >= 0 && digit <= QuestionnaireSize::optionCount;
            if (answer.isEmpty() || isOption)
                pupil.answers[question - 1] = isOption ? digit : 0;
            else
                problems.append(prefix + columnNames().at(column) + u": "_s + shown(answer)
                                + u" is not an option 1–"_s + QString::number(QuestionnaireSize::optionCount));
        }

        if (problems.isEmpty())
            m_pupils.append(pupil);
        else
            m_rowErrors.append({ record.line, problems });
    }
}

const Result &ClassFile::status() const
{
    return m_status;
}

const QList<ClassPupil> &ClassFile::pupils() const
{
    return m_pupils;
}

const QList<ClassRowError> &ClassFile::rowErrors() const
{
    return m_rowErrors;
}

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
    const qsizetype column = columnNames().indexOf(name);
    return column < 0 || column >= m_fieldOfColumn.size() ? noField : m_fieldOfColumn.at(column);
}
