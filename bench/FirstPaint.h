// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Shows a window and returns once the window has been painted for the first
// time, which is when the teacher sees it.
class FirstPaint : public QObject
{
public:
    // False when the window was not painted within timeoutMilliseconds.
    static bool showAndWait(QWidget &window, int timeoutMilliseconds = 10000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};
