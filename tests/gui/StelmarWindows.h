// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/ProgramWindows.h"
#include "gui/DataWindow.h"
#include "gui/QuestionnaireWindow.h"
#include "pupil/StudentRecord.h"

#include <QSignalSpy>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The program's two windows, made and wired as at start-up, with the steps
// a teacher takes through them.
class StelmarWindows
{
public:
    StelmarWindows();

    // Names the application as the program does, so that the settings land
    // where it keeps them, but never in the user's own folder: without a
    // settings home of the test's own, a temporary one is used. Installs the
    // program's Russian messages, as its main() does.
    static void useTestSettings();
    // The settings folder the program uses.
    static QString settingsFolder();
    // The widgets named in names, in the order the window's focus chain has
    // them, starting from the first of names.
    static QStringList focusChain(QWidget *window, const QStringList &names);
    // Presses Tab count times from the focused widget; the widgets it lands on.
    static QStringList tabThrough(int count);

    QLineEdit *edit(const QString &name) const;
    QAbstractButton *form1Button(const QString &name) const;
    QAbstractButton *form2Button(const QString &name) const;
    QLabel *form2Label(const QString &name) const;
    QPlainTextEdit *memo() const;

    // Types text into widget key by key, one character a key, as a Russian
    // keyboard would.
    static void typeText(QWidget *widget, const QString &text);
    // Types the record's texts into the data window's edits.
    void fillIn(const StudentRecord &record);
    void click(QAbstractButton *button);
    // Shows the data window, fills it in, picks the sex and presses "вперёд".
    void startQuestionnaire(const StudentRecord &record);
    // Checks option (1 to 5; 0 keeps the choice as it is) and presses "далее".
    void answer(int option);

    // The questionnaire window, made on first use as in the program.
    QuestionnaireWindow &questionnaireWindow() const;

    ProgramWindows program;
    DataWindow &form1;
    // Form1 closing is the end of the program.
    QSignalSpy programEnded;
};
