// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Result.h"
#include "pupil/StudentRecord.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class DataWindow;
}

// The data window, the program's main window: the school's and the pupil's
// details, kept in the settings file between runs, and the way on to the
// questionnaire.
class DataWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DataWindow(QWidget *parent = nullptr);
    ~DataWindow() override;

    // Filled from the edits on every forward press; the questionnaire
    // window reads it.
    const StudentRecord &studentRecord() const;
    // What the edits and the sex buttons hold now; the sex is a boy's when
    // neither is checked.
    StudentRecord fields() const;
    // Puts a pupil's details into the edits and checks the sex.
    void showPupil(const StudentRecord &record);
    // The controls the class panel lines up with.
    QPushButton *forwardButton() const;
    QLabel *sexLabel() const;
    // Puts the focus on "вперёд", so that Enter goes on to the questionnaire.
    void focusForward();

    void readSettings();
    Result writeSettings();

signals:
    // The forward press succeeded: the questionnaire window is to be shown.
    // This window hides itself right after.
    void questionnaireRequested();
    // Closing this window ends the program.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onFirstShow();
    void onForward();

    // The edits that the settings file keeps, in its key order.
    QList<QLineEdit *> storedEdits() const;

    std::unique_ptr<Ui::DataWindow> m_ui;
    StudentRecord m_record;
    bool m_activated = false;
};
