#pragma once

#include "common/Result.h"
#include "student/StudentRecord.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLineEdit;
class TForm2;

namespace Ui {
class TForm1;
}

// The data window, the program's main window: the school's and the pupil's
// details, kept in the settings file between runs, and the way on to the
// questionnaire.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Filled from the edits on every forward press; the questionnaire
    // window reads it.
    const StudentRecord &studentRecord() const;
    // The window the forward press hands over to; when the teacher is done
    // there, this window closes, which ends the program.
    void setQuestionnaireWindow(TForm2 *questionnaireWindow);

    void ReadParams();
    Result WriteParams();

signals:
    // Closing this window ends the program.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
    void Button1Click();

    // The edits that the settings file keeps, in its key order.
    QList<QLineEdit *> storedEdits() const;

    std::unique_ptr<Ui::TForm1> m_ui;
    StudentRecord m_record;
    TForm2 *m_questionnaireWindow = nullptr;
    bool m_activated = false;
};
