#pragma once

#include <QObject>

#include <memory>

class TForm1;
class TForm2;

// The program's two windows, wired together: the data window's forward press
// shows the questionnaire window, and the questionnaire's end closes the data
// window, which ends the program. The questionnaire window is made when it is
// first needed, so start-up builds only the data window.
class ProgramWindows : public QObject
{
    Q_OBJECT

public:
    ProgramWindows();
    ~ProgramWindows() override;

    TForm1 &form1();
    // Makes the questionnaire window if it is not there yet.
    TForm2 &form2();
    // Whether the questionnaire window has been made.
    bool hasForm2() const;

signals:
    // The data window has closed: the program is over.
    void ended();

private:
    void showQuestionnaire();

    std::unique_ptr<TForm1> m_form1;
    // Declared after the data window, whose record it reads: destroyed first.
    std::unique_ptr<TForm2> m_form2;
};
