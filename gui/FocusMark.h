// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

// A bright frame around whichever control of a window has the keyboard
// focus: the style's own focus mark is hard to see on the windows' teal.
// Drawn on top and around the control, so nothing moves and no control
// changes its look; it takes neither the mouse nor the focus.
class FocusMark : public QWidget
{
    Q_OBJECT

public:
    explicit FocusMark(QWidget *window);

    // The control the mark is drawn around, if any.
    QWidget *target() const;

    static constexpr int margin = 3;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();

    QPointer<QWidget> m_target;
};
