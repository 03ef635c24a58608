/*
 * Leads the user between form 1, the questionnaire window and the drafts. start() offers the
 * drafts found and shows form 1 unless one is resumed. A questionnaire opens through
 * showQuestionnaire() or resume(), and both hand it to m_drafts to watch. questionnaireFinished()
 * then settles the draft and either closes form 1 or shows it for the next pupil. m_pupil holds
 * the pupil's index from opening to finishing, with -1 for a questionnaire tied to no pupil.
 */
#include "gui/ProgramWindows.h"

#include "gui/ClassPanel.h"
#include "gui/NamedMessageBox.h"
#include "gui/TForm1.h"
#include "gui/TForm2.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

QString offerText(const Draft &draft)
{
    const StudentRecord &record = draft.record;
    // simplified() closes the gap a missing part leaves: surname, empty first name and patronymic
    // come out with one blank between them, and three empty parts as an empty name.
    const QString name = QStringList{record.Surname, record.FirstName, record.Patronymic}.join(u' ').simplified();
    // The index can pass the last question: 33 is still shown as 32 of 32.
    const int question = std::min<int>(draft.questionnaire.questionIndex, 32);
    const QDateTime saved = draft.savedAt.toLocalTime();
    return u"Продолжить незаконченную характеристику "_s + (name.isEmpty() ? u"без имени"_s : name)
        + u" (вопрос "_s + QString::number(question) + u" из 32, записана "_s
        + saved.toString(u"dd.MM.yyyy"_s) + u" в "_s + saved.toString(u"HH:mm"_s) + u")?"_s;
}

} // namespace

// Members are initialised in the order of their declaration, so m_form1 must be declared before
// m_classPanel, whose initialiser dereferences it.
ProgramWindows::ProgramWindows()
    : m_form1(std::make_unique<TForm1>())
    , m_classPanel(new ClassPanel(*m_form1))
{
    connect(m_form1.get(), &TForm1::questionnaireRequested, this, &ProgramWindows::showQuestionnaire);
    connect(m_form1.get(), &TForm1::closed, this, &ProgramWindows::ended);
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::start()
{
    const DraftStore::Scan scan = m_drafts.scan();
    for (const QString &message : scan.setAside)
        NamedMessageBox::show(nullptr, QMessageBox::Warning, u"draftSetAsideBox"_s, message);
    for (const DraftStore::Found &found : scan.drafts) {
        const auto answer = NamedMessageBox::show(nullptr, QMessageBox::Question, u"resumeDraftBox"_s,
                                                  offerText(found.draft), QMessageBox::Yes | QMessageBox::No);
        // The first draft resumed ends the loop, and those after it are neither offered nor
        // refused in this run. A "No" and a failed resume both lead to refuse().
        if (answer == QMessageBox::Yes && resume(found))
            return;
        m_drafts.refuse(found.path);
    }
    m_form1->show();
}

TForm1 &ProgramWindows::form1()
{
    return *m_form1;
}

TForm2 &ProgramWindows::form2()
{
    // Form 1's record counts only when the window is made; an existing window is returned as it
    // is.
    return m_form2 ? *m_form2 : makeForm2(m_form1->studentRecord());
}

bool ProgramWindows::hasForm2() const
{
    return m_form2 != nullptr;
}

ClassPanel &ProgramWindows::classPanel()
{
    return *m_classPanel;
}

DraftKeeper &ProgramWindows::drafts()
{
    return m_drafts;
}

TForm2 &ProgramWindows::makeForm2(const StudentRecord &record)
{
    // Assigning destroys a questionnaire window still held here, so references to it end with this
    // call.
    m_form2 = std::make_unique<TForm2>(record);
    connect(m_form2.get(), &TForm2::finished, this, &ProgramWindows::questionnaireFinished);
    return *m_form2;
}

void ProgramWindows::showQuestionnaire()
{
    m_pupil = m_classPanel->chosenPupil();
    const ClassRoster &roster = m_classPanel->roster();
    const bool ofClass = m_pupil >= 0;
    TForm2 &form = form2();
    m_drafts.watch(form, ofClass ? roster.path() : QString(), ofClass ? roster.pupils().at(m_pupil).line : 0);
    form.show();
}

bool ProgramWindows::resume(const DraftStore::Found &found)
{
    const Draft &draft = found.draft;
    m_resumedRecord = draft.record;
    m_pupil = -1;
    // If the class file does not open, the questionnaire is still resumed, with m_pupil left at
    // -1.
    if (!draft.classPath.isEmpty() && m_classPanel->open(draft.classPath)) {
        if (m_classPanel->choosePupil(draft.classLine, draft.record))
            m_pupil = m_classPanel->chosenPupil();
        else
            NamedMessageBox::show(nullptr, QMessageBox::Warning, u"draftPupilMissingBox"_s,
                                  u"В файле класса больше нет этого ученика: когда характеристика будет "
                                  u"сохранена, её ответы не попадут в файл класса."_s);
    }
    TForm2 &form = makeForm2(m_resumedRecord);
    if (!form.resume(draft.questionnaire, draft.text, draft.cursorPosition, draft.checkedOption)) {
        // A window that could not take the draft must not stay, or form2() would return it instead
        // of making a fresh one.
        m_form2.reset();
        return false;
    }
    m_drafts.watch(form, draft.classPath, draft.classLine, found.path);
    form.show();
    return true;
}

void ProgramWindows::questionnaireFinished()
{
    TForm2 &form = *m_form2;
    // An empty path means that nothing was saved.
    if (form.savedPath().isEmpty()) {
        m_drafts.discarded();
        m_form1->close();
        return;
    }
    m_drafts.saved();
    const bool nextPupil = m_classPanel->isOpen() && !form.closedByTeacher();
    if (nextPupil) {
        // Shown before the next pupil is chosen: a first showing loads the
        // settings into the fields, which must not undo the choice.
        form.hide();
        m_form1->show();
    }
    // Needs the form alive, so it comes before the release below. m_pupil may be -1 here and is
    // passed on as such.
    m_classPanel->recordSaved(m_pupil, form.record(), form.questionnaire().answers(), form.savedPath());
    if (!nextPupil) {
        m_form1->close();
        return;
    }
    // The next pupil gets a questionnaire window of its own; this one goes
    // once its own handler has returned.
    m_form2.release()->deleteLater();
    m_pupil = -1;
}
