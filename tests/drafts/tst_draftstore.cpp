// SPDX-License-Identifier: GPL-3.0-or-later
#include "drafts/DraftStore.h"

#include "FileSizeLimit.h"
#include "SamplePupils.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

// The tests that touch the disk make a temporary folder of their own, so none depends on another
// or on the order they run in. Files are put there through the store or written directly, and
// scan() then shows what became of them: offered in drafts, reported in setAside, or left alone.
class TestDraftStore : public QObject
{
    Q_OBJECT

private slots:
    void aDraftReadsBackAsItWasWritten();
    void aDraftWrittenBeforeThePurposeFieldReadsWithoutIt();
    void givesTheNewestFirst();
    void setsAsideWhatCannotBeTakenUp_data();
    void setsAsideWhatCannotBeTakenUp();
    void damagedJsonIsDescribedInRussian_data();
    void damagedJsonIsDescribedInRussian();
    void aDraftInUseByARunningCopyIsLeftAlone_data();
    void aDraftInUseByARunningCopyIsLeftAlone();
    void aFailedWriteKeepsTheLastDraft();
    void aPipeIsSetAsideUnread();
    void removesADraft();
};

namespace {

// Builds an equal draft on each call, with a fixed time, so a test can write one and compare what
// it reads with another.
Draft sampleDraft()
{
    Draft draft;
    draft.record = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    // Quotation marks and a tab, which the file must escape.
    draft.record.School = u"МБОУ \"Школа № 5\""_s;
    draft.record.Address = u"ул. Мира, 3\tкв. 1"_s;
    draft.classPath = u"/home/учитель/7а.csv"_s;
    draft.classLine = 4;
    // Question 6 with 27 left adds up to the 33 questions that the range messages below name, so
    // the position is a consistent one.
    draft.questionnaire.questionIndex = 6;
    draft.questionnaire.questionsLeft = 27;
    draft.questionnaire.backEnabled = true;
    draft.questionnaire.appendedByQuestion[5] = u"Анна ответственна.\n"_s;
    draft.questionnaire.answers = {1, 2, 0, 4, 5};
    draft.questionnaire.closingLinesAppended = true;
    draft.questionnaire.closingText = u"\nДиректор школы:        / Сидоров /\n"_s;
    draft.checkedOption = 5;
    // Holds what a careless writer would lose: a zero character in the middle, a character made of
    // two UTF-16 units, and both kinds of line break.
    draft.text = u"Характеристика\n\nучащейся … \u0000 и 😀\r\nот руки"_s;
    // The title's 14 letters and two line breaks make 16, so the cursor stands after the first
    // letter of the third line.
    draft.cursorPosition = 17;
    // The 250 milliseconds have to survive the file too, as the drafts are compared whole.
    draft.savedAt = QDateTime(QDate(2026, 12, 18), QTime(19, 40, 1, 250), Qt::UTC);
    return draft;
}

// A draft file in the present version with one field replaced.
QByteArray withField(const QString &section, const QString &key, const QJsonValue &value)
{
    // Starts from what serialise() writes, so the damaged samples follow the format when it
    // changes and differ from a good draft in one field only.
    QJsonObject root = QJsonDocument::fromJson(DraftStore::serialise(sampleDraft())).object();
    if (section.isEmpty()) {
        root.insert(key, value);
    } else {
        // toObject() gives a copy; the changed section has to be inserted again or root would keep
        // the old value.
        QJsonObject inner = root.value(section).toObject();
        inner.insert(key, value);
        root.insert(section, inner);
    }
    return QJsonDocument(root).toJson();
}

} // namespace

void TestDraftStore::aDraftReadsBackAsItWasWritten()
{
    QTemporaryDir folder;
    // The folder named here does not exist yet, so the store has to create it before the draft can
    // be written.
    const DraftStore store(folder.filePath(u"drafts"_s));
    const QString path = store.newDraftPath();
    QVERIFY(store.write(path, sampleDraft()));

    const DraftStore::Scan scan = store.scan();
    QCOMPARE(scan.setAside, QStringList());
    QCOMPARE(scan.drafts.size(), 1);
    QCOMPARE(scan.drafts.first().path, path);
    QCOMPARE(scan.drafts.first().draft, sampleDraft());
}

void TestDraftStore::aDraftWrittenBeforeThePurposeFieldReadsWithoutIt()
{
    QJsonObject root = QJsonDocument::fromJson(DraftStore::serialise(sampleDraft())).object();
    QJsonObject record = root.value(u"record"_s).toObject();
    // take() removes the field and returns it. Comparing its value proves that the field was
    // there, so the file really is one without it and not merely the same draft again.
    QCOMPARE(record.take(u"Purpose"_s).toString(), u"по месту требования"_s);
    root.insert(u"record"_s, record);

    Draft read;
    QVERIFY(DraftStore::parse(QJsonDocument(root).toJson(), read));
    Draft expected = sampleDraft();
    // The finished text then ends "по месту требования", as an empty field gives.
    expected.record.Purpose.clear();
    QCOMPARE(read, expected);
}

void TestDraftStore::givesTheNewestFirst()
{
    QTemporaryDir folder;
    const DraftStore store(folder.path());
    Draft older = sampleDraft();
    older.record.Surname = u"Старшая"_s;
    older.savedAt = older.savedAt.addSecs(-60);
    Draft newer = sampleDraft();
    newer.record.Surname = u"Новая"_s;
    // The names sort the other way round.
    QVERIFY(store.write(folder.filePath(u"draft-1.json"_s), newer));
    QVERIFY(store.write(folder.filePath(u"draft-2.json"_s), older));
    // A readable JSON file whose name is not a draft's: it must be neither offered nor set aside.
    QVERIFY(TestFiles::writeAll(folder.filePath(u"notes.json"_s), "{}"));

    const DraftStore::Scan scan = store.scan();
    QCOMPARE(scan.drafts.size(), 2);
    QCOMPARE(scan.drafts.at(0).draft.record.Surname, u"Новая"_s);
    QCOMPARE(scan.drafts.at(1).draft.record.Surname, u"Старшая"_s);
    QVERIFY(scan.setAside.isEmpty());
}

void TestDraftStore::setsAsideWhatCannotBeTakenUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("recoveredText");

    // Cut at half its length below, it is no longer valid JSON, so not even its text can be
    // recovered.
    const QByteArray whole = DraftStore::serialise(sampleDraft());
    QTest::newRow("a draft cut off halfway, as a full disk leaves it")
        << whole.left(whole.size() / 2) << u"повреждён: "_s << QString();
    QTest::newRow("an empty file") << QByteArray() << u"повреждён: "_s << QString();
    QTest::newRow("a JSON file that is not a draft")
        << "{\"format\": \"other\", \"version\": 1}"_ba << u"повреждён: это не черновик характеристики"_s << QString();
    // The file parses but names another format, so it is refused before any field is looked at for
    // text.
    QTest::newRow("a draft of an older version keeps its text readable")
        << withField({}, u"version"_s, 0) << u"записан прежней версией программы (черновик версии 0)"_s
        << sampleDraft().text;
    // Versions 0 and 2 lie on either side of the present one. Both files are still readable JSON,
    // which is why the text is rescued from them.
    QTest::newRow("a draft of a newer version")
        << withField({}, u"version"_s, 2) << u"записан более новой версией программы (черновик версии 2)"_s
        << sampleDraft().text;
    QTest::newRow("a question given as text")
        << withField(u"questionnaire"_s, u"questionIndex"_s, u"6"_s)
        << u"повреждён: поле «questionnaire.questionIndex» не число от 1 до 33"_s << sampleDraft().text;
    // 34 is the first number past the allowed range of 1 to 33; the row before gives the right
    // number in the wrong type. Both must end in the same message.
    QTest::newRow("a question past the last")
        << withField(u"questionnaire"_s, u"questionIndex"_s, 34)
        << u"повреждён: поле «questionnaire.questionIndex» не число от 1 до 33"_s << sampleDraft().text;
    QTest::newRow("a sex the program does not know")
        << withField(u"record"_s, u"Sex"_s, u"жен"_s) << u"повреждён: поле «record.Sex» не Girl и не Boy"_s
        << sampleDraft().text;
    QTest::newRow("a style the program does not know")
        << withField(u"record"_s, u"Style"_s, u"Готовый"_s)
        << u"повреждён: поле «record.Style» не Finished и не Draft"_s << sampleDraft().text;
    // The whole memo object is replaced by one that has only a cursor, so there is no text to
    // rescue and no .txt file is expected.
    QTest::newRow("a memo without its text")
        << withField({}, u"memo"_s, QJsonObject{{u"cursor"_s, 0}}) << u"повреждён: нет поля «memo.text»"_s << QString();
}

void TestDraftStore::setsAsideWhatCannotBeTakenUp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, recoveredText);

    QTemporaryDir folder;
    const DraftStore store(folder.path());
    // A good draft lies beside the bad one to show that a damaged file does not keep the others
    // from being offered.
    QVERIFY(store.write(folder.filePath(u"draft-good.json"_s), sampleDraft()));
    const QString path = folder.filePath(u"draft-bad.json"_s);
    QVERIFY(TestFiles::writeAll(path, bytes));

    // Not const, because it is emptied further down to give up its locks.
    DraftStore::Scan scan = store.scan();
    QCOMPARE(scan.drafts.size(), 1);
    QCOMPARE(scan.setAside.size(), 1);
    const QString message = scan.setAside.first();
    const QString kept = folder.filePath(u"kept/draft-bad.json"_s);
    // Only the beginning is compared, so a row may give just "повреждён: " and leave the exact
    // cause to damagedJsonIsDescribedInRussian().
    QVERIFY2(message.startsWith(u"Черновик незаконченной характеристики "_s + reason), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(kept)), qPrintable(message));
    QVERIFY(!QFileInfo::exists(path));
    // The file is moved, not rewritten: it is gone from its old place and its bytes are the same
    // in kept.
    QCOMPARE(TestFiles::readAll(kept), bytes);

    const QString textPath = folder.filePath(u"kept/draft-bad.txt"_s);
    QCOMPARE(QFileInfo::exists(textPath), !recoveredText.isEmpty());
    if (!recoveredText.isEmpty()) {
        // The sample text contains a zero character and a \r\n, so it must be written out without
        // cutting it short or converting its line breaks.
        QCOMPARE(QString::fromUtf8(TestFiles::readAll(textPath)), recoveredText);
        QVERIFY(message.contains(QDir::toNativeSeparators(textPath)));
    }

    // Set aside once: the next start, after this copy ended, finds only the good draft.
    scan = {};
    const DraftStore::Scan again = store.scan();
    QCOMPARE(again.drafts.size(), 1);
    QVERIFY(again.setAside.isEmpty());
}

void TestDraftStore::damagedJsonIsDescribedInRussian_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an empty file") << QByteArray() << u"повреждён: файл пуст"_s;
    QTest::newRow("only blanks and line breaks") << " \r\n\n"_ba << u"повреждён: файл пуст"_s;
    QTest::newRow("cut off after a value, as a full disk leaves it")
        << "{\"format\": \"x\", \"version\": 1"_ba << u"повреждён: файл обрывается на середине"_s;
    QTest::newRow("cut off inside a text")
        << "{\"format\": \"stel"_ba << u"повреждён: файл обрывается на середине текста в кавычках"_s;
    // Zero bytes are neither blanks nor an early end, so they must not be reported as an empty
    // file or as one cut off.
    QTest::newRow("zeros where the disk lost the file")
        << QByteArray(64, '\0') << u"повреждён: в нём не данные черновика, а посторонний текст"_s;
    QTest::newRow("a field without its colon")
        << "{\"format\" \"x\"}"_ba << u"повреждён: после имени поля нет двоеточия"_s;
    QTest::newRow("two drafts one after the other")
        << "{}{}"_ba << u"повреждён: после конца черновика идёт посторонний текст"_s;
    QTest::newRow("bytes that are not UTF-8 in a text")
        << "{\"format\": \"\xFF\xFE\"}"_ba << u"повреждён: в нём текст не в кодировке UTF-8"_s;
}

void TestDraftStore::damagedJsonIsDescribedInRussian()
{
    QFETCH(QByteArray, bytes);
    Draft draft;
    const Result parsed = DraftStore::parse(bytes, draft);
    QFETCH(QString, reason);
    // Where the reader stopped follows as a byte offset, Qt's to choose.
    const QString text = parsed.errorText();
    // Either the reason alone or the reason followed by the offset is accepted; the number itself
    // is not checked, so a different stopping place does not break the test.
    QVERIFY2(text == reason || text.startsWith(reason + u" (байт "_s), qPrintable(text));
}

void TestDraftStore::aDraftInUseByARunningCopyIsLeftAlone_data()
{
    // The four rows are all the combinations of the two flags: whether the file can be read and
    // whether its holder still runs.
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("holderRunning");
    QTest::newRow("a draft another copy is writing is not offered") << false << true;
    QTest::newRow("a damaged draft another copy holds is not set aside") << true << true;
    QTest::newRow("the lock of a killed copy is taken over and its draft offered") << false << false;
    QTest::newRow("the lock of a killed copy is taken over and its damaged draft set aside") << true << false;
}

void TestDraftStore::aDraftInUseByARunningCopyIsLeftAlone()
{
    QFETCH(bool, damaged);
    QFETCH(bool, holderRunning);
    QTemporaryDir folder;
    const DraftStore store(folder.path());
    const QString path = folder.filePath(u"draft-live.json"_s);
    if (damaged)
        QVERIFY(TestFiles::writeAll(path, "{\"format\""_ba));
    else
        QVERIFY(store.write(path, sampleDraft()));

    // Declared outside the branch so that the lock is held until after the scan; released earlier,
    // the draft would count as free.
    std::shared_ptr<QLockFile> running;
    if (holderRunning) {
        // A lock of this running process stands for another running copy.
        running = DraftStore::lock(path);
        QVERIFY(running);
        // A second lock is refused even within one process, which is what allows this process to
        // play the other copy.
        QVERIFY(!DraftStore::lock(path));
    } else {
        // The lock a killed copy leaves: the number of a process that is gone.
        QProcess gone;
        // This test's own program, which every system can start: it lists
        // its test functions and ends.
        gone.start(QCoreApplication::applicationFilePath(), {u"-functions"_s});
        QVERIFY(gone.waitForStarted());
        // Read while the process still runs; after it has ended processId() gives 0.
        const qint64 pid = gone.processId();
        gone.kill();
        // Waiting also clears the ended process away. On Unix a killed process that nobody has
        // waited for keeps its number, and the lock would still seem to have a live holder.
        QVERIFY(gone.waitForFinished());
        QVERIFY(TestFiles::writeLockOf(path + u".lock"_s, pid, u"stelmar"_s));
    }

    const DraftStore::Scan scan = store.scan();
    // At most one of the two is true. With a running holder both are false: the scan mentions the
    // file in neither list and it stays where it is.
    const bool offered = !holderRunning && !damaged;
    const bool setAside = !holderRunning && damaged;
    QCOMPARE(scan.drafts.size(), offered ? 1 : 0);
    QCOMPARE(scan.setAside.size(), setAside ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !setAside);
    if (offered) {
        // The lock taken over is handed out with the draft and lives as long as scan does, which
        // is why the next attempt to lock the same path has to fail.
        QVERIFY(scan.drafts.first().lock && scan.drafts.first().lock->isLocked());
        // Held now by this copy: a further one is refused it.
        QVERIFY(!DraftStore::lock(path));
    }
}

void TestDraftStore::aFailedWriteKeepsTheLastDraft()
{
    if (!FileSizeLimit::isSupported())
        QSKIP("this system has no file size limit to stop a write halfway");
    QTemporaryDir folder;
    const DraftStore store(folder.path());
    const QString path = store.newDraftPath();
    QVERIFY(store.write(path, sampleDraft()));

    Draft longer = sampleDraft();
    // Each letter takes two bytes in UTF-8, so the text alone needs 200000 bytes and the write has
    // to run into the limit of 65536.
    longer.text = QString(100000, u'я');
    // Starts as a success, so the failure checked below can only come from write().
    Result written = Result::success();
    {
        FileSizeLimit limit(65536);
        QVERIFY(limit.isActive());
        written = store.write(path, longer);
    }
    QVERIFY(!written);
    QVERIFY(written.errorText().startsWith(u"Не удалось записать черновик «"_s));
    const DraftStore::Scan scan = store.scan();
    QCOMPARE(scan.drafts.size(), 1);
    // The earlier draft must be there complete, so a write may not truncate or overwrite the
    // existing file before the new contents are stored in full.
    QCOMPARE(scan.drafts.first().draft, sampleDraft());
}

void TestDraftStore::aPipeIsSetAsideUnread()
{
#ifdef Q_OS_UNIX
    QTemporaryDir folder;
    const DraftStore store(folder.path());
    const QString pipe = folder.filePath(u"draft-pipe.json"_s);
    // Opening a pipe for reading waits until somebody writes to it, and here nobody does. A scan
    // that opened the file to look inside would hang, so its kind has to be found out first.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const DraftStore::Scan scan = store.scan();
    QVERIFY(scan.drafts.isEmpty());
    QCOMPARE(scan.setAside.size(), 1);
    QVERIFY(scan.setAside.first().startsWith(u"Черновик незаконченной характеристики не обычный файл"_s));
    // Asks only whether the name exists; reading the pipe here would block the test in the same
    // way.
    QVERIFY(QFileInfo(folder.filePath(u"kept/draft-pipe.json"_s)).exists());
#else
    QSKIP("named pipes are a Unix thing");
#endif
}

void TestDraftStore::removesADraft()
{
    QTemporaryDir folder;
    const DraftStore store(folder.path());
    const QString first = store.newDraftPath();
    QVERIFY(store.write(first, sampleDraft()));
    // Asked for after the first draft was written, so the store has to find a name that is still
    // free.
    const QString second = store.newDraftPath();
    QVERIFY(second != first);
    QVERIFY(store.write(second, sampleDraft()));
    store.remove(first);
    // Each scan is a temporary that ends with its statement and releases its lock, so the next
    // line can scan again and be offered the same draft.
    QCOMPARE(store.scan().drafts.size(), 1);
    QCOMPARE(store.scan().drafts.first().path, second);
}

QTEST_GUILESS_MAIN(TestDraftStore)
#include "tst_draftstore.moc"
