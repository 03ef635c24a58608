// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ProgramWindows.h"

#include "gui/ClassPanel.h"
#include "gui/HelpWindow.h"
#include "gui/MemoChecks.h"
#include "gui/NamedMessageBox.h"
#include "gui/DataWindow.h"
#include "gui/QuestionnaireWindow.h"

#include <QKeySequence>
#include <QLocale>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the program from one window to the next. At the start it offers the stored drafts: the
// first one taken up opens its questionnaire, otherwise the data window shows, whose request leads
// to showQuestionnaire. Either way the draft keeper watches the form, and questionnaireFinished
// then ends the program or brings the data window back for the next pupil. m_pupil ties the
// current form to a row of the class roster and has to be set before the form gets its class
// answers.
QString offerText(const Draft &draft)
{
    const StudentRecord &record = draft.record;
    // Simplifying removes the gaps that missing parts leave: "A", "" and "C" join with two spaces
    // and become "A C", while three empty parts become an empty string and read as nameless below.
    const QString name = QStringList{record.Surname, record.FirstName, record.Patronymic}.join(u' ').simplified();
    // Capped so that an index past the end, such as 33, still reads as 32 of 32.
    const int question = std::min<int>(draft.questionnaire.questionIndex, 32);
    const QDateTime saved = draft.savedAt.toLocalTime();
    return u"Продолжить незаконченную характеристику "_s + (name.isEmpty() ? u"без имени"_s : name) + u" (вопрос "_s
        + QString::number(question) + u" из 32, записана "_s + saved.toString(u"dd.MM.yyyy"_s) + u" в "_s
        + saved.toString(u"HH:mm"_s) + u")?"_s;
}

} // namespace

// The class panel is built on the data window, so m_dataWindow has to stay declared before
// m_classPanel.
ProgramWindows::ProgramWindows()
    : m_dataWindow(std::make_unique<DataWindow>())
    , m_classPanel(new ClassPanel(*m_dataWindow))
{
    // Read while the teacher fills in the data window, not before it shows.
    MemoChecks::loadDictionaryOnceShown(*m_dataWindow);
    connect(m_dataWindow.get(), &DataWindow::questionnaireRequested, this, &ProgramWindows::showQuestionnaire);
    connect(m_dataWindow.get(), &DataWindow::closed, this, &ProgramWindows::ended);
    offerHelp(*m_dataWindow);
}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// them complete to delete them.
ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::start()
{
    const DraftStore::Scan scan = m_drafts.scan();
    for (const QString &message : scan.setAside)
        NamedMessageBox::show(nullptr, QMessageBox::Warning, u"draftSetAsideBox"_s, message);
    for (const DraftStore::Found &found : scan.drafts) {
        const auto answer = NamedMessageBox::show(nullptr, QMessageBox::Question, u"resumeDraftBox"_s,
                                                  offerText(found.draft), QMessageBox::Yes | QMessageBox::No);
        // A draft that is declined, or accepted but cannot be resumed, is refused and the next one
        // offered. With three drafts, No and then a successful Yes refuses the first, resumes the
        // second and leaves the third untouched.
        if (answer == QMessageBox::Yes && resume(found))
            return;
        m_drafts.refuse(found.path);
    }
    m_dataWindow->show();
}

DataWindow &ProgramWindows::dataWindow()
{
    return *m_dataWindow;
}

QuestionnaireWindow &ProgramWindows::questionnaireWindow()
{
    return m_questionnaireWindow ? *m_questionnaireWindow : makeQuestionnaireWindow(m_dataWindow->studentRecord());
}

bool ProgramWindows::hasQuestionnaireWindow() const
{
    return m_questionnaireWindow != nullptr;
}

ClassPanel &ProgramWindows::classPanel()
{
    return *m_classPanel;
}

DraftKeeper &ProgramWindows::drafts()
{
    return m_drafts;
}

HelpWindow &ProgramWindows::help()
{
    if (!m_help)
        m_help = std::make_unique<HelpWindow>();
    return *m_help;
}

void ProgramWindows::offerHelp(QWidget &window)
{
    auto *shortcut = new QShortcut(QKeySequence::HelpContents, &window);
    connect(shortcut, &QShortcut::activated, this, [this] { help().showGuide(); });
}

// Assigning the new window destroys any earlier one, so references to that one must not be kept.
// Help and the finished signal are wired here because each window needs its own.
QuestionnaireWindow &ProgramWindows::makeQuestionnaireWindow(const StudentRecord &record)
{
    m_questionnaireWindow = std::make_unique<QuestionnaireWindow>(record);
    offerHelp(*m_questionnaireWindow);
    connect(m_questionnaireWindow.get(), &QuestionnaireWindow::finished, this, &ProgramWindows::questionnaireFinished);
    return *m_questionnaireWindow;
}

void ProgramWindows::showQuestionnaire()
{
    m_pupil = m_classPanel->chosenPupil();
    const ClassRoster &roster = m_classPanel->roster();
    const bool ofClass = m_pupil >= 0;
    QuestionnaireWindow &form = questionnaireWindow();
    // Has to come before show: the first showing starts the questionnaire and checks the class
    // file's answer to the question on screen.
    if (ofClass)
        form.setClassPupil(roster.pupils().at(m_pupil).answers, m_classPanel->pupilsLeftBesides(m_pupil));
    m_drafts.watch(form, ofClass ? roster.path() : QString(), ofClass ? roster.pupils().at(m_pupil).line : 0);
    form.show();
}

bool ProgramWindows::resume(const DraftStore::Found &found)
{
    const Draft &draft = found.draft;
    m_pupil = -1;
    // A class that does not open leaves m_pupil at -1 without a message; the warning is for a
    // class that opens but lacks the pupil.
    if (!draft.classPath.isEmpty() && m_classPanel->open(draft.classPath)) {
        if (m_classPanel->choosePupil(draft.classLine, draft.record))
            m_pupil = m_classPanel->chosenPupil();
        else
            NamedMessageBox::show(nullptr, QMessageBox::Warning, u"draftPupilMissingBox"_s,
                                  u"В файле класса больше нет этого ученика: когда характеристика будет "
                                  u"сохранена, её ответы не попадут в файл класса."_s);
    }
    QuestionnaireWindow &form = makeQuestionnaireWindow(draft.record);
    // On failure the window is dropped, so that a later request builds one from the data window's
    // record, and start refuses the draft.
    if (!form.resume(draft.questionnaire, draft.text, draft.cursorPosition, draft.checkedOption)) {
        m_questionnaireWindow.reset();
        return false;
    }
    if (m_pupil >= 0)
        form.setClassPupil(m_classPanel->roster().pupils().at(m_pupil).answers,
                           m_classPanel->pupilsLeftBesides(m_pupil));
    m_drafts.watch(form, draft.classPath, draft.classLine, found.path);
    // The form already counts as started, so showing it neither adds the opening lines nor puts
    // the class file's answer over the option restored from the draft.
    form.show();
    return true;
}

void ProgramWindows::questionnaireFinished()
{
    QuestionnaireWindow &form = *m_questionnaireWindow;
    // An empty path means the teacher quit without saving, so nothing is recorded in the class.
    if (form.savedPath().isEmpty()) {
        m_drafts.discarded();
        m_dataWindow->close();
        return;
    }
    m_drafts.saved();
    const bool nextPupil = m_classPanel->isOpen() && !form.closedByTeacher();
    if (nextPupil) {
        // Shown before the next pupil is chosen: a first showing loads the
        // settings into the fields, which must not undo the choice.
        form.hide();
        m_dataWindow->show();
    }
    // Runs before the program may end, so the last pupil's answers are recorded too.
    m_classPanel->recordSaved(m_pupil, form.record(), form.questionnaire().answers(), form.savedPath(),
                              form.savedPdfPath());
    if (!nextPupil) {
        m_dataWindow->close();
        return;
    }
    // Enter goes on with the next pupil, also when the data window was
    // never shown before (a questionnaire taken up from a draft), where the
    // focus would start on "муж".
    m_dataWindow->focusForward();
    // The next pupil gets a questionnaire window of its own; this one goes
    // once its own handler has returned.
    m_questionnaireWindow.release()->deleteLater();
    // The window pointer is empty now as well, so the next request makes a new form and takes its
    // pupil from the panel.
    m_pupil = -1;
}
