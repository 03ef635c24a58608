#include "gui/ProgramWindows.h"

#include "gui/TForm1.h"
#include "gui/TForm2.h"

ProgramWindows::ProgramWindows()
    : m_form1(std::make_unique<TForm1>())
{
    connect(m_form1.get(), &TForm1::questionnaireRequested, this, &ProgramWindows::showQuestionnaire);
    connect(m_form1.get(), &TForm1::closed, this, &ProgramWindows::ended);
}

ProgramWindows::~ProgramWindows() = default;

TForm1 &ProgramWindows::form1()
{
    return *m_form1;
}

TForm2 &ProgramWindows::form2()
{
    if (!m_form2) {
        m_form2 = std::make_unique<TForm2>(m_form1->studentRecord());
        connect(m_form2.get(), &TForm2::finished, m_form1.get(), &QWidget::close);
    }
    return *m_form2;
}

bool ProgramWindows::hasForm2() const
{
    return m_form2 != nullptr;
}

void ProgramWindows::showQuestionnaire()
{
    form2().show();
}
