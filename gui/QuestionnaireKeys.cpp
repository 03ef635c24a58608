// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/QuestionnaireKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>

QuestionnaireKeys::QuestionnaireKeys(QWidget *window, QButtonGroup *options, QAbstractButton *forward)
    : QObject(window)
    , m_window(window)
    , m_options(options)
    , m_forward(forward)
{
    window->installEventFilter(this);
}

bool QuestionnaireKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window itself only when the control with the focus
    // has no use for it: the memo takes digits and Enter as text.
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys on the numeric pad carry KeypadModifier, so it is masked out; with Shift, Ctrl or Alt
    // held the key passes on.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;

    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
        // The group's ids start at 1: Key_3 - Key_1 + 1 gives 3.
        QAbstractButton *option = m_options->button(key->key() - Qt::Key_1 + 1);
        if (option && option->isEnabled())
            option->click();
        // Consumed even when the option is missing or disabled.
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto *focusedButton = qobject_cast<QPushButton *>(QApplication::focusWidget());
        // A focused radio button fails the cast above, so Enter then goes to m_forward.
        QAbstractButton *pressed = focusedButton && m_window->isAncestorOf(focusedButton) ? focusedButton : m_forward;
        if (pressed->isEnabled())
            pressed->click();
        return true;
    }
    return false;
}
