// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

class PlaceHighlighter;
class QMenu;
class QPlainTextEdit;
class SpellChecker;
class WordList;

// The memo's right-click menu: over an unknown word, the dictionary's
// spellings for it and "Добавить в словарь" come before the usual editing
// commands.
class MemoSpellMenu : public QObject
{
    Q_OBJECT

public:
    // Suggestions beyond this many are more noise than help.
    static constexpr int mostSuggestions = 7;

    MemoSpellMenu(QPlainTextEdit &memo, SpellChecker &spellChecker, WordList &wordList, PlaceHighlighter &highlighter);

    // The menu for a click at position of the memo's viewport; the caller
    // owns it.
    QMenu *menuAt(const QPoint &position);

private:
    void show(const QPoint &position);
    void addToDictionary(const QString &word);

    QPlainTextEdit &m_memo;
    SpellChecker &m_spellChecker;
    WordList &m_wordList;
    PlaceHighlighter &m_highlighter;
};
