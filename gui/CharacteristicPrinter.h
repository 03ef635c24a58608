// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"

#include <QObject>
#include <QString>

class QPrinter;
class QPushButton;
class QWidget;

// Printing from the questionnaire window: the "печать" button beside the
// finishing buttons and Ctrl+P, and the print preview of the page layout.
// Printing to a file writes the PDF whole or not at all, as saving does.
class CharacteristicPrinter : public QObject
{
    Q_OBJECT

public:
    // Adds the button and the shortcut to window; the button looks like
    // lookAlike, its neighbour.
    CharacteristicPrinter(QWidget *window, const QPushButton *lookAlike);

    QPushButton *button() const;

    // Shows the preview of text and prints it when the teacher says so;
    // the error when printing failed. Cancelling is no error. The name is
    // what a print queue shows and what printing to a file suggests.
    Result print(const QString &text, const QString &documentName);
    // Paints text on printer, or writes it as a PDF when the printer prints
    // to a file.
    static Result printOn(QPrinter *printer, const QString &text);

signals:
    void printRequested();

private:
    QWidget *m_window;
    QPushButton *m_button;
};
