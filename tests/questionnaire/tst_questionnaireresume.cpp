// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionnaireSession.h"
#include "SamplePupils.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A questionnaire taken up again from a saved state goes on exactly as the
// one that was interrupted would have.
class TestQuestionnaireResume : public QObject
{
    Q_OBJECT

private slots:
    void goesOnAsTheInterruptedOne_data();
    void goesOnAsTheInterruptedOne();
    void recordsTheAnswersGiven();
    void refusesAStateNoQuestionnaireCanBeIn_data();
    void refusesAStateNoQuestionnaireCanBeIn();
};

namespace {

// Adds a small script language to the session, so that a whole walk fits into one string of a data
// row. The inherited constructors let it begin either empty or with a saved text.
struct Session : QuestionnaireSession
{
    using QuestionnaireSession::QuestionnaireSession;

    // A digit goes forward with that option, 'b' goes back, 't' types a
    // word at the end, 'c' adds the signature lines, 'r' takes them out.
    void play(const QString &steps)
    {
        // Steps run from left to right, and a character with no meaning is passed over silently,
        // so a typing error in a row shortens the walk without failing. The digit 0 moves on
        // without an answer.
        for (const QChar step : steps) {
            if (step.isDigit())
                questionnaire.forward(step.digitValue());
            else if (step == u'b')
                questionnaire.back();
            else if (step == u't')
                buffer.append(u"от руки"_s);
            else if (step == u'c')
                characteristic.appendClosingLines(record);
            else if (step == u'r')
                characteristic.removeClosingLines();
        }
    }

    // What the window shows.
    QStringList screen() const
    {
        // Puts everything into one flat list, so a single QCOMPARE covers it and reports the first
        // entry that differs. Entries 0 to 4 are the general state, 5 to 9 the option texts.
        QStringList shown{questionnaire.heading(), questionnaire.counterText(),
                          QString::number(questionnaire.questionIndex()),
                          questionnaire.forwardEnabled() ? u"forward"_s : u"no forward"_s,
                          questionnaire.backEnabled() ? u"back"_s : u"no back"_s};
        for (int option = 1; option <= 5; ++option)
            shown.append(questionnaire.optionText(option));
        return shown;
    }
};

} // namespace

void TestQuestionnaireResume::goesOnAsTheInterruptedOne_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const auto girl = StudentRecord::Sex::Girl;
    const auto boy = StudentRecord::Sex::Boy;
    // The first part answers questions 1 to 4, goes back to 4 and answers it with option 5. The
    // resumed session must then take out that line, which it did not write itself.
    QTest::newRow("in the middle of a walk, back takes out the answer given before") << boy << u"1234b5"_s << u"b2b3"_s;
    // Thirteen answers lead to question 14.
    QTest::newRow("on the sociability question, whose texts name a girl") << girl << u"1234512345123"_s << u"4b5"_s;
    // Thirty-two times option 2, which leaves the index at 33.
    QTest::newRow("after the last answer, with forward off") << girl << QString(32, u'2') << u"b1"_s;
    QTest::newRow("on the first question again, with back off") << boy << u"1b"_s << u"33"_s;
    QTest::newRow("with a word typed after the last answer, which back keeps") << girl << u"12t"_s << u"b4"_s;
    QTest::newRow("with the signature lines in, which go in only once") << boy << u"12c"_s << u"3c"_s;
    QTest::newRow("with the signature lines in, which can still be taken out") << girl << u"12c"_s << u"r3c"_s;
}

// Plays the first steps in one session, takes up its text and state in a second, then plays the
// remaining steps in both. Comparing before and after those steps tells a bad restore from one
// that shows only later.
void TestQuestionnaireResume::goesOnAsTheInterruptedOne()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(QString, before);
    QFETCH(QString, after);

    Session interrupted;
    interrupted.start(samplePupil(sex));
    interrupted.play(before);
    const QuestionnaireState saved = interrupted.questionnaire.state();

    // The state holds no text that this test relies on, so the buffer's content is handed over
    // separately.
    Session resumed(interrupted.buffer.text());
    QVERIFY(resumed.resume(samplePupil(sex), saved));
    QCOMPARE(resumed.buffer.text(), interrupted.buffer.text());
    QCOMPARE(resumed.screen(), interrupted.screen());
    QCOMPARE(resumed.questionnaire.state(), saved);

    interrupted.play(after);
    resumed.play(after);
    QCOMPARE(resumed.buffer.text(), interrupted.buffer.text());
    QCOMPARE(resumed.screen(), interrupted.screen());
}

// The steps answer question 1 with 3 and question 2 with 4, skip question 3, answer question 4
// with 5, go back and answer it with 2. The new answer replaces the 5, and questions not reached
// stay 0.
void TestQuestionnaireResume::recordsTheAnswersGiven()
{
    Session session;
    session.start(samplePupil(StudentRecord::Sex::Girl));
    session.play(u"3405b2"_s);
    std::array<int, 32> expected{};
    expected[0] = 3;
    expected[1] = 4;
    expected[2] = 0;
    expected[3] = 2;
    QCOMPARE(session.questionnaire.answers(), expected);
    QCOMPARE(session.questionnaire.state().answers, expected);
}

void TestQuestionnaireResume::refusesAStateNoQuestionnaireCanBeIn_data()
{
    QTest::addColumn<QuestionnaireState>("state");

    QuestionnaireState beforeTheFirst;
    beforeTheFirst.questionIndex = 0;
    QTest::newRow("a question before the first") << beforeTheFirst;
    QuestionnaireState pastTheEnd;
    // Index 33 is still valid, being the state after the last answer, so 34 is the first value too
    // high.
    pastTheEnd.questionIndex = 34;
    QTest::newRow("a question past the end") << pastTheEnd;
    QuestionnaireState tooManyLeft;
    tooManyLeft.questionsLeft = 33;
    QTest::newRow("more questions left than there are") << tooManyLeft;
    QuestionnaireState sixthOption;
    // The array counts from 0, so this is the answer to question 5.
    sixthOption.answers[4] = 6;
    QTest::newRow("an answer past the fifth option") << sixthOption;
}

void TestQuestionnaireResume::refusesAStateNoQuestionnaireCanBeIn()
{
    QFETCH(QuestionnaireState, state);
    Session session;
    QVERIFY(!session.resume(samplePupil(StudentRecord::Sex::Boy), state));
    // Questions count from 1, so 0 means that none has begun. A refused state must leave the
    // session as it was, in both position and text.
    QCOMPARE(session.questionnaire.questionIndex(), 0);
    QCOMPARE(session.buffer.text(), Characteristic::initialText());
}

QTEST_GUILESS_MAIN(TestQuestionnaireResume)
#include "tst_questionnaireresume.moc"
