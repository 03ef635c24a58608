// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/WordList.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

// The teacher's own words: kept in a file of their own, never lost when
// writing it fails.
class TestWordList : public QObject
{
    Q_OBJECT

private slots:
    void theListLivesUnderTheProgramsDataFolder();
    void addedWordsAreReadBackInOrderOnce();
    void load_data();
    void load();
    void aFailedWriteKeepsTheOldFileAndTheList();
    void whatIsNotAPlainFileIsRefused();

private:
    // One folder serves all tests and is removed with the test object. Each test uses a file name
    // of its own in it, so their order does not matter.
    QTemporaryDir m_folder;
};

void TestWordList::theListLivesUnderTheProgramsDataFolder()
{
    QVERIFY(WordList::defaultPath().endsWith(u"/words.txt"_s));
    QVERIFY(WordList::defaultPath().contains(QCoreApplication::applicationName()));
}

void TestWordList::addedWordsAreReadBackInOrderOnce()
{
    // Neither folder exists yet. Loading must take that as an empty list and not as an error, and
    // the first add() has to create both.
    const QString path = m_folder.filePath(u"new/folder/words.txt"_s);
    WordList list(path);
    QVERIFY(list.load().isOk());
    QVERIFY(list.words().isEmpty());
    QVERIFY(list.add(u"Жмышенко"_s).isOk());
    // The blanks around the word are dropped before it is stored, as the file's bytes below show.
    QVERIFY(list.add(u" кванториум "_s).isOk());
    // Again, in another case or with ё for е: one word.
    QVERIFY(list.add(u"ЖМЫШЕНКО"_s).isOk());
    // The third add() succeeded but wrote nothing new: the list keeps the spelling that came
    // first.
    QCOMPARE(TestFiles::readAll(path), u"Жмышенко\nкванториум\n"_s.toUtf8());

    // A second list on the same path proves that the words come from the file and not from the
    // first list's memory.
    WordList again(path);
    QVERIFY(again.load().isOk());
    QCOMPARE(again.words(), (QStringList{u"Жмышенко"_s, u"кванториум"_s}));
    QVERIFY(again.contains(u"жмышенко"_s));
}

void TestWordList::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("an empty file holds no words") << QByteArray() << QStringList();
    QTest::newRow("lines ending in CR LF, with a byte order mark and blank lines")
        << "\xEF\xBB\xBFpервое\r\n\r\n  второе  \r\n"_ba.replace("p", "\xD0\xBF")
        << QStringList{u"первое"_s, u"второе"_s};
    // Of two spellings that differ only in case, the first one read is kept.
    QTest::newRow("a word twice is one word") << "слово\nСлово\n"_ba << QStringList{u"слово"_s};
}

void TestWordList::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    const QString path = m_folder.filePath(u"load.txt"_s);
    QVERIFY(TestFiles::writeAll(path, bytes));
    WordList list(path);
    QVERIFY(list.load().isOk());
    QCOMPARE(list.words(), words);
}

// The old file is 13 bytes, six Cyrillic letters of two bytes and a line break, so a new one with
// the longer word cannot fit under a limit of 8. Neither the file nor the list in memory may take
// the word.
void TestWordList::aFailedWriteKeepsTheOldFileAndTheList()
{
    if (!FileSizeLimit::isSupported())
        QSKIP("no file size limit on this system");
    const QString path = m_folder.filePath(u"full.txt"_s);
    QVERIFY(TestFiles::writeAll(path, "первое\n"_ba));
    WordList list(path);
    QVERIFY(list.load().isOk());
    // Declared outside the block so that the limit is gone before the result is checked and the
    // file is read back.
    Result added = Result::success();
    {
        const FileSizeLimit limit(8);
        QVERIFY(limit.isActive());
        added = list.add(u"длинноеслово"_s);
    }
    QVERIFY(!added.isOk());
    QVERIFY2(added.errorText().startsWith(u"Не удалось добавить слово"_s), qPrintable(added.errorText()));
    QCOMPARE(TestFiles::readAll(path), "первое\n"_ba);
    QCOMPARE(list.words(), QStringList{u"первое"_s});
}

void TestWordList::whatIsNotAPlainFileIsRefused()
{
#ifdef Q_OS_UNIX
    // A pipe would block the program for ever, reading or writing.
    const QString path = m_folder.filePath(u"pipe.txt"_s);
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    WordList list(path);
    const Result loaded = list.load();
    QVERIFY(!loaded.isOk());
    QVERIFY2(loaded.errorText().contains(u"не является обычным файлом"_s), qPrintable(loaded.errorText()));
    // Adding must refuse the pipe by itself, and not wait for a reader at its other end.
    QVERIFY(!list.add(u"слово"_s).isOk());
#else
    QSKIP("no pipes in the file system here");
#endif
}

QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
