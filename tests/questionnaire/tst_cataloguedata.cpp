// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/CatalogueData.h"

#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Change = std::function<void(QJsonObject &root)>;

// Reads the file afresh on each call, so a test may edit the bytes or the parsed tree without
// touching what another test or row gets.
QByteArray catalogueFile()
{
    return TestFiles::readAll(QStringLiteral(STELMAR_CATALOGUE));
}

// Changes one field of option (1-based) of question (1-based).
Change optionField(int question, int option, const QString &key, const QJsonValue &value)
{
    // The JSON getters return copies, so a change made in the option alone would be lost. The
    // edited option goes back into its array, the array into the question, and so on up to the
    // root.
    return [=](QJsonObject &root) {
        QJsonArray questions = root.value(u"questions"_s).toArray();
        QJsonObject asked = questions.at(question - 1).toObject();
        QJsonArray options = asked.value(u"options"_s).toArray();
        QJsonObject chosen = options.at(option - 1).toObject();
        // An undefined value asks for the key to be taken out, as the row for the missing «boy»
        // does. Any other value adds the key or replaces what it held.
        if (value.isUndefined())
            chosen.remove(key);
        else
            chosen.insert(key, value);
        options.replace(option - 1, chosen);
        asked.insert(u"options"_s, options);
        questions.replace(question - 1, asked);
        root.insert(u"questions"_s, questions);
    };
}

Change contradiction(const QString &first, const QString &second)
{
    // The pair goes after those the catalogue already has, so a duplicate is met as the later of
    // the two.
    return [=](QJsonObject &root) {
        QJsonArray pairs = root.value(u"contradictions"_s).toArray();
        pairs.append(QJsonObject{{u"first"_s, first}, {u"second"_s, second}, {u"why"_s, u"проверка"_s}});
        root.insert(u"contradictions"_s, pairs);
    };
}

} // namespace

// Lets a test table hold a Change as a column. It stands outside the unnamed namespace because the
// macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Change)

// The check the build runs on catalogue.json: the file as it is passes, and
// a row the program could not use is refused with where it is and why.
class TestCatalogueData : public QObject
{
    Q_OBJECT

private slots:
    void theCatalogueAsItIsPasses();
    void aBadRowIsRefusedWithItsPlace_data();
    void aBadRowIsRefusedWithItsPlace();
    void aBrokenFileNamesItsLine();
};

void TestCatalogueData::theCatalogueAsItIsPasses()
{
    QString error;
    const std::optional<CatalogueData> data = CatalogueData::parse(catalogueFile(), &error);
    QVERIFY2(data, qPrintable(error));
    QCOMPARE(data->questions.size(), 32);
}

void TestCatalogueData::aBadRowIsRefusedWithItsPlace_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("error");

    QTest::newRow("a girl's sentence without its boy's")
        << optionField(6, 2, u"boy"_s, QJsonValue::Undefined) << u"вопрос 6, вариант 2: нет текста «boy»"_s;
    QTest::newRow("a key misspelt") << optionField(8, 1, u"finised"_s, u"Текст."_s)
                                    << u"вопрос 8, вариант 1: незнакомое поле «finised»"_s;
    // The refused word is matched inside a longer one: «трусит» contains «трус».
    QTest::newRow("a sentence with a refused word")
        << optionField(24, 5, u"finished"_s, u"В трудных ситуациях {кто} трусит."_s)
        << u"вопрос 24, вариант 5: недопустимое слово «трус»"_s;
    QTest::newRow("a choice left in brackets")
        << optionField(5, 3, u"finished"_s, u"Часто не выполняет задание (или выполняет плохо)."_s)
        << u"вопрос 5, вариант 3: скобки"_s;
    QTest::newRow("straight quotes") << optionField(23, 3, u"finished"_s, u"Действует, надеясь на \"везение\"."_s)
                                     << u"вопрос 23, вариант 3: прямые кавычки"_s;
    QTest::newRow("no full stop") << optionField(12, 1, u"finished"_s, u"Выступает против несправедливости"_s)
                                  << u"вопрос 12, вариант 1: предложение не кончается точкой"_s;
    QTest::newRow("a mark the engine does not know")
        << optionField(12, 1, u"finished"_s, u"{имя} выступает против несправедливости."_s)
        << u"вопрос 12, вариант 1: незнакомая метка"_s;
    QTest::newRow("a draft mark the engine does not know") << optionField(10, 1, u"draft"_s, u"{фамилия}{текст}"_s)
                                                           << u"вопрос 10, вариант 1: незнакомая метка {фамилия}"_s;
    QTest::newRow("a softening opening with the pupil named before it")
        << optionField(26, 2, u"finished"_s, u"Как правило, стремится выполнить задуманное."_s)
        << u"вопрос 26, вариант 2: после «Как правило,» должна стоять метка {кто}"_s;
    // Just option 2 is changed; the place 1 it collides with is the catalogue's own. The message
    // names the question without an option, since two options share the fault.
    QTest::newRow("two options on one place of the scale")
        << optionField(4, 2, u"place"_s, 1) << u"вопрос 4: два варианта на месте 1 шкалы"_s;
    QTest::newRow("a place on the scale of a question without one")
        << optionField(1, 1, u"place"_s, 1) << u"вопрос 1, вариант 1: у вопроса нет шкалы"_s;
    QTest::newRow("a paragraph that does not exist")
        << optionField(3, 1, u"topic"_s, u"sport"_s) << u"вопрос 3, вариант 1: незнакомый абзац «sport»"_s;
    QTest::newRow("a fact the sentence does not state")
        << optionField(9, 5, u"facts"_s, QJsonArray{u"разбил окно"_s})
        << u"вопрос 9, вариант 5: факта «разбил окно» нет в готовом тексте"_s;
    // Option 2.5 has no draft, so it may not have a finished sentence either. The next row relies
    // on that same option having none.
    QTest::newRow("a sentence for an option the step ignores")
        << optionField(2, 5, u"finished"_s, u"Учится."_s) << u"вопрос 2, вариант 5: у варианта без черновика"_s;
    QTest::newRow("a contradiction with an option of no sentence")
        << contradiction(u"2.5"_s, u"4.1"_s) << u"у варианта 2.5 нет готового текста"_s;
    QTest::newRow("a contradiction within one question")
        << contradiction(u"17.1"_s, u"17.5"_s) << u"варианты одного вопроса не выбирают вместе"_s;
    // The catalogue must list 1.1 with 27.1 for this row to hold, because the pair is added once,
    // in the other order.
    QTest::newRow("a contradiction listed twice, turned round")
        << contradiction(u"27.1"_s, u"1.1"_s) << u"эта пара уже есть"_s;
    // The lambda is turned into a Change by hand: a table cell must have exactly its column's
    // type, and a bare lambda has a type of its own.
    QTest::newRow("a question dropped") << Change([](QJsonObject &root) {
        QJsonArray questions = root.value(u"questions"_s).toArray();
        questions.removeLast();
        root.insert(u"questions"_s, questions);
    }) << u"«questions»: вопросов не 32"_s;
}

void TestCatalogueData::aBadRowIsRefusedWithItsPlace()
{
    QFETCH(Change, change);
    QFETCH(QString, error);
    QJsonObject root = QJsonDocument::fromJson(catalogueFile()).object();
    change(root);
    QString found;
    QVERIFY(!CatalogueData::parse(QJsonDocument(root).toJson(), &found));
    // The expected text is a fragment, so the message may say more around it; on failure the whole
    // message is printed.
    QVERIFY2(found.contains(error), qPrintable(found));
}

void TestCatalogueData::aBrokenFileNamesItsLine()
{
    QByteArray broken = catalogueFile();
    // Despite its name, this is the place of the closing quote before the comma, which is why the
    // next line removes the byte at comma + 1.
    const qsizetype comma = broken.indexOf("\",\n", broken.indexOf("\"questions\""));
    broken.remove(comma + 1, 1);
    const int line = int(broken.left(comma).count('\n')) + 2;
    QString found;
    QVERIFY(!CatalogueData::parse(broken, &found));
    QVERIFY2(found.startsWith(u"строка "_s + QString::number(line) + u", знак "_s), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestCatalogueData)
#include "tst_cataloguedata.moc"
