// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// The program's message boxes: a real QMessageBox with the program's title
// and an object name, so that tests and accessibility tools can find it.
class NamedMessageBox
{
public:
    static QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &name,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // A question answered "Да" or "Нет", where "Нет" is the safe answer:
    // it is the default button and what Escape gives. True for "Да".
    static bool confirm(QWidget *parent, const QString &name, const QString &text);
};
