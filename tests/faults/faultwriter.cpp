// SPDX-License-Identifier: GPL-3.0-or-later
// One write of the program, done once in a process of its own so that the
// fault sweep can make its system calls fail: the window's saves (a
// characteristic in each format with its backup, and as text with a PDF
// beside it, conf.ini, a word added to the teacher's list, a draft, the
// class file's record) and the drafts' scan. The first line out says what
// the program would tell the teacher: "written", "unconfirmed" (in place,
// the disk's confirmation failed) or "failed"; the lines after it are the
// texts shown.

#include "checks/WordList.h"
#include "classes/ClassRoster.h"
#include "common/FileBackups.h"
#include "document/CharacteristicSave.h"
#include "drafts/DraftStore.h"
#include "document/CharacteristicFile.h"
#include "settings/SettingsFile.h"

#include "SamplePupils.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exit statuses, as the sweep reads them.
enum Outcome { Written = 0, Failed = 1, Unconfirmed = 3 };

int report(const Result &result, const QStringList &notes = {})
{
    QTextStream out(stdout);
    const bool unconfirmed = result.isOk() && !result.isDurable();
    out << (unconfirmed ? u"unconfirmed"_s : result.isOk() ? u"written"_s : u"failed"_s) << u'\n';
    if (!result.errorText().isEmpty())
        out << result.errorText() << u'\n';
    for (const QString &note : notes)
        out << note << u'\n';
    return unconfirmed ? Unconfirmed : result.isOk() ? Written : Failed;
}

const QString characteristicText = u"Характеристика\nна ученицу 7 в класса Орлову Марию Игоревну\n"
                                   u"Мария учится старательно, с товарищами приветлива.\n"_s;

// The window's save: each old file kept among the backups, then replaced;
// with pdf, the same text as a PDF beside the file. A line for each file
// says what the teacher is told of it.
int saveCharacteristic(const QString &folder, DocumentFormat format, bool pdf = false)
{
    const QString path = folder + u"/characteristic"_s + DocumentFormats::extension(format);
    const QString pdfPath = pdf ? DocumentFormats::besidePath(path, DocumentFormat::Pdf) : QString();
    const CharacteristicSave::Outcome outcome =
        CharacteristicSave::save(path, characteristicText, format, CharacteristicFile::Encoding::Windows1251, pdfPath,
                                 FileBackups(folder + u"/backups"_s));
    if (!outcome.backup)
        return report(outcome.backup);
    QStringList notes;
    Result told = outcome.saved;
    // The window tells the first of these, once: the file or its backup
    // not confirmed durable.
    if (told && told.isDurable() && !outcome.backup.isDurable())
        told = outcome.backup;
    if (pdf) {
        const auto state = [](const Result &result) {
            return result.isOk() ? (result.isDurable() ? u"written"_s : u"unconfirmed"_s) : u"failed"_s;
        };
        notes = {u"file characteristic"_s + DocumentFormats::extension(format) + u' ' + state(outcome.saved),
                 u"file characteristic.pdf "_s + state(outcome.pdf)};
        if (told && !outcome.pdf)
            told = outcome.pdf;
        else if (told && told.isDurable() && !outcome.pdf.isDurable())
            told = outcome.pdf;
    }
    return report(told, notes);
}

int keepBackup(const QString &folder)
{
    const QString when = qEnvironmentVariable("STELMAR_BACKUP_TIME");
    const FileBackups backups(folder + u"/backups"_s);
    const QString path = folder + u"/report.txt"_s;
    return report(when.isEmpty() ? backups.keep(path) : backups.keep(path, QDateTime::fromString(when, Qt::ISODate)));
}

int writeSettings(const QString &folder)
{
    QHash<QString, QString> values;
    for (const QString &key : SettingsFile::keys())
        values.insert(key, u"новое "_s + key);
    return report(SettingsFile(folder + u"/conf.ini"_s).write(values));
}

// The spelling menu's "Добавить в словарь": the list read when the window
// opened, then the word added.
int addWord(const QString &folder)
{
    WordList words(folder + u"/words.txt"_s, folder + u"/backups"_s);
    const Result loaded = words.load();
    const Result added = words.add(u"новоеслово"_s);
    return report(added, loaded ? QStringList() : QStringList{loaded.errorText()});
}

Draft sampleDraft()
{
    Draft draft;
    draft.record = samplePupil(StudentRecord::Sex::Girl);
    draft.text = characteristicText;
    draft.cursorPosition = 10;
    draft.questionnaire.questionIndex = 5;
    draft.questionnaire.questionsLeft = 28;
    draft.savedAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc());
    return draft;
}

int writeDraft(const QString &folder)
{
    const DraftStore store(folder + u"/drafts"_s);
    return report(store.write(store.folder() + u"/draft-20261201-100000-000.json"_s, sampleDraft()));
}

// What the window offers at its start; "written" here means every draft
// found could be taken up.
int scanDrafts(const QString &folder)
{
    const DraftStore::Scan scan = DraftStore(folder + u"/drafts"_s).scan();
    QStringList notes = scan.setAside;
    notes.prepend(u"found "_s + QString::number(scan.drafts.size()));
    return report(scan.setAside.isEmpty() ? Result::success() : Result::failure(u"set aside"_s), notes);
}

// The failing disk, when preloaded, fails no call from now on.
void disarmFaults()
{
    if (void *disarm = dlsym(RTLD_DEFAULT, "stelmar_faults_disarm")) {
        void (*call)();
        std::memcpy(&call, &disarm, sizeof disarm);
        call();
    }
}

int recordIntoClass(const QString &folder)
{
    ClassRoster roster = ClassRoster::open(folder + u"/class.csv"_s);
    if (!roster.isOpen())
        return report(roster.status());
    CharacteristicComposer::Answers answers{};
    answers.fill(2);
    const StudentRecord used = roster.recordFor(0, samplePupil(StudentRecord::Sex::Girl));
    const Result recorded = roster.record(0, used, answers, u"Иванова.doc"_s, ClassRoster::WhenChanged::Refuse);
    // The window's next look at the file must not take its own write for
    // another program's.
    disarmFaults();
    return report(recorded, {u"changed on disk "_s + (roster.changedOnDisk() ? u"yes"_s : u"no"_s)});
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: stelmar-fault-writer text|pdf|odt|text+pdf|backup|conf|words|draft|scan|class FOLDER\n",
                   stderr);
        return 2;
    }
    const QString folder = QDir(arguments.at(2)).absolutePath();
    const std::pair<QString, std::function<int()>> writes[] = {
        {u"text"_s, [&] { return saveCharacteristic(folder, DocumentFormat::Text); }},
        {u"pdf"_s, [&] { return saveCharacteristic(folder, DocumentFormat::Pdf); }},
        {u"odt"_s, [&] { return saveCharacteristic(folder, DocumentFormat::OpenDocument); }},
        {u"text+pdf"_s, [&] { return saveCharacteristic(folder, DocumentFormat::Text, true); }},
        {u"backup"_s, [&] { return keepBackup(folder); }},
        {u"conf"_s, [&] { return writeSettings(folder); }},
        {u"words"_s, [&] { return addWord(folder); }},
        {u"draft"_s, [&] { return writeDraft(folder); }},
        {u"scan"_s, [&] { return scanDrafts(folder); }},
        {u"class"_s, [&] { return recordIntoClass(folder); }},
    };
    for (const auto &[name, write] : writes) {
        if (name == arguments.at(1))
            return write();
    }
    return 2;
}
