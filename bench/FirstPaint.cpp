// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstPaint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

bool FirstPaint::showAndWait(QWidget &window, int timeoutMilliseconds)
{
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    const QDeadlineTimer deadline(timeoutMilliseconds);
    // The window is painted only while events are processed, so the loop runs them itself, in
    // turns capped at 10 ms to keep rechecking the deadline.
    while (!watcher.m_painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.removeEventFilter(&watcher);
    return watcher.m_painted;
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_painted = true;
    // Nothing is filtered out, so the window still paints itself.
    return QObject::eventFilter(watched, event);
}
