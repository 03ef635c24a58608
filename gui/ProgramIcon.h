// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QIconEngine>

#include <memory>

// The program's icon from its resources (":/icons/stelmar-SIZE.png"), read
// only when something draws it: a QIcon made of the files reads every one
// of them at once, which the start-up would pay for where no window icon is
// shown (offscreen, or a desktop that takes the icon from the desktop entry).
class ProgramIcon : public QIconEngine
{
public:
    static QIcon icon();

    QIconEngine *clone() const override;
    QString key() const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;

private:
    // The icon of the files, read on first use.
    QIcon &files();

    std::unique_ptr<QIcon> m_files;
};
