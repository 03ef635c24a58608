// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MemoZoom.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString pointSizeKey = u"PointSize"_s;
}

QString MemoZoom::sectionName()
{
    return u"Memo"_s;
}

// The design's size is taken from the memo before a stored size is applied, so that Ctrl+0 can
// return to it. A stored value that is no number or lies outside smallest to largest is ignored.
MemoZoom::MemoZoom(QPlainTextEdit *memo, QWidget *window, const PreferencesFile &preferences)
    : QObject(window)
    , m_memo(memo)
    , m_designPointSize(memo->font().pointSize())
    , m_pointSize(m_designPointSize)
    , m_preferences(preferences)
{
    m_storeTimer.setSingleShot(true);
    m_storeTimer.setInterval(500);
    connect(&m_storeTimer, &QTimer::timeout, this, &MemoZoom::store);

    bool number = false;
    const int stored = m_preferences.value(pointSizeKey).toInt(&number);
    if (number && stored >= smallest && stored <= largest) {
        m_pointSize = stored;
        QFont font = m_memo->font();
        font.setPointSize(stored);
        m_memo->setFont(font);
    }
    // Wheel events arrive at the viewport and keys at the focused widget; a key that no child
    // accepts travels up to the window, hence three filters.
    memo->installEventFilter(this);
    memo->viewport()->installEventFilter(this);
    window->installEventFilter(this);
}

MemoZoom::~MemoZoom()
{
    // An active timer means a size changed within the last half second and is not stored yet.
    if (m_storeTimer.isActive())
        store();
}

int MemoZoom::pointSize() const
{
    return m_pointSize;
}

void MemoZoom::setPointSize(int pointSize)
{
    // At 36, one step up is bound back to 36 and ends below as no change, without starting the
    // timer.
    pointSize = qBound(smallest, pointSize, largest);
    if (pointSize == m_pointSize || !m_memo)
        return;
    m_pointSize = pointSize;
    QScrollBar *scrollBar = m_memo->verticalScrollBar();
    // Read before the font changes, because the new layout alters the scroll bar's range.
    const bool atEnd = scrollBar->value() == scrollBar->maximum();
    // The text the teacher was reading stays at the top: the new size
    // lays the text out afresh, which would show its beginning.
    const int topPosition = m_memo->cursorForPosition(QPoint(0, 0)).position();
    QFont font = m_memo->font();
    font.setPointSize(pointSize);
    m_memo->setFont(font);
    if (atEnd)
        scrollBar->setValue(scrollBar->maximum());
    else
        scrollTo(topPosition);
    // Starting a running timer restarts it, so a burst of steps leads to one store.
    m_storeTimer.start();
}

void MemoZoom::scrollTo(int position)
{
    // The scroll bar counts wrapped lines: the last value whose top line
    // begins at or before position, found by halving.
    QScrollBar *scrollBar = m_memo->verticalScrollBar();
    int low = scrollBar->minimum();
    int high = scrollBar->maximum();
    while (low < high) {
        // Rounded up so that the range always shrinks: with low 4 and high 5 the middle is 5,
        // whereas rounding down would give 4 and low = middle would never end.
        const int middle = low + (high - low + 1) / 2;
        scrollBar->setValue(middle);
        if (m_memo->cursorForPosition(QPoint(0, 0)).position() <= position)
            low = middle;
        else
            high = middle - 1;
    }
    // The last value tried may have been one that was too far, so the result is set once more.
    scrollBar->setValue(low);
}

void MemoZoom::store()
{
    m_storeTimer.stop();
    // A size not remembered costs the teacher nothing but a key press next
    // time; it is no reason to interrupt the work with a message.
    m_preferences.setValue(pointSizeKey, QString::number(pointSize()));
}

bool MemoZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && m_memo && watched == m_memo->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() == Qt::ControlModifier) {
            // Only the direction counts, one point for each event; a purely sideways turn changes
            // nothing but is still consumed.
            const int turn = wheel->angleDelta().y();
            if (turn != 0)
                setPointSize(pointSize() + (turn > 0 ? 1 : -1));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift is ignored because many keyboards need it for plus, and the keypad flag so that
        // the keypad's keys work too; Ctrl with Alt is left alone.
        if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::ControlModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            setPointSize(pointSize() + 1);
            return true;
        case Qt::Key_Minus:
            setPointSize(pointSize() - 1);
            return true;
        case Qt::Key_0:
            setPointSize(m_designPointSize);
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
