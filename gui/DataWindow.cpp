// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DataWindow.h"

#include "gui/DesignFont.h"
#include "gui/FocusMark.h"
#include "gui/NamedMessageBox.h"
#include "gui/OneLineValidator.h"
#include "pupil/OneLineText.h"
#include "questionnaire/FinishedText.h"
#include "settings/SettingsFile.h"
#include "ui_DataWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// The picture lives in the window library's resources, which a static
// library must register itself. Outside any namespace, as Qt requires.
static void registerPicture()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// The nine edits, the record's field each fills and, by its object name, its
// conf.ini key (Edit1 -> Edit1Text), in the order of the keys: the one place
// that ties a control of the design to the pupil's data. There is no Edit4
// in the design.
struct EditField
{
    QLineEdit *Ui::DataWindow::*edit;
    QString StudentRecord::*field;
};

const EditField editFields[] = {
    {&Ui::DataWindow::Edit1, &StudentRecord::School},      {&Ui::DataWindow::Edit2, &StudentRecord::Teacher},
    {&Ui::DataWindow::Edit3, &StudentRecord::Director},    {&Ui::DataWindow::Edit5, &StudentRecord::Grade},
    {&Ui::DataWindow::Edit6, &StudentRecord::BirthYear},   {&Ui::DataWindow::Edit7, &StudentRecord::Address},
    {&Ui::DataWindow::Edit8, &StudentRecord::Surname},     {&Ui::DataWindow::Edit9, &StudentRecord::FirstName},
    {&Ui::DataWindow::Edit10, &StudentRecord::Patronymic},
};

std::unique_ptr<Ui::DataWindow> setUpUi(QWidget *window)
{
    registerPicture();
    DesignFont::install(*window);
    auto ui = std::make_unique<Ui::DataWindow>();
    ui->setupUi(window);
    return ui;
}

// A text the program put in a field is read from its beginning: the
// cursor at the end would show "а Ирина Викторовна" of a long name.
void showBeginning(QLineEdit *edit)
{
    edit->setCursorPosition(0);
}

// The settings file names each value after its edit.
QString settingsKey(const QLineEdit *edit)
{
    return edit->objectName() + u"Text"_s;
}

} // namespace

DataWindow::DataWindow(QWidget *parent)
    : QWidget(parent)
    , m_ui(setUpUi(this))
{
    move(58, 84);

    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label != m_ui->Image1)
            label->adjustSize();
    }

    // What the characteristic is for goes only into the finished text.
    m_ui->purposeEdit->setEnabled(m_ui->finishedTextBox->isChecked());
    connect(m_ui->finishedTextBox, &QCheckBox::toggled, m_ui->purposeEdit, &QWidget::setEnabled);
    for (QLineEdit *edit : storedEdits() + QList<QLineEdit *>{m_ui->purposeEdit}) {
        OneLineValidator::install(edit);
        // Free text of any length: a line edit would otherwise cut a pasted
        // or stored text at 32767 characters without a word.
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    // A fixed-size window that asks for no maximise button. Window managers
    // that honour the hints draw none; openbox draws one for every framed
    // window and only disables it (no maximise action) for a window whose
    // minimum and maximum sizes are equal.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    new FocusMark(this);

    connect(m_ui->Button1, &QPushButton::clicked, this, &DataWindow::onForward);
}

DataWindow::~DataWindow() = default;

const StudentRecord &DataWindow::studentRecord() const
{
    return m_record;
}

void DataWindow::readSettings()
{
    QHash<QString, QString> stored;
    QHash<QString, QString> options;
    const Result read = SettingsFile().read(stored, options);
    for (QLineEdit *edit : storedEdits()) {
        edit->setText(OneLineText::from(stored.value(settingsKey(edit), edit->text())));
        showBeginning(edit);
    }
    m_ui->finishedTextBox->setChecked(options.value(SettingsFile::finishedTextKey()) == u"1"_s);
    m_ui->purposeEdit->setText(
        OneLineText::from(options.value(SettingsFile::purposeKey(), FinishedText::defaultPurpose())));
    // Said once the window is on the screen, over the fields it left unfilled.
    if (!read) {
        QTimer::singleShot(0, this, [this, message = read.errorText()] {
            NamedMessageBox::show(this, QMessageBox::Warning, u"settingsReadErrorBox"_s,
                                  message + u"\nПоля окна данных не заполнены из него."_s);
        });
    }
}

Result DataWindow::writeSettings()
{
    QHash<QString, QString> values;
    for (const QLineEdit *edit : storedEdits())
        values.insert(settingsKey(edit), edit->text());
    const QHash<QString, QString> options{
        {SettingsFile::finishedTextKey(), m_ui->finishedTextBox->isChecked() ? u"1"_s : u"0"_s},
        {SettingsFile::purposeKey(), m_ui->purposeEdit->text()}};
    return SettingsFile().write(values, options);
}

void DataWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onFirstShow();
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void DataWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the button the focus frame is on, as Space does; a
    // button outside a dialog leaves the key to its window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focused && isAncestorOf(focused)) {
        if (focused->isEnabled())
            focused->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DataWindow::onFirstShow()
{
    // The settings are loaded once, when the window first appears: reloading
    // them on a later activation would undo what the teacher has typed since.
    if (m_activated)
        return;
    m_activated = true;
    readSettings();
}

StudentRecord DataWindow::fields() const
{
    StudentRecord record;
    for (const EditField &stored : editFields)
        record.*stored.field = (m_ui.get()->*stored.edit)->text();
    record.sex = m_ui->RadioButton2->isChecked() ? StudentRecord::Sex::Girl : StudentRecord::Sex::Boy;
    record.style = m_ui->finishedTextBox->isChecked() ? StudentRecord::Style::Finished : StudentRecord::Style::Draft;
    record.Purpose = m_ui->purposeEdit->text();
    return record;
}

void DataWindow::showPupil(const StudentRecord &record)
{
    for (const EditField &stored : editFields)
        (m_ui.get()->*stored.edit)->setText(record.*stored.field);
    (record.sex == StudentRecord::Sex::Girl ? m_ui->RadioButton2 : m_ui->RadioButton1)->setChecked(true);
    for (QLineEdit *edit : storedEdits())
        showBeginning(edit);
}

void DataWindow::focusForward()
{
    m_ui->Button1->setFocus();
}

QPushButton *DataWindow::forwardButton() const
{
    return m_ui->Button1;
}

QLabel *DataWindow::sexLabel() const
{
    return m_ui->Label7;
}

void DataWindow::onForward()
{
    m_record = fields();

    if (!m_ui->RadioButton1->isChecked() && !m_ui->RadioButton2->isChecked()) {
        NamedMessageBox::show(this, QMessageBox::NoIcon, u"noSexBox"_s, u"Не выбран пол ребёнка"_s);
        return;
    }
    const Result written = writeSettings();
    if (!written) {
        NamedMessageBox::show(this, QMessageBox::Critical, u"settingsErrorBox"_s, written.errorText());
        return;
    }
    if (!written.isDurable())
        NamedMessageBox::show(this, QMessageBox::Warning, u"settingsUnconfirmedBox"_s, written.errorText());
    emit questionnaireRequested();
    hide();
}

QList<QLineEdit *> DataWindow::storedEdits() const
{
    QList<QLineEdit *> edits;
    for (const EditField &stored : editFields)
        edits.append(m_ui.get()->*stored.edit);
    return edits;
}
