// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractButton;
class QButtonGroup;
class QWidget;

// The questionnaire from the keyboard, for a teacher answering 32 questions
// a pupil: with the focus anywhere but the memo, the keys 1 to 5 check an
// option and Enter presses forward, or the button that has the focus. The
// memo keeps every key for the text.
class QuestionnaireKeys : public QObject
{
    Q_OBJECT

public:
    // Watches window for the keys its controls leave unused.
    QuestionnaireKeys(QWidget *window, QButtonGroup *options, QAbstractButton *forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QButtonGroup *m_options;
    QAbstractButton *m_forward;
};
