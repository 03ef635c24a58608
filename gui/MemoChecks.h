// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/Place.h"
#include "gui/PlacesDialog.h"

#include <QObject>
#include <QString>

class DictionaryLoader;
class MemoSpellMenu;
class PlaceHighlighter;
class QPlainTextEdit;
class QPushButton;
class SpellChecker;
class TextBuffer;
class WordList;
struct StudentRecord;

// The proof-reading of the questionnaire window's memo: spelling and places
// marked as the teacher types, a button (and F3) that shows their count and
// lists them, and the list once more before the text is saved.
class MemoChecks : public QObject
{
    Q_OBJECT

public:
    // The button goes on window at geometry, beside the designed controls.
    MemoChecks(QPlainTextEdit &memo, const TextBuffer &text, QWidget &window, const QRect &geometry);
    ~MemoChecks() override;

    // Whose characteristic the memo holds: his given name is his own, the
    // record's words are not misspelt.
    void setRecord(const StudentRecord &record);

    // The places of the whole text, now.
    Places places() const;
    // Before the save dialog: true to go on saving (nothing left, or the
    // teacher saves as it is); false when the teacher went back to the text,
    // maybe to a place now selected in the memo.
    bool clearedForSaving();
    // The same before printing.
    bool clearedForPrinting();
    // The list, to go to a place while editing.
    void review();

    // The process's spell checker. Its dictionary is read once, on a thread
    // of its own, after the first of the program's windows has been
    // painted; until then every word is known, and once it is read the
    // memos are checked again.
    static SpellChecker &spellChecker();
    // The reading of that dictionary; needs the application.
    static const DictionaryLoader &dictionary();
    // Starts the reading once window has been painted, if nothing started
    // it before.
    static void loadDictionaryOnceShown(QWidget &window);

private:
    enum class Outcome { WentToPlace, GoOnAsItIs, BackToEditing };

    bool cleared(PlacesDialog::Purpose purpose);
    Outcome showPlaces(PlacesDialog::Purpose purpose);
    void select(const Place &place);
    void showCount(int count);
    void showNote();
    QString note() const;

    QPlainTextEdit &m_memo;
    const TextBuffer &m_text;
    std::unique_ptr<WordList> m_wordList;
    QString m_wordListError;
    PlaceHighlighter *m_highlighter = nullptr;
    MemoSpellMenu *m_menu = nullptr;
    QPushButton *m_button = nullptr;
};
