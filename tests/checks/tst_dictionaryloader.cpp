// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/DictionaryLoader.h"
#include "checks/SpellChecker.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString dictionaries = QStringLiteral(STELMAR_TEST_DATA "/dictionaries/");

} // namespace

// The dictionary read on a thread of its own while the program goes on.
class TestDictionaryLoader : public QObject
{
    Q_OBJECT

private slots:
    void theCheckerTakesTheDictionaryOnItsOwnThread_data();
    void theCheckerTakesTheDictionaryOnItsOwnThread();
    void aLoaderGoneWhileReadingLeavesTheCheckerAsItWas();
    void aSecondStartReadsNothingMore();
};

void TestDictionaryLoader::theCheckerTakesTheDictionaryOnItsOwnThread_data()
{
    QTest::addColumn<QString>("affixPath");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("errorNames");
    QTest::newRow("the installed Russian dictionary") << SpellChecker::findDictionary() << true << QString();
    QTest::newRow("a dictionary whose files are missing")
        << dictionaries + u"missing.aff"_s << false << u"missing.aff"_s;
    QTest::newRow("no dictionary found") << QString() << false << u"ru_RU.aff"_s;
}

void TestDictionaryLoader::theCheckerTakesTheDictionaryOnItsOwnThread()
{
    QFETCH(QString, affixPath);
    QFETCH(bool, loaded);
    QFETCH(QString, errorNames);
    SpellChecker checker;
    DictionaryLoader loader(checker);
    QSignalSpy finished(&loader, &DictionaryLoader::finished);
    loader.start(affixPath);
    QVERIFY(loader.isStarted());
    // Nothing reaches the checker but through this thread's events.
    QVERIFY(!loader.isFinished());
    QVERIFY(!checker.isLoaded());
    QVERIFY(checker.isKnown(u"учитса"_s));

    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(loader.isFinished());
    QCOMPARE(loader.result().isOk(), loaded);
    QVERIFY2(loader.result().errorText().contains(errorNames), qPrintable(loader.result().errorText()));
    QCOMPARE(checker.isLoaded(), loaded);
    QCOMPARE(checker.isKnown(u"учитса"_s), !loaded);
    QVERIFY(checker.isKnown(u"учится"_s));
}

void TestDictionaryLoader::aLoaderGoneWhileReadingLeavesTheCheckerAsItWas()
{
    SpellChecker checker;
    {
        // As at a quit while the dictionary is read: the end waits for the
        // read, and the dictionary is not handed to anyone.
        DictionaryLoader loader(checker);
        loader.start(SpellChecker::findDictionary());
    }
    QCoreApplication::processEvents();
    QVERIFY(!checker.isLoaded());
}

void TestDictionaryLoader::aSecondStartReadsNothingMore()
{
    SpellChecker checker;
    DictionaryLoader loader(checker);
    QSignalSpy finished(&loader, &DictionaryLoader::finished);
    loader.start(dictionaries + u"yo.aff"_s);
    loader.startInstalled();
    loader.start(SpellChecker::findDictionary());
    QVERIFY(finished.wait(30000));
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QVERIFY(loader.result());
    // The small dictionary, not the Russian one.
    QVERIFY(!checker.isKnown(u"учится"_s));
}

QTEST_GUILESS_MAIN(TestDictionaryLoader)
#include "tst_dictionaryloader.moc"
