// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ProgramIcon.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sizes a window's frame, task bar and window switcher draw. The larger
// ones (128, 256) are the desktop's, from the icon theme through the desktop
// entry, and on Windows from the program file's own icon; on X11 every size
// given here is decoded and sent to the window manager as the window starts.
const QList<QSize> &sizes()
{
    static const QList<QSize> list{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    return list;
}

} // namespace

QIcon ProgramIcon::icon()
{
    return QIcon(new ProgramIcon);
}

QIconEngine *ProgramIcon::clone() const
{
    return new ProgramIcon;
}

QString ProgramIcon::key() const
{
    return u"ProgramIcon"_s;
}

QList<QSize> ProgramIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return mode == QIcon::Normal && state == QIcon::Off ? sizes() : files().availableSizes(mode, state);
}

QSize ProgramIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return files().actualSize(size, mode, state);
}

QPixmap ProgramIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return files().pixmap(size, mode, state);
}

QPixmap ProgramIcon::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return files().pixmap(size, scale, mode, state);
}

void ProgramIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    files().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QIcon &ProgramIcon::files()
{
    if (!m_files) {
        m_files = std::make_unique<QIcon>();
        for (const QSize &size : sizes())
            m_files->addFile(u":/icons/stelmar-%1.png"_s.arg(size.width()), size);
    }
    return *m_files;
}
