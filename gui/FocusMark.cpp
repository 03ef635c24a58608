// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

FocusMark::FocusMark(QWidget *window)
    : QWidget(window)
{
    setObjectName(u"focusMark"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

QWidget *FocusMark::target() const
{
    return m_target;
}

void FocusMark::follow(QWidget *focused)
{
    // Focus in another window leaves this window's mark where it was, as
    // the control keeps the focus within its window.
    if (focused && focused->window() != window())
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = focused != window() ? focused : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void FocusMark::place()
{
    if (!m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    const QRect area(m_target->mapTo(window(), QPoint(0, 0)), m_target->size());
    setGeometry(area.adjusted(-margin, -margin, margin, margin));
    raise();
    show();
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent *)
{
    // Yellow shows on teal, white and the blue texts alike; the dark edge
    // keeps it apart from a light control.
    QPainter painter(this);
    painter.setPen(QPen(QColor(32, 32, 32), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(255, 214, 0), 2));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}
