// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultRun.h"

#include "common/FileBackups.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace FaultRun {

namespace {

// Makes the parent folders first, as QFile::open does not create them; so a set-up can name a
// nested path such as "/conf.ini" or "/backups/..." directly. WriteOnly truncates, so what the
// path held before is replaced.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Enough bytes that a read or a write cut in half is seen.
QByteArray lines(const QByteArray &line, int count)
{
    // The running number makes the lines differ: lines("gone run", 20) runs from "gone run 1" to
    // "gone run 20", so a file cut short also ends in another line than a whole one.
    QByteArray bytes;
    for (int number = 1; number <= count; ++number)
        bytes += line + ' ' + QByteArray::number(number) + "\r\n";
    return bytes;
}

// Capital and small letters from U+0410 to U+044F lie in the same order in both tables, so one
// offset maps them onto 0xC0 to 0xFF: U+0428 gives 0x18 + 0xC0 = 0xD8. ASCII passes as it is.
// Anything else, the letter at U+0451 among them, turns into '?', so new fixture text should keep
// to this range.
QByteArray cp1251(const QString &text)
{
    // The few letters the fixtures use, as Windows-1251 has them.
    QByteArray bytes;
    for (const QChar each : text) {
        const char16_t code = each.unicode();
        if (code >= 0x0410 && code <= 0x044F)
            bytes += char(code - 0x0410 + 0xC0);
        else
            bytes += char(code < 0x80 ? code : '?');
    }
    return bytes;
}

// A replaced file belongs to someone else where the tests may say so: the
// writer must give it back.
void ownedByTeacher(const QString &path)
{
    // Root alone may give a file away. Run as another user, the fixture stays with that user, and
    // the owner check in violations() then compares equal owners; the rights are still compared.
    if (::geteuid() == 0)
        (void)::chown(QFile::encodeName(path).constData(), 1000, 1000);
}

void characteristicSetUp(const QString &folder, const QString &extension)
{
    // The name must agree with the target that characteristic() declares, since the checks look
    // files up by their path relative to the folder.
    const QString name = u"characteristic"_s + extension;
    put(folder + u'/' + name, lines(cp1251(u"Прежняя характеристика, строка"_s), 120));
    ownedByTeacher(folder + u'/' + name);
    // Three earlier versions with different contents, "version 1" to "version 3", so
    // checkBackups() can tell a kept one from a cut or mixed one by its bytes.
    for (int day = 1; day <= 3; ++day)
        put(folder + u"/backups/characteristic (2026-11-0"_s + QString::number(day) + u" 10-00-00)"_s + extension,
            "version " + QByteArray::number(day));
}

void settingsSetUp(const QString &folder)
{
    // The Russian values go through cp1251() as single bytes, the rest is ASCII. The comment in
    // the last line gives the file an end that is not a key, so losing the tail changes the bytes.
    QByteArray bytes = cp1251(u"[FORM1]\r\nEdit1Text=Школа\r\nEdit2Text=Учитель\r\n"_s);
    bytes += "[Other]\r\n" + lines("Key=value", 150) + "; a comment at the end\r\n";
    put(folder + u"/conf.ini"_s, bytes);
    ownedByTeacher(folder + u"/conf.ini"_s);
}

void wordsSetUp(const QString &folder)
{
    // UTF-8 with bare line feeds, unlike the Windows-1251 and CRLF of the settings fixture.
    QByteArray words;
    for (int number = 1; number <= 400; ++number)
        words += QStringLiteral("слово%1\n").arg(number).toUtf8();
    put(folder + u"/words.txt"_s, words);
    ownedByTeacher(folder + u"/words.txt"_s);
}

// The text is set into the JSON at %1 without escaping, so it must hold no quotation mark,
// backslash or line break. A change to the layout, spaces included, changes the bytes that the
// sweep compares.
QByteArray sampleDraft(const QString &text)
{
    // As DraftStore writes a draft: the sweep compares bytes, not meaning.
    return QStringLiteral(R"({
    "checkedOption": 0,
    "class": {"line": 0, "path": ""},
    "format": "stelmar-draft",
    "memo": {"cursor": 0, "text": "%1"},
    "questionnaire": {
        "answers": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
        "appended": ["","","","","","","","","","","","","","","","","","","","","","","","","","","","","","","","",""],
        "backEnabled": false, "closingLinesAppended": false, "closingText": "",
        "forwardEnabled": false, "questionIndex": 1, "questionsLeft": 32
    },
    "record": {"Address": "", "BirthYear": "", "Director": "", "FirstName": "Мария", "Grade": "", "Patronymic": "",
               "School": "", "Sex": "Girl", "Style": "Draft", "Surname": "Орлова", "Teacher": ""},
    "savedAt": "2026-11-30T10:00:00.000Z",
    "version": 1
}
)")
        .arg(text)
        .toUtf8();
}

void draftSetUp(const QString &folder)
{
    // 3000 letters of two bytes each in UTF-8, so the text alone takes 6000 bytes.
    put(folder + u"/drafts/draft-20261201-100000-000.json"_s, sampleDraft(QString(3000, u'ж')));
    ownedByTeacher(folder + u"/drafts/draft-20261201-100000-000.json"_s);
}

// The sample class's first three pupils, with their answers or without.
QByteArray classFile(bool withAnswers)
{
    // Four rows are taken: the heading and three pupils. Without answers a row is cut to its first
    // ten cells. Splitting at '\n' leaves a '\r' on rows that end in CRLF; trimmed() takes it off
    // before "\r\n" is added, so the line ends come out the same whatever the sample uses.
    QFile sample(QStringLiteral(STELMAR_SAMPLES_DIR) + u"/class-7a-utf8.csv"_s);
    sample.open(QIODevice::ReadOnly);
    const QList<QByteArray> rows = sample.readAll().split('\n');
    QByteArray bytes;
    for (qsizetype row = 0; row < qMin<qsizetype>(4, rows.size()); ++row) {
        QList<QByteArray> cells = rows.at(row).split(';');
        bytes += (withAnswers ? cells : cells.mid(0, 10)).join(';').trimmed() + "\r\n";
    }
    return bytes;
}

void classSetUp(const QString &folder)
{
    put(folder + u"/class.csv"_s, classFile(false));
    ownedByTeacher(folder + u"/class.csv"_s);
}

void batchSetUp(const QString &folder, const QString &extension)
{
    // With one pupil's file there already and the others not, a single run both replaces a file
    // and makes new ones. The earlier text is neither a whole PDF nor a whole ZIP, so
    // writtenWhole() cannot take it for new output in those formats.
    put(folder + u"/class.csv"_s, classFile(true));
    // The first pupil's file from an earlier run, the others new.
    const QString earlier = folder + u"/out/Иванова_Анна_Сергеевна"_s + extension;
    put(earlier, lines("an earlier run", 100));
    ownedByTeacher(earlier);
}

// No process has this id: the run it names is gone.
constexpr qint64 goneRun = 2147483646;

// The computer's name must be this one's, because a process id tells QLockFile nothing about
// another machine. With program and host both matching, what decides whether the lock is stale is
// whether the process runs.
QByteArray lockOf(qint64 processId)
{
    // As QLockFile writes one: the process, the program (which it checks
    // against the running process's), the computer.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QByteArray::number(processId) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Beside an earlier run's file: the temporaries and the lock of a run killed
// outright, which the run removes; those of a run still going (this test's
// process) and names not of the tool's pattern, which it must leave.
void otherRunsSetUp(const QString &folder, const QString &extension)
{
    // First, so that the input and the earlier run's file are there as in a plain batch; what
    // follows adds to its out folder.
    batchSetUp(folder, extension);
    const QString out = folder + u"/out/"_s;
    // The id still fits a signed 32-bit process id, yet lies far above the highest one Linux hands
    // out (4194304), so the process cannot exist.
    const QString gone = QString::number(goneRun);
    const QString live = QString::number(QCoreApplication::applicationPid());
    for (int each = 1; each <= 3; ++each)
        put(out + u".stelmar-batch-"_s + gone + u"-"_s + QString::number(each) + u".tmp"_s, lines("gone run", 20));
    put(out + u".stelmar-batch-"_s + gone + u".lock"_s, lockOf(goneRun));
    // Killed as it made its lock: empty.
    put(out + u".stelmar-batch-2147483645-1.tmp"_s, "cut off");
    // An empty lock names no process, so its owner cannot be read from it as from the lock above.
    put(out + u".stelmar-batch-2147483645.lock"_s, QByteArray());
    put(out + u".stelmar-batch-"_s + live + u"-1.tmp"_s, lines("live run", 20));
    // Held as a live run's QLockFile holds it, until the next set-up.
    const QString liveLock = out + u".stelmar-batch-"_s + live + u".lock"_s;
    // The file must be there before it is opened below, as open() is called without O_CREAT.
    put(liveLock, lockOf(QCoreApplication::applicationPid()));
    // Static because the flock lasts as long as the descriptor is open: it has to outlive this
    // function and hold while the tool runs. The next call closes the old descriptor, which frees
    // the earlier folder's lock and keeps descriptors from piling up.
    static int liveRun = -1;
    if (liveRun >= 0)
        ::close(liveRun);
    // O_CLOEXEC keeps the descriptor out of the tool that run() starts; a child holding it would
    // share the lock that it is meant to find taken.
    liveRun = ::open(QFile::encodeName(liveLock).constData(), O_RDWR | O_CLOEXEC);
    if (liveRun >= 0)
        ::flock(liveRun, LOCK_EX | LOCK_NB);
    // Near misses, one part wrong in each: a process id with a letter in it, no leading dot, an
    // ending after ".lock", and no "batch" in the name. The link made after the loop has a word
    // where the running number belongs.
    for (const QString &foreign : {u".stelmar-batch-12x-1.tmp"_s, u"stelmar-batch-"_s + gone + u"-1.tmp"_s,
                                   u".stelmar-batch-"_s + gone + u".lock.keep"_s, u".stelmar-"_s + gone + u"-1.tmp"_s})
        put(out + foreign, "not the tool's");
    (void)::symlink("../class.csv", QFile::encodeName(out + u".stelmar-batch-"_s + gone + u"-link.tmp"_s).constData());
}

// Program first, then its arguments: run() starts first() with mid(1), and batchTool() keeps to
// the same order.
QStringList writer(const QString &what, const QString &folder)
{
    return {QStringLiteral(STELMAR_FAULT_WRITER), what, folder};
}

QStringList batchTool(const QString &format, const QString &folder)
{
    return {QStringLiteral(STELMAR_BATCH_TOOL), u"--format"_s, format, folder + u"/class.csv"_s, folder + u"/out"_s};
}

// Fills in what the write paths share; the flags, the environment and the class PDF's name are set
// by the callers afterwards. Set-up and command receive the folder when they are called, so one
// WritePath can be run in any number of fresh folders. Targets are relative to that folder, as the
// keys of a Snapshot are.
WritePath make(const QString &name, const std::function<void(const QString &)> &setUp,
               const std::function<QStringList(const QString &)> &command, const QStringList &targets)
{
    WritePath path;
    path.name = name;
    path.setUp = setUp;
    path.command = command;
    path.targets = targets;
    return path;
}

WritePath characteristic(const QString &format, const QString &extension)
{
    // The lambdas capture by value because they run long after this function has returned and its
    // parameters are gone.
    WritePath path = make(
        u"characteristic "_s + format, [extension](const QString &folder) { characteristicSetUp(folder, extension); },
        [format](const QString &folder) { return writer(format, folder); }, {u"characteristic"_s + extension});
    path.keepsBackups = true;
    return path;
}

// The text saved with a PDF beside it, both there from an earlier save.
WritePath characteristicWithPdf()
{
    WritePath path = make(
        u"characteristic text with a PDF beside"_s,
        [](const QString &folder) {
            characteristicSetUp(folder, u".doc"_s);
            // It starts as a PDF but has no "%%EOF" at its end, so isWholePdf() refuses it. That
            // matters: writtenWhole() accepts any whole PDF as new, and a whole one here would let
            // the old file pass for a written one.
            put(folder + u"/characteristic.pdf"_s, "%PDF-1.4 " + lines("an earlier PDF", 100));
            ownedByTeacher(folder + u"/characteristic.pdf"_s);
        },
        [](const QString &folder) { return writer(u"text+pdf"_s, folder); },
        {u"characteristic.doc"_s, u"characteristic.pdf"_s});
    path.keepsBackups = true;
    return path;
}

WritePath batch(const QString &format, const QString &extension, bool otherRuns = false)
{
    // The target is the output folder, not a file. checkBatchOutcome() uses it as a path prefix,
    // and violations() leaves before its check of single targets when the batch flag is set, so
    // the two belong together.
    WritePath path = make(
        u"batch "_s + format + (otherRuns ? u" beside other runs' files"_s : QString()),
        [extension, otherRuns](const QString &folder) {
            otherRuns ? otherRunsSetUp(folder, extension) : batchSetUp(folder, extension);
        },
        [format](const QString &folder) { return batchTool(format, folder); }, {u"out"_s});
    path.batch = true;
    path.removesOtherRuns = otherRuns;
    return path;
}

// The plain text and the class PDF, streamed into its temporary file.
WritePath batchClassPdf()
{
    // Starts from the plain text batch to keep its set-up, target and flag, then puts its own name
    // and command in place. The PDF's path is kept apart in classPdf because the tool's count of
    // written files does not include it.
    WritePath path = batch(u"txt"_s, u".doc"_s);
    path.name = u"batch class PDF"_s;
    path.command = [](const QString &folder) {
        return QStringList{QStringLiteral(STELMAR_BATCH_TOOL), u"--class-pdf"_s, folder + u"/class.csv"_s,
                           folder + u"/out"_s};
    };
    path.classPdf = u"out/class.pdf"_s;
    return path;
}

// A line of /proc/self/maps ends in the path of the mapped file, which begins at the line's first
// slash; lines for anonymous memory have none and are passed over. Looking for "/libasan.so" finds
// a path such as /usr/lib/libasan.so.8 and returns it in full, version included. An empty string
// means that the library is not in this process.
QString libraryOf(const QByteArray &name)
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.contains(name))
            return QString::fromLocal8Bit(line.mid(at));
    }
    return QString();
}

// The preloaded libraries: a sanitizer's runtime must come first, and the
// tests run under it when it is in this process.
QString preload()
{
    // The loader takes the list from left to right, so the order of the appends is the order of
    // loading. Without a sanitizer the list is the fault library alone.
    QStringList libraries;
    for (const QByteArray &runtime : {QByteArray("/libasan.so"), QByteArray("/libubsan.so")}) {
        if (const QString path = libraryOf(runtime); !path.isEmpty())
            libraries.append(path);
    }
    libraries.append(QStringLiteral(STELMAR_FAULT_LIBRARY));
    return libraries.join(u':');
}

// Takes the highest byte first and shifts it up: 34 12 00 00 gives 0x1234. The cast to quint8
// matters where char is signed, as a byte from 0x80 up would otherwise spread ones over the higher
// bits. The caller must see to it that four bytes follow the position.
quint32 littleEndian(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int byte = 3; byte >= 0; --byte)
        value = value << 8 | quint8(bytes.at(at + byte));
    return value;
}

// A PDF that ends as one does, its cross-reference table where its end
// says it is.
bool isWholePdf(const QByteArray &bytes)
{
    // Trimmed so that a line end after "%%EOF" does not count against the file. As the bytes must
    // begin with "%PDF-", nothing is trimmed at the front, and offsets are the same in both
    // arrays.
    const QByteArray end = bytes.trimmed();
    if (!bytes.startsWith("%PDF-") || !end.endsWith("%%EOF"))
        return false;
    const qsizetype at = end.lastIndexOf("startxref");
    if (at < 0)
        return false;
    // Nine is the length of "startxref", five that of "%%EOF"; what lies between is the offset.
    // For "startxref\n1234\n%%EOF" that is 20 - 0 - 9 - 5 = 6 characters, trimmed to 1234. Text
    // that is no number gives 0, which the next line refuses along with an offset past the end.
    // Only a plain table, beginning with "xref", is accepted.
    const qsizetype table = end.mid(at + 9, end.size() - at - 9 - 5).trimmed().toLongLong();
    return table > 0 && table < bytes.size() && bytes.mid(table, 4) == "xref";
}

// A ZIP package (OpenDocument) whose central directory ends where its last
// record says it does.
bool isWholeZip(const QByteArray &bytes)
{
    // The length of the end record when no archive comment follows it; a package with a comment
    // would be refused.
    constexpr qsizetype endRecord = 22;
    if (!bytes.startsWith("PK\x03\x04") || bytes.size() < endRecord)
        return false;
    const qsizetype at = bytes.size() - endRecord;
    // Bytes 12 and 16 of the record hold the size and the offset of the central directory, which
    // must reach exactly to the record. A directory of 300 bytes at 5000 needs the record at 5300,
    // and so a file of 5322 bytes.
    return bytes.mid(at, 4) == "PK\x05\x06"
        && qsizetype(littleEndian(bytes, at + 12)) + qsizetype(littleEndian(bytes, at + 16)) == at;
}

// Whether a file holds the bytes a write without a fault gave it. A PDF or
// an OpenDocument file differs from run to run (its date, its font names,
// the packed streams): one that is whole as such a file counts.
bool writtenWhole(const QString &name, const Snapshot &now, const Snapshot &written)
{
    // A file that is in neither snapshot passes here and then compares empty with empty, so a file
    // rightly absent counts as written. One present on a single side fails at once.
    if (now.contains(name) != written.contains(name))
        return false;
    const QByteArray &bytes = now.value(name).bytes;
    if (bytes == written.value(name).bytes)
        return true;
    // From here on the old contents are not looked at: a whole PDF or OpenDocument file is taken
    // as the new one. The set-ups therefore must not put a whole file of these kinds where a new
    // one is expected.
    if (name.endsWith(u".pdf"_s))
        return isWholePdf(bytes);
    return name.endsWith(u".odt"_s) && isWholeZip(bytes);
}

bool isTemporary(const QString &relative)
{
    // Goes by the file's own name, whatever folder it is in, and covers the batch tool's hidden
    // locks as well as its temporaries.
    return QFileInfo(relative).fileName().startsWith(u".stelmar-"_s);
}

QString shown(const QString &relative, const Snapshot &snapshot)
{
    if (!snapshot.contains(relative))
        return u"missing"_s;
    return QString::number(snapshot.value(relative).bytes.size()) + u" bytes"_s;
}

// The versions kept in the backups folder: each is a whole earlier file, and
// when a file was replaced the newest is the one it held.
void checkBackups(const WritePath &path, const Snapshot &before, const Snapshot &now, const Outcome &outcome,
                  const QString &folder, QStringList &broken)
{
    // The contents a backup may have: those kept before the run and those of the targets about to
    // be replaced. Comparing bytes, not names, is needed because a new backup's name carries the
    // time of the run.
    QSet<QByteArray> known;
    for (auto each = before.cbegin(); each != before.cend(); ++each) {
        if (each.key().startsWith(u"backups/"_s))
            known.insert(each.value().bytes);
    }
    for (const QString &target : path.targets)
        known.insert(before.value(target).bytes);
    for (auto each = now.cbegin(); each != now.cend(); ++each) {
        if (each.key().startsWith(u"backups/"_s) && !isTemporary(each.key()) && !known.contains(each.value().bytes))
            broken.append(u"the backup "_s + each.key() + u" is no earlier version whole ("_s
                          + QString::number(each.value().bytes.size()) + u" bytes)"_s);
    }
    // Status 0 and 3 both mean that the file was written, 3 without the system's word that it is
    // durable. After any other end nothing need have been replaced, so the newest backup proves
    // nothing.
    if (outcome.killed || (outcome.exitCode != 0 && outcome.exitCode != 3))
        return;
    const FileBackups backups(folder + u"/backups"_s);
    for (const QString &target : path.targets) {
        // A target that was not there before had no version to keep.
        if (!before.contains(target) || QDir(folder).filePath(target) == folder + u"/backups"_s)
            continue;
        // The first entry is taken as the newest. With the clock behind, the version just kept
        // must still come first, though its time of 2009 is earlier than those of the ten from
        // 2026.
        const QStringList versions = backups.versionsOf(QFileInfo(target).fileName());
        const QString newest = versions.isEmpty() ? QString() : QDir(folder).relativeFilePath(versions.first());
        if (newest.isEmpty() || now.value(newest).bytes != before.value(target).bytes)
            broken.append(u"the newest backup of "_s + target + u" ("_s + newest
                          + u") is not the version just replaced"_s);
        if (versions.size() > FileBackups::defaultVersionsKept)
            broken.append(u"more than "_s + QString::number(FileBackups::defaultVersionsKept) + u" backups kept"_s);
    }
}

// The batch tool's "N written, M skipped": each file it counts as written
// holds its new bytes, every other its old ones.
void checkBatchOutcome(const WritePath &path, const Snapshot &before, const Snapshot &written, const Snapshot &now,
                       const Outcome &outcome, QStringList &broken)
{
    // The number before "written" is the tool's claim; without such a summary it counts as 0,
    // which still has to agree with the disk.
    const QRegularExpressionMatch summary = QRegularExpression(uR"((\d+) written)"_s).match(outcome.out);
    const int said = summary.hasMatch() ? summary.captured(1).toInt() : 0;
    int fresh = 0;
    // Counts what the disk shows: files under the output folder that a faultless run makes, now
    // whole and different from before. The last condition leaves out files the run did not touch,
    // such as other runs' remains. If two of three pupils' files got through, the count is 2 and
    // the summary must say "2 written".
    for (auto each = written.cbegin(); each != written.cend(); ++each) {
        if (each.key().startsWith(path.targets.first() + u'/') && each.key() != path.classPdf
            && writtenWhole(each.key(), now, written) && before.value(each.key()).bytes != now.value(each.key()).bytes)
            ++fresh;
    }
    // The class PDF is named in the summary exactly when it is in place, new.
    if (!path.classPdf.isEmpty()) {
        // Checked in both directions: a PDF that is named but missing and one in place but not
        // named are both broken promises.
        const bool saysClassPdf = outcome.out.contains(u"all of them in "_s + QFileInfo(path.classPdf).fileName());
        const bool holdsClassPdf = now.contains(path.classPdf) && writtenWhole(path.classPdf, now, written);
        if (saysClassPdf != holdsClassPdf)
            broken.append(saysClassPdf ? u"the summary names the class PDF, which is not in place"_s
                                       : u"the class PDF is in place, and the summary does not name it"_s);
    }
    if (said != fresh)
        broken.append(u"the tool says "_s + QString::number(said) + u" written, the disk holds "_s
                      + QString::number(fresh) + u" new files (exit status "_s + QString::number(outcome.exitCode)
                      + u")"_s);
    if (outcome.exitCode == 2 && fresh != 0)
        broken.append(u"exit status 2 (nothing written) with new files in place"_s);
    const bool saysUnconfirmed = outcome.out.contains(u"not yet confirmed durable"_s);
    // The remark and exit status 3 must come together; either without the other is reported.
    if (saysUnconfirmed != (outcome.exitCode == 3))
        broken.append(u"exit status "_s + QString::number(outcome.exitCode)
                      + (saysUnconfirmed ? u" with files not confirmed durable"_s : u" with every file confirmed"_s));
    if (outcome.exitCode == 3 && !outcome.err.contains(u"the system did not confirm"_s))
        broken.append(u"exit status 3 without the system's reason"_s);
    if (!path.removesOtherRuns)
        return;
    // Compares the tool's own count with the temporaries that have vanished since the set-up.
    // Locks are left out of the count. If the gone run's three and the one cut off are removed,
    // the tool has to say "removed 4 temporary"; no such message stands for 0.
    const QRegularExpressionMatch removal = QRegularExpression(uR"(removed (\d+) temporary)"_s).match(outcome.err);
    int gone = 0;
    for (auto each = before.cbegin(); each != before.cend(); ++each) {
        if (isTemporary(each.key()) && !each.key().endsWith(u".lock"_s) && !now.contains(each.key()))
            ++gone;
    }
    if ((removal.hasMatch() ? removal.captured(1).toInt() : 0) != gone)
        broken.append(u"the tool says it "_s + (removal.hasMatch() ? removal.captured(0) : u"removed none"_s)
                      + u", the disk lost "_s + QString::number(gone) + u" temporary files"_s);
}

} // namespace

// Lets callers outside the unnamed namespace judge a file by the same rule that violations() uses.
bool isWritten(const QString &name, const Snapshot &now, const Snapshot &written)
{
    return writtenWhole(name, now, written);
}

// Keys are relative to the folder, so snapshots taken in different folders can be compared. Hidden
// entries are asked for because the tools' temporaries begin with a dot. Folders themselves are
// not recorded, so one left empty does not show.
Snapshot snapshotOf(const QString &folder)
{
    Snapshot snapshot;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat status
        {
        };
        // lstat describes a link itself, not the file it points to; a link therefore enters with
        // its own owner and, as it is no regular file, with empty bytes. An entry that is gone by
        // now is passed over.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        FileState state;
        state.owner = status.st_uid;
        state.group = status.st_gid;
        // Keeps the permission bits with the setuid, setgid and sticky bits and drops the file
        // type.
        state.mode = status.st_mode & 07777;
        QFile file(path);
        if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
        snapshot.insert(QDir(folder).relativeFilePath(path), state);
    }
    return snapshot;
}

// The names serve as keys: writePath() returns the first match, so two paths must not share one.
// That is why the variants in place, and the batch beside other runs' files, have names of their
// own.
QList<WritePath> writePaths()
{
    WritePath inPlace = make(u"conf.ini in place"_s, settingsSetUp,
                             [](const QString &f) { return writer(u"conf"_s, f); }, {u"conf.ini"_s});
    // run() passes this on to the fault library as STELMAR_FAULT_NO_NEW_FILES; set-up, command and
    // target are those of the ordinary settings path.
    inPlace.noNewFiles = true;
    WritePath classInPlace = make(u"class file in place"_s, classSetUp,
                                  [](const QString &f) { return writer(u"class"_s, f); }, {u"class.csv"_s});
    classInPlace.noNewFiles = true;
    // No targets, so violations() makes no check of a reported write here; the comparison of old
    // and new still covers the draft. The name is also compared literally there and must stay the
    // same in both places.
    const WritePath scan = make(u"draft scan"_s, draftSetUp, [](const QString &f) { return writer(u"scan"_s, f); }, {});
    // Ten versions kept already, the last ones a month ago.
    const auto tenVersions = [](const QString &folder) {
        put(folder + u"/report.txt"_s, lines("the report as it was", 80));
        // The day is padded to two digits ("07", then "10"), so the names sort in the order of
        // their dates.
        for (int day = 1; day <= 10; ++day)
            put(folder + u"/backups/report (2026-12-"_s + QString::asprintf("%02d", day) + u" 10-00-00).txt"_s,
                "version " + QByteArray::number(day));
    };
    WritePath backupBehind = make(u"backup with the clock behind"_s, tenVersions,
                                  [](const QString &f) { return writer(u"backup"_s, f); }, {u"report.txt"_s});
    backupBehind.keepsBackups = true;
    backupBehind.environment.insert(u"STELMAR_BACKUP_TIME"_s, u"2009-01-01T10:00:00"_s);
    WritePath words =
        make(u"words.txt"_s, wordsSetUp, [](const QString &f) { return writer(u"words"_s, f); }, {u"words.txt"_s});
    words.keepsBackups = true;
    // A copy with the environment emptied: the same set-up and checks, but with the real clock.
    WritePath backup = backupBehind;
    backup.name = u"backup"_s;
    backup.environment.clear();
    return {
        characteristic(u"text"_s, u".doc"_s),
        characteristic(u"pdf"_s, u".pdf"_s),
        characteristic(u"odt"_s, u".odt"_s),
        characteristicWithPdf(),
        backup,
        backupBehind,
        make(u"conf.ini"_s, settingsSetUp, [](const QString &f) { return writer(u"conf"_s, f); }, {u"conf.ini"_s}),
        inPlace,
        words,
        make(u"draft"_s, draftSetUp, [](const QString &f) { return writer(u"draft"_s, f); },
             {u"drafts/draft-20261201-100000-000.json"_s}),
        scan,
        make(u"class file"_s, classSetUp, [](const QString &f) { return writer(u"class"_s, f); }, {u"class.csv"_s}),
        classInPlace,
        batch(u"txt"_s, u".doc"_s),
        batch(u"pdf"_s, u".pdf"_s),
        batch(u"odt"_s, u".odt"_s),
        batch(u"txt"_s, u".doc"_s, true),
        batchClassPdf(),
    };
}

// Builds the whole list anew at each call. An unknown name gives a default WritePath with no
// set-up or command, so check the name before using the result.
WritePath writePath(const QString &name)
{
    for (const WritePath &path : writePaths()) {
        if (path.name == name)
            return path;
    }
    return {};
}

Outcome run(const WritePath &path, const QString &folder, const Fault &fault, int timeout)
{
    // Lies apart from the folder under test, so the log and the runtime files do not turn up in
    // its snapshots. It is removed when this function returns, which is why the log is read before
    // that.
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(u"faults.log"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_PRELOAD"_s, preload());
    // The path is given with its links resolved. canonicalFilePath() is empty for a folder that
    // does not exist, so the set-up must have run first.
    environment.insert(u"STELMAR_FAULT_DIR"_s, QFileInfo(folder).canonicalFilePath());
    environment.insert(u"STELMAR_FAULT_LOG"_s, log);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, logFolder.path());
    // A folder of its own inside the log folder: whatever is in it after the run was left by the
    // program, and the log beside it is not counted.
    const QString temporaryFolder = logFolder.filePath(u"tmp"_s);
    QDir().mkpath(temporaryFolder);
    environment.insert(u"TMPDIR"_s, temporaryFolder);
    // The batch tool speaks the user's language: the sweep reads its
    // summary in English, whatever the machine's locale.
    for (const QString &variable : {u"LANGUAGE"_s, u"LC_MESSAGES"_s, u"LANG"_s})
        environment.remove(variable);
    // LC_ALL outranks the other locale variables, so this alone settles the language of the
    // messages.
    environment.insert(u"LC_ALL"_s, u"C"_s);
    // Without a call named, nothing is set to fail; the run still goes through the fault library
    // and gives the number of calls.
    if (!fault.call.isEmpty()) {
        environment.insert(u"STELMAR_FAULT_CALL"_s, fault.call);
        environment.insert(u"STELMAR_FAULT_NTH"_s, QString::number(fault.nth));
        environment.insert(u"STELMAR_FAULT_ERRNO"_s, fault.error);
        environment.insert(u"STELMAR_FAULT_MODE"_s, fault.mode);
    }
    if (path.noNewFiles)
        environment.insert(u"STELMAR_FAULT_NO_NEW_FILES"_s, u"1"_s);
    // Set after the general variables, so a path can override any of them, as the backup path sets
    // its own clock.
    for (auto each = path.environment.cbegin(); each != path.environment.cend(); ++each)
        environment.insert(each.key(), each.value());
    // A killed run's sanitizer has no word to add.
    if (fault.mode == u"kill"_s)
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);

    const QStringList command = path.command(folder);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(command.first(), command.mid(1));
    Outcome outcome;
    // A run that hangs is ended here and not judged further. The second wait lets the killed
    // process be collected before QProcess is destroyed.
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        outcome.err = u"did not end within "_s + QString::number(timeout) + u" ms"_s;
        return outcome;
    }
    // Any end by a signal counts as killed, a crash as well as an injected kill. There is no exit
    // code then, and -1 takes its place.
    outcome.killed = process.exitStatus() != QProcess::NormalExit;
    outcome.exitCode = outcome.killed ? -1 : process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    outcome.leftInTemporaryFolder =
        QDir(temporaryFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QFile logFile(log);
    if (logFile.open(QIODevice::ReadOnly)) {
        // Two kinds of lines: "total 57" gives the number of calls, where the largest wins if
        // there are several, and any other line that is not empty is a fault that was injected,
        // beginning with the call's name.
        for (const QByteArray &line : logFile.readAll().split('\n')) {
            if (line.startsWith("total "))
                outcome.callsCounted = qMax(outcome.callsCounted, line.mid(6).toInt());
            else if (!line.isEmpty())
                outcome.injected.append(QString::fromLatin1(line));
        }
    }
    return outcome;
}

// Compares three snapshots: after the set-up, after a run without a fault, and after the run in
// question. Each message returned is one broken promise; an empty list means that the run kept
// them. The state of the files is checked first, then what the program said about them, as a
// killed program said nothing that could be held against the disk.
QStringList violations(const WritePath &path, const QString &folder, const Snapshot &before, const Snapshot &written,
                       const Snapshot &now, const Outcome &outcome, bool allowTemporaries)
{
    QStringList broken;
    QSet<QString> names;
    // Names from all three snapshots, so that a file lost and a file left over are both seen.
    for (const Snapshot *each : {&before, &written, &now}) {
        for (auto file = each->cbegin(); file != each->cend(); ++file)
            names.insert(file.key());
    }
    // Names under these folders differ from run to run, so they cannot be matched by name; backups
    // are checked by their contents in checkBackups().
    const auto isVariable = [&](const QString &name) {
        return name.startsWith(u"backups/"_s)
            || (!path.variableFolder.isEmpty() && name.startsWith(path.variableFolder + u'/'));
    };
    for (const QString &name : std::as_const(names)) {
        if (isVariable(name))
            continue;
        // Absent before and absent now also counts as old: a pupil's file that the fault kept from
        // being made is no fault of the tool.
        const bool wasOld =
            before.contains(name) == now.contains(name) && before.value(name).bytes == now.value(name).bytes;
        if (wasOld || writtenWhole(name, now, written))
            continue;
        // A killed run may leave its hidden temporaries, and the lock of the
        // class file it was writing, which the next run takes over once the
        // lock's owner is seen gone.
        if (allowTemporaries && !before.contains(name) && !written.contains(name)
            && (isTemporary(name) || name.endsWith(u".lock"_s)))
            continue;
        // A name that neither the set-up nor the faultless run knows is a leftover; any other has
        // contents that are neither version, usually a part of one.
        if (!before.contains(name) && !written.contains(name))
            broken.append(u"left behind: "_s + name);
        else
            broken.append(name + u" is neither old nor new: "_s + shown(name, now) + u" (old "_s + shown(name, before)
                          + u", new "_s + shown(name, written) + u")"_s);
    }
    // Looks at files that were there before and have new contents. Replaced through a new file,
    // one could come out as "0:0 600, was 1000:1000 644"; a file made for the first time has no
    // earlier owner to keep.
    for (const QString &name : std::as_const(names)) {
        if (isVariable(name) || !before.contains(name) || !now.contains(name)
            || now.value(name).bytes == before.value(name).bytes)
            continue;
        const FileState &old = before.value(name);
        const FileState &replaced = now.value(name);
        if (old.owner != replaced.owner || old.group != replaced.group || old.mode != replaced.mode)
            broken.append(name + u" did not keep its owner and rights: "_s
                          + QString::asprintf("%u:%u %o, was %u:%u %o", replaced.owner, replaced.group, replaced.mode,
                                              old.owner, old.group, old.mode));
    }
    // Comes before the return for killed runs: the kept versions must be whole even then, and
    // checkBackups() itself leaves out what needs an exit status.
    if (path.keepsBackups)
        checkBackups(path, before, now, outcome, folder, broken);
    if (outcome.killed || outcome.exitCode < 0)
        return broken;
    if (!outcome.leftInTemporaryFolder.isEmpty())
        broken.append(u"left in the temporary folder: "_s + outcome.leftInTemporaryFolder.join(u", "_s));

    // The batch tool reports a count for the whole folder, not a result for a target, so its own
    // check takes the place of the rest.
    if (path.batch) {
        checkBatchOutcome(path, before, written, now, outcome, broken);
        return broken;
    }
    const bool saysWritten = outcome.exitCode == 0 || outcome.exitCode == 3;
    for (const QString &target : path.targets) {
        // Each file on its own, where the teacher is told of each.
        const QRegularExpressionMatch told =
            QRegularExpression(u"^file "_s + QRegularExpression::escape(target) + u" (\\w+)$"_s,
                               QRegularExpression::MultilineOption)
                .match(outcome.out);
        // A line such as "file characteristic.pdf failed" outranks the exit status for that file,
        // as the text may be saved while its PDF is not. Any other word counts as written, and
        // without a line the exit status decides.
        const bool saysThisWritten = told.hasMatch() ? told.captured(1) != u"failed"_s : saysWritten;
        const bool isNew = now.contains(target) && writtenWhole(target, now, written);
        // Both can be true, when the new contents equal the old; then either report is right.
        const bool isOld =
            before.contains(target) == now.contains(target) && now.value(target).bytes == before.value(target).bytes;
        if (saysThisWritten && !isNew)
            broken.append(u"reported written, but "_s + target + u" is not new"_s);
        if (!saysThisWritten && !isOld)
            broken.append(u"reported not written, but "_s + target + u" is not old"_s);
    }
    // Exit status 0 promises that the data is durable. If the log shows a failed fsync or syncfs,
    // the program has to end with 3 or with a failure instead.
    if (outcome.exitCode == 0
        && std::any_of(outcome.injected.cbegin(), outcome.injected.cend(), [](const QString &fault) {
               return fault.startsWith(u"fsync "_s) || fault.startsWith(u"syncfs "_s);
           }))
        broken.append(u"a sync failed, yet the teacher is told that all is on the disk"_s);
    if (outcome.exitCode == 3 && !outcome.out.contains(u"система не подтвердила"_s))
        broken.append(u"written, not confirmed durable, without the reason in Russian"_s);
    if (saysWritten && outcome.out.contains(u"changed on disk yes"_s))
        broken.append(u"the class file written is then taken for another program's change"_s);
    // The draft in the set-up is whole, so a read that fails must not end in the message that it
    // cannot be continued.
    if (path.name == u"draft scan"_s && !outcome.out.startsWith(u"written"_s)
        && outcome.out.contains(u"продолжить его нельзя"_s))
        broken.append(u"a sound draft set aside as damaged"_s);
    return broken;
}

// Empty when the tests can run. The check is needed because the loader merely warns about a
// library it cannot preload and starts the program all the same: the runs would then go through
// without a single fault.
QString unavailableReason()
{
    if (!QFileInfo::exists(QStringLiteral(STELMAR_FAULT_LIBRARY)))
        return u"the failing disk is not built"_s;
    return QString();
}

} // namespace FaultRun
