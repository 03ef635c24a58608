// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The macro must expand to a string literal, as it is joined to the folder name at compile time.
// The closing slash lets a test append a bare file name.
const QString dictionaries = QStringLiteral(STELMAR_TEST_DATA "/dictionaries/");

} // namespace

// The Russian dictionary as the memo and the places list use it.
class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isKnown_data();
    void isKnown();
    void eitherSpellingOfYoIsKnown_data();
    void eitherSpellingOfYoIsKnown();
    void addedWordsAreKnownInAnyCase();
    void suggestionsOfferTheRightSpelling();
    void aMissingDictionaryIsAnErrorAndEveryWordPasses();
    void unknownWordsOfATextArePlaces();

private:
    // Loaded once and shared by the tests of the Russian dictionary. Tests that add words or load
    // another dictionary use a checker of their own, so that nothing they do changes the answers
    // here.
    SpellChecker m_russian;
};

// Qt Test calls this before the other tests and runs none of them if it fails, so they may rely on
// a loaded dictionary.
void TestSpellChecker::initTestCase()
{
    const Result loaded = m_russian.loadInstalled();
    QVERIFY2(loaded.isOk(), qPrintable(loaded.errorText()));
    QVERIFY(m_russian.isLoaded());
}

void TestSpellChecker::isKnown_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::newRow("a plain word") << u"учится"_s << true;
    QTest::newRow("a word at the start of a sentence") << u"Посещает"_s << true;
    QTest::newRow("a typing slip") << u"учитса"_s << false;
    QTest::newRow("letters swapped") << u"ребнеок"_s << false;
    QTest::newRow("a hyphenated word") << u"по-прежнему"_s << true;
    QTest::newRow("a hyphenated word with a slip in one half") << u"по-прежнуму"_s << false;
    // U+0301 is a combining accent that stands as a character of its own inside the word, so it
    // has to be passed over before the look-up.
    QTest::newRow("a word with a stress mark") << u"за\u0301мок"_s << true;
    QTest::newRow("a school word the dictionary lacks") << u"кружковец"_s << true;
    QTest::newRow("a run of letters longer than any word") << QString(100000, u'а') << false;
}

void TestSpellChecker::isKnown()
{
    QFETCH(QString, word);
    QFETCH(bool, known);
    QCOMPARE(m_russian.isKnown(word), known);
    // The remembered answer is the same answer.
    QCOMPARE(m_russian.isKnown(word), known);
}

// The two small dictionaries are opposites: «yo» holds its word with ё and «ye» holds its words
// with е. Both spellings must pass whichever one the dictionary has.
void TestSpellChecker::eitherSpellingOfYoIsKnown_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::newRow("е written for the ё of the dictionary") << u"yo"_s << u"береза"_s << true;
    QTest::newRow("ё as the dictionary has it") << u"yo"_s << u"берёза"_s << true;
    QTest::newRow("ё written for the е of the dictionary") << u"ye"_s << u"зелёный"_s << true;
    QTest::newRow("ё written for the е of the dictionary, capitalised") << u"ye"_s << u"Ёж"_s << true;
    // The dictionary's word is «берёза». Turning ё into е on both sides before comparing would let
    // this slip pass, so a ё typed in the wrong place has to be told apart from one left out.
    QTest::newRow("ё in the wrong place") << u"yo"_s << u"бёреза"_s << false;
}

void TestSpellChecker::eitherSpellingOfYoIsKnown()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, word);
    QFETCH(bool, known);
    SpellChecker checker;
    const Result loaded = checker.load(dictionaries + dictionary + u".aff"_s);
    QVERIFY2(loaded.isOk(), qPrintable(loaded.errorText()));
    QCOMPARE(checker.isKnown(word), known);
}

// Asking for the word before adding it matters: the checker remembers answers, and the remembered
// «unknown» must not outlive addWord(). Only the word itself is added, in any case; the plural
// «эрудитники» stays unknown.
void TestSpellChecker::addedWordsAreKnownInAnyCase()
{
    SpellChecker checker;
    QVERIFY(checker.load(dictionaries + u"yo.aff"_s).isOk());
    QVERIFY(!checker.isKnown(u"Эрудитник"_s));
    checker.addWord(u"эрудитник"_s);
    QVERIFY(checker.isKnown(u"Эрудитник"_s));
    QVERIFY(checker.isKnown(u"ЭРУДИТНИК"_s));
    QVERIFY(!checker.isKnown(u"эрудитники"_s));
}

void TestSpellChecker::suggestionsOfferTheRightSpelling()
{
    QVERIFY(m_russian.suggestions(u"ребенак"_s).contains(u"ребенок"_s));
}

// Without a dictionary the checker knows every word and suggests nothing, so that a failed load
// does not mark a whole text as misspelt.
void TestSpellChecker::aMissingDictionaryIsAnErrorAndEveryWordPasses()
{
    SpellChecker checker;
    const Result loaded = checker.load(dictionaries + u"missing.aff"_s);
    QVERIFY(!loaded.isOk());
    QVERIFY2(loaded.errorText().contains(u"missing.aff"_s), qPrintable(loaded.errorText()));
    QVERIFY(!checker.isLoaded());
    QVERIFY(checker.isKnown(u"учитса"_s));
    QVERIFY(checker.suggestions(u"учитса"_s).isEmpty());
}

void TestSpellChecker::unknownWordsOfATextArePlaces()
{
    PlaceContext context;
    context.firstName = u"Иван"_s;
    context.ownWords = {u"Жмышенко"_s};
    // The context holds a pointer, so the checker must outlive the finder that uses it.
    context.spellChecker = &m_russian;
    // A Latin "c" in "cтарается", an abbreviation, a school's initials and
    // the pupil's surname the dictionary cannot know.
    const QString text = u"Иван Жмышенко учитса в МБОУ СОШ, т. п.\nВсегда cтарается, ребенак."_s;
    QStringList unknown;
    // No other kind may turn up: «Иван» is the pupil's first name and «Жмышенко» is among the own
    // words.
    for (const Place &place : PlaceFinder(context).find(text)) {
        QCOMPARE(place.kind, Place::Kind::UnknownWord);
        unknown.append(place.text);
    }
    // The brackets around the list keep the macro from taking its commas as separators between
    // arguments.
    QCOMPARE(unknown, (QStringList{u"учитса"_s, u"cтарается"_s, u"ребенак"_s}));
}

QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
