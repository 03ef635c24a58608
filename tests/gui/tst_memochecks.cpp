// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"

#include "checks/DictionaryLoader.h"
#include "checks/WordList.h"
#include "gui/MemoChecks.h"
#include "gui/MemoSpellMenu.h"
#include "questionnaire/CharacteristicComposer.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Object names of two buttons in the places dialog. The second is there only when the dialog comes
// before a save, not when the list is opened while editing.
const QString goToPlace = u"goToPlaceButton"_s;
const QString saveAsItIs = u"saveAsItIsButton"_s;

// Picks the row of the list whose text holds rowStart and goes there.
ModalAnswerer::Answer goToRow(const QString &rowStart, QStringList *rows = nullptr)
{
    // The text is copied into the answer, but rows is only a pointer: the list it points to has to
    // live until the dialog has been answered.
    return [rowStart, rows](QWidget *dialog) {
        auto *list = dialog->findChild<QListWidget *>(u"placesList"_s);
        // The loop does not stop at a match, so rows gets the whole list and the last matching row
        // is the one left selected.
        for (int row = 0; row < list->count(); ++row) {
            if (rows)
                rows->append(list->item(row)->text());
            if (list->item(row)->text().contains(rowStart))
                list->setCurrentRow(row);
        }
        // The row is looked at again before the click. If none matched, the button is left alone,
        // so a row the dialog selected by itself is never taken for the one asked for.
        if (list->currentItem() && list->currentItem()->text().contains(rowStart))
            dialog->findChild<QPushButton *>(goToPlace)->click();
    };
}

// The ranges of line that the memo underlines as misspelt.
QStringList underlined(const QTextBlock &block)
{
    // The underlines are in the formats of the block's layout, not in the document's own text
    // formats, so reading the characters' formats would not find them.
    QStringList words;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // The same list holds the background marks of contradictions, which are not spelling
        // mistakes.
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words.append(block.text().mid(range.start, range.length));
    }
    return words;
}

// A point inside the first occurrence of word, one character past its start, so it is not on the
// border with the text before. A word that is not there gives -1 + 1 = 0, the start of the memo,
// without a warning.
QPoint pointOf(QPlainTextEdit *memo, const QString &word)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(int(memo->toPlainText().indexOf(word)) + 1);
    return memo->cursorRect(cursor).center();
}

} // namespace

// The proof-reading of the questionnaire window: the places before saving,
// the list while editing, the underlines and the right-click menu.
class TestMemoChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // First: it sees the dictionary before anything has read it.
    void theDictionaryIsReadAfterThePaintAndTheTextIsCheckedOnceItIs();

    void doneWithPlacesLeftListsThemAndSelectsTheChosenOne();
    void goingToAPlaceKeepsTheSignaturesOnlyWhenThePlaceIsAmongThem_data();
    void goingToAPlaceKeepsTheSignaturesOnlyWhenThePlaceIsAmongThem();
    void withNothingLeftSavingGoesStraightOn();
    void theListWhileEditingOffersNoSave();
    void unknownWordsAreUnderlinedAndCounted();
    void bothSentencesOfAContradictionAreMarkedWhileBothStand();
    void theMenuReplacesAWordWithASuggestion();
    void aWordAddedToTheDictionaryIsNoLongerUnderlined();
    void aWordListThatCannotBeWrittenSaysWhy();

private:
    QString savePath(const QString &name) const;
    void startWithText(StelmarWindows &windows, const QString &text);
    QAbstractButton *placesButton(StelmarWindows &windows) const;

    // A new folder for each test; the old one goes with its files when init() replaces it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestMemoChecks::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestMemoChecks::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // A word one test added would otherwise be known to the next and not underlined there. This
    // removes a file but not a folder.
    QFile::remove(WordList::defaultPath());
}

QString TestMemoChecks::savePath(const QString &name) const
{
    return m_folder->filePath(name);
}

// Puts text in place of the opening the questionnaire wrote, then waits for the dictionary, so
// that the caller's first look at the underlines is not too early.
void TestMemoChecks::startWithText(StelmarWindows &windows, const QString &text)
{
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    windows.memo()->setPlainText(text);
    QTRY_VERIFY(MemoChecks::dictionary().isFinished());
    // Finished is not enough: the reading also has to have succeeded, or no word could be judged.
    QVERIFY(MemoChecks::dictionary().result());
}

// Qt Test runs the slots in the order of their declaration, and the dictionary is shared by the
// windows of the whole run. After any other test here it would already be read, and the first
// check would fail.
void TestMemoChecks::theDictionaryIsReadAfterThePaintAndTheTextIsCheckedOnceItIs()
{
    StelmarWindows windows;
    QVERIFY(!MemoChecks::dictionary().isStarted());
    windows.form1.show();
    // show() only asks for the window. The reading starts later, when the event loop runs, which
    // the waiting check below lets happen.
    QVERIFY(!MemoChecks::dictionary().isStarted());
    QTRY_VERIFY(MemoChecks::dictionary().isStarted());
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Boy));
    // The memo takes the text at once, read or not.
    windows.memo()->setPlainText(u"Пётр учитса хорошо."_s);
    // The reading may already be over by now on a quick machine, so the empty state is checked
    // only while it still lasts.
    if (!MemoChecks::dictionary().isFinished())
        QCOMPARE(underlined(windows.memo()->document()->firstBlock()), QStringList());
    // The text was set just once, so the underline that appears comes from a check the finished
    // reading set off, not from an edit.
    QTRY_COMPARE(underlined(windows.memo()->document()->firstBlock()), QStringList{u"учитса"_s});
    QVERIFY(MemoChecks::dictionary().result());
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 1"_s);
}

QAbstractButton *TestMemoChecks::placesButton(StelmarWindows &windows) const
{
    return windows.questionnaireWindow().findChild<QAbstractButton *>(u"placesButton"_s);
}

// A walk of three answers, "done" pressed twice: the first time the teacher goes to a blank and
// fills it, the second time the text is saved with the rest left open.
void TestMemoChecks::doneWithPlacesLeftListsThemAndSelectsTheChosenOne()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    for (int question = 1; question <= 3; ++question)
        windows.answer(3);

    QStringList rows;
    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, goToRow(u"— абзац 5: "_s, &rows));
    windows.click(windows.form2Button(u"Button3"_s));

    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    // The girl's opening lines, the third answers and the signature lines.
    // Each by its paragraph and the words around it.
    QCOMPARE(rows.mid(0, 3),
             (QStringList{u"окончание или выбор «(ой)» — абзац 3: «…№ 3 Орлова(ой) Мария(и,ы) Игоревна(ы) 2012…»"_s,
                          u"окончание или выбор «(и,ы)» — абзац 3: «…3 Орлова(ой) Мария(и,ы) Игоревна(ы) 2012 года…»"_s,
                          u"окончание или выбор «(ы)» — абзац 3: «…Орлова(ой) Мария(и,ы) Игоревна(ы) 2012 года "
                          u"рождения.»"_s}));
    // The fourth row, the first one after the three endings. value() gives an empty string if the
    // list is shorter.
    QCOMPARE(rows.value(3), u"пропуск «__» — абзац 5: «…данной школе с __ класса.»"_s);
    // The last place is the date of the signature lines, so those lines were already in the text
    // when the list was made.
    QVERIFY2(rows.last().contains(u"«__________»"_s), qPrintable(rows.last()));
    QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                        [](const QString &row) { return row.startsWith(u"пропуск «___» — абзац 7: "_s); }));
    // The window stays, with the place selected in the memo.
    QVERIFY(windows.questionnaireWindow().isVisible());
    QCOMPARE(windows.programEnded.count(), 0);
    const QTextCursor selected = windows.memo()->textCursor();
    QCOMPARE(selected.selectedText(), u"__"_s);
    // Blocks count from 0 and the list's paragraphs from 1: block 4 is the "абзац 5" of the chosen
    // row.
    QCOMPARE(selected.block().blockNumber(), 4);
    QCOMPARE(selected.selectionStart() - selected.block().position(), 27);

    // The teacher fills it in and saves as it is with the rest left.
    StelmarWindows::typeText(windows.memo(), u"5"_s);
    // Expected again because other places are still open; filling one blank does not spare the
    // teacher the list.
    answerer.expect(u"placesDialog"_s, ModalAnswerer::clickButtonNamed(saveAsItIs));
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"left.txt"_s)));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(windows.programEnded.count(), 1);
    // The .txt is written in Windows-1251, so the phrase is encoded the same way before it is
    // looked for. The typed 5 has replaced the selected blank and not been added beside it.
    QVERIFY(TestFiles::readAll(savePath(u"left.txt"_s))
                .contains(CharacteristicFile::encode(u"с 5 класса"_s, CharacteristicFile::Encoding::Windows1251)));
}

void TestMemoChecks::goingToAPlaceKeepsTheSignaturesOnlyWhenThePlaceIsAmongThem_data()
{
    QTest::addColumn<QString>("placeText");
    QTest::addColumn<bool>("signaturesStay");
    // The quotes belong to the text looked for: without the closing one, the two underscores would
    // also match the start of longer blanks.
    QTest::newRow("a place above the signatures takes them out again") << u"«__»"_s << false;
    QTest::newRow("the date among the signatures keeps them for the teacher to fill") << u"«__________»"_s << true;
}

void TestMemoChecks::goingToAPlaceKeepsTheSignaturesOnlyWhenThePlaceIsAmongThem()
{
    QFETCH(QString, placeText);
    QFETCH(bool, signaturesStay);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    windows.answer(1);
    // The text before "done" adds the signature lines, to be compared with what is left once the
    // teacher has gone to a place.
    const QString answered = windows.memo()->toPlainText();

    ModalAnswerer answerer;
    answerer.expect(u"placesDialog"_s, [&placeText](QWidget *dialog) {
        auto *list = dialog->findChild<QListWidget *>(u"placesList"_s);
        // The last row that begins this way is taken. The button is pressed even if none did, and
        // the comparison of the selection below then shows the wrong place.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text().startsWith(u"пропуск "_s + placeText))
                list->setCurrentRow(row);
        }
        dialog->findChild<QPushButton *>(goToPlace)->click();
    });
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));

    const QTextCursor selected = windows.memo()->textCursor();
    QCOMPARE(u'«' + selected.selectedText() + u'»', placeText);
    const QString text = windows.memo()->toPlainText();
    // With the date chosen, the signature lines follow the untouched text. With a place above
    // them, the text has to be exactly what it was before "done", with no empty line left behind.
    if (signaturesStay) {
        QVERIFY(text.startsWith(answered));
        QVERIFY(text.endsWith(u"дата __________\n"_s));
    } else {
        QCOMPARE(text, answered);
    }
}

void TestMemoChecks::withNothingLeftSavingGoesStraightOn()
{
    StelmarWindows windows;
    startWithText(windows, u"Характеристика\n\nПётр учится хорошо.\n"_s);
    ModalAnswerer answerer;
    // The text has no places of its own. Its last line break opens paragraph 4, and the signature
    // lines added there bring the blank date in paragraph 7, the only reason for the dialog.
    answerer.expect(u"placesDialog"_s, goToRow(u"— абзац 7: "_s));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QCOMPARE(windows.memo()->textCursor().selectedText(), u"__________"_s);

    // The date filled in, nothing is left: the save dialog comes at once.
    StelmarWindows::typeText(windows.memo(), u"01.09.2026"_s);
    // The count on the button follows the typing with a delay, so it is waited for.
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 0"_s);
    // Only the save dialog is expected now: if the list of places came up again, allAnswered()
    // below would not hold.
    answerer.expect(u"SaveDialog1"_s, ModalAnswerer::saveAs(savePath(u"clean.txt"_s)));
    windows.click(windows.form2Button(u"Button3"_s));
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY(
        TestFiles::readAll(savePath(u"clean.txt"_s))
            .endsWith(CharacteristicFile::encode(u"дата 01.09.2026\n"_s, CharacteristicFile::Encoding::Windows1251)));
}

void TestMemoChecks::theListWhileEditingOffersNoSave()
{
    StelmarWindows windows;
    // Two places: a name that is not the pupil's and a blank. The blank date is not counted, as
    // the signature lines come in only with "done".
    startWithText(windows, u"Характеристика\n\nПётр и Иван посещают ___ кружок.\n"_s);
    QAbstractButton *button = placesButton(windows);
    QVERIFY(button && button->isVisible());
    QTRY_COMPARE(button->text(), u"Проверка (F3): 2"_s);

    // The list is opened once with F3 and once with the button, and both have to behave alike.
    for (const bool byKey : {true, false}) {
        // Starts as true, so that only a dialog that really came and had no such button can turn
        // it to false.
        bool offeredSave = true;
        ModalAnswerer answerer;
        answerer.expect(u"placesDialog"_s, [&](QWidget *dialog) {
            offeredSave = dialog->findChild<QPushButton *>(saveAsItIs) != nullptr;
            // goToRow() returns an answer, which is called on the spot with the dialog this one
            // was given.
            goToRow(u"чужое имя «Иван» — абзац 3"_s)(dialog);
        });
        if (byKey)
            QTest::keyClick(&windows.questionnaireWindow(), Qt::Key_F3);
        else
            windows.click(button);
        QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
        QVERIFY(!offeredSave);
        QCOMPARE(windows.memo()->textCursor().selectedText(), u"Иван"_s);
        // Drops the selection of the first round; otherwise the second would find the name
        // selected even if its dialog did nothing.
        windows.memo()->moveCursor(QTextCursor::Start);
    }
    QCOMPARE(windows.programEnded.count(), 0);
}

// A mark on one sentence depends on another that may stand in a different paragraph. The test
// takes either sentence away in turn and sees the other lose its mark.
void TestMemoChecks::bothSentencesOfAContradictionAreMarkedWhileBothStand()
{
    StelmarWindows windows;
    const StudentRecord boy = samplePupil(StudentRecord::Sex::Boy, StudentRecord::Style::Finished);
    windows.startQuestionnaire(boy);
    // All zero at first; only the two answers set next differ, and they bring in the two sentences
    // that contradict each other.
    CharacteristicComposer::Answers answers{};
    answers[27] = 1;
    answers[28] = 5;
    // The text is composed directly, so the walk through the questions before these two is not
    // needed.
    windows.memo()->setPlainText(CharacteristicComposer::compose(boy, answers));
    const QString authority = u"пользуется авторитетом практически у всех одноклассников"_s;
    const QString trouble = u"Испытывает трудности в отношениях с одноклассниками."_s;
    // True only if one background range covers the whole sentence: one of 20 characters at
    // position 10 needs a range from 10 or earlier to 30 or later. A sentence that is not in the
    // memo counts as unmarked.
    const auto marked = [&windows](const QString &sentence) {
        for (QTextBlock block = windows.memo()->document()->begin(); block.isValid(); block = block.next()) {
            const qsizetype at = block.text().indexOf(sentence);
            if (at < 0)
                continue;
            for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
                if (range.format.hasProperty(QTextFormat::BackgroundBrush) && range.start <= at
                    && range.start + range.length >= at + sentence.size())
                    return true;
            }
        }
        return false;
    };
    // The blanks of the opening and the date, the fact to check, the contradiction.
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 4"_s);
    QVERIFY(marked(authority));
    QVERIFY(marked(trouble));

    // The space before the sentence is selected with it, so none is left over after the deletion.
    QTextCursor cursor = windows.memo()->document()->find(u" "_s + trouble);
    QVERIFY(!cursor.isNull());
    windows.memo()->setTextCursor(cursor);
    // Deleted by key, as the teacher would do it, which also makes it a step that undo() can take
    // back below.
    QTest::keyClick(windows.memo(), Qt::Key_Delete);
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 3"_s);
    // The sentence left says nothing against another.
    QVERIFY(!marked(authority));

    // Back again, then gone with its whole paragraph, the other sentence's:
    // the counts each paragraph keeps follow either way.
    windows.memo()->undo();
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 4"_s);
    QVERIFY(marked(authority));
    QTextBlock holding = windows.memo()->document()->find(authority).block();
    // The next paragraph is needed because the selection ends at its start.
    QVERIFY(holding.isValid() && holding.next().isValid());
    QTextCursor paragraph(holding);
    // Reaching to the start of the next block takes in the paragraph break, so the paragraph
    // itself goes and no empty one stays behind.
    paragraph.setPosition(holding.next().position(), QTextCursor::KeepAnchor);
    paragraph.removeSelectedText();
    // As many as the whole text holds, its fact to check gone along.
    const Places left = windows.questionnaireWindow().findChild<MemoChecks *>()->places();
    QVERIFY(std::none_of(left.cbegin(), left.cend(),
                         [](const Place &place) { return place.kind == Place::Kind::Contradiction; }));
    // The button has to agree with the list of places itself, so no number is fixed here.
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): "_s + QString::number(left.size()));
    // The sentence is still in the memo, in another paragraph that was not edited, and its mark
    // has to go all the same.
    QVERIFY(!marked(trouble));
}

void TestMemoChecks::unknownWordsAreUnderlinedAndCounted()
{
    StelmarWindows windows;
    startWithText(windows, u"Пётр учитса хорошо, ребенак\nОрлов помогает."_s);
    const QTextBlock first = windows.memo()->document()->firstBlock();
    // Read without waiting: once the dictionary is there, underlines change together with the
    // text, while the count on the button comes later.
    QCOMPARE(underlined(first), (QStringList{u"учитса"_s, u"ребенак"_s}));
    // The pupil's surname is the teacher's own word.
    QCOMPARE(underlined(first.next()), QStringList());
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 2"_s);

    // Typing mends one and the count follows.
    QTextCursor cursor(first);
    // In "Пётр учитса" the word starts at 5, so 9 to 11 is its wrong ending "са", which the typed
    // "ся" replaces.
    cursor.setPosition(first.position() + 9);
    cursor.setPosition(first.position() + 11, QTextCursor::KeepAnchor);
    windows.memo()->setTextCursor(cursor);
    StelmarWindows::typeText(windows.memo(), u"ся"_s);
    QCOMPARE(windows.memo()->document()->firstBlock().text(), u"Пётр учится хорошо, ребенак"_s);
    QCOMPARE(underlined(windows.memo()->document()->firstBlock()), QStringList{u"ребенак"_s});
    QTRY_COMPARE(placesButton(windows)->text(), u"Проверка (F3): 1"_s);
}

void TestMemoChecks::theMenuReplacesAWordWithASuggestion()
{
    StelmarWindows windows;
    startWithText(windows, u"Пётр — добрый ребенак."_s);
    QPlainTextEdit *memo = windows.memo();
    auto *spellMenu = memo->findChild<MemoSpellMenu *>();
    QVERIFY(spellMenu);

    // menuAt() hands over a new menu, which the test has to delete; it is never opened on the
    // screen.
    std::unique_ptr<QMenu> menu(spellMenu->menuAt(pointOf(memo, u"ребенак"_s)));
    QAction *suggestion = menu->findChild<QAction *>(u"suggestion"_s);
    QVERIFY(suggestion);
    QVERIFY(menu->findChild<QAction *>(u"addToDictionary"_s));
    // The suggestions share one object name, so findChild() above gives only one of them and the
    // whole menu has to be gone through.
    QList<QAction *> suggestions;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == u"suggestion"_s)
            suggestions.append(action);
    }
    QVERIFY(suggestions.size() <= MemoSpellMenu::mostSuggestions);
    // Looked for by its text: the test does not depend on where in the list the right word stands.
    const auto right = std::find_if(suggestions.cbegin(), suggestions.cend(),
                                    [](QAction *action) { return action->text() == u"ребенок"_s; });
    QVERIFY(right != suggestions.cend());
    (*right)->trigger();
    // Only the word was replaced; the full stop right after it stays.
    QCOMPARE(memo->toPlainText(), u"Пётр — добрый ребенок."_s);
    QCOMPARE(underlined(memo->document()->firstBlock()), QStringList());

    // Over a known word the menu is the usual one.
    std::unique_ptr<QMenu> plain(spellMenu->menuAt(pointOf(memo, u"добрый"_s)));
    QVERIFY(!plain->findChild<QAction *>(u"addToDictionary"_s));
    // An empty menu would pass the check above as well, so the usual actions have to be there.
    QVERIFY(!plain->actions().isEmpty());

    // A Latin "c" in a Russian word: the right spelling is offered, the
    // dictionary is not.
    memo->setPlainText(u"Пётр всегда cтарается."_s);
    // The search text leaves out the Latin letter, and the point still falls inside the mixed
    // word.
    std::unique_ptr<QMenu> mixed(spellMenu->menuAt(pointOf(memo, u"тарается"_s)));
    QVERIFY(!mixed->findChild<QAction *>(u"addToDictionary"_s));
    const QList<QAction *> offered = mixed->actions();
    QVERIFY(std::any_of(offered.cbegin(), offered.cend(),
                        [](QAction *action) { return action->text() == u"старается"_s; }));
}

void TestMemoChecks::aWordAddedToTheDictionaryIsNoLongerUnderlined()
{
    StelmarWindows windows;
    // The word stands in both paragraphs, to show that adding it in one also clears the other.
    startWithText(windows, u"Пётр занимается в Эрудитнике.\nЭрудитнике нравится."_s);
    QPlainTextEdit *memo = windows.memo();
    QCOMPARE(underlined(memo->document()->lastBlock()), QStringList{u"Эрудитнике"_s});
    auto *spellMenu = memo->findChild<MemoSpellMenu *>();
    // The menu is opened on the first occurrence, in the first paragraph; the underline checked
    // just before was in the last.
    std::unique_ptr<QMenu> menu(spellMenu->menuAt(pointOf(memo, u"Эрудитнике"_s)));
    menu->findChild<QAction *>(u"addToDictionary"_s)->trigger();

    QCOMPARE(underlined(memo->document()->firstBlock()), QStringList());
    QCOMPARE(underlined(memo->document()->lastBlock()), QStringList());
    // One word to a line in UTF-8. The file holds nothing else because init() removed the earlier
    // list.
    QCOMPARE(TestFiles::readAll(WordList::defaultPath()), u"Эрудитнике\n"_s.toUtf8());
    QCOMPARE(memo->toPlainText(), u"Пётр занимается в Эрудитнике.\nЭрудитнике нравится."_s);
}

void TestMemoChecks::aWordListThatCannotBeWrittenSaysWhy()
{
    // A folder where the list should be: nothing can replace it.
    QVERIFY(QDir().mkpath(WordList::defaultPath()));
    StelmarWindows windows;
    startWithText(windows, u"Пётр посещает Эрудитник."_s);
    QPlainTextEdit *memo = windows.memo();
    auto *spellMenu = memo->findChild<MemoSpellMenu *>();
    std::unique_ptr<QMenu> menu(spellMenu->menuAt(pointOf(memo, u"Эрудитник"_s)));
    // The box opens while the action is being triggered, so its answer has to be ready before
    // that.
    ModalAnswerer answerer;
    answerer.expect(u"wordListErrorBox"_s, ModalAnswerer::clickButton(QMessageBox::Ok));
    menu->findChild<QAction *>(u"addToDictionary"_s)->trigger();
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY2(answerer.messages().value(0).startsWith(u"Не удалось добавить слово в словарь учителя"_s),
             qPrintable(answerer.messages().value(0)));
    // A word that could not be written is not taken as known for the session either: the underline
    // stays.
    QCOMPARE(underlined(memo->document()->firstBlock()), QStringList{u"Эрудитник"_s});
    // init() can remove only a file at this path, so the folder has to be cleared away here or it
    // would block the list in later runs.
    QDir(WordList::defaultPath()).removeRecursively();
}

QTEST_MAIN(TestMemoChecks)
#include "tst_memochecks.moc"
