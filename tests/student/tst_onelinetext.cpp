/*
 * Checks, row by row, that OneLineText::from() turns line breaks and tabs into blanks. Qt Test
 * calls the slot ending in _data first; each row it adds holds a text and the line expected from
 * it, and the test slot then runs once for each row.
 */
#include "student/OneLineText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestOneLineText : public QObject
{
    Q_OBJECT

private slots:
    void breaksAndTabsBecomeBlanks_data();
    void breaksAndTabsBecomeBlanks();
};

void TestOneLineText::breaksAndTabsBecomeBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("a line without breaks stays as it is, no-break spaces too")
        << u"ул. Мира,\u00A0д. 4  "_s << u"ул. Мира,\u00A0д. 4  "_s;
    QTest::newRow("CR LF is one blank") << u"ул. Мира,\r\nд. 4"_s << u"ул. Мира, д. 4"_s;
    QTest::newRow("a lone CR, a LF and a tab are a blank each") << u"а\rб\nв\tг"_s << u"а б в г"_s;
    // Only a CR directly before a LF counts as a pair, so the reverse order gives two blanks.
    QTest::newRow("LF CR and two LFs are two blanks each") << u"а\n\rб\n\nв"_s << u"а  б  в"_s;
    QTest::newRow("a break at either end is a blank there") << u"\r\nа\n"_s << u" а "_s;
    QTest::newRow("the Unicode breaks, vertical tab and form feed")
        << u"а\u2028б\u2029в\u0085г\vд\fе"_s << u"а б в г д е"_s;
    QTest::newRow("an empty text") << QString() << QString();
}

void TestOneLineText::breaksAndTabsBecomeBlanks()
{
    QFETCH(QString, text);
    QTEST(OneLineText::from(text), "line");
}

QTEST_MAIN(TestOneLineText)
#include "tst_onelinetext.moc"
