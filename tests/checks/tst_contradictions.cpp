// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceFinder.h"
#include "questionnaire/Catalogue.h"
#include "questionnaire/CharacteristicComposer.h"
#include "questionnaire/FinishedText.h"

#include "SamplePupils.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Chosen = QList<QPair<int, int>>;

// Question numbers count from 1 and the array from 0, so {2, 4} stores 4 in answers[1]. A question
// number of 0 would index before the array, and a question listed twice keeps the later option.
CharacteristicComposer::Answers answersOf(const Chosen &chosen)
{
    // The empty braces zero every entry. Options count from 1, so 0 matches no option, and the
    // questions a row does not list bring no statement of their own to contradict.
    CharacteristicComposer::Answers answers{};
    for (const auto &[question, option] : chosen)
        answers[question - 1] = option;
    return answers;
}

// The record should be the one the text was composed from, since the finder's context is built
// from it. No spell checker is passed here, and the places kept stay in the finder's order.
Places placesOfKind(const QString &text, const StudentRecord &record, Place::Kind kind)
{
    Places found;
    for (const Place &place : PlaceFinder(PlaceContext::forRecord(record)).find(text)) {
        if (place.kind == kind)
            found.append(place);
    }
    return found;
}

int lineOf(const QString &text, const QString &part)
{
    return int(QStringView(text).first(text.indexOf(part)).count(u'\n')) + 1;
}

} // namespace

// Answers that say opposite things of the pupil, and statements only the
// teacher can confirm, are places of the finished text.
class TestContradictions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row its namesake ending in _data adds, so the two names
    // must change together.
    void answersThatContradictAreListedNamingBothLines_data();
    void answersThatContradictAreListedNamingBothLines();
    void everyPairOfTheCatalogueIsFound_data();
    void everyPairOfTheCatalogueIsFound();
    void aContradictionEndsWhenTheTeacherTakesOutOneLine();
    void aFactOnlyTheTeacherKnowsIsAPlaceToCheck();
};

void TestContradictions::answersThatContradictAreListedNamingBothLines_data()
{
    // QFETCH looks a column up by this name and type; a change here has to be repeated in the
    // test.
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("public work, yet no part in public affairs")
        << Chosen{{3, 1}, {4, 5}} << u"общественно полезным трудом"_s << u"участия не принимает"_s;
    QTest::newRow("unsatisfactory marks, yet solving problems among the first")
        << Chosen{{2, 4}, {32, 1}} << u"неудовлетворительные оценки"_s << u"решает задачи в числе первых"_s;
    QTest::newRow("a quick temper, yet holding back every unwanted feeling")
        << Chosen{{1, 1}, {27, 1}} << u"бывает вспыльчива"_s << u"Умеет сдерживать"_s;
    QTest::newRow("authority with nearly all classmates, yet trouble with them")
        << Chosen{{28, 1}, {29, 5}} << u"авторитетом практически у всех"_s << u"Испытывает трудности"_s;
    QTest::newRow("needing help in simple things, yet doing every task alone and on time")
        << Chosen{{5, 1}, {19, 5}} << u"в установленный срок"_s << u"даже в простых делах"_s;
    // Two empty phrases mark a row whose answers agree, where the test expects no contradiction at
    // all.
    QTest::newRow("excellent marks and quick thinking agree") << Chosen{{2, 1}, {32, 1}} << QString() << QString();
    QTest::newRow("a calm temper and composure agree") << Chosen{{1, 3}, {27, 1}} << QString() << QString();
}

void TestContradictions::answersThatContradictAreListedNamingBothLines()
{
    QFETCH(Chosen, chosen);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const StudentRecord girl = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    const QString text = CharacteristicComposer::compose(girl, answersOf(chosen));
    const Places found = placesOfKind(text, girl, Place::Kind::Contradiction);
    // Agreeing rows have to end here, as found.first() below needs a list that isn't empty.
    if (first.isEmpty()) {
        QCOMPARE(found.size(), 0);
        return;
    }
    QCOMPARE(found.size(), 1);
    // The place is the sentence that comes first in the text, whole; it
    // names the other one and its line.
    const Place &place = found.first();
    // A row's phrases need not stand in text order, so the order is taken from the composed text.
    // A missing phrase gives -1 and still fails the next check: without the first one inOrder is
    // true, and place.text is then searched for a phrase the text lacks.
    const bool inOrder = text.indexOf(first) < text.indexOf(second);
    QVERIFY2(place.text.contains(inOrder ? first : second) && place.otherText.contains(inOrder ? second : first),
             qPrintable(place.description(text)));
    QCOMPARE(place.line, lineOf(text, place.text));
    QCOMPARE(place.otherLine, lineOf(text, place.otherText));
    // Position and length must cut exactly this sentence out of the same text.
    QCOMPARE(text.mid(place.position, place.length), place.text);
    QVERIFY(place.text.front().isUpper() && place.text.endsWith(u'.'));
    QVERIFY(place.otherText.front().isUpper() && place.otherText.endsWith(u'.'));
    QCOMPARE(place.description(text),
             u"противоречие, абзацы "_s + QString::number(place.line) + u" и "_s + QString::number(place.otherLine)
                 + u": «"_s + place.text + u"» и «"_s + place.otherText + u"»"_s);
}

// Rows come from the catalogue itself, two for each pair, so a pair added there is tested without
// a change here.
void TestContradictions::everyPairOfTheCatalogueIsFound_data()
{
    QTest::addColumn<CatalogueData::Contradiction>("pair");
    QTest::addColumn<StudentRecord::Sex>("sex");
    for (const CatalogueData::Contradiction &pair : Catalogue::data().contradictions) {
        for (const auto sex : {StudentRecord::Sex::Girl, StudentRecord::Sex::Boy}) {
            // The label reads question.option, as in "28.1 against 29.5 for a girl".
            QTest::addRow("%d.%d against %d.%d for a %s", pair.firstQuestion, pair.firstOption, pair.secondQuestion,
                          pair.secondOption, sex == StudentRecord::Sex::Girl ? "girl" : "boy")
                << pair << sex;
        }
    }
}

void TestContradictions::everyPairOfTheCatalogueIsFound()
{
    QFETCH(CatalogueData::Contradiction, pair);
    QFETCH(StudentRecord::Sex, sex);
    const StudentRecord record = samplePupil(sex, StudentRecord::Style::Finished);
    const QString text = CharacteristicComposer::compose(
        record, answersOf({{pair.firstQuestion, pair.firstOption}, {pair.secondQuestion, pair.secondOption}}));
    const Places found = placesOfKind(text, record, Place::Kind::Contradiction);
    QCOMPARE(found.size(), 1);
    // Compares with the part of the option that FinishedText keeps for this sex, not with the raw
    // catalogue entry. Options count from 1, so option 5 is options[4].
    const auto partOf = [sex](int question, int option) {
        return FinishedText::lastingPart(Catalogue::question(question).options[option - 1], sex);
    };
    // Either question's sentence may come first, so both are searched together; the bar keeps a
    // part from matching across the seam.
    const QString both = found.first().text + u'|' + found.first().otherText;
    QVERIFY2(both.contains(partOf(pair.firstQuestion, pair.firstOption))
                 && both.contains(partOf(pair.secondQuestion, pair.secondOption)),
             qPrintable(both));
}

void TestContradictions::aContradictionEndsWhenTheTeacherTakesOutOneLine()
{
    const StudentRecord boy = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
    QString text = CharacteristicComposer::compose(boy, answersOf({{28, 1}, {29, 5}}));
    QCOMPARE(placesOfKind(text, boy, Place::Kind::Contradiction).size(), 1);
    // The record and answers stay as they were and only the text changes, so the finder must judge
    // the text it is given. The phrase has to match exactly, leading space included: remove() does
    // nothing when it finds no match, and the last comparison would then fail.
    text.remove(u" Испытывает трудности в отношениях с одноклассниками."_s);
    QCOMPARE(placesOfKind(text, boy, Place::Kind::Contradiction).size(), 0);
}

void TestContradictions::aFactOnlyTheTeacherKnowsIsAPlaceToCheck()
{
    const StudentRecord girl = samplePupil(StudentRecord::Sex::Girl, StudentRecord::Style::Finished);
    const QString text = CharacteristicComposer::compose(girl, answersOf({{9, 5}}));
    const Places found = placesOfKind(text, girl, Place::Kind::Check);
    // A failed QCOMPARE leaves the test function, so first() is not reached with an empty list.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().text, u"допускает порчу школьного имущества"_s);
    QCOMPARE(text.mid(found.first().position, found.first().length), found.first().text);
    // The draft lists no such place: its text is the teacher's to correct.
    const StudentRecord draft = samplePupil(StudentRecord::Sex::Girl);
    // The same answer as above, so only the pupil's style differs between the two counts.
    const QString draftText = CharacteristicComposer::compose(draft, answersOf({{9, 5}}));
    QCOMPARE(placesOfKind(draftText, draft, Place::Kind::Check).size(), 0);
}

QTEST_GUILESS_MAIN(TestContradictions)
#include "tst_contradictions.moc"
