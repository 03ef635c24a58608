// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MemoSpellMenu.h"

#include "checks/SpellChecker.h"
#include "checks/TextWords.h"
#include "checks/WordList.h"
#include "gui/NamedMessageBox.h"
#include "gui/PlaceHighlighter.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Replaces the memo's own context menu with one built afresh for each right click. The click is
// matched against what the highlighter's finder reports for that paragraph, and a hit puts
// replacement and dictionary commands ahead of the standard ones. Replacing edits the document
// through a cursor kept from the click; adding a word goes through the word list, then the spell
// checker, then the highlighter.
MemoSpellMenu::MemoSpellMenu(QPlainTextEdit &memo, SpellChecker &spellChecker, WordList &wordList,
                             PlaceHighlighter &highlighter)
    : QObject(&memo)
    , m_memo(memo)
    , m_spellChecker(spellChecker)
    , m_wordList(wordList)
    , m_highlighter(highlighter)
{
    m_memo.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_memo, &QWidget::customContextMenuRequested, this, &MemoSpellMenu::show);
}

QMenu *MemoSpellMenu::menuAt(const QPoint &position)
{
    QMenu *menu = m_memo.createStandardContextMenu(position);
    menu->setObjectName(u"memoMenu"_s);

    // The unknown word under the pointer, as the memo underlines it.
    const QTextCursor clicked = m_memo.cursorForPosition(position);
    const QTextBlock block = clicked.block();
    const int inBlock = clicked.positionInBlock();
    const Places places = m_highlighter.finder().findInLine(block.text());
    // Both ends count, since a click on the right half of the last letter puts the cursor after
    // it: a word at 4 of length 5 is hit from 4 to 9.
    const auto under = std::find_if(places.cbegin(), places.cend(), [inBlock](const Place &place) {
        return place.kind == Place::Kind::UnknownWord && place.position <= inBlock
            && inBlock <= place.position + place.length;
    });
    if (under == places.cend())
        return menu;
    const QString word = under->text;
    QTextCursor selection(block);
    // Places count from the paragraph's start, cursors from the document's: with the paragraph at
    // 100, a word at 4 of length 5 is selected from 104 to 109.
    selection.setPosition(block.position() + int(under->position));
    selection.setPosition(block.position() + int(under->position + under->length), QTextCursor::KeepAnchor);

    // Everything new is inserted before this same action, so the entries keep the order in which
    // they are added.
    QAction *first = menu->actions().value(0);
    const QStringList suggestions = m_spellChecker.suggestions(word).mid(0, mostSuggestions);
    if (suggestions.isEmpty()) {
        QAction *none = new QAction(u"(нет вариантов)"_s, menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    for (const QString &suggestion : suggestions) {
        QAction *replace = new QAction(suggestion, menu);
        replace->setObjectName(u"suggestion"_s);
        // The lambda owns a copy of the cursor, mutable because insertText() changes it; the
        // selected word is replaced and the memo's cursor ends up behind the new one.
        connect(replace, &QAction::triggered, this, [this, selection, suggestion]() mutable {
            selection.insertText(suggestion);
            m_memo.setTextCursor(selection);
        });
        menu->insertAction(first, replace);
    }
    // A word of mixed letters stays wrong whatever the dictionary holds.
    if (!TextWords::mixesScripts(word)) {
        QAction *add = new QAction(u"Добавить в словарь"_s, menu);
        add->setObjectName(u"addToDictionary"_s);
        connect(add, &QAction::triggered, this, [this, word] { addToDictionary(word); });
        menu->insertAction(first, add);
    }
    menu->insertSeparator(first);
    return menu;
}

void MemoSpellMenu::show(const QPoint &position)
{
    QMenu *menu = menuAt(position);
    // exec() returns only after the menu closes, so the menu and the actions it owns can be
    // deleted next.
    menu->exec(m_memo.viewport()->mapToGlobal(position));
    delete menu;
}

// The word list comes first: if it refuses the word, the spell checker and the marks stay as they
// were. A word added but not confirmed durable only brings a warning and is still accepted.
void MemoSpellMenu::addToDictionary(const QString &word)
{
    const Result added = m_wordList.add(word);
    if (!added) {
        NamedMessageBox::show(m_memo.window(), QMessageBox::Critical, u"wordListErrorBox"_s, added.errorText());
        return;
    }
    if (!added.isDurable())
        NamedMessageBox::show(m_memo.window(), QMessageBox::Warning, u"wordListUnconfirmedBox"_s, added.errorText());
    m_spellChecker.addWord(word);
    m_highlighter.recheckWord(word);
}
