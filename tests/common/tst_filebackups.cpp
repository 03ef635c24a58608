// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileBackups.h"

#include "common/FileErrorText.h"

#include "FileSizeLimit.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed time makes the version names predictable: it appears in them as "2026-12-18 08-30-05",
// with the single-digit hour and second padded.
const QDateTime morning(QDate(2026, 12, 18), QTime(8, 30, 5));

} // namespace

// Each test writes a file into "class", passes it to keep() with a chosen time, and checks the
// result through versionsOf(), which gives full paths with the newest first. The backups go to
// "data/backups" beside it, and both folders lie in a temporary folder made anew for each run.
class TestFileBackups : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each row of its data, so no
    // versions carry over from one row to the next.
    void init();

    void aReplacedFileIsKeptUnderItsNameAndTime_data();
    void aReplacedFileIsKeptUnderItsNameAndTime();
    void nothingIsKeptWhereThereIsNoRegularFile_data();
    void nothingIsKeptWhereThereIsNoRegularFile();
    void theNewestVersionsOfANameAreKept();
    void twoVersionsWithinOneSecondAreBothKept();
    void theVersionsGoByTheirNumberNotByTheClock_data();
    void theVersionsGoByTheirNumberNotByTheClock();
    void theSameBytesAreNotKeptTwice();
    void aFolderThatCannotBeMadeIsReported();
    void aCopyCutShortLeavesNoHalfVersion();
    void aFullBackupsDiskIsReportedInRussian();
    void aLinkUnderAVersionsNameIsNotWrittenThrough();

private:
    QString target(const QString &name) const;
    // Makes a new object on each call, so whatever one keep() must know of an earlier one has to
    // be found in the folder itself.
    FileBackups backups(int versionsKept = FileBackups::defaultVersionsKept) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileBackups::init()
{
    // Assigning a new folder destroys the previous QTemporaryDir, which removes its folder from
    // disk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only "class" is made here. The backups folder is left out on purpose: keep() has to make it,
    // and some tests check that it is absent.
    QVERIFY(QDir().mkpath(m_dir->filePath(u"class"_s)));
}

QString TestFileBackups::target(const QString &name) const
{
    return m_dir->filePath(u"class/"_s + name);
}

FileBackups TestFileBackups::backups(int versionsKept) const
{
    return FileBackups(m_dir->filePath(u"data/backups"_s), versionsKept);
}

void TestFileBackups::aReplacedFileIsKeptUnderItsNameAndTime_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::newRow("a characteristic keeps its .doc at the end")
        << u"Орлова_Мария_Игоревна.doc"_s << u"Орлова_Мария_Игоревна (2026-12-18 08-30-05, № 1).doc"_s;
    // The name has two dots, after "б" and before "txt"; the time goes in before the second, so a
    // split at the first dot would fail this row.
    QTest::newRow("a name with dots inside gets the time before its last suffix")
        << u"7 б. Орлова.txt"_s << u"7 б. Орлова (2026-12-18 08-30-05, № 1).txt"_s;
    QTest::newRow("a name without a suffix gets the time at its end")
        << u"Орлова"_s << u"Орлова (2026-12-18 08-30-05, № 1)"_s;
}

void TestFileBackups::aReplacedFileIsKeptUnderItsNameAndTime()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QVERIFY(TestFiles::writeAll(target(name), "the characteristic written last week"));

    // The data folder does not exist yet, so this call also has to make the whole path to the
    // backups.
    QVERIFY(backups().keep(target(name), morning));

    QCOMPARE(backups().versionsOf(name), QStringList{backups().folder() + u'/' + version});
    QCOMPARE(TestFiles::readAll(backups().folder() + u'/' + version), "the characteristic written last week");
    // Keeping is a copy, not a move: the file must still be there with its bytes.
    QCOMPARE(TestFiles::readAll(target(name)), "the characteristic written last week");
}

enum class NoFile { Missing, Folder, Fifo };
// Lets the enum be stored in a QVariant, which the test data columns need.
Q_DECLARE_METATYPE(NoFile)

void TestFileBackups::nothingIsKeptWhereThereIsNoRegularFile_data()
{
    QTest::addColumn<NoFile>("what");
    QTest::newRow("no file of that name yet") << NoFile::Missing;
    QTest::newRow("a folder of that name") << NoFile::Folder;
    QTest::newRow("a FIFO of that name is not read, so nothing waits on it") << NoFile::Fifo;
}

void TestFileBackups::nothingIsKeptWhereThereIsNoRegularFile()
{
    QFETCH(NoFile, what);
    const QString path = target(u"Орлова.doc"_s);
    switch (what) {
    case NoFile::Missing:
        break;
    case NoFile::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case NoFile::Fifo:
#ifdef Q_OS_UNIX
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // keep() that tried to read this one would hang the test.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
        QSKIP("FIFOs are a Unix thing");
#endif
        break;
    }

    // Having nothing to keep counts as success, so that a first save under a new name is not held
    // up.
    QVERIFY(backups().keep(path, morning));

    QVERIFY(backups().versionsOf(u"Орлова.doc"_s).isEmpty());
    // The folder itself must not appear either, so keep() has to look at the file before it makes
    // anything.
    QVERIFY(!QFileInfo::exists(backups().folder()));
}

void TestFileBackups::theNewestVersionsOfANameAreKept()
{
    const QString path = target(u"Орлова.doc"_s);
    // Another name that starts alike is counted apart and never dropped.
    QVERIFY(TestFiles::writeAll(target(u"Орлова (2).doc"_s), "another pupil"));
    QVERIFY(backups(3).keep(target(u"Орлова (2).doc"_s), morning));
    // Five different contents go in with room for three: versions 1 and 2 are dropped, while 3, 4
    // and 5 stay.
    for (int day = 1; day <= 5; ++day) {
        QVERIFY(TestFiles::writeAll(path, "version " + QByteArray::number(day)));
        QVERIFY(backups(3).keep(path, morning.addDays(day)));
    }

    const QStringList versions = backups(3).versionsOf(u"Орлова.doc"_s);
    QCOMPARE(versions.size(), 3);
    // Index 0 is the newest: the three must read "version 5", "version 4" and "version 3".
    for (int newest = 0; newest < 3; ++newest)
        QCOMPARE(TestFiles::readAll(versions.at(newest)), "version " + QByteArray::number(5 - newest));
    QCOMPARE(backups(3).versionsOf(u"Орлова (2).doc"_s).size(), 1);
    // Three versions of one pupil and one of the other make four files, so the dropped ones are
    // gone from disk and not merely left off the list.
    QCOMPARE(QDir(backups().folder()).entryList(QDir::Files).size(), 4);
}

void TestFileBackups::twoVersionsWithinOneSecondAreBothKept()
{
    const QString path = target(u"Орлова.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "first"));
    QVERIFY(backups().keep(path, morning));
    QVERIFY(TestFiles::writeAll(path, "second"));
    // The same name and the same second as before: only the number, going from 1 to 2, keeps the
    // second copy from taking the first one's name.
    QVERIFY(backups().keep(path, morning));

    const QStringList versions = backups().versionsOf(u"Орлова.doc"_s);
    QCOMPARE(versions.size(), 2);
    QCOMPARE(QFileInfo(versions.at(0)).fileName(), u"Орлова (2026-12-18 08-30-05, № 2).doc"_s);
    QCOMPARE(TestFiles::readAll(versions.at(0)), "second");
    QCOMPARE(TestFiles::readAll(versions.at(1)), "first");
}

void TestFileBackups::theVersionsGoByTheirNumberNotByTheClock_data()
{
    // Each entry is an offset in seconds from the fixed time and stands for one save, in the order
    // the saves are made.
    QTest::addColumn<QList<qint64>>("clock");
    QTest::addColumn<QStringList>("earlierNames");
    const qint64 day = 24 * 3600;
    // Leap days are ignored, as all that matters is a jump far into the past: from December 2026
    // it lands in December 2008.
    const qint64 years = 18 * 365 * day;
    QTest::newRow("the clock set back years (a flat battery) after ten saves")
        << QList<qint64>{0,       day,     2 * day, 3 * day, 4 * day,     5 * day,     6 * day,
                         7 * day, 8 * day, 9 * day, -years,  -years + 60, -years + 120}
        << QStringList{};
    // Twelve saves take the numbers past 9, so they must be compared as numbers: as text, "№ 10"
    // would sort before "№ 9".
    QTest::newRow("twelve saves within one second") << QList<qint64>(12, 0) << QStringList{};
    QTest::newRow("a clock that jumps back and forth")
        << QList<qint64>{0, -day, 3 * day, -years, 2 * day, 0, -2 * day, 5 * day, -years, 1, 9, -9} << QStringList{};
    // These names carry no number. Their date in 2030 is later than both saves in 2026, yet the
    // numbered copies must rank as newer.
    QTest::newRow("versions an earlier program named by the time alone, even a later time, are older")
        << QList<qint64>{0, 60}
        << QStringList{u"Орлова (2030-01-01 10-00-00).doc"_s, u"Орлова (2030-01-01 10-00-00, 2).doc"_s};
}

void TestFileBackups::theVersionsGoByTheirNumberNotByTheClock()
{
    QFETCH(QList<qint64>, clock);
    QFETCH(QStringList, earlierNames);
    // Made by hand because the earlier versions are planted before the first keep().
    QVERIFY(QDir().mkpath(backups().folder()));
    for (const QString &name : std::as_const(earlierNames))
        QVERIFY(TestFiles::writeAll(QDir(backups().folder()).filePath(name), "an earlier program's version"));
    const QString path = target(u"Орлова.doc"_s);
    for (qsizetype save = 0; save < clock.size(); ++save) {
        QVERIFY(TestFiles::writeAll(path, "version " + QByteArray::number(save)));
        QVERIFY(backups().keep(path, morning.addSecs(clock.at(save))));
        // The copy just kept is the newest, whatever the clock said.
        QCOMPARE(TestFiles::readAll(backups().versionsOf(u"Орлова.doc"_s).value(0)),
                 "version " + QByteArray::number(save));
    }

    const QStringList versions = backups().versionsOf(u"Орлова.doc"_s);
    const qsizetype saves = clock.size();
    // Saves and planted versions share one limit, so the list holds their sum or the default
    // limit, whichever is smaller.
    QCOMPARE(versions.size(), qMin<qsizetype>(saves + earlierNames.size(), FileBackups::defaultVersionsKept));
    // Index 0 matches the last save: with 12 saves, it must read "version 11", the next one
    // "version 10", and so on.
    for (qsizetype newest = 0; newest < qMin<qsizetype>(saves, versions.size()); ++newest)
        QCOMPARE(TestFiles::readAll(versions.at(newest)), "version " + QByteArray::number(saves - 1 - newest));
    // The planted versions can only come after all the saves; the loop does nothing when the saves
    // alone fill the list.
    for (qsizetype earlier = saves; earlier < versions.size(); ++earlier)
        QCOMPARE(TestFiles::readAll(versions.at(earlier)), "an earlier program's version");
}

void TestFileBackups::theSameBytesAreNotKeptTwice()
{
    const QString path = target(u"Орлова.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "saved again unchanged"));
    QVERIFY(backups(2).keep(path, morning));
    QVERIFY(backups(2).keep(path, morning.addSecs(60)));
    QVERIFY(backups(2).keep(path, morning.addSecs(120)));

    // With a limit of 2, three separate copies would have left two versions. A single one shows
    // that unchanged bytes add nothing, even at a later time, and so cannot push out older,
    // different versions.
    QCOMPARE(backups(2).versionsOf(u"Орлова.doc"_s).size(), 1);
}

void TestFileBackups::aFolderThatCannotBeMadeIsReported()
{
    const QString path = target(u"Орлова.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old"));
    // A file where the data folder should be.
    QVERIFY(TestFiles::writeAll(m_dir->filePath(u"data"_s), "in the way"));

    // The path to the backups runs through a plain file, so the folder cannot be made.
    const Result kept = backups().keep(path, morning);

    QVERIFY(!kept);
    // The message has to name both the file that was to be kept and the backups folder, each in
    // the system's own path style.
    QVERIFY2(kept.errorText().contains(QDir::toNativeSeparators(path))
                 && kept.errorText().contains(QDir::toNativeSeparators(backups().folder())),
             qPrintable(kept.errorText()));
    QCOMPARE(TestFiles::readAll(path), "old");
}

void TestFileBackups::aCopyCutShortLeavesNoHalfVersion()
{
    if (!FileSizeLimit::isSupported())
        QSKIP("this system has no file size limit to stop a write halfway");
    const QString path = target(u"Орлова.doc"_s);
    // 100000 bytes against a limit of 4096, so the copy is bound to stop partway.
    const QByteArray old(100000, 'x');
    QVERIFY(TestFiles::writeAll(path, old));
    QVERIFY(QDir().mkpath(backups().folder()));
    // Declared outside the block because the limit lives only inside it, while the result is
    // checked afterwards.
    Result kept = Result::success();
    {
        // As on a disk that fills up during the copy.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        kept = backups().keep(path, morning);
    }

    QVERIFY(!kept);
    // The system's reason, in the teacher's words.
    QVERIFY2(kept.errorText().endsWith(u":\n"_s + FileErrorText::reason(EFBIG)), qPrintable(kept.errorText()));
    QCOMPARE(TestFiles::readAll(path), old);
    QVERIFY(backups().versionsOf(u"Орлова.doc"_s).isEmpty());
    // Listing every entry, hidden ones included, also catches a partly written working file that
    // versionsOf() would not report.
    QCOMPARE(QDir(backups().folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestFileBackups::aFullBackupsDiskIsReportedInRussian()
{
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("a small disk of its own needs Linux and root's rights");
    const QString path = target(u"Орлова.doc"_s);
    QVERIFY(TestFiles::writeAll(path, QByteArray(2000, 'x')));
    // Built directly instead of through backups(), because its folder must lie on the small disk.
    const FileBackups full(disk.filePath(u"backups"_s));
    // The folder is made while there is still room; otherwise the failure could come from making
    // it and not from the copy.
    QVERIFY(QDir().mkpath(full.folder()));
    QVERIFY(disk.fill());

    const Result kept = full.keep(path, morning);

    QVERIFY(!kept);
    // The message must end with the reason for ENOSPC on a line of its own, after a colon.
    QVERIFY2(kept.errorText().endsWith(u":\n"_s + FileErrorText::reason(ENOSPC)), qPrintable(kept.errorText()));
    QCOMPARE(QDir(full.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestFileBackups::aLinkUnderAVersionsNameIsNotWrittenThrough()
{
    const QString path = target(u"Орлова.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old"));
    QVERIFY(QDir().mkpath(backups().folder()));
    // Planted where the version would go, leading to a file not yet there.
    const QString outside = m_dir->filePath(u"outside.doc"_s);
    // The name is the one a first version at this time would get. As the link's target is missing,
    // QFileInfo::exists() says false for it, so a plain check for existence would take the name as
    // free.
    STELMAR_SYMBOLIC_LINK(outside, QDir(backups().folder()).filePath(u"Орлова (2026-12-18 08-30-05, № 1).doc"_s));

    QVERIFY(backups().keep(path, morning));

    // Writing through the link would have created this file.
    QVERIFY(!QFileInfo::exists(outside));
    const QStringList versions = backups().versionsOf(u"Орлова.doc"_s);
    QCOMPARE(versions.size(), 1);
    // The link holds № 1, so the copy moves on to № 2; the link itself is not listed as a version.
    QCOMPARE(QFileInfo(versions.first()).fileName(), u"Орлова (2026-12-18 08-30-05, № 2).doc"_s);
    QCOMPARE(TestFiles::readAll(versions.first()), "old");
}

QTEST_MAIN(TestFileBackups)
#include "tst_filebackups.moc"
