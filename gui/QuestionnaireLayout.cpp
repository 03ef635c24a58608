// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/QuestionnaireLayout.h"

#include "gui/FocusMark.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

QuestionnaireLayout::QuestionnaireLayout(QWidget *window, QWidget *panel, QWidget *memo,
                                         const QList<QWidget *> &cornerControls, const QList<QLabel *> &optionLabels,
                                         QWidget *below)
    : QObject(window)
    , m_window(window)
    , m_panel(panel)
    , m_memo(memo)
    , m_cornerControls(cornerControls)
    , m_optionLabels(optionLabels)
    , m_designSize(window->size())
    , m_placedSize(window->size())
{
    learnNewControls();
    m_design.insert(memo, memo->geometry());
    for (qsizetype i = 0; i < optionLabels.size(); ++i) {
        const QWidget *next = i + 1 < optionLabels.size() ? optionLabels.at(i + 1) : below;
        m_room.insert(optionLabels.at(i), next->y() - optionLabels.at(i)->y());
    }
    window->installEventFilter(this);
}

void QuestionnaireLayout::anchorToCorner(QWidget *control)
{
    if (!m_cornerControls.contains(control))
        m_cornerControls.append(control);
}

void QuestionnaireLayout::learnNewControls()
{
    // A control is learnt where it was put for the size the window had
    // until now. The focus mark places itself around the control it marks.
    const QSize offset = m_placedSize - m_designSize;
    for (QWidget *child : m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (m_design.contains(child) || qobject_cast<FocusMark *>(child) || child->isWindow())
            continue;
        const QPoint shift(m_cornerControls.contains(child) ? qMax(0, offset.width()) : 0, qMax(0, offset.height()));
        m_design.insert(child, child->geometry().translated(-shift));
        connect(child, &QObject::destroyed, this, [this, child] { m_design.remove(child); });
    }
}

int QuestionnaireLayout::roomBelow(const QLabel *label) const
{
    return m_room.value(label);
}

void QuestionnaireLayout::showOption(QLabel *label, const QString &text)
{
    label->setText(text);
    fit(label);
}

void QuestionnaireLayout::fit(QLabel *label)
{
    // The design's labels size themselves to one line; only a text that
    // would leave the window is wrapped, and only as far as the next option.
    const int width = m_window->width() - label->x() - rightMargin;
    label->setWordWrap(false);
    label->adjustSize();
    if (label->width() <= width) {
        label->setToolTip(QString());
        return;
    }
    label->setWordWrap(true);
    const int needed = label->heightForWidth(width);
    const int room = roomBelow(label);
    label->resize(width, qMin(needed, room));
    // Should a text ever need more room than there is, it can still be read.
    label->setToolTip(needed > room ? label->text() : QString());
}

bool QuestionnaireLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void QuestionnaireLayout::place()
{
    learnNewControls();
    const int dx = qMax(0, m_window->width() - m_designSize.width());
    const int dy = qMax(0, m_window->height() - m_designSize.height());
    // A memo showing its newest lines goes on showing them at any size.
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(m_memo);
    QScrollBar *scrollBar = scrollArea ? scrollArea->verticalScrollBar() : nullptr;
    const bool atEnd = scrollBar && scrollBar->value() == scrollBar->maximum();
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        QWidget *control = it.key();
        const QRect design = it.value();
        if (control == m_panel || control == m_memo)
            control->setGeometry(design.adjusted(0, 0, dx, dy));
        else if (m_cornerControls.contains(control))
            control->move(design.topLeft() + QPoint(dx, dy));
        else
            control->move(design.x(), design.y() + dy);
    }
    if (atEnd)
        scrollBar->setValue(scrollBar->maximum());
    m_placedSize = m_window->size();
    for (QLabel *label : m_optionLabels)
        fit(label);
}
