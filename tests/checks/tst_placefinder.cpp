// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceFinder.h"
#include "names/NameDecliner.h"
#include "pupil/StudentRecord.h"
#include "questionnaire/CharacteristicComposer.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Place::Kind;

// What a test expects of a place: where it is, what kind and what text.
struct Expected
{
    // Lines and columns count from 1, as the first character of a text is {1, 1}. A column counts
    // UTF-16 units from the start of its line, not from the start of the text.
    int line;
    int column;
    Kind kind;
    QString text;

    // QCOMPARE on two lists of Expected needs this. It compares all four fields, so a right text
    // found at a wrong column still fails.
    bool operator==(const Expected &other) const = default;
};

using ExpectedPlaces = QList<Expected>;

// Sets nothing but the first name, so each row copies this context and adds only the fields it is
// about.
PlaceContext pupilIvan()
{
    PlaceContext context;
    context.firstName = u"Иван"_s;
    return context;
}

} // namespace

namespace QTest {
// QCOMPARE picks this up to show the two elements that differ when lists are unequal. It has to be
// declared before the first QCOMPARE that needs it. Qt Test frees the returned string with
// delete[], hence qstrdup and not a pointer into a QByteArray.
template <> char *toString(const Expected &place)
{
    // The kind is printed as the number of its enumerator. The byte array built here dies at the
    // end of the statement, so its characters must be copied before that.
    return qstrdup(QStringLiteral("%1:%2 kind %3 «%4»")
                       .arg(place.line)
                       .arg(place.column)
                       .arg(int(place.kind))
                       .arg(place.text)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Places a teacher still has to fill or look at, found in texts without a
// dictionary (the spelling has its own test).
class TestPlaceFinder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs find() once for each row added here, matching the two by the suffix _data.
    void find_data();
    void find();
    void placesOfOneLineAreCountedFromWhereItStarts();
    void descriptionNamesTheParagraphTheWordsAndTheKind_data();
    void descriptionNamesTheParagraphTheWordsAndTheKind();
    void aFinishedTextFeedsTheNamePartsItCouldNotDecline();
    void theNameInAWholeText_data();
    void theNameInAWholeText();
};

// Each row gives a text, what is known of the pupil, and the full list of places expected in
// order. An extra place fails a row just as a lacking one does, so the rows with an empty list
// guard against false finds.
void TestPlaceFinder::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PlaceContext>("context");
    QTest::addColumn<ExpectedPlaces>("expected");

    const PlaceContext ivan = pupilIvan();

    QTest::newRow("a text with nothing left to fill has no places")
        << u"Иван учится хорошо.\nПосещает спортивную секцию.\n"_s << ivan << ExpectedPlaces{};
    QTest::newRow("an empty text has no places") << QString() << ivan << ExpectedPlaces{};
    // The column is that of the first underscore: «Обучается в данной школе с » takes 27
    // characters, so the blank starts at 28.
    QTest::newRow("two underscores are a blank")
        << u"Обучается в данной школе с __ класса. "_s << ivan << ExpectedPlaces{{1, 28, Kind::Blank, u"__"_s}};
    QTest::newRow("a single underscore is not a blank") << u"файл_1 и а_б"_s << ivan << ExpectedPlaces{};
    QTest::newRow("a long run of underscores is one blank")
        << u"дата __________"_s << ivan << ExpectedPlaces{{1, 6, Kind::Blank, u"__________"_s}};
    // The place is the bracket alone, not the word it hangs on: «Петров» fills columns 20 to 25
    // and the choice starts at 26. Both brackets are reported although «Иван» is the pupil's own
    // name.
    QTest::newRow("an ending of either sex after a surname")
        << u"учащегося 7 класса Петров(а) Иван(а,я)"_s << ivan
        << ExpectedPlaces{{1, 26, Kind::Choice, u"(а)"_s}, {1, 34, Kind::Choice, u"(а,я)"_s}};
    QTest::newRow("an ending after an adjective")
        << u"склонен(на) к бурным проявлениям"_s << ivan << ExpectedPlaces{{1, 8, Kind::Choice, u"(на)"_s}};
    QTest::newRow("a pronoun of either sex")
        << u"В классе его(её) не любят."_s << ivan << ExpectedPlaces{{1, 13, Kind::Choice, u"(её)"_s}};
    QTest::newRow("a choice of words that share their ending")
        << u"посещает (танцевальное, музыкальное, художественное) отделение"_s << ivan
        << ExpectedPlaces{{1, 10, Kind::Choice, u"(танцевальное, музыкальное, художественное)"_s}};
    QTest::newRow("a choice written with slashes")
        << u"был(а) (активен/активна)"_s << ivan
        << ExpectedPlaces{{1, 4, Kind::Choice, u"(а)"_s}, {1, 8, Kind::Choice, u"(активен/активна)"_s}};
    QTest::newRow("a choice of adjectives with different endings")
        << u"(спортивный/туристический)"_s << ivan
        << ExpectedPlaces{{1, 1, Kind::Choice, u"(спортивный/туристический)"_s}};
    // A comma or «или» in brackets is not enough to make a choice. Compare (книги, конспекты)
    // here, which gives nothing, with (танцевальное, музыкальное, художественное) above, which is
    // one place.
    QTest::newRow("a bracket that explains is not a choice")
        << u"Свои вещи (книги, конспекты) содержит в порядке (или выполняет плохо), (парты, инвентарь т. п.)"_s << ivan
        << ExpectedPlaces{};
    QTest::newRow("a bracket left open is not a choice") << u"учится (хорошо"_s << ivan << ExpectedPlaces{};
    // The outer bracket at column 1 is no choice, yet it must not hide the inner one at column 2.
    QTest::newRow("a bracket inside a bracket is found inside")
        << u"((ой) или нет)"_s << ivan << ExpectedPlaces{{1, 2, Kind::Choice, u"(ой)"_s}};
    // Only the last opening bracket, at column 50000, pairs with the closing one. A search that
    // ran on to the end of the text from each bracket anew would take time growing with the square
    // of their number.
    QTest::newRow("many brackets opened before one close")
        << QString(50000, u'(') + u"ой)"_s << ivan << ExpectedPlaces{{1, 50000, Kind::Choice, u"(ой)"_s}};
    QTest::newRow("another pupil's given name is a place")
        << u"Иван учится хорошо.\nПётр отличается живостью."_s << ivan
        << ExpectedPlaces{{2, 1, Kind::OtherFirstName, u"Пётр"_s}};
    // The place keeps the text as written, «Петр», even though the name is matched as «Пётр»;
    // otherwise the position and length would not select it.
    QTest::newRow("another name spelt with е for ё is found too")
        << u"Петр отличается живостью."_s << ivan << ExpectedPlaces{{1, 1, Kind::OtherFirstName, u"Петр"_s}};
    QTest::newRow("the pupil's own name in any case is not a place")
        << u"Иван учится. ИВАН и иван."_s << ivan << ExpectedPlaces{};
    QTest::newRow("a name written small is a word, not a name")
        << u"Он дружит с мариной."_s << ivan << ExpectedPlaces{};

    // «Вера» opens the text and «Надежда» follows a full stop, so both sentence starts are
    // covered: there the capital letter says nothing about whether a name is meant.
    QTest::newRow("a name that is also a word opens a sentence without being a place")
        << u"Вера в свои силы помогает ему. Надежда есть."_s << ivan << ExpectedPlaces{};
    QTest::newRow("a name that is also a word inside a sentence is a place")
        << u"С ним дружит Вера."_s << ivan << ExpectedPlaces{{1, 14, Kind::OtherFirstName, u"Вера"_s}};

    // The list of classmates may hold the pupil's own first name too. The pupil's name wins, so
    // «Иван» is left alone and only «Ерофей» is reported.
    PlaceContext classmates = ivan;
    classmates.otherFirstNames = {u"Ерофей"_s, u"Иван"_s};
    QTest::newRow("a classmate's name the checks do not know is a place")
        << u"Ерофей и Иван дружат."_s << classmates << ExpectedPlaces{{1, 1, Kind::OtherFirstName, u"Ерофей"_s}};

    // Words in ownWords are exempt from the search for other first names, in whatever part of the
    // text they stand.
    PlaceContext withTeacher = ivan;
    withTeacher.ownWords = {u"Мария"_s, u"Петровна"_s};
    QTest::newRow("a name from the school's details is not another pupil's")
        << u"Классный руководитель: / Мария Петровна /"_s << withTeacher << ExpectedPlaces{};

    PlaceContext undeclined = ivan;
    undeclined.firstName = u"Лан"_s;
    undeclined.declinedName = u"Нгуен Лан"_s;
    undeclined.undeclinedNameParts = {u"Нгуен"_s, u"Лан"_s};
    QTest::newRow("name parts the text could not decline are places where the declined name stands")
        << u"учащейся 7 класса Нгуен Лан 2012 года рождения.\nЛан учится. Нгуен — её фамилия."_s << undeclined
        << ExpectedPlaces{{1, 19, Kind::UndeclinedName, u"Нгуен"_s}, {1, 25, Kind::UndeclinedName, u"Лан"_s}};
    // An empty declinedName leaves nothing to anchor the search, so it falls back to single words
    // and reports «Нгуен» on both lines. «Лан» is no longer among the parts and is passed over.
    PlaceContext anywhere = undeclined;
    anywhere.declinedName.clear();
    anywhere.undeclinedNameParts = {u"Нгуен"_s};
    QTest::newRow("without the declined name every word equal to an undeclined part is a place")
        << u"Характеристика на ученицу Нгуен Лан.\nНгуен учится."_s << anywhere
        << ExpectedPlaces{{1, 27, Kind::UndeclinedName, u"Нгуен"_s}, {2, 1, Kind::UndeclinedName, u"Нгуен"_s}};

    PlaceContext unsure = ivan;
    unsure.declinedName = u"Кузнецовы Ивана Петровича"_s;
    unsure.unsureNameParts = {u"Кузнецовы"_s};
    QTest::newRow("a name part declined by a guess is a place to check where the declined name stands")
        << u"учащегося 7 класса Кузнецовы Ивана Петровича.\nКузнецовы нет."_s << unsure
        << ExpectedPlaces{{1, 20, Kind::UnsureName, u"Кузнецовы"_s}};
    // Three kinds of place are mixed here, so the result has to be ordered by where places stand
    // and not grouped by kind: columns 7, 20, 32, 37 and 43.
    QTest::newRow("several places on one line come in their order")
        << u"Петров(а) посещает ___ кружок, Пётр (и,ы) __"_s << ivan
        << ExpectedPlaces{{1, 7, Kind::Choice, u"(а)"_s},
                          {1, 20, Kind::Blank, u"___"_s},
                          {1, 32, Kind::OtherFirstName, u"Пётр"_s},
                          {1, 37, Kind::Choice, u"(и,ы)"_s},
                          {1, 43, Kind::Blank, u"__"_s}};
    QTest::newRow("a place at the very end of the text")
        << u"Иван\nдата __"_s << ivan << ExpectedPlaces{{2, 6, Kind::Blank, u"__"_s}};
    QTest::newRow("a place on the last line before the final line break")
        << u"Иван\n\nсклонен(на)\n"_s << ivan << ExpectedPlaces{{3, 8, Kind::Choice, u"(на)"_s}};
}

// The found places are reduced to the four expected fields; position and length are checked apart,
// against the text itself. A failing QCOMPARE returns from the function at once, so the first
// wrong position ends the row before the lists are compared.
void TestPlaceFinder::find()
{
    QFETCH(QString, text);
    QFETCH(PlaceContext, context);
    QFETCH(ExpectedPlaces, expected);

    const Places places = PlaceFinder(context).find(text);
    ExpectedPlaces found;
    for (const Place &place : places) {
        found.append({place.line, place.column, place.kind, place.text});
        // The position selects exactly the place's text.
        QCOMPARE(text.mid(place.position, place.length), place.text);
    }
    QCOMPARE(found, expected);
}

// findInLine() sees only the line it is given, so the caller passes the line's number and its
// offset in the text. The first line is 12 characters and a line break, so the offset is 13 and
// the blank at column 3 must get position 15, the same as find() gives.
void TestPlaceFinder::placesOfOneLineAreCountedFromWhereItStarts()
{
    const QString text = u"Иван учится.\nс __ класса"_s;
    const qsizetype secondLine = text.indexOf(u'\n') + 1;
    const Places alone = PlaceFinder(pupilIvan()).findInLine(QStringView(text).mid(secondLine), 2, secondLine);
    QCOMPARE(alone, PlaceFinder(pupilIvan()).find(text));
}

// A paragraph's number is the number of its line, empty lines counted: the blank line that opens
// the first text makes the quoted paragraph number 2.
void TestPlaceFinder::descriptionNamesTheParagraphTheWordsAndTheKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::newRow("a short paragraph is quoted whole")
        << u"\nучится с __ класса"_s << u"пропуск «__» — абзац 2: «учится с __ класса»"_s;
    // An ellipsis marks each side where words were left out. The comma stays with «класса», which
    // is the first of the three words after the blank.
    QTest::newRow("a long one, three words either side")
        << u"Характеристика\n\nИван давно и хорошо учится в данной школе с __ класса, любит математику и физику."_s
        << u"пропуск «__» — абзац 3: «…данной школе с __ класса, любит математику…»"_s;
    // With no words on either side nothing is cut, so no ellipsis may appear.
    QTest::newRow("at the paragraph's start and end") << u"Иван\n__\nдалее"_s << u"пропуск «__» — абзац 2: «__»"_s;
}

// The size is checked first because first() on an empty list is undefined.
void TestPlaceFinder::descriptionNamesTheParagraphTheWordsAndTheKind()
{
    QFETCH(QString, text);
    const Places places = PlaceFinder(pupilIvan()).find(text);
    QCOMPARE(places.size(), 1);
    QTEST(places.first().description(text), "description");
}

// The declined name belongs to a finished text only. In the style a record starts with, both
// fields stay empty, and the same record set to Finished fills them. «Zoe» has no Russian
// declension, so it stands unchanged in the genitive name and is listed as undeclined.
void TestPlaceFinder::aFinishedTextFeedsTheNamePartsItCouldNotDecline()
{
    StudentRecord record;
    record.sex = StudentRecord::Sex::Girl;
    record.Surname = u"Кузнецова"_s;
    record.FirstName = u"Zoe"_s;
    record.Patronymic = u"Ивановна"_s;
    const PlaceContext draft = PlaceContext::forRecord(record);
    QVERIFY(draft.declinedName.isEmpty());
    QVERIFY(draft.undeclinedNameParts.isEmpty());

    record.style = StudentRecord::Style::Finished;
    const PlaceContext finished = PlaceContext::forRecord(record);
    QCOMPARE(finished.declinedName, u"Кузнецовой Zoe Ивановны"_s);
    QCOMPARE(finished.undeclinedNameParts, QStringList{u"Zoe"_s});
}

// The expected genitive is the name as the text's opening line must hold it. The places are whole
// Place values, with the position given as 0 since the test clears it before comparing.
void TestPlaceFinder::theNameInAWholeText_data()
{
    QTest::addColumn<StudentRecord>("record");
    QTest::addColumn<QString>("genitive");
    QTest::addColumn<QList<Place>>("namePlaces");

    StudentRecord boy;
    boy.sex = StudentRecord::Sex::Boy;
    boy.style = StudentRecord::Style::Finished;
    boy.Surname = u"кузнец"_s;
    boy.FirstName = u"ПЁТР"_s;
    boy.Patronymic = u"иванович"_s;
    QTest::newRow("a name typed in lower case and in capitals is written with capitals, declined and sure")
        << boy << u"Кузнеца Петра Ивановича"_s << QList<Place>{};

    StudentRecord mistyped = boy;
    mistyped.Surname = u"Кузнецова"_s;
    QTest::newRow("a boy's surname in a girl's form is declined and listed to check")
        << mistyped << u"Кузнецовы Петра Ивановича"_s
        << QList<Place>{{3, 22, 0, 9, Place::Kind::UnsureName, u"Кузнецовы"_s}};

    // Only the last part of a hyphenated first name changes: «жан-поль» becomes «Жан-Поля». The
    // result counts as sure, so no place is expected.
    StudentRecord foreign = boy;
    foreign.Surname = u"Кравец"_s;
    foreign.FirstName = u"жан-поль"_s;
    QTest::newRow("a compound foreign first name declines in its last part")
        << foreign << u"Кравеца Жан-Поля Ивановича"_s << QList<Place>{};
}

// The name in a finished text from end to end: the opening line declines
// it, the body writes it as the opening does, and only the parts the rules
// are unsure of are places; the draft keeps the name as typed.
void TestPlaceFinder::theNameInAWholeText()
{
    QFETCH(StudentRecord, record);
    QFETCH(QString, genitive);
    QFETCH(QList<Place>, namePlaces);

    // Option 1 is given for all questions, so the composed text has no unanswered question and
    // differs between rows only by the pupil.
    CharacteristicComposer::Answers answers{};
    answers.fill(1);
    const QString finished = CharacteristicComposer::compose(record, answers);
    // section() counts from 0, so 2 is the third line, the same line the expected places name as
    // 3.
    QVERIFY2(finished.section(u'\n', 2, 2).contains(genitive), qPrintable(finished.section(u'\n', 2, 2)));
    // The body uses the nominative with capitals put right, «Пётр» for «ПЁТР». The spaces around
    // it make sure that a whole word is matched and not the beginning of a declined form.
    const QString firstName = NameDecliner::written(record.FirstName);
    QVERIFY(finished.contains(u' ' + firstName + u' '));
    // A part already typed as it should be written may rightly stand in the text, so only the
    // others are checked. The search minds case: «Ивановича» does not count as holding «иванович».
    for (const QString &typed : {record.Surname, record.FirstName, record.Patronymic}) {
        if (typed != NameDecliner::written(typed))
            QVERIFY2(!finished.contains(typed), qPrintable(typed));
    }
    // Places of other kinds depend on the composer's wording and not on the name, so they are
    // dropped before the comparison.
    Places found = PlaceFinder(PlaceContext::forRecord(record)).find(finished);
    found.removeIf([](const Place &place) {
        return place.kind != Place::Kind::UnsureName && place.kind != Place::Kind::UndeclinedName;
    });
    // The position shifts with the length of the lines above the name. Line and column still pin
    // the place down.
    for (Place &place : found)
        place.position = 0;
    QCOMPARE(found, namePlaces);

    StudentRecord draftRecord = record;
    draftRecord.style = StudentRecord::Style::Draft;
    const QString draft = CharacteristicComposer::compose(draftRecord, answers);
    // A draft keeps both endings open and leaves the name untouched, as in «кузнец(а) ПЁТР(а,я)
    // иванович».
    QVERIFY(draft.contains(record.Surname + u"(а) "_s + record.FirstName + u"(а,я) "_s + record.Patronymic));
    QVERIFY(draft.contains(u' ' + record.FirstName + u' '));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPlaceFinder)
#include "tst_placefinder.moc"
