// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupil/OneLineText.h"

#include "common/Windows1251.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every character the code page holds from the blank up, DEL and the
// unassigned 0x98 (read as the control U+0098) left out.
QString windows1251Printables()
{
    QByteArray bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F && byte != 0x98)
            bytes.append(char(byte));
    }
    return Windows1251::decode(bytes);
}

} // namespace

class TestOneLineText : public QObject
{
    Q_OBJECT

private slots:
    void breaksTabsAndControlsBecomeBlanks_data();
    void breaksTabsAndControlsBecomeBlanks();
};

void TestOneLineText::breaksTabsAndControlsBecomeBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("a line without breaks stays as it is, no-break spaces too")
        << u"ул. Мира,\u00A0д. 4  "_s << u"ул. Мира,\u00A0д. 4  "_s;
    QTest::newRow("CR LF is one blank") << u"ул. Мира,\r\nд. 4"_s << u"ул. Мира, д. 4"_s;
    QTest::newRow("a lone CR, a LF and a tab are a blank each") << u"а\rб\nв\tг"_s << u"а б в г"_s;
    QTest::newRow("LF CR and two LFs are two blanks each") << u"а\n\rб\n\nв"_s << u"а  б  в"_s;
    QTest::newRow("a break at either end is a blank there") << u"\r\nа\n"_s << u" а "_s;
    QTest::newRow("the Unicode breaks, vertical tab and form feed")
        << u"а\u2028б\u2029в\u0085г\vд\fе"_s << u"а б в г д е"_s;
    QTest::newRow("a bell, an escape, DEL and a NUL are a blank each")
        << u"а\u0001б\u0007в\u001B[31mг\u007Fд"_s + QChar(0) + u"е"_s << u"а б в [31mг д е"_s;
    QTest::newRow("a C1 control is a blank") << u"а\u0090б\u009Fв"_s << u"а б в"_s;
    QTest::newRow("every printable character of Windows-1251 stays as it is")
        << windows1251Printables() << windows1251Printables();
    QTest::newRow("printable ASCII stays as it is") << u" !\"#~}{_ 09AZaz"_s << u" !\"#~}{_ 09AZaz"_s;
    QTest::newRow("an empty text") << QString() << QString();
}

void TestOneLineText::breaksTabsAndControlsBecomeBlanks()
{
    QFETCH(QString, text);
    QTEST(OneLineText::from(text), "line");
}

QTEST_MAIN(TestOneLineText)
#include "tst_onelinetext.moc"
