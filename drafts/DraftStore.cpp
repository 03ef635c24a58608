// SPDX-License-Identifier: GPL-3.0-or-later
#include "drafts/DraftStore.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/OwnerlessLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Why the JSON reader stopped, for the teacher: Qt's own texts are English.
QString jsonErrorText(QJsonParseError::ParseError error)
{
    // There is no default branch, so a parser error added to the enum later falls through to the
    // general wording at the end. NoError breaks out to the same text; parse() calls this only
    // after an error.
    switch (error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::TerminationByNumber:
        return u"файл обрывается на середине"_s;
    case QJsonParseError::UnterminatedString:
        return u"файл обрывается на середине текста в кавычках"_s;
    case QJsonParseError::MissingNameSeparator:
        return u"после имени поля нет двоеточия"_s;
    case QJsonParseError::MissingValueSeparator:
        return u"между полями нет запятой"_s;
    case QJsonParseError::IllegalValue:
    case QJsonParseError::MissingObject:
        return u"в нём не данные черновика, а посторонний текст"_s;
    case QJsonParseError::IllegalNumber:
        return u"в нём испорчено число"_s;
    case QJsonParseError::IllegalEscapeSequence:
        return u"в нём испорчен знак после «\\»"_s;
    case QJsonParseError::IllegalUTF8String:
        return u"в нём текст не в кодировке UTF-8"_s;
    case QJsonParseError::DeepNesting:
        return u"в нём слишком много вложенных частей"_s;
    case QJsonParseError::DocumentTooLarge:
        return u"он слишком велик"_s;
    case QJsonParseError::GarbageAtEnd:
        return u"после конца черновика идёт посторонний текст"_s;
    case QJsonParseError::NoError:
        break;
    }
    return u"его нельзя прочитать"_s;
}

// Written by serialise() and demanded by parse(): a JSON object without this exact mark is
// reported as no draft at all, before its version is looked at.
const QString formatName = u"stelmar-draft"_s;
// A subfolder of the drafts folder. Its name does not match the draft-*.json pattern of scan(), so
// files set aside there are not offered again.
const QString keptFolderName = u"kept"_s;
// Far beyond any characteristic; a larger file is not a draft.
constexpr qint64 largestDraft = 64 * 1024 * 1024;

// Ties a JSON key to the StudentRecord member it fills, through a pointer to member.
struct RecordField
{
    QString key;
    QString StudentRecord::*field;
};
// serialise() and parse() both walk this table, so a plain text field added here is written and
// also required on reading: files lacking it would then be refused. Sex and Style need conversion
// to enums and Purpose may be absent, so those three are handled outside the table.
const RecordField recordFields[] = {
    {u"School"_s, &StudentRecord::School},         {u"Teacher"_s, &StudentRecord::Teacher},
    {u"Director"_s, &StudentRecord::Director},     {u"Grade"_s, &StudentRecord::Grade},
    {u"BirthYear"_s, &StudentRecord::BirthYear},   {u"Address"_s, &StudentRecord::Address},
    {u"Surname"_s, &StudentRecord::Surname},       {u"FirstName"_s, &StudentRecord::FirstName},
    {u"Patronymic"_s, &StudentRecord::Patronymic},
};

// For messages only. File operations keep the forward slashes Qt works with.
QString shownPath(const QString &path)
{
    return u"«"_s + QDir::toNativeSeparators(path) + u"»"_s;
}

// Reads the fields of a draft, keeping the first thing that is wrong.
class Reader
{
public:
    // Empty while all is well. Once set it is not overwritten by the methods below, so parse() can
    // read field after field and test it once at the end.
    QString problem;

    // The other readers fetch through here. After a first problem it returns a null value without
    // looking, and they then hand back empty or false results. The where argument is only a prefix
    // for the message, such as "record.", and plays no part in the lookup.
    QJsonValue value(const QJsonObject &object, const QString &key, const QString &where)
    {
        if (!problem.isEmpty())
            return {};
        const QJsonValue found = object.value(key);
        if (found.isUndefined())
            problem = u"нет поля «"_s + where + key + u"»"_s;
        return found;
    }
    QString string(const QJsonObject &object, const QString &key, const QString &where = {})
    {
        const QJsonValue found = value(object, key, where);
        if (problem.isEmpty() && !found.isString())
            problem = u"поле «"_s + where + key + u"» не текст"_s;
        return found.toString();
    }
    // Accepts whole numbers from lowest to highest, both included: 2.5 becomes 2 as an int, which
    // differs from 2.5, and is refused. After any problem the result is lowest, so a caller's
    // narrowing cast still gets a value within its range.
    int integer(const QJsonObject &object, const QString &key, int lowest, int highest, const QString &where = {})
    {
        const QJsonValue found = value(object, key, where);
        const double number = found.toDouble(-1);
        if (problem.isEmpty()
            && (!found.isDouble() || number != double(int(number)) || number < lowest || number > highest))
            problem = u"поле «"_s + where + key + u"» не число от "_s + QString::number(lowest) + u" до "_s
                + QString::number(highest);
        return problem.isEmpty() ? int(number) : lowest;
    }
    bool boolean(const QJsonObject &object, const QString &key, const QString &where = {})
    {
        const QJsonValue found = value(object, key, where);
        if (problem.isEmpty() && !found.isBool())
            problem = u"поле «"_s + where + key + u"» не да или нет"_s;
        return found.toBool();
    }
    // A missing or wrong object comes back empty, and the recorded problem keeps the reads inside
    // it from adding complaints of their own.
    QJsonObject object(const QJsonObject &object, const QString &key)
    {
        const QJsonValue found = value(object, key, {});
        if (problem.isEmpty() && !found.isObject())
            problem = u"поле «"_s + key + u"» не набор полей"_s;
        return found.toObject();
    }
    // The length must match exactly, because parse() uses the positions in the list as indexes
    // into the arrays of the questionnaire state.
    QJsonArray array(const QJsonObject &object, const QString &key, qsizetype size, const QString &where)
    {
        const QJsonValue found = value(object, key, where);
        if (problem.isEmpty() && (!found.isArray() || found.toArray().size() != size))
            problem = u"поле «"_s + where + key + u"» не список из "_s + QString::number(size);
        return found.toArray();
    }
};

// The text of a draft that cannot be taken up, wherever a version kept it.
QString recoverableText(const QJsonObject &root)
{
    // The text inside "memo" comes first, as serialise() writes it there; a "text" directly in the
    // root is the fallback. If neither is a string the result is empty, and setAside() writes no
    // text file.
    const QJsonValue memo = root.value(u"memo"_s);
    if (memo.isObject() && memo.toObject().value(u"text"_s).isString())
        return memo.toObject().value(u"text"_s).toString();
    return root.value(u"text"_s).toString();
}

} // namespace

DraftStore::DraftStore()
    : DraftStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/drafts"_s)
{
}

// Only remembers the folder. It is created when write() or lock() first needs it, so constructing
// a store leaves the disk untouched.
DraftStore::DraftStore(const QString &folder)
    : m_folder(folder)
{
}

const QString &DraftStore::folder() const
{
    return m_folder;
}

// The counterpart of parse(): each key and nesting here must match what is read there. A change
// that parse() of an earlier program could not read calls for a new version number.
QByteArray DraftStore::serialise(const Draft &draft)
{
    QJsonObject record;
    for (const RecordField &field : recordFields)
        record.insert(field.key, draft.record.*field.field);
    // The enums are stored as words, so the file does not depend on the numeric values of the
    // enumerators.
    record.insert(u"Sex"_s, draft.record.sex == StudentRecord::Sex::Girl ? u"Girl"_s : u"Boy"_s);
    record.insert(u"Style"_s, draft.record.style == StudentRecord::Style::Finished ? u"Finished"_s : u"Draft"_s);
    record.insert(u"Purpose"_s, draft.record.Purpose);

    const QuestionnaireState &state = draft.questionnaire;
    QJsonArray appended;
    for (const QString &each : state.appendedByQuestion)
        appended.append(each);
    QJsonArray answers;
    for (const int each : state.answers)
        answers.append(each);
    const QJsonObject questionnaire{
        {u"questionIndex"_s, int(state.questionIndex)},
        {u"questionsLeft"_s, int(state.questionsLeft)},
        {u"forwardEnabled"_s, state.forwardEnabled},
        {u"backEnabled"_s, state.backEnabled},
        {u"appended"_s, appended},
        {u"answers"_s, answers},
        {u"closingLinesAppended"_s, state.closingLinesAppended},
        {u"closingText"_s, state.closingText},
    };
    const QJsonObject root{
        {u"format"_s, formatName},
        {u"version"_s, version},
        {u"savedAt"_s, draft.savedAt.toUTC().toString(Qt::ISODateWithMs)},
        {u"record"_s, record},
        {u"class"_s, QJsonObject{{u"path"_s, draft.classPath}, {u"line"_s, draft.classLine}}},
        {u"questionnaire"_s, questionnaire},
        {u"checkedOption"_s, draft.checkedOption},
        {u"memo"_s, QJsonObject{{u"text"_s, draft.text}, {u"cursor"_s, draft.cursorPosition}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks go from the outside in: empty file, JSON syntax, format mark, version, then the fields.
// The texts returned are fragments that setAside() puts in the middle of its sentence, so they
// start in lower case and have no full stop.
Result DraftStore::parse(const QByteArray &bytes, Draft &draft)
{
    // Tested before the JSON parser runs, so that a file of nothing but whitespace is described as
    // empty and not by a syntax error.
    if (bytes.trimmed().isEmpty())
        return Result::failure(u"повреждён: файл пуст"_s);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Result::failure(u"повреждён: "_s + jsonErrorText(error.error) + u" (байт "_s
                               + QString::number(error.offset) + u")"_s);
    if (!document.isObject() || document.object().value(u"format"_s).toString() != formatName)
        return Result::failure(u"повреждён: это не черновик характеристики"_s);
    const QJsonObject root = document.object();
    const QJsonValue versionValue = root.value(u"version"_s);
    if (!versionValue.isDouble())
        return Result::failure(u"повреждён: в нём нет номера версии"_s);
    // The version is settled before any field is read: a draft of another version may have other
    // fields, and would otherwise be called damaged because of them.
    const int fileVersion = versionValue.toInt();
    if (fileVersion < version)
        return Result::failure(u"записан прежней версией программы (черновик версии "_s + QString::number(fileVersion)
                               + u")"_s);
    if (fileVersion > version)
        return Result::failure(u"записан более новой версией программы (черновик версии "_s
                               + QString::number(fileVersion) + u")"_s);

    Reader read;
    // Filled in place of the caller's draft, which is assigned only after every check has passed;
    // on failure it keeps its old contents.
    Draft found;
    found.savedAt = QDateTime::fromString(read.string(root, u"savedAt"_s), Qt::ISODateWithMs);
    const QJsonObject record = read.object(root, u"record"_s);
    for (const RecordField &field : recordFields)
        found.record.*field.field = read.string(record, field.key, u"record."_s);
    const QString sex = read.string(record, u"Sex"_s, u"record."_s);
    // Skipped when a problem is already known, since sex is then empty and this would hide the
    // first cause. The Boy chosen below in that case goes no further, as found is discarded.
    if (read.problem.isEmpty() && sex != u"Girl"_s && sex != u"Boy"_s)
        read.problem = u"поле «record.Sex» не Girl и не Boy"_s;
    found.record.sex = sex == u"Girl"_s ? StudentRecord::Sex::Girl : StudentRecord::Sex::Boy;
    const QString style = read.string(record, u"Style"_s, u"record."_s);
    if (read.problem.isEmpty() && style != u"Finished"_s && style != u"Draft"_s)
        read.problem = u"поле «record.Style» не Finished и не Draft"_s;
    found.record.style = style == u"Finished"_s ? StudentRecord::Style::Finished : StudentRecord::Style::Draft;
    // Drafts written before the finished text had a conclusion have none.
    if (record.contains(u"Purpose"_s))
        found.record.Purpose = read.string(record, u"Purpose"_s, u"record."_s);

    const QJsonObject classObject = read.object(root, u"class"_s);
    found.classPath = read.string(classObject, u"path"_s, u"class."_s);
    found.classLine = read.integer(classObject, u"line"_s, 0, std::numeric_limits<int>::max(), u"class."_s);

    const QJsonObject questionnaire = read.object(root, u"questionnaire"_s);
    const QString where = u"questionnaire."_s;
    QuestionnaireState &state = found.questionnaire;
    // The casts cannot cut anything off: integer() returns a value from 1 to 33 here and from 0 to
    // 32 on the next line, even after a problem.
    state.questionIndex = quint8(read.integer(questionnaire, u"questionIndex"_s, 1, 33, where));
    state.questionsLeft = quint8(read.integer(questionnaire, u"questionsLeft"_s, 0, 32, where));
    state.forwardEnabled = read.boolean(questionnaire, u"forwardEnabled"_s, where);
    state.backEnabled = read.boolean(questionnaire, u"backEnabled"_s, where);
    state.closingLinesAppended = read.boolean(questionnaire, u"closingLinesAppended"_s, where);
    state.closingText = read.string(questionnaire, u"closingText"_s, where);
    const QJsonArray appended = read.array(questionnaire, u"appended"_s, 33, where);
    // The loop runs only while there is no problem, and array() has then confirmed exactly 33
    // entries, so index stays within 0 to 32. A wrong entry ends the loop after its own pass.
    for (qsizetype index = 0; read.problem.isEmpty() && index < appended.size(); ++index) {
        if (!appended.at(index).isString())
            read.problem = u"поле «questionnaire.appended» не список текстов"_s;
        state.appendedByQuestion[index] = appended.at(index).toString();
    }
    const QJsonArray answers = read.array(questionnaire, u"answers"_s, 32, where);
    for (qsizetype index = 0; read.problem.isEmpty() && index < answers.size(); ++index) {
        const QJsonValue answer = answers.at(index);
        // toInt() gives 0 for a number that is not whole, so 2.5 is compared with 0.0 and refused,
        // while 3 equals 3.0 and passes on to the range test.
        if (!answer.isDouble() || answer.toDouble() != double(answer.toInt()) || answer.toInt() < 0
            || answer.toInt() > 5)
            read.problem = u"поле «questionnaire.answers» не список чисел от 0 до 5"_s;
        state.answers[index] = answer.toInt();
    }
    found.checkedOption = read.integer(root, u"checkedOption"_s, 0, 5);
    const QJsonObject memo = read.object(root, u"memo"_s);
    found.text = read.string(memo, u"text"_s, u"memo."_s);
    found.cursorPosition = read.integer(memo, u"cursor"_s, 0, std::numeric_limits<int>::max(), u"memo."_s);

    if (!read.problem.isEmpty())
        return Result::failure(u"повреждён: "_s + read.problem);
    draft = found;
    return Result::success();
}

// Names consist of "draft-", the UTC time to the millisecond and ".json", which is the pattern
// scan() looks for. If draft-X.json exists, draft-X-2.json is tried, then draft-X-3.json. The file
// is not created here, so the name is not reserved until something is written.
QString DraftStore::newDraftPath() const
{
    const QString stem = m_folder + u"/draft-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss-zzz"_s);
    QString path = stem + u".json"_s;
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = stem + u'-' + QString::number(number) + u".json"_s;
    return path;
}

// Has three outcomes: failure, success, and written but not confirmed as durable. Callers must
// tell the last from a failure, because the draft is in place then.
Result DraftStore::write(const QString &path, const Draft &draft) const
{
    if (!QDir().mkpath(m_folder))
        return Result::failure(u"Не удалось создать папку черновиков "_s + shownPath(m_folder));
    // The path is used as given; only the store's own folder is created above, so path is expected
    // to lie in it.
    const Result written = AtomicFile::write(path, serialise(draft));
    if (!written)
        return Result::failure(u"Не удалось записать черновик "_s + shownPath(path) + u": "_s + written.errorText());
    if (!written.isDurable())
        return Result::unconfirmed(u"Черновик "_s + shownPath(path) + u" записан, но "_s + written.errorText() + u'.');
    return written;
}

// The lock lasts as long as some copy of the returned pointer does, since QLockFile unlocks when
// destroyed. Its file, draft-X.json.lock, does not end in .json and so is not picked up by scan().
std::shared_ptr<QLockFile> DraftStore::lock(const QString &path)
{
    // The first draft's lock comes before the folder that holds it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_shared<QLockFile>(path + u".lock"_s);
    // A copy of the program may keep a questionnaire open for hours: only a
    // holder that is no longer running makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!OwnerlessLock::tryLock(*lock, 0))
        return {};
    return lock;
}

// Deletes the draft alone and reports nothing; the lock beside it stays with whoever holds the
// pointer.
void DraftStore::remove(const QString &path) const
{
    QFile::remove(path);
}

// Takes each entry through the same steps: lock, check the kind of file, read, parse. What parses
// goes into drafts with its lock; what does not is moved away by setAside(); what cannot be read
// stays put with a message.
DraftStore::Scan DraftStore::scan() const
{
    Scan scan;
    // The filters also let in directories, hidden entries and, on Unix, pipes and dangling links,
    // so that anything bearing a draft's name is reported rather than silently passed over.
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({u"draft-*.json"_s}, QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        // Another copy of the program writes it: not this one's to offer or set aside.
        std::shared_ptr<QLockFile> held = lock(path);
        if (!held)
            continue;
        if (!entry.isFile()) {
            // Never opened: a pipe or a device would hang or feed the reader forever.
            scan.setAside.append(setAside(path, {}, u"не обычный файл"_s));
            continue;
        }
        QFile file(path);
        QByteArray bytes;
        // A read that fails partway is no damaged draft: the draft stays
        // where it is, for the next start to read again.
        bool readFailed = false;
        // When opening fails, bytes stays empty and the error test below catches it. Without that
        // test parse() would call the draft empty and have it set aside.
        if (file.open(QIODevice::ReadOnly))
            bytes = BoundedRead::upTo(file, largestDraft, &readFailed);
        if (readFailed || file.error() != QFileDevice::NoError) {
            scan.setAside.append(u"Черновик "_s + shownPath(path) + u" не прочитан: "_s
                                 + (readFailed ? u"ошибка чтения на диске"_s : file.errorString()));
            continue;
        }
        // Windows renames no open file, and a damaged draft is set aside by a rename.
        file.close();
        Draft draft;
        // Size is judged first, so an oversized file is not parsed as a draft and gets its own
        // reason.
        const Result parsed = BoundedRead::isPastLimit(bytes, largestDraft)
            ? Result::failure(u"повреждён: он больше 64 МБ"_s)
            : parse(bytes, draft);
        // Found shares the lock, which keeps the draft reserved after the loop. In the other
        // branch the lock is still held during the rename and is let go at the end of this pass.
        if (parsed)
            scan.drafts.append({path, draft, held});
        else
            scan.setAside.append(setAside(path, bytes, parsed.errorText()));
    }
    // Being stable, the sort leaves drafts with equal times in the name order of the directory
    // listing.
    std::stable_sort(scan.drafts.begin(), scan.drafts.end(),
                     [](const Found &one, const Found &other) { return one.draft.savedAt > other.draft.savedAt; });
    return scan;
}

// Moves the entry into the kept folder, saves its text beside it where there is some, and returns
// the message for the teacher. A failed move is no error to the caller: the message then names the
// old place, and no text is extracted.
QString DraftStore::setAside(const QString &path, const QByteArray &bytes, const QString &reason) const
{
    QString message = u"Черновик незаконченной характеристики "_s + reason + u", продолжить его нельзя."_s;
    const QString keptFolder = m_folder + u'/' + keptFolderName;
    const QString name = QFileInfo(path).fileName();
    QString kept = keptFolder + u'/' + name;
    // exists() follows links and is false for a dangling one, hence the separate link test. With
    // draft-X.json taken, the next names are draft-X-2.json and draft-X-3.json.
    for (int number = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++number)
        kept = keptFolder + u'/' + QFileInfo(name).completeBaseName() + u'-' + QString::number(number) + u".json"_s;
    if (!QDir().mkpath(keptFolder) || !QFile::rename(path, kept))
        return message + u" Он остался в "_s + shownPath(path) + u'.';
    message += u" Он сохранён как "_s + shownPath(kept) + u'.';

    // Damaged JSON, or the empty bytes passed for something that is no regular file, gives a null
    // document and so no text. Text is recovered from files that are valid JSON but have another
    // version or a wrong field.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QString text = document.isObject() ? recoverableText(document.object()) : QString();
    if (!text.isEmpty()) {
        // Cuts the five characters of ".json" from the kept name, so draft-X-2.json gets
        // draft-X-2.txt and the pair stays recognisable. The message mentions the text file only
        // if writing it succeeded.
        const QString textPath = kept.chopped(int(strlen(".json"))) + u".txt"_s;
        if (AtomicFile::write(textPath, text.toUtf8()))
            message += u" Текст характеристики из него — в "_s + shownPath(textPath) + u'.';
    }
    return message;
}
