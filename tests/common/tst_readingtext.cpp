// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers share: a device read up to a cap and no further, and
// text quoted in messages with what could drive a terminal escaped.
#include "common/BoundedRead.h"
#include "common/VisibleText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

using namespace Qt::Literals::StringLiterals;

// Each reader is checked against a table: bounded reads by size and cap, with an endless device as
// an extra case, and escaping by text and expected text.
class TestReadingText : public QObject
{
    Q_OBJECT

private slots:
    void boundedReadStopsPastTheCap_data();
    void boundedReadStopsPastTheCap();
    void aPipeThatNeverEndsIsReadToTheCap();
    void escapedText_data();
    void escapedText();
};

void TestReadingText::boundedReadStopsPastTheCap_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qsizetype>("expected");
    QTest::addColumn<bool>("pastLimit");
    QTest::newRow("an empty file") << qsizetype(0) << qint64(10) << qsizetype(0) << false;
    QTest::newRow("a file below the cap is read whole") << qsizetype(9) << qint64(10) << qsizetype(9) << false;
    QTest::newRow("a file of exactly the cap is read whole") << qsizetype(10) << qint64(10) << qsizetype(10) << false;
    // The one byte too many is how a caller tells a file that was cut off from one that just fits:
    // 11 bytes for a cap of 10 are past the limit, while 10 are not.
    QTest::newRow("a file one byte past the cap gives that byte")
        << qsizetype(11) << qint64(10) << qsizetype(11) << true;
    QTest::newRow("a far larger file gives the cap and one byte")
        << qsizetype(1000000) << qint64(100000) << qsizetype(100001) << true;
    // Big enough to need several reads, so stopping after the first piece would show.
    QTest::newRow("a file of several pieces under the cap is read whole")
        << qsizetype(300000) << qint64(1000000) << qsizetype(300000) << false;
}

void TestReadingText::boundedReadStopsPastTheCap()
{
    QFETCH(qsizetype, size);
    QFETCH(qint64, limit);
    QFETCH(qsizetype, expected);
    QFETCH(bool, pastLimit);
    QTemporaryDir folder;
    QByteArray bytes(size, Qt::Uninitialized);
    // The letters repeat every 26 bytes, so a piece lost, repeated or misplaced shifts the
    // pattern, unless the shift is a multiple of 26.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    QVERIFY(TestFiles::writeAll(folder.filePath(u"file"_s), bytes));
    QFile file(folder.filePath(u"file"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));

    const QByteArray read = BoundedRead::upTo(file, limit);

    QCOMPARE(read.size(), expected);
    QCOMPARE(read, bytes.first(expected));
    // Whether the cap was passed is judged from the bytes read and the limit alone, without going
    // back to the file.
    QCOMPARE(BoundedRead::isPastLimit(read, limit), pastLimit);
}

void TestReadingText::aPipeThatNeverEndsIsReadToTheCap()
{
#ifdef Q_OS_UNIX
    // Pieces as a pipe hands them, never the whole at once.
    QFile zero(u"/dev/zero"_s);
    QVERIFY(zero.open(QIODevice::ReadOnly));
    // A sequential device has no usable size, so the read must go on piece by piece until the cap
    // stops it.
    QVERIFY(zero.isSequential());
    const QByteArray read = BoundedRead::upTo(zero, 5 * 1000 * 1000);
    // The cap and one byte, 5000001 in all, though the device would give more without end.
    QCOMPARE(read.size(), 5 * 1000 * 1000 + 1);
    QCOMPARE(read.count(char(0)), read.size());
#else
    QSKIP("no /dev/zero here");
#endif
}

void TestReadingText::escapedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The emoji is a surrogate pair in UTF-16; both halves must pass untouched, unlike the lone
    // half further down.
    QTest::newRow("Cyrillic, blanks, punctuation and an emoji stay")
        << u"Иванова Анна «№ 5» — 🙂"_s << u"Иванова Анна «№ 5» — 🙂"_s;
    // Only the escape character is replaced; "[2J" and "[H" stay as they are, being harmless
    // without it.
    QTest::newRow("the escape that clears a terminal") << u"\x1b[2J\x1b[H"_s << u"\\x1b[2J\\x1b[H"_s;
    // The NUL is added as a QChar of its own. Codes below 0x100 are written as \x and two hex
    // digits.
    QTest::newRow("a tab, a line break, a NUL and DEL")
        << u"a\tb\nc"_s + QChar(0) + u"\x7f"_s << u"a\\x09b\\x0ac\\x00\\x7f"_s;
    QTest::newRow("a C1 control, which some terminals take for an escape") << u"x\u009B2J"_s << u"x\\x9b2J"_s;
    QTest::newRow("a right-to-left override and a zero-width space")
        << u"cod\u202Eexe\u200B"_s << u"cod\\u202eexe\\u200b"_s;
    // Two UTF-16 units, but one character: it must give a single \U with eight digits, not one
    // escape for each half.
    QTest::newRow("a format character beyond the basic plane") << u"a\U000E0041b"_s << u"a\\U000e0041b"_s;
    QTest::newRow("half of a surrogate pair") << u"a"_s + QChar(0xDC00) << u"a\\udc00"_s;
    // The backslash is left alone, so escaping twice gives the same text as escaping once.
    QTest::newRow("text escaped once comes back unchanged") << u"\\x1b[2J"_s << u"\\x1b[2J"_s;
}

void TestReadingText::escapedText()
{
    QFETCH(QString, text);
    // QTEST compares the result with the column of that name in the current row.
    QTEST(VisibleText::escaped(text), "expected");
}

QTEST_GUILESS_MAIN(TestReadingText)
#include "tst_readingtext.moc"
