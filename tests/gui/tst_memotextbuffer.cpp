// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Characteristic.h"
#include "gui/MemoTextBuffer.h"
#include "questionnaire/StringTextBuffer.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A step on the text: append the text, or chop count characters.
struct Edit
{
    QString append;
    qsizetype chop = 0;
};

Edit append(const QString &text)
{
    return Edit{text, 0};
}

Edit chop(qsizetype count)
{
    return Edit{QString(), count};
}

void apply(TextBuffer &buffer, const Edit &edit)
{
    // A positive chop decides the step and the append text is then ignored; a count of zero or
    // less falls through to the append.
    if (edit.chop > 0)
        buffer.chop(edit.chop);
    else
        buffer.append(edit.append);
}

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class TestMemoTextBuffer : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesLikeAPlainString_data();
    void readsAndWritesLikeAPlainString();
    void aLineBrokenByShiftEnterReadsAsALineBreak();
};

void TestMemoTextBuffer::readsAndWritesLikeAPlainString_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QList<Edit>>("edits");

    QTest::newRow("lines added after the title")
        << Characteristic::initialText() << QList<Edit>{append(u"учащегося 7 в класса\n"_s), append(u"\n"_s)};
    QTest::newRow("text the teacher left on the last line")
        << u"Характеристика\n\nдописано"_s << QList<Edit>{append(u"\nДиректор школы:"_s)};
    // QTextDocument::toPlainText turns U+00A0 into an ordinary space, so a buffer that read the
    // memo that way would fail this row.
    QTest::newRow("no-break spaces and tabs kept as typed")
        << u"№\u00A05\tкласс\n"_s << QList<Edit>{append(u"г.\u00A0Тула\n"_s)};
    // The added line is 7 characters, six letters and the break, so chop(7) has to give back the
    // initial text exactly.
    QTest::newRow("a line taken out again")
        << Characteristic::initialText() << QList<Edit>{append(u"строка\n"_s), chop(7)};
    // Six characters less 4 leave "ab"; the next chop asks for 100 of those 2, and the append then
    // works on an emptied text, giving "x".
    QTest::newRow("chopped across a line break, then past the start")
        << u"ab\ncd\n"_s << QList<Edit>{chop(4), chop(100), append(u"x"_s)};
    // The emoji takes two UTF-16 units, so chop(1) takes off the break alone and leaves the pair
    // whole.
    QTest::newRow("a character outside the basic plane")
        << u"Характеристика\n"_s << QList<Edit>{append(u"😀\n"_s), chop(1)};
    QTest::newRow("an empty memo") << QString() << QList<Edit>{append(u"x\n"_s)};
}

void TestMemoTextBuffer::readsAndWritesLikeAPlainString()
{
    QFETCH(QString, initial);
    QFETCH(QList<Edit>, edits);
    QPlainTextEdit memo;
    memo.setPlainText(initial);
    MemoTextBuffer buffer(memo);
    StringTextBuffer expected(initial);

    // Step 0 compares the initial text before any edit, and step n compares after edits[n - 1], so
    // two edits give three rounds.
    for (int step = 0; step <= edits.size(); ++step) {
        if (step > 0) {
            apply(buffer, edits[step - 1]);
            apply(expected, edits[step - 1]);
        }
        const QByteArray where = "after step " + QByteArray::number(step);
        QVERIFY2(buffer.text() == expected.text(), where);
        QVERIFY2(buffer.length() == expected.length(), where);
        for (const qsizetype count : {1, 2, 5, 1000})
            QVERIFY2(buffer.tail(count) == expected.tail(count), where + " tail " + QByteArray::number(count));
    }
}

void TestMemoTextBuffer::aLineBrokenByShiftEnterReadsAsALineBreak()
{
    QPlainTextEdit memo;
    memo.setPlainText(u"Характеристика"_s);
    // setPlainText leaves the cursor at the start, where the typed keys would land before the
    // title.
    memo.moveCursor(QTextCursor::End);
    // Shift+Enter puts a U+2028 separator inside the same text block, so a buffer that wrote
    // breaks only between blocks would miss it.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, u"ok"_s);
    MemoTextBuffer buffer(memo);

    QCOMPARE(buffer.text(), u"Характеристика\nok"_s);
    QCOMPARE(buffer.tail(3), u"\nok"_s);
}

QTEST_MAIN(TestMemoTextBuffer)
#include "tst_memotextbuffer.moc"
