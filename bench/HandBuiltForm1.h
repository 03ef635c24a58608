// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The data window's content built by hand in code, as the floor of its
// start-up: the same labels, edits, sex buttons, checkbox, buttons and
// picture in the same places, fonts and colours, with the font family asked
// for by its real name. No settings, no validators, no focus mark.
class HandBuiltForm1 : public QWidget
{
public:
    explicit HandBuiltForm1(const QString &fontFamily);
};
