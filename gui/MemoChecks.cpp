// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MemoChecks.h"

#include "checks/DictionaryLoader.h"
#include "checks/PlaceFinder.h"
#include "checks/SpellChecker.h"
#include "checks/WordList.h"
#include "gui/MemoSpellMenu.h"
#include "gui/PlaceHighlighter.h"
#include "gui/PlacesDialog.h"
#include "questionnaire/TextBuffer.h"
#include "pupil/StudentRecord.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ties the checks of a memo's text to its window: marks in the text, a button with their count, a
// list on demand and a gate before saving or printing. One spell checker and one dictionary loader
// are shared by the MemoChecks objects, and the reading starts only after a window's first paint.
// The highlighter holds the finder that setRecord() builds; places() runs that same finder over
// the text, so the list and the marks follow the same rules. The gate and the review both end in
// showPlaces(), which turns the dialog's end into an outcome.
SpellChecker &sharedChecker()
{
    static SpellChecker checker;
    return checker;
}

// Made with the application, whose end waits for a reading begun.
DictionaryLoader &sharedLoader()
{
    // The application owns the loader and deletes it; the QPointer then reads null, so a call
    // under a later application object makes a new loader instead of using a deleted one.
    static QPointer<DictionaryLoader> loader;
    if (!loader)
        loader = new DictionaryLoader(sharedChecker(), QCoreApplication::instance());
    return *loader;
}

// Starts reading the dictionary once the window it watches has been painted
// for the first time: from a timer, so that the painted window is on the
// screen before the reading begins.
class AfterFirstPaint : public QObject
{
public:
    static inline const QString name = u"dictionaryAfterFirstPaint"_s;

    explicit AfterFirstPaint(QWidget &window)
        : QObject(&window)
    {
        setObjectName(name);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The loader is the timer's context, not this object, which may be gone before the
            // timer fires. It goes by deleteLater() because its own eventFilter() is still
            // running.
            QTimer::singleShot(0, &sharedLoader(), &DictionaryLoader::startInstalled);
            deleteLater();
        }
        return false;
    }
};

} // namespace

MemoChecks::MemoChecks(QPlainTextEdit &memo, const TextBuffer &text, QWidget &window, const QRect &geometry)
    : QObject(&window)
    , m_memo(memo)
    , m_text(text)
    , m_wordList(std::make_unique<WordList>())
{
    loadDictionaryOnceShown(window);
    SpellChecker &checker = spellChecker();
    // An unreadable word list does not stop the set-up: its error is kept for note(), and the
    // teacher's words are not added to the checker.
    if (const Result loaded = m_wordList->load(); loaded)
        checker.addWords(m_wordList->words());
    else
        m_wordListError = loaded.errorText();

    m_highlighter = new PlaceHighlighter(memo.document());
    m_menu = new MemoSpellMenu(memo, checker, *m_wordList, *m_highlighter);

    m_button = new QPushButton(&window);
    m_button->setObjectName(u"placesButton"_s);
    m_button->setGeometry(geometry);
    // A click leaves the keyboard focus where it was, and Tab passes the button by.
    m_button->setFocusPolicy(Qt::NoFocus);
    // Needs both the button and the outcome of the word list's loading, so it comes after them.
    showNote();
    connect(m_button, &QPushButton::clicked, this, &MemoChecks::review);
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F3), &window);
    shortcut->setObjectName(u"placesShortcut"_s);
    connect(shortcut, &QShortcut::activated, this, &MemoChecks::review);

    connect(m_highlighter, &PlaceHighlighter::placeCountChanged, this, &MemoChecks::showCount);
    // The words typed before the dictionary was there are looked up now.
    connect(&sharedLoader(), &DictionaryLoader::finished, this, [this] {
        m_highlighter->recheck();
        // A failed reading can be reported only now, so the tooltip is made again.
        showNote();
    });
    showCount(m_highlighter->placeCount());
}

MemoChecks::~MemoChecks() = default;

SpellChecker &MemoChecks::spellChecker()
{
    return sharedChecker();
}

const DictionaryLoader &MemoChecks::dictionary()
{
    return sharedLoader();
}

void MemoChecks::loadDictionaryOnceShown(QWidget &window)
{
    // The name marks a window that is already waiting for its first paint, so a second call before
    // that paint adds no second filter.
    if (!sharedLoader().isStarted() && !window.findChild<QObject *>(AfterFirstPaint::name, Qt::FindDirectChildrenOnly))
        new AfterFirstPaint(window);
}

void MemoChecks::setRecord(const StudentRecord &record)
{
    m_highlighter->setFinder(PlaceFinder(PlaceContext::forRecord(record, &spellChecker())));
}

Places MemoChecks::places() const
{
    return m_highlighter->finder().find(m_text.text());
}

bool MemoChecks::clearedForSaving()
{
    return cleared(PlacesDialog::Purpose::BeforeSaving);
}

bool MemoChecks::clearedForPrinting()
{
    return cleared(PlacesDialog::Purpose::BeforePrinting);
}

bool MemoChecks::cleared(PlacesDialog::Purpose purpose)
{
    // With nothing to show, no dialog opens. Otherwise only the choice to go on as it is gives
    // true; going to a place or back to the text gives false.
    if (places().isEmpty())
        return true;
    return showPlaces(purpose) == Outcome::GoOnAsItIs;
}

void MemoChecks::review()
{
    showPlaces(PlacesDialog::Purpose::Review);
}

MemoChecks::Outcome MemoChecks::showPlaces(PlacesDialog::Purpose purpose)
{
    // The places and the text are both taken before the modal dialog runs, so the positions belong
    // to the text it is given.
    PlacesDialog dialog(places(), m_text.text(), purpose, note(), m_memo.window());
    dialog.exec();
    if (dialog.savesAsItIs())
        return Outcome::GoOnAsItIs;
    if (const std::optional<Place> place = dialog.chosenPlace()) {
        select(*place);
        return Outcome::WentToPlace;
    }
    m_memo.setFocus();
    return Outcome::BackToEditing;
}

void MemoChecks::select(const Place &place)
{
    QTextCursor cursor(m_memo.document());
    // characterCount() includes the closing paragraph separator, so the last valid cursor position
    // is one less. For "мама" it is 5 and end is 4: a place at 2 with length 10 selects from 2 to
    // 4.
    const int end = m_memo.document()->characterCount() - 1;
    cursor.setPosition(qBound(0, int(place.position), end));
    cursor.setPosition(qBound(0, int(place.position + place.length), end), QTextCursor::KeepAnchor);
    m_memo.setTextCursor(cursor);
    m_memo.ensureCursorVisible();
    m_memo.setFocus();
}

void MemoChecks::showNote()
{
    m_button->setToolTip(u"Места, которые осталось заполнить или проверить: пропуски, окончания на выбор,"
                         u" чужие имена, незнакомые слова; в готовом тексте — что подтвердить и противоречия."_s
                         u" Список — F3."_s
                         + (note().isEmpty() ? QString() : u"\n"_s + note()));
}

void MemoChecks::showCount(int count)
{
    m_button->setText(u"Проверка (F3): "_s + QString::number(count));
}

QString MemoChecks::note() const
{
    QStringList notes;
    // The result is asked for only after the reading has finished; until then the dictionary adds
    // no note.
    if (const DictionaryLoader &loader = dictionary(); loader.isFinished() && !loader.result())
        notes.append(loader.result().errorText());
    if (!m_wordListError.isEmpty())
        notes.append(m_wordListError + u" Слова учителя не учитываются."_s);
    return notes.join(u'\n');
}
