// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/DraftKeeper.h"
#include "pupil/StudentRecord.h"

#include <QObject>

#include <memory>

class ClassPanel;
class DataWindow;
class HelpWindow;
class QuestionnaireWindow;
class QWidget;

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

    DataWindow &dataWindow();
    // Makes the questionnaire window if it is not there yet.
    QuestionnaireWindow &questionnaireWindow();
    // Whether the questionnaire window has been made.
    bool hasQuestionnaireWindow() const;
    ClassPanel &classPanel();
    DraftKeeper &drafts();
    // The guide, which F1 opens from either window; made when first asked for.
    HelpWindow &help();

signals:
    // The data window has closed: the program is over.
    void ended();

private:
    void showQuestionnaire();
    void questionnaireFinished();
    bool resume(const DraftStore::Found &found);
    QuestionnaireWindow &makeQuestionnaireWindow(const StudentRecord &record);
    // F1 in window opens the guide.
    void offerHelp(QWidget &window);

    std::unique_ptr<DataWindow> m_dataWindow;
    ClassPanel *m_classPanel = nullptr;
    DraftKeeper m_drafts;
    // The pupil of the class the questionnaire is for; -1 for none.
    qsizetype m_pupil = -1;
    // Declared after the data window, whose record it reads: destroyed first.
    std::unique_ptr<QuestionnaireWindow> m_questionnaireWindow;
    std::unique_ptr<HelpWindow> m_help;
};
