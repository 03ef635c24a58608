// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Catalogue.h"
#include "questionnaire/CharacteristicComposer.h"

#include "QuestionnaireSession.h"
#include "SamplePupils.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Walks a questionnaire forward and back through a QuestionnaireSession and checks what it would
// show together with the text the answers leave in the session's buffer. Qt Test runs each private
// slot as a test, and a slot ending in _data fills the rows for the slot of the same name without
// that ending. The tests share no session, so they can run alone or in another order. Questions
// are answered strictly in turn, one forward call each, so a test that needs a later question
// first passes the earlier ones with noOption. The tests using Style::Finished cover text that is
// composed as a whole instead of growing line by line.
class TestQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void startShowsQuestionOne();
    void sexWords_data();
    void sexWords();
    void forwardOnlyWalk();
    void noOptionAppendsNothing();
    void fifthButtonIgnoredOnFirstThree_data();
    void fifthButtonIgnoredOnFirstThree();
    void counter();
    void backShowsThePreviousQuestionWithItsOwnTexts();
    void backTakesOutTheUntouchedAnswer();
    void backKeepsTextTheTeacherWroteAfterTheAnswer();
    void backToTheFirstQuestionDisablesBack();
    void backAfterTheLastAnswerReturnsToQuestion32();
    void nextOutsideTheQuestionsDoesNothing();
    void lineUsesTheShownOptionText();
    void theFinishedTextIsComposedAnewAfterEveryAnswer();
    void theFinishedTextTheTeacherChangedIsNeverOverwritten();
    void theFinishedTextGoesOnComposingAfterADraftIsTakenUp();
    void aFinishedWalkEndsWithTheTextTheBatchToolComposes_data();
    void aFinishedWalkEndsWithTheTextTheBatchToolComposes();
    void firstQuestionsLines_data();
    void firstQuestionsLines();
};

void TestQuestionnaire::startShowsQuestionOne()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    const Questionnaire &q = session.questionnaire;
    QCOMPARE(q.questionIndex(), 1);
    QCOMPARE(q.shownQuestion(), 1);
    QCOMPARE(q.heading(), u"Особенности функционирования нервной системы:"_s);
    QCOMPARE(q.optionText(1), u" по темпераменту - холерик. "_s);
    QCOMPARE(q.optionText(4), u" по темпераменту - меланхолик"_s);
    // Question 1 offers four options; asking for the fifth gives an empty text instead of failing.
    QCOMPARE(q.optionText(5), QString());
    QVERIFY(q.forwardEnabled());
    QVERIFY(!q.backEnabled());
    QCOMPARE(q.counterText(), u"осталось вопросов 32"_s);
}

void TestQuestionnaire::sexWords_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<QString>("pronoun");
    QTest::addColumn<QString>("possessive");
    QTest::addColumn<QString>("childNoun");
    QTest::newRow("a girl is she, у неё, Девочка")
        << StudentRecord::Sex::Girl << u"она"_s << u"у неё"_s << u"Девочка"_s;
    QTest::newRow("a boy is he, у него, Мальчик") << StudentRecord::Sex::Boy << u"он"_s << u"у него"_s << u"Мальчик"_s;
}

// QTEST compares a value with the named column of the current row, so the three expected words
// need no QFETCH. The column names have to match those in sexWords_data to the letter.
void TestQuestionnaire::sexWords()
{
    QFETCH(StudentRecord::Sex, sex);
    QuestionnaireSession session(samplePupil(sex));
    QTEST(session.questionnaire.pronoun(), "pronoun");
    QTEST(session.questionnaire.possessivePhrase(), "possessive");
    QTEST(session.questionnaire.childNoun(), "childNoun");
}

// Answers every question with option 1 and checks the state before each press. The index therefore
// runs from 1 to 32 inside the loop and stands at 33 after it, which is the state for "all
// answered".
void TestQuestionnaire::forwardOnlyWalk()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
        QCOMPARE(q.questionIndex(), question);
        QCOMPARE(q.shownQuestion(), question);
        QCOMPARE(q.heading(), Catalogue::question(question).heading);
        QVERIFY(q.forwardEnabled());
        // On the way forward, back stays off on questions 1 and 2 and comes on at question 3. This
        // holds for a walk without back steps only: question 2 reached by going back has it on, as
        // backToTheFirstQuestionDisablesBack shows.
        QCOMPARE(q.backEnabled(), question >= 3);
        q.forward(1);
    }
    QCOMPARE(q.questionIndex(), 33);
    QVERIFY(!q.forwardEnabled());
    // Index 33 has no question of its own, so the last one stays on show. Code that needs a
    // catalogue entry must use shownQuestion, not questionIndex, once the walk is over.
    QCOMPARE(q.shownQuestion(), 32);
    QCOMPARE(q.heading(), Catalogue::question(32).heading);
    QCOMPARE(session.answerLines().size(), 32);

    // The forward button is disabled now; pressing it anyway changes nothing.
    const QString before = session.buffer.text();
    q.forward(1);
    QCOMPARE(q.questionIndex(), 33);
    QCOMPARE(session.buffer.text(), before);
}

// Skipping still moves on by one question, so 32 skips reach index 33 with forward off, while the
// buffer keeps exactly the text the session opened with.
void TestQuestionnaire::noOptionAppendsNothing()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        session.questionnaire.forward(Questionnaire::noOption);
    QCOMPARE(session.buffer.text(), session.openingText);
    QCOMPARE(session.questionnaire.questionIndex(), 33);
    QVERIFY(!session.questionnaire.forwardEnabled());
}

void TestQuestionnaire::fifthButtonIgnoredOnFirstThree_data()
{
    QTest::addColumn<int>("question");
    QTest::newRow("temperament") << 1;
    QTest::newRow("marks") << 2;
    QTest::newRow("activities") << 3;
}

void TestQuestionnaire::fifthButtonIgnoredOnFirstThree()
{
    // For the row with 3, questions 1 and 2 are skipped, button 5 is pressed on question 3, and
    // question 4 is shown. "Ignored" thus means that no text is added; the press still moves on.
    QFETCH(int, question);
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    for (int earlier = 1; earlier < question; ++earlier)
        session.questionnaire.forward(Questionnaire::noOption);
    session.questionnaire.forward(5);
    QCOMPARE(session.buffer.text(), session.openingText);
    QCOMPARE(session.questionnaire.shownQuestion(), question + 1);
}

// The number left counts the question on show as well: 33 - 1 = 32 on the first question, 33 - 32
// = 1 on the last, and 0 only after the last answer. One step back from there gives 1 again.
void TestQuestionnaire::counter()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question) {
        QCOMPARE(int(q.questionsLeft()), 33 - question);
        QCOMPARE(q.counterText(), u"осталось вопросов "_s + QString::number(33 - question));
        q.forward(Questionnaire::noOption);
    }
    QCOMPARE(q.counterText(), u"осталось вопросов 0"_s);
    q.back();
    QCOMPARE(q.counterText(), u"осталось вопросов 1"_s);
}

// Three answers lead to question 4, and back returns to question 3. Heading and option texts must
// both come from question 3 again, or the teacher would choose from the texts of another question.
void TestQuestionnaire::backShowsThePreviousQuestionWithItsOwnTexts()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    Questionnaire &q = session.questionnaire;
    q.forward(1);
    q.forward(2);
    q.forward(3);
    QCOMPARE(q.shownQuestion(), 4);
    q.back();
    QCOMPARE(q.questionIndex(), 3);
    QCOMPARE(q.shownQuestion(), 3);
    QCOMPARE(q.heading(), u"Внешкольные занятия "_s);
    QCOMPARE(q.optionText(4), u"Занятия спортом "_s);

    // Re-answering records question 3 with its own recipe.
    q.forward(4);
    QCOMPARE(q.shownQuestion(), 4);
    QCOMPARE(session.answerLines().last(), u"посещает ___ спортивную секцию, имеет грамоты и спортивные разряды"_s);
    // Three lines and not four: back took out the line of the first answer to question 3 before
    // option 4 was recorded.
    QCOMPARE(session.answerLines().size(), 3);
}

// Back has to know for each question whether it added a line. If it simply dropped the last line
// in the buffer, the step back to the skipped question 3 would remove the answer to question 2.
void TestQuestionnaire::backTakesOutTheUntouchedAnswer()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    Questionnaire &q = session.questionnaire;
    q.forward(1);
    const QString afterFirst = session.buffer.text();
    q.forward(2);
    q.forward(Questionnaire::noOption); // question 3 unanswered
    q.back(); // to 3: nothing to take out
    QCOMPARE(session.answerLines().size(), 2);
    q.back(); // to 2: its line goes
    QCOMPARE(session.buffer.text(), afterFirst);
    QCOMPARE(q.shownQuestion(), 2);
}

// Once something follows the last answer, back leaves the whole buffer alone, the answer's own
// line included. It still returns to question 2, so text and position part here on purpose.
void TestQuestionnaire::backKeepsTextTheTeacherWroteAfterTheAnswer()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    q.forward(1);
    q.forward(1);
    session.buffer.append(u"Дописано учителем."_s);
    const QString edited = session.buffer.text();
    q.back();
    QCOMPARE(session.buffer.text(), edited);
    QCOMPARE(q.shownQuestion(), 2);
}

void TestQuestionnaire::backToTheFirstQuestionDisablesBack()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    q.forward(1);
    // The index is 2 here and back is off, yet a few lines below it is on at the same index after
    // a step back from question 3. The flag therefore depends on the way taken and can't be worked
    // out from the index alone.
    QVERIFY(!q.backEnabled());
    q.forward(1);
    QVERIFY(q.backEnabled());
    q.back();
    QVERIFY(q.backEnabled());
    q.back();
    QCOMPARE(q.questionIndex(), 1);
    QVERIFY(!q.backEnabled());
    QCOMPARE(session.buffer.text(), session.openingText);
    // Back on question 1 changes nothing; the index must not fall to 0.
    q.back();
    QCOMPARE(q.questionIndex(), 1);
}

// Leaving the end state has to switch forward on again, otherwise the last question would be shown
// but could not be answered.
void TestQuestionnaire::backAfterTheLastAnswerReturnsToQuestion32()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        q.forward(Questionnaire::noOption);
    QVERIFY(!q.forwardEnabled());
    q.back();
    QVERIFY(q.forwardEnabled());
    QCOMPARE(q.questionIndex(), 32);
    QCOMPARE(q.shownQuestion(), 32);
}

void TestQuestionnaire::nextOutsideTheQuestionsDoesNothing()
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Boy));
    Questionnaire &q = session.questionnaire;
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        q.forward(Questionnaire::noOption);
    // Calls recordAnswer directly instead of going through forward, so it must itself refuse index
    // 33, for which there is no question. Neither the text nor the index may change.
    q.recordAnswer(1);
    QCOMPARE(session.buffer.text(), session.openingText);
    QCOMPARE(q.questionIndex(), 33);
}

void TestQuestionnaire::lineUsesTheShownOptionText()
{
    // The temperament reaches the line only through the text shown beside it.
    StudentRecord pupil = samplePupil(StudentRecord::Sex::Girl);
    pupil.FirstName = u"Оля"_s;
    QuestionnaireSession session(pupil);
    session.questionnaire.forward(3);
    // value(0) yields an empty string when there is no line, so a missing answer fails the checks
    // below instead of stopping the program on an index out of range.
    const QString line = session.answerLines().value(0);
    QVERIFY(line.startsWith(u"Оля "_s));
    QVERIFY(line.endsWith(u".у неё по темпераменту - флегматик"_s));
}

// The rows pin down blanks and punctuation exactly, odd ones included. The double blank after the
// name, the full stop with no blank after it and the ending ",." are expected output, so tidying a
// sentence breaks its row.
void TestQuestionnaire::firstQuestionsLines_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("beginning");
    QTest::addColumn<QString>("ending");
    const auto girl = StudentRecord::Sex::Girl;
    const auto boy = StudentRecord::Sex::Boy;
    QTest::newRow("choleric ends with she and the shown text")
        << girl << u"Анна"_s << 1 << 1 << u"Анна "_s << u", она по темпераменту - холерик. "_s;
    QTest::newRow("sanguine boy: two blanks after the name, no full stop")
        << boy << u"Пётр"_s << 1 << 2 << u"Пётр  "_s << u", он по темпераменту - сангвиник"_s;
    QTest::newRow("phlegmatic boy: full stop straight before у него")
        << boy << u"Пётр"_s << 1 << 3 << u"Пётр "_s << u".у него по темпераменту - флегматик"_s;
    QTest::newRow("melancholic girl: full stop and blank before у неё")
        << girl << u"Анна"_s << 1 << 4 << u"Анна "_s << u". у неё по темпераменту - меланхолик"_s;
    // The name stands between two blanks, so an empty name leaves both of them side by side.
    QTest::newRow("excellent marks with an empty name keep two blanks")
        << girl << QString() << 2 << 1 << u"В учёбе  проявляет"_s << u"учится на одни пятёрки,"_s;
    QTest::newRow("good marks end in the fill-in blank")
        << boy << u"Пётр"_s << 2 << 2 << u"В учёбе Пётр "_s << u"как_______,"_s;
    QTest::newRow("satisfactory marks end in the fill-in blank")
        << boy << u"Пётр"_s << 2 << 3 << u"В учёбе Пётр "_s << u"по предметам___,"_s;
    QTest::newRow("failing marks end with comma and full stop")
        << girl << u"Анна"_s << 2 << 4 << u"В учёбе Анна "_s << u"по предметам ___,."_s;
    QTest::newRow("socially useful work is a fixed sentence")
        << girl << u"Анна"_s << 3 << 1 << u"принимает"_s << u"способностями."_s;
    QTest::newRow("art school names the girl's talent with у неё")
        << girl << u"Анна"_s << 3 << 2 << u"во внеурочное время посещает (танцевальное, музыкальное, художественное)"_s
        << u", у неё талантливый ребёнок"_s;
    QTest::newRow("clubs leave the sentence open")
        << boy << u"Пётр"_s << 3 << 3 << u"Во внеурочное время посещает ___ кружок"_s << u" в "_s;
    QTest::newRow("sport ends without punctuation")
        << boy << u"Пётр"_s << 3 << 4 << u"посещает ___ спортивную секцию"_s << u"разряды"_s;
}

// Compares only the start and the end of the line, so a change in the middle of a sentence goes
// unnoticed here.
void TestQuestionnaire::firstQuestionsLines()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(QString, firstName);
    QFETCH(int, question);
    QFETCH(int, option);
    QFETCH(QString, beginning);
    QFETCH(QString, ending);
    StudentRecord pupil = samplePupil(sex);
    pupil.FirstName = firstName;
    QuestionnaireSession session(pupil);
    for (int earlier = 1; earlier < question; ++earlier)
        session.questionnaire.forward(Questionnaire::noOption);
    session.questionnaire.forward(option);
    const QStringList lines = session.answerLines();
    // The earlier questions were skipped and add nothing, so the single line belongs to the
    // question under test. This check also keeps first() from being called on an empty list.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(beginning), qPrintable(lines.first()));
    QVERIFY2(lines.first().endsWith(ending), qPrintable(lines.first()));
}

// Follows the text through two answers and two steps back. New paragraphs go in above the closing
// sentence, in an order that need not be that of the questions, and the second back must restore
// the opening text exactly.
void TestQuestionnaire::theFinishedTextIsComposedAnewAfterEveryAnswer()
{
    const StudentRecord girl = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    QuestionnaireSession session(girl);
    Questionnaire &questionnaire = session.questionnaire;
    const QString conclusion = u"Характеристика выдана для предъявления по месту требования.\n"_s;
    QVERIFY(session.buffer.text().endsWith(u"Обучается в данной школе с __ класса.\n"_s + conclusion));
    // The window shows the sentences the text will hold.
    QCOMPARE(questionnaire.optionText(1),
             u"Отличается повышенной эмоциональной возбудимостью, чувства проявляет бурно; бывает вспыльчива по"
             u" незначительным поводам."_s);

    questionnaire.forward(3); // the character paragraph
    questionnaire.forward(1); // the study paragraph goes above it
    const QString study = u"Мария учится на «отлично», к учебным занятиям относится ответственно и старательно.\n"_s;
    // The paragraph starts with the pronoun because the study paragraph above it already names the
    // pupil.
    const QString character = u"Она отличается спокойствием и сдержанностью, эмоциональные вспышки случаются у неё"
                              u" крайне редко; в делах нетороплива.\n"_s;
    QVERIFY2(session.buffer.text().endsWith(study + character + conclusion), qPrintable(session.buffer.text()));

    // Back takes the answer out of its paragraph; the paragraph names the
    // pupil anew.
    questionnaire.back();
    // With the study paragraph gone, the character paragraph comes first and has to give the name.
    // The mid call cuts the 27 characters of "Она отличается спокойствием" from the expected text,
    // and the same opening with the name takes their place.
    QVERIFY2(session.buffer.text().endsWith(u"класса.\nМария отличается спокойствием"_s
                                            + character.mid(u"Она отличается спокойствием"_s.size()) + conclusion),
             qPrintable(session.buffer.text()));
    questionnaire.back();
    QCOMPARE(session.buffer.text(), session.openingText);
}

// Once the buffer has been changed by hand, the text is no longer composed anew. Later answers are
// added at the end as single sentences, without a name or pronoun in front.
void TestQuestionnaire::theFinishedTextTheTeacherChangedIsNeverOverwritten()
{
    const StudentRecord boy = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
    QuestionnaireSession session(boy);
    Questionnaire &questionnaire = session.questionnaire;
    questionnaire.forward(1);
    session.buffer.append(u"Занимается в шахматном кружке.\n"_s);
    const QString typed = session.buffer.text();

    // The next answer's sentence goes below what the teacher wrote, and back
    // takes out only that sentence.
    questionnaire.forward(2);
    QCOMPARE(session.buffer.text(), typed + u"Учится на «хорошо» и «отлично», с особым интересом изучает ___.\n"_s);
    questionnaire.back();
    QCOMPARE(session.buffer.text(), typed);
    // The sentence of question 1 was composed into the text before the teacher's change, so this
    // step back leaves it standing.
    questionnaire.back();
    QCOMPARE(session.buffer.text(), typed);
}

void TestQuestionnaire::theFinishedTextGoesOnComposingAfterADraftIsTakenUp()
{
    const StudentRecord girl = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    QuestionnaireSession first(girl);
    first.questionnaire.forward(2);
    first.questionnaire.forward(4);

    // This session gets only the buffer's text; the pupil and the state come with resume. The next
    // answer must then be composed into the text as in the uninterrupted session, not added below
    // it as if the teacher had changed the draft.
    QuestionnaireSession again(first.buffer.text());
    QVERIFY(again.resume(girl, first.questionnaire.state()));
    again.questionnaire.forward(1);
    first.questionnaire.forward(1);
    QCOMPARE(again.buffer.text(), first.buffer.text());
    // Guards against both sessions being equal but wrong: the sentence must stand as a paragraph
    // of its own and begin with the pronoun.
    QVERIFY(again.buffer.text().contains(u"\nОна занимается общественно полезным трудом: ___.\n"_s));
}

// Ten seeds for each sex make twenty rows. The seed is part of the row name, so a failing set of
// answers can be run again by itself.
void TestQuestionnaire::aFinishedWalkEndsWithTheTextTheBatchToolComposes_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 10; ++seed) {
        QTest::addRow("a girl, answers of seed %d", seed) << StudentRecord::Sex::Girl << seed;
        QTest::addRow("a boy, answers of seed %d", seed) << StudentRecord::Sex::Boy << seed;
    }
}

void TestQuestionnaire::aFinishedWalkEndsWithTheTextTheBatchToolComposes()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(int, seed);
    // The batch tool composes the finished text once; the window after
    // every answer. Both end with the same text.
    const StudentRecord pupil = samplePupil(sex, StudentRecord::Style::Finished);
    // A fixed seed gives the same answers on every run. The braces allow no narrowing from int,
    // hence the cast.
    QRandomGenerator random{quint32(seed)};
    CharacteristicComposer::Answers answers{};
    QuestionnaireSession session(pupil);
    for (int &answer : answers) {
        // The upper bound of bounded is exclusive, so adding one makes the last option possible
        // too, and 0 stands for a skipped question. Writing through the reference hands compose
        // the same answers, in the same order, as the walk.
        answer = int(random.bounded(QuestionnaireSize::optionCount + 1));
        session.questionnaire.forward(answer);
    }
    // compose returns the text with the closing lines in it, while the walk leaves them out, so
    // they are added before the comparison.
    session.characteristic.appendClosingLines(pupil);
    QCOMPARE(session.buffer.text(), CharacteristicComposer::compose(pupil, answers));
}

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
