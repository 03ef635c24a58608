#include "common/AtomicFileBatch.h"

#include "TestFiles.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// A disk whose one sync of everything fails, and whose sync of each file
// fails for the files named: what a disk that lost some writes reports.
class FailingDisk : public AtomicFileBatch
{
public:
    FailingDisk(const QString &folder, const QStringList &damaged)
        : AtomicFileBatch(folder)
        , m_damaged(damaged.cbegin(), damaged.cend())
    {
    }

protected:
    int syncFileSystem(int) override
    {
        return EIO;
    }

    int syncFile(int, const QString &fileName) override
    {
        return m_damaged.contains(fileName) ? EIO : 0;
    }

private:
    QSet<QString> m_damaged;
};

const QStringList names { u"Андреев.doc"_s, u"Белова.doc"_s, u"Волков.doc"_s };

QByteArray newBytes(const QString &name)
{
    return "new " + name.toUtf8();
}

} // namespace

class TestAtomicFileBatch : public QObject
{
    Q_OBJECT

private slots:
    void aFailedSyncFailsOnlyTheFilesItDamaged_data();
    void aFailedSyncFailsOnlyTheFilesItDamaged();
    void aBatchNotCommittedLeavesTheFolderAsItWas();
};

void TestAtomicFileBatch::aFailedSyncFailsOnlyTheFilesItDamaged_data()
{
    QTest::addColumn<QStringList>("damaged");
    QTest::newRow("the failure was another program's: every file is put in place") << QStringList();
    QTest::newRow("one file damaged: it alone fails, and its old version stays") << QStringList { names.at(1) };
    QTest::newRow("a new file damaged: it alone fails, and nothing stands under its name")
        << QStringList { names.at(2) };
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

    QList<Result> outcomes;
    {
        FailingDisk batch(folder.path(), damaged);
        for (const QString &name : names)
            QVERIFY(batch.add(name, newBytes(name)));
        outcomes = batch.commit();
    }

    QCOMPARE(outcomes.size(), names.size());
    QStringList expectedEntries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString path = folder.filePath(name);
        if (damaged.contains(name)) {
            QCOMPARE(outcomes.at(i), Result::failure(u"ошибка чтения или записи на диске (диск неисправен или отключён?)"_s));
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
        AtomicFileBatch batch(folder.path());
        for (const QString &name : names)
            QVERIFY(batch.add(name, newBytes(name)));
#ifndef Q_OS_LINUX
        QSKIP("elsewhere each file is in place as soon as it is added");
#endif
    }
    QCOMPARE(TestFiles::snapshot(folder.path()), before);
}

QTEST_GUILESS_MAIN(TestAtomicFileBatch)
#include "tst_atomicfilebatch.moc"
