// SPDX-License-Identifier: GPL-3.0-or-later
#include "classes/ClassRoster.h"

#include "classes/ClassTable.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/OwnerlessLock.h"
#include "common/VisibleText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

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

// How long a recording waits for another copy of the program to finish
// writing the file (a few milliseconds as a rule), and after how long a lock
// that no process on this computer can be seen holding (one on another
// computer, sharing the folder) is taken as left by a copy that died.
constexpr int waitForOtherCopy = 5000;
constexpr int staleLockAge = 60000;

// Where the lock of a class file lies: beside it, where every copy of the
// program, on this computer or another sharing the folder, finds it; in a
// folder where no file may be made, in the temporary folder, named after
// the file, where the copies on this computer find it.
QString lockPathOf(const QString &path)
{
    const QFileInfo info(path);
    if (QFileInfo(info.absolutePath()).isWritable())
        return path + u".lock"_s;
    const QString canonical = info.canonicalFilePath();
    const QByteArray key =
        QCryptographicHash::hash((canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return QDir::temp().filePath(u"stelmar-class-"_s + QString::fromLatin1(key) + u".lock"_s);
}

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
    const ClassFile file = ClassFile::parse(bytes, ClassFile::Columns::NamesAtLeast);
    if (!file.status()) {
        roster.m_status =
            Result::failure(u"Файл класса "_s + shownPath(path) + u" не прочитан: "_s + file.status().errorText());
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

Result ClassRoster::write(const QString &path, const QByteArray &bytes, const QByteArray &old)
{
    // A class file the teacher may change in a folder where no file may be
    // made (a shared folder on a school server) is written in place.
    const Result written = AtomicFile::write(path, bytes, {.directWriteFallback = true});
    if (written)
        return written;
    QByteArray now;
    if (readBytes(path, now) && now == old)
        return written;
    // Cut off in place: the old bytes, still in hand, go back.
    if (const Result restored = AtomicFile::write(path, old, {.directWriteFallback = true}); !restored)
        return Result::failure(written.errorText() + u"; прежнее содержимое файла вернуть не удалось: "_s
                               + restored.errorText());
    return written;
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

    // Held from reading the file to putting the new one in place: two copies
    // of the program recording into one class would otherwise each write
    // the file as it read it, and the later one would drop the other's pupil.
    const QString lockPath = lockPathOf(m_path);
    QLockFile lock(lockPath);
    lock.setStaleLockTime(staleLockAge);
    if (!OwnerlessLock::tryLock(lock, waitForOtherCopy)) {
        if (lock.error() == QLockFile::LockFailedError)
            return Result::failure(failed
                                   + u"этот файл класса сейчас записывает другая копия программы (Стелмар "
                                     u"открыт ещё раз, на этом или другом компьютере). Подождите, пока она "
                                     u"закончит, и запишите ответы снова"_s);
        return Result::failure(failed + u"не удалось создать файл блокировки "_s + shownPath(lockPath)
                               + u", который не даёт двум копиям программы записать файл класса одновременно"_s);
    }

    QByteArray base;
    if (const Result read = readBytes(m_path, base); !read)
        return Result::failure(failed + read.errorText());
    if (base != m_bytes && whenChanged == WhenChanged::Refuse)
        return Result::failure(failed + u"файл изменён после того, как был прочитан"_s);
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
    const int line = file.pupils().at(target).line;

    ClassTable table(base, file);
    QList<Result> steps;
    // The details the characteristic was written with, where the file has
    // no column for them: the school's for the whole class, the pupil's own
    // for this row.
    for (const SchoolColumn &column : schoolColumns) {
        if (file.fieldOfColumn(column.name) >= 0)
            continue;
        const qsizetype field = table.ensureColumn(column.name);
        for (const ClassPupil &each : file.pupils())
            steps.append(table.setCell(each.line, field, used.*column.field));
    }
    for (const SchoolColumn &column : pupilColumns) {
        if (file.fieldOfColumn(column.name) < 0)
            steps.append(table.setCell(line, table.ensureColumn(column.name), used.*column.field));
    }
    // A slot past a question's options (its radio button left checked)
    // added no line, as no answer does, and goes into the file as none.
    CharacteristicComposer::Answers recorded = answers;
    for (int question = 1; question <= int(recorded.size()); ++question) {
        int &answer = recorded[question - 1];
        if (answer > ClassFile::offeredOptions(question))
            answer = 0;
        const qsizetype field = table.ensureColumn(u"Q"_s + QString::number(question));
        steps.append(table.setCell(line, field, QString::number(answer)));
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
    const bool readsBack = check.status().isOk() && check.pupils().size() == file.pupils().size()
        && check.pupils().at(target).answers == recorded && check.pupils().at(target).savedFile == savedFile;
    if (!readsBack)
        return Result::failure(failed
                               + u"записанный, файл читался бы иначе, чем теперь: в нём есть строка с "
                                 u"незакрытой кавычкой. Исправьте строки с ошибками в таблице"_s);
    const Result saved = write(m_path, written, base);
    if (!saved)
        return Result::failure(failed + saved.errorText());
    // In place even when the disk did not confirm it: the roster holds what
    // the file now holds, so that its next look is not fooled by its own write.
    take(written);
    m_recordedIndex = target;
    if (!saved.isDurable())
        return Result::unconfirmed(u"Ответы записаны в файл класса "_s + shownPath(m_path) + u", но "_s
                                   + saved.errorText() + u'.');
    return Result::success();
}

// Stays -1 until a save succeeds.
qsizetype ClassRoster::recordedIndex() const
{
    return m_recordedIndex;
}
