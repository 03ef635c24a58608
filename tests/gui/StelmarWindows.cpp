// SPDX-License-Identifier: GPL-3.0-or-later
#include "StelmarWindows.h"

#include "TestSettingsHome.h"
#include "questionnaire/QuestionnaireSize.h"
#include "settings/SettingsFile.h"
#include "translations/MessageLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;

// Builds the program's windows and drives them through key and mouse events, finding each widget
// by its object name. startQuestionnaire shows the data window, fills it in through fillIn and
// typeText, and presses on; answer then works in the questionnaire window, once a question. form1
// and programEnded both refer to program, so program must stay declared before them in the class,
// as members are initialised in that order.
StelmarWindows::StelmarWindows()
    : form1(program.dataWindow())
    , programEnded(&program, &ProgramWindows::ended)
{
}

// The cast lets the const lookups below reach a window that program may first have to make, so
// even a const call such as memo() can create it.
QuestionnaireWindow &StelmarWindows::questionnaireWindow() const
{
    return const_cast<ProgramWindows &>(program).questionnaireWindow();
}

void StelmarWindows::useTestSettings()
{
    QApplication::setApplicationName(u"stelmar"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    TestSettingsHome::isolate();
    // The windows speak Russian throughout, the class file's messages too.
    static bool russian = false;
    // exchange returns the old value and sets the flag, so the messages are installed once a
    // process, however many tests call this.
    if (!std::exchange(russian, true))
        MessageLanguage::installRussian();
}

QString StelmarWindows::settingsFolder()
{
    return QFileInfo(SettingsFile::defaultPath()).absolutePath();
}

// Walks the ring once, from the widget after window until it is back at window, so window itself
// is not in the result.
QStringList StelmarWindows::focusChain(QWidget *window, const QStringList &names)
{
    QStringList chain;
    for (QWidget *widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        if (names.contains(widget->objectName()))
            chain += widget->objectName();
    }
    // The chain is a ring: read it from the first of names on.
    const qsizetype start = qMax<qsizetype>(0, chain.indexOf(names.value(0)));
    return chain.mid(start) + chain.mid(0, start);
}

// The name is taken after each Tab, so the widget the walk starts from is not listed. It ends
// early if nothing has the focus.
QStringList StelmarWindows::tabThrough(int count)
{
    QStringList visited;
    for (int step = 0; step < count && QApplication::focusWidget(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited += QApplication::focusWidget()->objectName();
    }
    return visited;
}

// Gives nullptr if no line edit has this name. fillIn uses the result unchecked, so the names it
// lists must exist in the form.
QLineEdit *StelmarWindows::edit(const QString &name) const
{
    return form1.findChild<QLineEdit *>(name);
}

QAbstractButton *StelmarWindows::form1Button(const QString &name) const
{
    return form1.findChild<QAbstractButton *>(name);
}

QAbstractButton *StelmarWindows::form2Button(const QString &name) const
{
    return questionnaireWindow().findChild<QAbstractButton *>(name);
}

QLabel *StelmarWindows::form2Label(const QString &name) const
{
    return questionnaireWindow().findChild<QLabel *>(name);
}

QPlainTextEdit *StelmarWindows::memo() const
{
    return questionnaireWindow().findChild<QPlainTextEdit *>(u"Memo1"_s);
}

void StelmarWindows::typeText(QWidget *widget, const QString &text)
{
    // Goes by code point, so a character outside the basic plane is sent as one key, not as two
    // halves.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void StelmarWindows::fillIn(const StudentRecord &record)
{
    const QList<QPair<QString, QString>> texts = {
        {u"Edit1"_s, record.School},  {u"Edit2"_s, record.Teacher},   {u"Edit3"_s, record.Director},
        {u"Edit5"_s, record.Grade},   {u"Edit6"_s, record.BirthYear}, {u"Edit7"_s, record.Address},
        {u"Edit8"_s, record.Surname}, {u"Edit9"_s, record.FirstName}, {u"Edit10"_s, record.Patronymic},
    };
    // Old text is selected and deleted first, so a second fillIn replaces the first, and an empty
    // text in the record leaves the field empty.
    for (const auto &[name, text] : texts) {
        QLineEdit *field = edit(name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        typeText(field, text);
    }
}

void StelmarWindows::click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void StelmarWindows::startQuestionnaire(const StudentRecord &record)
{
    form1.show();
    fillIn(record);
    click(form1Button(record.sex == StudentRecord::Sex::Girl ? u"RadioButton2"_s : u"RadioButton1"_s));
    // A click flips the box, so it is clicked only when its state differs from the record's style.
    if (form1Button(u"finishedTextBox"_s)->isChecked() != (record.style == StudentRecord::Style::Finished))
        click(form1Button(u"finishedTextBox"_s));
    click(form1Button(u"Button1"_s));
}

void StelmarWindows::answer(int option)
{
    // An option of 3 clicks RadioButton3. One outside the range clicks no radio button, and only
    // Button1 is pressed.
    if (option >= 1 && option <= QuestionnaireSize::optionCount)
        click(form2Button(u"RadioButton"_s + QString::number(option)));
    click(form2Button(u"Button1"_s));
}
