#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"
#include "questionnaire/CharacteristicComposer.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

StudentRecord pupil(StudentRecord::Sex sex)
{
    StudentRecord record;
    record.School = u"МБОУ СОШ № 7"_s;
    record.Teacher = u"Смирнова Е. В."_s;
    record.Director = u"Кузнецов П. А."_s;
    record.Grade = u"7"_s;
    record.BirthYear = u"2012"_s;
    record.Address = u"г. Тверь, ул. Советская, д. 5"_s;
    record.Surname = u"Орлов"_s;
    record.FirstName = sex == StudentRecord::Sex::Girl ? u"Анна"_s : u"Илья"_s;
    record.Patronymic = sex == StudentRecord::Sex::Girl ? u"Сергеевна"_s : u"Сергеевич"_s;
    record.sex = sex;
    return record;
}

} // namespace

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

private:
    Places placesOf(StudentRecord::Sex sex, int option) const;

    SpellChecker m_spellChecker;
};

void TestCatalogueSpelling::initTestCase()
{
    const Result loaded = m_spellChecker.loadInstalled();
    QVERIFY2(loaded.isOk(), qPrintable(loaded.errorText()));
}

Places TestCatalogueSpelling::placesOf(StudentRecord::Sex sex, int option) const
{
    const StudentRecord record = pupil(sex);
    CharacteristicComposer::Answers answers;
    answers.fill(option);
    const QString text = CharacteristicComposer::compose(record, answers);
    return PlaceFinder(PlaceContext::forRecord(record, &m_spellChecker)).find(text);
}

void TestCatalogueSpelling::everyOptionIsSpeltAsTheDictionaryHasIt_data()
{
    QTest::addColumn<StudentRecord::Sex>("sex");
    QTest::addColumn<int>("option");
    for (int option = 1; option <= 5; ++option) {
        QTest::addRow("a boy with option %d of every question", option) << StudentRecord::Sex::Boy << option;
        QTest::addRow("a girl with option %d of every question", option) << StudentRecord::Sex::Girl << option;
    }
}

void TestCatalogueSpelling::everyOptionIsSpeltAsTheDictionaryHasIt()
{
    QFETCH(StudentRecord::Sex, sex);
    QFETCH(int, option);
    QStringList unknown;
    for (const Place &place : placesOf(sex, option)) {
        if (place.kind == Place::Kind::UnknownWord || place.kind == Place::Kind::OtherFirstName)
            unknown.append(place.text);
    }
    QCOMPARE(unknown, QStringList());
}

void TestCatalogueSpelling::theOnlyPlacesLeftAreTheCataloguesOwn()
{
    // The blanks and the endings of either sex the opening lines and the
    // options leave for the teacher, and nothing else.
    const QSet<QString> deliberate = {
        u"__"_s, u"___"_s, u"_______"_s, u"__________"_s,
        u"(ой)"_s, u"(и,ы)"_s, u"(ы)"_s, u"(а)"_s, u"(а,я)"_s, u"(на)"_s, u"(ва)"_s, u"(её)"_s,
        u"(танцевальное, музыкальное, художественное)"_s,
    };
    QSet<QString> found;
    for (const auto sex : {StudentRecord::Sex::Boy, StudentRecord::Sex::Girl}) {
        for (int option = 1; option <= 5; ++option) {
            for (const Place &place : placesOf(sex, option))
                found.insert(place.text);
        }
    }
    QCOMPARE(found, deliberate);
}

QTEST_GUILESS_MAIN(TestCatalogueSpelling)
#include "tst_cataloguespelling.moc"
