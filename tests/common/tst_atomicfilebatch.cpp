// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AtomicFileBatch.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A disk whose one sync of everything fails, and whose sync of each file
// fails for the files named: what a disk that lost some writes reports.
class FailingDisk : public AtomicFileBatch
{
public:
    // The names go into a set, so a name listed twice counts once; they must be spelled just as
    // they are passed to add(), since syncFile() looks them up by exact match.
    FailingDisk(const QString &folder, const QStringList &damaged)
        : AtomicFileBatch(folder)
        , m_damaged(damaged.cbegin(), damaged.cend())
    {
    }

protected:
    // The error comes back as the return value, with 0 for success; errno is not set. Failing on
    // each call pushes commit() on to syncFile(), whose answers decide which files fail.
    int syncFileSystem(int) override
    {
        return EIO;
    }

    // Nothing is really synced: the answer depends on the name alone, so a row of the test picks
    // exactly which files are lost.
    int syncFile(int, const QString &fileName) override
    {
        return m_damaged.contains(fileName) ? EIO : 0;
    }

private:
    QSet<QString> m_damaged;
};

// The tests rely on the positions: the file at index 1 has an earlier version on disk, while those
// at 0 and 2 are new.
const QStringList names{u"Андреев.doc"_s, u"Белова.doc"_s, u"Волков.doc"_s};

// The name is part of the bytes, so contents that ended up under another file's name would fail
// the comparison.
QByteArray newBytes(const QString &name)
{
    return "new " + name.toUtf8();
}

} // namespace

// These tests drive a batch through add() or written() and adopt(), then commit() or destruction,
// and judge it by the returned results and by what the folder holds afterwards. Each test makes
// its own temporary folder, so none depends on another.
class TestAtomicFileBatch : public QObject
{
    Q_OBJECT

private slots:
    void aFailedSyncFailsOnlyTheFilesItDamaged_data();
    void aFailedSyncFailsOnlyTheFilesItDamaged();
    void aBatchNotCommittedLeavesTheFolderAsItWas();
    void filesWrittenOnOtherThreadsAreAdoptedAsAdded();
};

void TestAtomicFileBatch::aFailedSyncFailsOnlyTheFilesItDamaged_data()
{
    QTest::addColumn<QStringList>("damaged");
    // The sync of everything still fails here, but syncFile() returns 0 for all three names, so
    // commit() must report three successes.
    QTest::newRow("the failure was another program's: every file is put in place") << QStringList();
    QTest::newRow("one file damaged: it alone fails, and its old version stays") << QStringList{names.at(1)};
    QTest::newRow("a new file damaged: it alone fails, and nothing stands under its name") << QStringList{names.at(2)};
    // Only the earlier file at index 1 is then left in the folder, with its old bytes; the two new
    // names must be absent.
    QTest::newRow("every file damaged: none is put in place") << names;
}

void TestAtomicFileBatch::aFailedSyncFailsOnlyTheFilesItDamaged()
{
#ifndef Q_OS_LINUX
    QSKIP("elsewhere each file is synced on its own as it is written");
#endif
    QFETCH(QStringList, damaged);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The second pupil's file is there from an earlier run.
    const QByteArray earlier = "an earlier characteristic";
    QVERIFY(TestFiles::writeAll(folder.filePath(names.at(1)), earlier));

    // Declared outside the block so that the outcomes outlive the batch.
    QList<Result> outcomes;
    {
        // The batch is destroyed before the folder is looked at, so the listing below also shows
        // whatever its destructor left behind.
        FailingDisk batch(folder.path(), damaged);
        for (const QString &name : names)
            QVERIFY(batch.add(name, newBytes(name)));
        // The outcomes are matched to the names by index, so commit() has to answer in the order
        // of the add() calls.
        outcomes = batch.commit();
    }

    QCOMPARE(outcomes.size(), names.size());
    QStringList expectedEntries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString path = folder.filePath(name);
        if (damaged.contains(name)) {
            QCOMPARE(outcomes.at(i),
                     Result::failure(u"ошибка чтения или записи на диске (диск неисправен или отключён?)"_s));
            // A failed file leaves an entry only if it had an earlier version. With "Волков.doc"
            // damaged, i is 2, nothing is appended, and the folder must hold the other two names.
            if (i == 1) {
                QCOMPARE(TestFiles::readAll(path), earlier);
                expectedEntries.append(name);
            }
        } else {
            QCOMPARE(outcomes.at(i), Result::success());
            QCOMPARE(TestFiles::readAll(path), newBytes(name));
            expectedEntries.append(name);
        }
    }
    expectedEntries.sort();
    // Hidden entries are listed too, so a leftover working file with a leading dot would break the
    // comparison.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             expectedEntries);
}

void TestAtomicFileBatch::aBatchNotCommittedLeavesTheFolderAsItWas()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(TestFiles::writeAll(folder.filePath(names.at(1)), "an earlier characteristic"));
    const QStringList before = TestFiles::snapshot(folder.path());
    {
        // No commit() is called: the batch is destroyed at the end of the block, and that must
        // undo whatever add() put on disk.
        AtomicFileBatch batch(folder.path());
        for (const QString &name : names)
            QVERIFY(batch.add(name, newBytes(name)));
#ifndef Q_OS_LINUX
        QSKIP("elsewhere each file is in place as soon as it is added");
#endif
    }
    QCOMPARE(TestFiles::snapshot(folder.path()), before);
}

void TestAtomicFileBatch::filesWrittenOnOtherThreadsAreAdoptedAsAdded()
{
#ifndef Q_OS_LINUX
    QSKIP("elsewhere adopting a file is adding it");
#else
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A file of an earlier run with rights of its own, and a link planted
    // under a name to be written.
    const QString replaced = folder.filePath(names.at(1));
    QVERIFY(TestFiles::writeAll(replaced, "an earlier characteristic"));
    // Mode 0640; the file that replaces this one must end up with the same rights, as checked at
    // the end.
    QVERIFY(QFile::setPermissions(replaced, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString linkName = u"Галкин.doc"_s;
    STELMAR_SYMBOLIC_LINK(folder.filePath(u"elsewhere"_s), folder.filePath(linkName));
    // The link stands third, so that its refusal is followed by one more file, which must still be
    // adopted.
    const QStringList order{names.at(0), names.at(1), linkName, names.at(2)};

    AtomicFileBatch batch(folder.path());
    // Sized before the threads start: each thread writes its own element and the vector never
    // reallocates, so no lock is needed around it.
    std::vector<AtomicFileBatch::Written> written(std::size_t(order.size()));
    {
        std::vector<std::thread> threads;
        // The index is captured by value because the loop changes it while the threads run; the
        // rest is captured by reference and outlives them.
        for (std::size_t i = 0; i < written.size(); ++i)
            threads.emplace_back([&, i] { written[i] = batch.written(newBytes(order.at(qsizetype(i)))); });
        // Joining makes the elements ready to be read here, and a std::thread destroyed while
        // still joinable would end the program.
        for (std::thread &thread : threads)
            thread.join();
    }
    // A second batch on the same folder, used just to learn what add() answers for the link; it is
    // never committed.
    AtomicFileBatch added(folder.path());
    QCOMPARE(batch.adopt(order.at(0), std::move(written[0])), Result::success());
    QCOMPARE(batch.adopt(order.at(1), std::move(written[1])), Result::success());
    QCOMPARE(batch.adopt(order.at(2), std::move(written[2])), added.add(linkName, newBytes(linkName)));
    QCOMPARE(batch.adopt(order.at(3), std::move(written[3])), Result::success());
    // Three results for four adopted names: the refused link takes no place in the commit.
    QCOMPARE(batch.commit(), QList<Result>(3, Result::success()));

    for (const QString &name : names)
        QCOMPARE(TestFiles::readAll(folder.filePath(name)), newBytes(name));
    // QFile::permissions() also reports the rights of the current user, so the mask keeps just the
    // owner, group and other bits.
    const QFile::Permissions ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(replaced) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(QFileInfo(folder.filePath(linkName)).isSymLink());
    QStringList expectedEntries = names + QStringList{linkName};
    expectedEntries.sort();
    // The link leads to nothing, and QDir lists such links only with QDir::System. Had a write
    // gone through it, "elsewhere" would show up here as an extra entry.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             expectedEntries);
#endif
}

QTEST_GUILESS_MAIN(TestAtomicFileBatch)
#include "tst_atomicfilebatch.moc"
