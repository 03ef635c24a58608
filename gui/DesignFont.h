// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The windows are drawn for "MS Sans Serif" 8 pt. Where that font is missing
// a narrow sans-serif stands in, so the texts stay inside the boxes drawn
// for it. The stand-in is asked for by its own name: a request naming a
// family that is not installed makes the font system search for one
// (fontconfig's fallbacks) for every size and weight the windows use.
class DesignFont : public QObject
{
public:
    // "MS Sans Serif" where it is installed, else the first stand-in that
    // is; looked up once.
    static QString family();

    // Call before a window's design is set up: the font the design gives
    // the window, which its controls inherit, names family() from then on,
    // before any text is laid out in it.
    static void install(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DesignFont(QWidget &window);
};
