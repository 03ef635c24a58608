// SPDX-License-Identifier: GPL-3.0-or-later
#include "names/NameDecliner.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Kind = NameDecliner::Kind;
using Sex = StudentRecord::Sex;

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Sex)

class TestNameDecliner : public QObject
{
    Q_OBJECT

private slots:
    void genitive_data();
    void genitive();
    void writtenAsADocumentWritesIt_data();
    void writtenAsADocumentWritesIt();
    void wholeNameOfAPupil();
    void rulesThatCannotBeReadPlaceNoName();
};

void TestNameDecliner::genitive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("declined");
    QTest::addColumn<bool>("guessed");

    const auto row = [](const char *what, const QString &name, Kind kind, Sex sex, const QString &expected,
                        bool declined = true) {
        QTest::newRow(what) << name << kind << sex << expected << declined << false;
    };
    // A form the rules give but cannot vouch for: a place to check, never a success.
    const auto guess = [](const char *what, const QString &name, Kind kind, Sex sex, const QString &expected) {
        QTest::newRow(what) << name << kind << sex << expected << false << true;
    };

    // Surnames.
    row("a boy's surname in -ов takes -а", u"Орлов"_s, Kind::Surname, Sex::Boy, u"Орлова"_s);
    row("a girl's surname in -ова takes -ой", u"Кузнецова"_s, Kind::Surname, Sex::Girl, u"Кузнецовой"_s);
    row("a girl's surname in -ина takes -ой", u"Никитина"_s, Kind::Surname, Sex::Girl, u"Никитиной"_s);
    row("a boy's surname in -ин takes -а", u"Никитин"_s, Kind::Surname, Sex::Boy, u"Никитина"_s);
    row("a boy's surname in -ский takes -ского", u"Вишневский"_s, Kind::Surname, Sex::Boy, u"Вишневского"_s);
    row("a girl's surname in -ская takes -ской", u"Вишневская"_s, Kind::Surname, Sex::Girl, u"Вишневской"_s);
    row("a boy's surname in -ой takes -ого", u"Толстой"_s, Kind::Surname, Sex::Boy, u"Толстого"_s);
    // Surnames keep their letters: the fleeting vowel stays in every one of them.
    row("Кузнец keeps its vowel", u"Кузнец"_s, Kind::Surname, Sex::Boy, u"Кузнеца"_s);
    row("Кравец keeps its vowel as Кузнец does", u"Кравец"_s, Kind::Surname, Sex::Boy, u"Кравеца"_s);
    row("Заяц keeps its vowel", u"Заяц"_s, Kind::Surname, Sex::Boy, u"Заяца"_s);
    row("Орёл keeps its ё", u"Орёл"_s, Kind::Surname, Sex::Boy, u"Орёла"_s);
    row("a boy's surname in -инец keeps its vowel", u"Щербинец"_s, Kind::Surname, Sex::Boy, u"Щербинеца"_s);
    row("a boy's surname in -овец keeps its vowel", u"Синеговец"_s, Kind::Surname, Sex::Boy, u"Синеговеца"_s);
    row("a boy's surname in -ок keeps its vowel", u"Воробок"_s, Kind::Surname, Sex::Boy, u"Воробока"_s);
    row("each half of a hyphenated surname in -ец keeps its vowel", u"Кузнец-Кравец"_s, Kind::Surname, Sex::Boy,
        u"Кузнеца-Кравеца"_s);
    row("a girl's surname in -ец stays", u"Кузнец"_s, Kind::Surname, Sex::Girl, u"Кузнец"_s);
    row("a boy's surname in -ей keeps its letters", u"Соловей"_s, Kind::Surname, Sex::Boy, u"Соловея"_s);
    row("a surname in -а declines for a boy too", u"Сковорода"_s, Kind::Surname, Sex::Boy, u"Сковороды"_s);
    row("a surname in -ых stays for a boy", u"Белых"_s, Kind::Surname, Sex::Boy, u"Белых"_s);
    row("a surname in -ых stays for a girl", u"Белых"_s, Kind::Surname, Sex::Girl, u"Белых"_s);
    row("a surname in -о stays", u"Дурново"_s, Kind::Surname, Sex::Boy, u"Дурново"_s);
    row("a Ukrainian surname in -ко stays", u"Шевченко"_s, Kind::Surname, Sex::Girl, u"Шевченко"_s);
    row("a surname on a consonant stays for a girl", u"Шевчук"_s, Kind::Surname, Sex::Girl, u"Шевчук"_s);
    row("a surname on a consonant declines for a boy", u"Шевчук"_s, Kind::Surname, Sex::Boy, u"Шевчука"_s);
    row("a boy's surname on a soft sign takes -я", u"Гоголь"_s, Kind::Surname, Sex::Boy, u"Гоголя"_s);
    row("each half of a boy's hyphenated surname declines", u"Римский-Корсаков"_s, Kind::Surname, Sex::Boy,
        u"Римского-Корсакова"_s);
    row("each half of a girl's hyphenated surname declines", u"Петрова-Водкина"_s, Kind::Surname, Sex::Girl,
        u"Петровой-Водкиной"_s);
    row("a particle first in a hyphenated surname stays", u"Бонч-Бруевич"_s, Kind::Surname, Sex::Boy,
        u"Бонч-Бруевича"_s);
    row("a surname typed in capitals is written with one capital", u"ИВАНОВА"_s, Kind::Surname, Sex::Girl,
        u"Ивановой"_s);
    row("a surname typed in lower case is written with a capital", u"кузнец"_s, Kind::Surname, Sex::Boy, u"Кузнеца"_s);
    row("each part of a hyphenated surname in lower case gets a capital", u"римский-корсаков"_s, Kind::Surname,
        Sex::Boy, u"Римского-Корсакова"_s);
    row("a surname in mixed case is the teacher's spelling", u"МакДональд"_s, Kind::Surname, Sex::Boy,
        u"МакДональда"_s);

    // Where the rules are unsure.
    guess("a boy's surname in a girl's form is a guess", u"Кузнецова"_s, Kind::Surname, Sex::Boy, u"Кузнецовы"_s);
    guess("a boy's surname in -ина is a guess", u"Никитина"_s, Kind::Surname, Sex::Boy, u"Никитины"_s);
    guess("a girl's surname in a boy's form is a guess", u"Иванов"_s, Kind::Surname, Sex::Girl, u"Иванов"_s);
    guess("a girl's surname in -ский is a guess", u"Вишневский"_s, Kind::Surname, Sex::Girl, u"Вишневский"_s);
    guess("one guessed half makes a hyphenated surname a guess", u"Петрова-Водкин"_s, Kind::Surname, Sex::Girl,
          u"Петровой-Водкин"_s);

    // First names.
    row("Павел loses its fleeting vowel", u"Павел"_s, Kind::FirstName, Sex::Boy, u"Павла"_s);
    row("Лев loses its fleeting vowel", u"Лев"_s, Kind::FirstName, Sex::Boy, u"Льва"_s);
    row("Пётр loses its ё", u"Пётр"_s, Kind::FirstName, Sex::Boy, u"Петра"_s);
    row("a boy's name on a consonant takes -а", u"Дмитрий"_s, Kind::FirstName, Sex::Boy, u"Дмитрия"_s);
    row("a boy's name in -й takes -я", u"Андрей"_s, Kind::FirstName, Sex::Boy, u"Андрея"_s);
    row("a boy's name in -а takes -ы", u"Никита"_s, Kind::FirstName, Sex::Boy, u"Никиты"_s);
    row("a boy's name in -ья takes -и", u"Илья"_s, Kind::FirstName, Sex::Boy, u"Ильи"_s);
    row("a girl's name in -ия takes -и", u"Мария"_s, Kind::FirstName, Sex::Girl, u"Марии"_s);
    row("a girl's name in -га takes -и", u"Ольга"_s, Kind::FirstName, Sex::Girl, u"Ольги"_s);
    row("a girl's name in -на takes -ы", u"Анна"_s, Kind::FirstName, Sex::Girl, u"Анны"_s);
    row("Любовь keeps its soft vowel", u"Любовь"_s, Kind::FirstName, Sex::Girl, u"Любови"_s);
    row("a girl's name on a consonant stays", u"Нинель"_s, Kind::FirstName, Sex::Girl, u"Нинель"_s);
    row("a name in -о stays", u"Марко"_s, Kind::FirstName, Sex::Boy, u"Марко"_s);
    row("a double first name declines word by word", u"Анна Мария"_s, Kind::FirstName, Sex::Girl, u"Анны Марии"_s);
    row("a compound foreign first name declines in its last part", u"Жан-Поль"_s, Kind::FirstName, Sex::Boy,
        u"Жан-Поля"_s);
    row("a compound foreign first name of a consonant and a consonant", u"Ганс-Христиан"_s, Kind::FirstName, Sex::Boy,
        u"Ганс-Христиана"_s);
    row("a hyphenated first name whose first part ends in a vowel declines in both", u"Анна-Мария"_s, Kind::FirstName,
        Sex::Girl, u"Анны-Марии"_s);
    row("a compound first name typed in lower case gets a capital in each part", u"жан-поль"_s, Kind::FirstName,
        Sex::Boy, u"Жан-Поля"_s);
    row("a first name in capitals is written with one capital", u"МАРИЯ"_s, Kind::FirstName, Sex::Girl, u"Марии"_s);

    // Patronymics.
    row("a boy's patronymic in -ич takes -а", u"Андреевич"_s, Kind::Patronymic, Sex::Boy, u"Андреевича"_s);
    row("a girl's patronymic in -на takes -ы", u"Ивановна"_s, Kind::Patronymic, Sex::Girl, u"Ивановны"_s);

    // What the rules cannot place stands as typed.
    row("a patronymic the rules do not know stays and is to check", u"Оглы"_s, Kind::Patronymic, Sex::Boy, u"Оглы"_s,
        false);
    row("a name in Latin letters stays and is to check", u"John"_s, Kind::FirstName, Sex::Boy, u"John"_s, false);
    row("an empty name stays empty and is to check", QString(), Kind::Surname, Sex::Girl, QString(), false);
    row("one unknown half of a hyphenated name makes the whole to check", u"Иванов-Smith"_s, Kind::Surname, Sex::Boy,
        u"Иванова-Smith"_s, false);
    row("blanks around a name stay where they are", u" Орлов "_s, Kind::Surname, Sex::Boy, u" Орлова "_s);
}

void TestNameDecliner::genitive()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(Sex, sex);
    QFETCH(QString, expected);
    QFETCH(bool, declined);
    QFETCH(bool, guessed);
    const NameDecliner::Part part = NameDecliner::builtIn().genitive(name, kind, sex);
    QCOMPARE(part.text, expected);
    QCOMPARE(part.declined, declined);
    QCOMPARE(part.guessed, guessed);
}

void TestNameDecliner::writtenAsADocumentWritesIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("a name in lower case gets a capital") << u"мария"_s << u"Мария"_s;
    QTest::newRow("a name in capitals keeps one capital") << u"МАРИЯ"_s << u"Мария"_s;
    QTest::newRow("a name written properly stays") << u"Мария"_s << u"Мария"_s;
    QTest::newRow("each hyphenated part gets a capital") << u"петрова-водкина"_s << u"Петрова-Водкина"_s;
    QTest::newRow("a word in mixed case stays as typed") << u"ДиКаприо"_s << u"ДиКаприо"_s;
    QTest::newRow("a particle after a blank is in lower case") << u"АХМЕД ОГЛЫ"_s << u"Ахмед оглы"_s;
    QTest::newRow("a particle first is a name") << u"ван"_s << u"Ван"_s;
    QTest::newRow("a one-letter capital stays") << u"А"_s << u"А"_s;
    QTest::newRow("ё stays ё") << u"пётр"_s << u"Пётр"_s;
    QTest::newRow("blanks and an apostrophe stay") << u" о'нил "_s << u" О'Нил "_s;
}

void TestNameDecliner::writtenAsADocumentWritesIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(NameDecliner::written(typed), written);
}

void TestNameDecliner::wholeNameOfAPupil()
{
    StudentRecord girl;
    girl.Surname = u"Кузнецова"_s;
    girl.FirstName = u"Мария"_s;
    girl.Patronymic = u"Ивановна"_s;
    girl.sex = Sex::Girl;
    const NameDecliner::Name name = NameDecliner::builtIn().genitive(girl);
    QCOMPARE(name, (NameDecliner::Name{{u"Кузнецовой"_s, true}, {u"Марии"_s, true}, {u"Ивановны"_s, true}}));

    // The same words for a boy follow the boy's rules.
    StudentRecord boy = girl;
    boy.sex = Sex::Boy;
    boy.Patronymic = u"Иванович"_s;
    QCOMPARE(NameDecliner::builtIn().genitive(boy).surname, (NameDecliner::Part{u"Кузнецовы"_s, false, true}));
    QCOMPARE(NameDecliner::builtIn().genitive(boy).patronymic.text, u"Ивановича"_s);
}

void TestNameDecliner::rulesThatCannotBeReadPlaceNoName()
{
    QVERIFY(NameDecliner::builtIn().hasRules());
    for (const QByteArray &rules : {QByteArray(), QByteArray("{"), QByteArray("[1, 2]"), QByteArray("{}")}) {
        const NameDecliner decliner(rules);
        QVERIFY(!decliner.hasRules());
        const NameDecliner::Part part = decliner.genitive(u"Орлов"_s, Kind::Surname, Sex::Boy);
        QCOMPARE(part.text, u"Орлов"_s);
        QVERIFY(!part.declined);
    }
}

QTEST_GUILESS_MAIN(TestNameDecliner)
#include "tst_namedecliner.moc"
