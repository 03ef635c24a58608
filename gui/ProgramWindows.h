#pragma once

#include "gui/DraftKeeper.h"
#include "student/StudentRecord.h"

#include <QObject>

#include <memory>

class ClassPanel;
class TForm1;
class TForm2;

// The program's two windows, wired together: the data window's forward press
// shows the questionnaire window, and the questionnaire's end closes the data
// window, which ends the program. With a class open, a saved characteristic
// instead goes into the class file and the data window comes back with the
// next pupil, for a questionnaire window of its own. The questionnaire
// window is made when it is needed, so start-up builds only the data window.
class ProgramWindows : public QObject
{
    Q_OBJECT

public:
    ProgramWindows();
    ~ProgramWindows() override;

    // What the program does first: offers the drafts an earlier run left,
    // then shows the data window, or the questionnaire taken up again.
    void start();

    TForm1 &form1();
    // Makes the questionnaire window if it is not there yet.
    TForm2 &form2();
    // Whether the questionnaire window has been made.
    bool hasForm2() const;
    ClassPanel &classPanel();
    DraftKeeper &drafts();

signals:
    // The data window has closed: the program is over.
    void ended();

private:
    void showQuestionnaire();
    void questionnaireFinished();
    bool resume(const DraftStore::Found &found);
    TForm2 &makeForm2(const StudentRecord &record);

    std::unique_ptr<TForm1> m_form1;
    ClassPanel *m_classPanel = nullptr;
    DraftKeeper m_drafts;
    // The record of a questionnaire taken up from a draft, which the data
    // window never held.
    StudentRecord m_resumedRecord;
    // The pupil of the class the questionnaire is for; -1 for none.
    qsizetype m_pupil = -1;
    // Declared after the data window, whose record it reads: destroyed first.
    std::unique_ptr<TForm2> m_form2;
};
