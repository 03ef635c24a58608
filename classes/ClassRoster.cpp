/*
 * Loads a class file into memory and writes one pupil's answers back into it. The bytes read and
 * the table parsed from them are stored together, so a later comparison with the disk shows
 * whether the parsed pupils are still current. A save reads the file afresh, finds the pupil's
 * row, edits it through ClassTable, parses the edited bytes as a check and only then replaces the
 * file. The roster takes over the new bytes last, so a save that fails leaves the pupils in memory
 * as they were.
 */
#include "classes/ClassRoster.h"

#include "classes/ClassTable.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/VisibleText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// pupils() and rowErrors() return references, so with no class open they need lists that outlive
// the call.
const QList<ClassPupil> noPupils;
const QList<ClassRowError> noRowErrors;

QString shownPath(const QString &path)
{
    return u"«"_s + QDir::toNativeSeparators(path) + u"»"_s;
}

// The match is exact: a difference in letter case or a stray space makes it another pupil.
bool sameName(const StudentRecord &one, const StudentRecord &other)
{
    return one.Surname == other.Surname && one.FirstName == other.FirstName && one.Patronymic == other.Patronymic;
}

// simplified() removes the double or trailing space that an empty part of the name would leave.
QString fullName(const StudentRecord &record)
{
    return VisibleText::escaped(
        QStringList{record.Surname, record.FirstName, record.Patronymic}.join(u' ').simplified());
}

// The details the questionnaire takes from the data window when the file
// has no column for them: the same for the whole class.
struct SchoolColumn
{
    QString name;
    // A pointer to member lets one loop copy the same detail between two records or into a cell.
    QString StudentRecord::*field;
};
const SchoolColumn schoolColumns[] = {
    {u"School"_s, &StudentRecord::School},
    {u"Teacher"_s, &StudentRecord::Teacher},
    {u"Director"_s, &StudentRecord::Director},
    {u"Grade"_s, &StudentRecord::Grade},
};
// These differ from pupil to pupil, so record() fills them in a single row and recordFor() does
// not borrow them from the data window.
const SchoolColumn pupilColumns[] = {
    {u"BirthYear"_s, &StudentRecord::BirthYear},
    {u"Address"_s, &StudentRecord::Address},
};

} // namespace

ClassRoster::ClassRoster()
    : m_status(Result::success())
{
}

ClassRoster ClassRoster::open(const QString &path)
{
    ClassRoster roster;
    roster.m_path = path;
    QByteArray bytes;
    roster.m_status = readBytes(path, bytes);
    if (!roster.m_status)
        return roster;
    // This parse only decides whether the file is usable. take() is not reached on failure, so
    // isOpen() stays false while the path and the reason are kept.
    const ClassFile file = ClassFile::parse(bytes, ClassFile::Columns::NamesAtLeast);
    if (!file.status()) {
        roster.m_status = Result::failure(u"Файл класса "_s + shownPath(path) + u" не прочитан: "_s
                                          + file.status().errorText());
        return roster;
    }
    roster.take(bytes);
    return roster;
}

// On failure bytes may already hold part of the file, so the result has to be looked at first.
Result ClassRoster::readBytes(const QString &path, QByteArray &bytes)
{
    const QString prefix = u"Не удалось прочитать файл класса "_s + shownPath(path) + u": "_s;
    const QFileInfo info(path);
    // A path that does not exist passes this test and fails at open() below, which supplies the
    // system's own reason.
    if (info.exists() && !info.isFile())
        return Result::failure(prefix + u"это не обычный файл"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(prefix + file.errorString());
    bytes = BoundedRead::upTo(file, ClassFile::largestFile);
    // Checked before the length: a read that broke off leaves fewer bytes, which would otherwise
    // pass for a whole, shorter file.
    if (file.error() != QFileDevice::NoError)
        return Result::failure(prefix + file.errorString());
    if (BoundedRead::isPastLimit(bytes, ClassFile::largestFile))
        return Result::failure(prefix + u"он больше 64 МБ"_s);
    return Result::success();
}

void ClassRoster::take(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_file = ClassFile::parse(bytes, ClassFile::Columns::NamesAtLeast);
}

bool ClassRoster::isOpen() const
{
    return m_file.has_value();
}

const Result &ClassRoster::status() const
{
    return m_status;
}

const QString &ClassRoster::path() const
{
    return m_path;
}

const QList<ClassPupil> &ClassRoster::pupils() const
{
    return m_file ? m_file->pupils() : noPupils;
}

const QList<ClassRowError> &ClassRoster::rowErrors() const
{
    return m_file ? m_file->rowErrors() : noRowErrors;
}

qsizetype ClassRoster::unlistedRowErrorCount() const
{
    return m_file ? m_file->unlistedRowErrorCount() : 0;
}

// An index out of range counts as not done, and so does a cell holding nothing but spaces.
bool ClassRoster::isDone(qsizetype index) const
{
    return index >= 0 && index < pupils().size() && !pupils().at(index).savedFile.trimmed().isEmpty();
}

// The pupil at after is tried last. With 5 pupils and after = 3 the order is 4, 0, 1, 2, 3; with
// after = -1 it starts at 0. An empty class skips the loop, so nothing is divided by zero.
qsizetype ClassRoster::nextNotDone(qsizetype after) const
{
    const qsizetype count = pupils().size();
    for (qsizetype step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: for after
        // = -3, step = 1 and count = 5, -2 becomes 3.
        const qsizetype index = ((after + step) % count + count) % count;
        if (!isDone(index))
            return index;
    }
    return -1;
}

StudentRecord ClassRoster::recordFor(qsizetype index, const StudentRecord &fields) const
{
    if (index < 0 || index >= pupils().size())
        return fields;
    StudentRecord record = pupils().at(index).record;
    // How the text is written is the teacher's choice, not the file's.
    record.style = fields.style;
    for (const SchoolColumn &column : schoolColumns) {
        // A missing column is what counts, not an empty cell: a cell left blank in an existing
        // column stays blank. m_file holds a value here, because without one pupils() is empty and
        // the index check has already returned.
        if (m_file->fieldOfColumn(column.name) < 0)
            record.*column.field = fields.*column.field;
    }
    return record;
}

// A file that can no longer be read counts as changed.
bool ClassRoster::changedOnDisk() const
{
    QByteArray now;
    return !readBytes(m_path, now) || now != m_bytes;
}

Result ClassRoster::record(qsizetype index, const StudentRecord &used, const CharacteristicComposer::Answers &answers,
                           const QString &savedFile, WhenChanged whenChanged)
{
    if (!m_file || index < 0 || index >= pupils().size())
        return Result::failure(u"Нет открытого класса с этим учеником"_s);
    const ClassPupil pupil = pupils().at(index);
    // The name stays as the file has it: no case to decline it into.
    const QString failed = u"Ответы не записаны в файл класса "_s + shownPath(m_path) + u".\n"_s
        + (pupil.record.sex == StudentRecord::Sex::Girl ? u"Ученица: "_s : u"Ученик: "_s) + fullName(pupil.record)
        + u"\nПричина: "_s;

    QByteArray base;
    if (const Result read = readBytes(m_path, base); !read)
        return Result::failure(failed + read.errorText());
    if (base != m_bytes && whenChanged == WhenChanged::Refuse)
        return Result::failure(failed + u"файл изменён после того, как был прочитан"_s);
    // Parsed from the bytes just read, so that edits made elsewhere since the class was opened are
    // carried into the new file.
    const ClassFile file = ClassFile::parse(base, ClassFile::Columns::NamesAtLeast);
    if (!file.status())
        return Result::failure(failed + file.status().errorText());

    // In a file changed meanwhile the pupil is the row of the same line, or
    // else the only row of that name.
    qsizetype target = -1;
    if (base == m_bytes) {
        target = index;
    } else {
        const QList<ClassPupil> &now = file.pupils();
        for (qsizetype each = 0; each < now.size(); ++each) {
            if (now.at(each).line == pupil.line && sameName(now.at(each).record, pupil.record))
                target = each;
        }
        if (target < 0) {
            for (qsizetype each = 0; each < now.size(); ++each) {
                if (!sameName(now.at(each).record, pupil.record))
                    continue;
                if (target >= 0)
                    return Result::failure(failed + u"в изменённом файле это имя записано не один раз"_s);
                target = each;
            }
        }
        if (target < 0)
            return Result::failure(failed + u"в изменённом файле нет строки с этим именем"_s);
    }
    // Taken from the file as it is now, since the row may have moved.
    const int line = file.pupils().at(target).line;

    ClassTable table(base, file);
    // The edits touch only the table in memory, so their results can be gathered and checked
    // together before anything is written.
    QList<Result> steps;
    // The details the characteristic was written with, where the file has
    // no column for them: the school's for the whole class, the pupil's own
    // for this row.
    for (const SchoolColumn &column : schoolColumns) {
        if (file.fieldOfColumn(column.name) >= 0)
            continue;
        const qsizetype field = table.ensureColumn(column.name);
        // Every pupil's row gets the value, not just this one's: once the column exists,
        // recordFor() stops falling back to the data window for it.
        for (const ClassPupil &each : file.pupils())
            steps.append(table.setCell(each.line, field, used.*column.field));
    }
    for (const SchoolColumn &column : pupilColumns) {
        if (file.fieldOfColumn(column.name) < 0)
            steps.append(table.setCell(line, table.ensureColumn(column.name), used.*column.field));
    }
    // Questions count from 1 and the array from 0, so answers[0] goes to column Q1.
    for (int question = 1; question <= int(answers.size()); ++question) {
        const qsizetype field = table.ensureColumn(u"Q"_s + QString::number(question));
        steps.append(table.setCell(line, field, QString::number(answers[question - 1])));
    }
    steps.append(table.setCell(line, table.ensureColumn(ClassFile::fileColumn()), savedFile));
    for (const Result &step : steps) {
        if (!step)
            return Result::failure(failed + step.errorText());
    }

    // A quote left open above the pupil's row pairs with any quote written
    // below it: the file must read back with the same pupils, this one's
    // answers as written.
    const QByteArray written = table.bytes();
    const ClassFile check = ClassFile::parse(written, ClassFile::Columns::NamesAtLeast);
    // The pupil counts are compared before at(target) is reached, which keeps the index within the
    // list.
    const bool readsBack = check.status().isOk() && check.pupils().size() == file.pupils().size()
        && check.pupils().at(target).answers == answers && check.pupils().at(target).savedFile == savedFile;
    if (!readsBack)
        return Result::failure(failed + u"записанный, файл читался бы иначе, чем теперь: в нём есть строка с "
                                        u"незакрытой кавычкой. Исправьте строки с ошибками в таблице"_s);
    if (const Result saved = AtomicFile::write(m_path, written); !saved)
        return Result::failure(failed + saved.errorText());
    // The roster's bytes now equal those written, so the next call does not mistake this save for
    // a change made by someone else.
    take(written);
    // Differs from index when rows were added or removed above the pupil in a changed file.
    m_recordedIndex = target;
    return Result::success();
}

// Stays -1 until a save succeeds.
qsizetype ClassRoster::recordedIndex() const
{
    return m_recordedIndex;
}
