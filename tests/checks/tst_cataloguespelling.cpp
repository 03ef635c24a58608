// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"
#include "questionnaire/CharacteristicComposer.h"

#include "SamplePupils.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The text the questionnaire writes, every option of every question for a
// boy and for a girl, spelt as the dictionary and the school words have it;
// what is left to fill is only what the catalogue leaves on purpose.
class TestCatalogueSpelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyOptionIsSpeltAsTheDictionaryHasIt_data();
    void everyOptionIsSpeltAsTheDictionaryHasIt();
    void theOnlyPlacesLeftAreTheCataloguesOwn();
    void theFinishedTextLeavesOnlyItsBlanksFactsAndContradictions();

private:
    Places placesOf(StudentRecord::Sex sex, StudentRecord::Style style, int option) const;
    QSet<QString> placesOfEveryWalk(StudentRecord::Style style, QSet<Place::Kind> *kinds = nullptr) const;

    SpellChecker m_spellChecker;
};

void TestCatalogueSpelling::initTestCase()
{
    const Result loaded = m_spellChecker.loadInstalled();
    QVERIFY2(loaded.isOk(), qPrintable(loaded.errorText()));
}

Places TestCatalogueSpelling::placesOf(StudentRecord::Sex sex, StudentRecord::Style style, int option) const
{
    const StudentRecord record = samplePupil(sex, style);
    CharacteristicComposer::Answers answers;
    answers.fill(option);
    const QString text = CharacteristicComposer::compose(record, answers);
    return PlaceFinder(PlaceContext::forRecord(record, &m_spellChecker)).find(text);
}

void TestCatalogueSpelling::everyOptionIsSpeltAsTheDictionaryHasIt_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<StudentRecord::Style>("style");
    QTest::addColumn<int>("option");
    using Sex = StudentRecord::Sex;
    using Style = StudentRecord::Style;
    for (int option = 1; option <= 5; ++option) {
        QTest::addRow("a boy with option %d of every question", option) << Sex::Boy << Style::Draft << option;
        QTest::addRow("a girl with option %d of every question", option) << Sex::Girl << Style::Draft << option;
        QTest::addRow("a boy with option %d of every question, finished", option)
            << Sex::Boy << Style::Finished << option;
        QTest::addRow("a girl with option %d of every question, finished", option)
            << Sex::Girl << Style::Finished << option;
    }
}

void TestCatalogueSpelling::everyOptionIsSpeltAsTheDictionaryHasIt()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(StudentRecord::Style, style);
    QFETCH(int, option);
    QStringList unknown;
    for (const Place &place : placesOf(sex, style, option)) {
        if (place.kind == Place::Kind::UnknownWord || place.kind == Place::Kind::OtherFirstName)
            unknown.append(place.text);
    }
    QCOMPARE(unknown, QStringList());
}

QSet<QString> TestCatalogueSpelling::placesOfEveryWalk(StudentRecord::Style style, QSet<Place::Kind> *kinds) const
{
    QSet<QString> found;
    for (const auto sex : {StudentRecord::Sex::Boy, StudentRecord::Sex::Girl}) {
        for (int option = 1; option <= 5; ++option) {
            for (const Place &place : placesOf(sex, style, option)) {
                if (kinds && (place.kind == Place::Kind::Check || place.kind == Place::Kind::Contradiction)) {
                    kinds->insert(place.kind);
                    continue;
                }
                found.insert(place.text);
            }
        }
    }
    return found;
}

void TestCatalogueSpelling::theOnlyPlacesLeftAreTheCataloguesOwn()
{
    // The blanks and the endings of either sex the opening lines and the
    // options leave for the teacher, and nothing else.
    const QSet<QString> deliberate = {
        u"__"_s,
        u"___"_s,
        u"_______"_s,
        u"__________"_s,
        u"(ой)"_s,
        u"(и,ы)"_s,
        u"(ы)"_s,
        u"(а)"_s,
        u"(а,я)"_s,
        u"(на)"_s,
        u"(ва)"_s,
        u"(её)"_s,
        u"(танцевальное, музыкальное, художественное)"_s,
    };
    QCOMPARE(placesOfEveryWalk(StudentRecord::Style::Draft), deliberate);
}

void TestCatalogueSpelling::theFinishedTextLeavesOnlyItsBlanksFactsAndContradictions()
{
    // The name declined and every text in the pupil's sex: what is left is
    // what only the teacher knows, the blanks, the facts to confirm and the
    // answers that contradict each other; no bracket to choose in.
    const QSet<QString> deliberate = {u"__"_s, u"___"_s, u"__________"_s};
    QSet<Place::Kind> kinds;
    QCOMPARE(placesOfEveryWalk(StudentRecord::Style::Finished, &kinds), deliberate);
    QCOMPARE(kinds, (QSet<Place::Kind>{Place::Kind::Check, Place::Kind::Contradiction}));
}

QTEST_GUILESS_MAIN(TestCatalogueSpelling)
#include "tst_cataloguespelling.moc"
