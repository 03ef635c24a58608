// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchFileNames.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The names a batch run gives its files, one after another.
class TestBatchFileNames : public QObject
{
    Q_OBJECT

private slots:
    void namesGoInTheOrderTheyAreAskedFor_data();
    void namesGoInTheOrderTheyAreAskedFor();
};

void TestBatchFileNames::namesGoInTheOrderTheyAreAskedFor_data()
{
    QTest::addColumn<QStringList>("suggested");
    QTest::addColumn<QStringList>("given");
    QTest::newRow("distinct names stay as suggested") << QStringList{u"Иванова_Анна.doc"_s, u"Петров_Пётр.doc"_s}
                                                      << QStringList{u"Иванова_Анна.doc"_s, u"Петров_Пётр.doc"_s};
    QTest::newRow("namesakes are numbered from two on")
        << QStringList{u"Иванова_Анна.doc"_s, u"Иванова_Анна.doc"_s, u"Иванова_Анна.doc"_s}
        << QStringList{u"Иванова_Анна.doc"_s, u"Иванова_Анна (2).doc"_s, u"Иванова_Анна (3).doc"_s};
    QTest::newRow("names that differ only in case are namesakes")
        << QStringList{u"Иванова_Анна.doc"_s, u"ИВАНОВА_АННА.doc"_s}
        << QStringList{u"Иванова_Анна.doc"_s, u"ИВАНОВА_АННА (2).doc"_s};
    // The first row takes the (2) name, the second the plain one. The third finds the plain name
    // taken, then (2) taken as well, and ends at (3).
    QTest::newRow("a numbered name a pupil already has is passed over")
        << QStringList{u"Иванова_Анна (2).doc"_s, u"Иванова_Анна.doc"_s, u"Иванова_Анна.doc"_s}
        << QStringList{u"Иванова_Анна (2).doc"_s, u"Иванова_Анна.doc"_s, u"Иванова_Анна (3).doc"_s};
}

// Plays a batch run: each name is asked for, checked to be unclaimed and then taken before the
// next is asked for. Keys are case-folded, while the name given back keeps the pupil's own
// spelling.
void TestBatchFileNames::namesGoInTheOrderTheyAreAskedFor()
{
    QFETCH(QStringList, suggested);
    QFETCH(QStringList, given);
    BatchFileNames names;
    QStringList result;
    for (qsizetype row = 0; row < suggested.size(); ++row) {
        const QString name = names.free(suggested.at(row), suggested.at(row).toCaseFolded(), DocumentFormat::Text);
        // Zero can mean "nobody" because the line numbers handed to take() start at 2.
        QCOMPARE(names.takenBy(name.toCaseFolded()), 0);
        names.take(name.toCaseFolded(), int(row + 2));
        QCOMPARE(names.takenBy(name.toCaseFolded()), int(row + 2));
        result.append(name);
    }
    QCOMPARE(result, given);
}

QTEST_GUILESS_MAIN(TestBatchFileNames)
#include "tst_batchfilenames.moc"
