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
};
