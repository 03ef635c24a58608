#include "gui/QuestionnaireWindow.h"

#include "common/FileBackups.h"
#include "document/DocumentFile.h"
#include "gui/CharacteristicPrinter.h"
#include "gui/DesignFont.h"
#include "gui/FileDialogCompletion.h"
#include "gui/FocusMark.h"
#include "gui/MemoChecks.h"
#include "gui/MemoZoom.h"
#include "gui/NamedMessageBox.h"
#include "gui/QuestionnaireKeys.h"
#include "gui/QuestionnaireLayout.h"
#include "settings/SaveFolder.h"
#include "gui/SaveFormatFilters.h"
#include "ui_QuestionnaireWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<Ui::QuestionnaireWindow> setUpUi(QWidget *window)
{
    DesignFont::install(*window);
    auto ui = std::make_unique<Ui::QuestionnaireWindow>();
    ui->setupUi(window);
    return ui;
}

} // namespace

QuestionnaireWindow::QuestionnaireWindow(const StudentRecord &record, QWidget *parent)
    : QWidget(parent)
    , m_ui(setUpUi(this))
    , m_record(record)
    , m_memoBuffer(*m_ui->Memo1)
    , m_characteristic(m_memoBuffer)
{
    move(4, 5);
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        showOnOneLine(label, label->text());

    m_ui->Memo1->setPlainText(Characteristic::initialText());

    // Designed at its smallest size: larger, the memo and the option texts grow.
    m_layout = new QuestionnaireLayout(this, m_ui->Panel1, m_ui->Memo1, {m_ui->Button3, m_ui->Button4}, optionLabels(),
                                       m_ui->Label6);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // One group, so that at most one answer is checked; its ids are the
    // option numbers the questionnaire expects.
    m_options = new QButtonGroup(this);
    m_options->setObjectName(u"optionGroup"_s);
    const std::array<QRadioButton *, QuestionnaireSize::optionCount> buttons = {m_ui->RadioButton1, m_ui->RadioButton2,
                                                             m_ui->RadioButton3, m_ui->RadioButton4,
                                                             m_ui->RadioButton5};
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option)
        m_options->addButton(buttons[option - 1], option);

    new QuestionnaireKeys(this, m_options, m_ui->Button1);
    new MemoZoom(m_ui->Memo1, this);
    new FocusMark(this);

    connect(m_ui->Button1, &QPushButton::clicked, this, &QuestionnaireWindow::onForward);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QuestionnaireWindow::onBack);
    connect(m_ui->Button3, &QPushButton::clicked, this, &QuestionnaireWindow::onFinish);
    connect(m_ui->Button4, &QPushButton::clicked, this, &QuestionnaireWindow::onClose);

    // In the free stretch of the bottom row, between the questions counter
    // and "готово".
    m_checks = new MemoChecks(*m_ui->Memo1, m_memoBuffer, *this, QRect(450, 480, 160, 25));
    // Before any text: a questionnaire taken up from a draft never starts,
    // and its pupil's own names must not be listed as strangers'.
    m_checks->setRecord(m_record);

    m_printer = new CharacteristicPrinter(this, m_ui->Button3);
    connect(m_printer, &CharacteristicPrinter::printRequested, this, &QuestionnaireWindow::printCharacteristic);
}

QuestionnaireWindow::~QuestionnaireWindow() = default;

bool QuestionnaireWindow::resume(const QuestionnaireState &state, const QString &text, int cursorPosition, int checkedOption)
{
    if (m_started)
        return false;
    m_ui->Memo1->setPlainText(text);
    if (!m_questionnaire.resume(m_record, m_characteristic, state)) {
        m_ui->Memo1->setPlainText(Characteristic::initialText());
        return false;
    }
    m_started = true;
    QTextCursor cursor = m_ui->Memo1->textCursor();
    cursor.setPosition(qBound(0, cursorPosition, m_ui->Memo1->document()->characterCount() - 1));
    m_ui->Memo1->setTextCursor(cursor);
    clearOptions();
    if (QAbstractButton *checked = m_options->button(checkedOption))
        checked->setChecked(true);
    showQuestion();
    return true;
}

const StudentRecord &QuestionnaireWindow::record() const
{
    return m_record;
}

const Questionnaire &QuestionnaireWindow::questionnaire() const
{
    return m_questionnaire;
}

const QString &QuestionnaireWindow::savedPath() const
{
    return m_savedPath;
}

bool QuestionnaireWindow::closedByTeacher() const
{
    return m_closedByTeacher;
}

void QuestionnaireWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onFirstShow();
}

void QuestionnaireWindow::closeEvent(QCloseEvent *event)
{
    // The frame's close button finishes like "закрыть": a window hidden
    // without that would leave the program running with nothing on screen.
    if (m_ended || !m_started) {
        event->accept();
        return;
    }
    m_closedByTeacher = true;
    if (!finish()) {
        m_closedByTeacher = false;
        event->ignore();
        return;
    }
    endQuestionnaire();
    event->accept();
}

void QuestionnaireWindow::onFirstShow()
{
    // Only the first showing starts the questionnaire; coming back from a
    // message box or another window must not add the opening lines again.
    if (m_started)
        return;
    m_started = true;
    m_questionnaire.start(m_record, m_characteristic);
    showQuestion();
}

void QuestionnaireWindow::onForward()
{
    m_questionnaire.forward(checkedOption());
    showQuestion();
    emit answered();
}

void QuestionnaireWindow::onBack()
{
    clearOptions();
    m_questionnaire.back();
    showQuestion();
    emit answered();
}

void QuestionnaireWindow::onFinish()
{
    if (finish())
        endQuestionnaire();
}

void QuestionnaireWindow::onClose()
{
    m_closedByTeacher = true;
    if (finish()) {
        endQuestionnaire();
        close();
        return;
    }
    m_closedByTeacher = false;
}

bool QuestionnaireWindow::finish()
{
    m_characteristic.appendClosingLines(m_record);
    if (m_checks->clearedForSaving() && saveOrGiveUp())
        return true;
    // Back to the questionnaire: the signature lines stay last, and go in
    // again on the next finishing; but when the places list sent the
    // teacher to a place among them (the date), they stay for her to fill.
    if (!selectionInClosingLines())
        m_characteristic.removeClosingLines();
    return false;
}

bool QuestionnaireWindow::selectionInClosingLines() const
{
    const qsizetype closingStart = m_characteristic.closingLinesPosition();
    return closingStart >= 0 && m_ui->Memo1->textCursor().selectionStart() >= closingStart
           && m_ui->Memo1->textCursor().hasSelection();
}

bool QuestionnaireWindow::saveOrGiveUp()
{
    QFileDialog *dialog = saveDialog();
    SaveFormatFilters::reset(dialog, Characteristic::suggestedFileName(m_record));
    if (dialog->exec() != QDialog::Accepted)
        return confirmQuitWithoutSaving();

    // Made once: the choice of encoding and the save use the same bytes.
    // Only the plain text has an encoding; a PDF or a document holds every
    // character.
    const DocumentFormat format = SaveFormatFilters::chosen(dialog);
    const CharacteristicFile file(m_characteristic.text());
    auto encoding = CharacteristicFile::Encoding::Windows1251;
    if (format == DocumentFormat::Text && !chooseEncoding(file, encoding)) {
        m_ui->Memo1->setFocus();
        return false;
    }

    const QString path = dialog->selectedFiles().value(0);
    // Replaced without a question, as designed, but never lost.
    const Result kept = FileBackups().keep(path);
    if (!kept) {
        NamedMessageBox::show(this, QMessageBox::Critical, u"backupErrorBox"_s,
                              kept.errorText() + u"\nХарактеристика не сохранена: сохраните её под другим именем."_s);
        return false;
    }
    // The plain text goes out as the bytes made for the encoding question.
    const Result saved = format == DocumentFormat::Text ? file.save(path, encoding)
                                                        : DocumentFile::save(path, m_characteristic.text(), format);
    if (!saved) {
        NamedMessageBox::show(this, QMessageBox::Critical, u"saveErrorBox"_s, saved.errorText());
        return false;
    }
    // Only a convenience for the next pupil: the characteristic is saved
    // whether or not the folder can be remembered.
    SaveFolder().remember(path);
    m_savedPath = path;
    return true;
}

void QuestionnaireWindow::printCharacteristic()
{
    if (!m_started || m_ended)
        return;
    m_characteristic.appendClosingLines(m_record);
    if (m_checks->clearedForPrinting()) {
        const QString name = QFileInfo(Characteristic::suggestedFileName(m_record)).completeBaseName();
        const Result printed = m_printer->print(m_characteristic.text(), name);
        if (!printed)
            NamedMessageBox::show(this, QMessageBox::Critical, u"printErrorBox"_s, printed.errorText());
    }
    // The questionnaire goes on: the signature lines stay last, as after a
    // finishing that did not end it.
    if (!selectionInClosingLines())
        m_characteristic.removeClosingLines();
}

QFileDialog *QuestionnaireWindow::saveDialog()
{
    // Made on first use: building the dialog reads folders and loads icons,
    // which would otherwise slow down the program's start.
    if (m_saveDialog)
        return m_saveDialog;
    m_saveDialog = new QFileDialog(this, u"характеристика"_s, SaveFolder().start(), u"text files (*.txt)"_s);
    m_saveDialog->setObjectName(u"SaveDialog1"_s);
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setFileMode(QFileDialog::AnyFile);
    m_saveDialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    m_saveDialog->setDefaultSuffix(QString());
    SaveFormatFilters::addTo(m_saveDialog);
    FileDialogCompletion::closeWithDialog(*m_saveDialog);
    return m_saveDialog;
}

bool QuestionnaireWindow::chooseEncoding(const CharacteristicFile &file, CharacteristicFile::Encoding &encoding)
{
    const QString &unstorable = file.unstorableCharacters();
    if (unstorable.isEmpty())
        return true;

    QMessageBox box(QMessageBox::Warning, u"Стелмар"_s,
                    u"В характеристике есть знаки, которых нет в кодировке Windows-1251: "_s
                        + CharacteristicFile::describeCharacters(unstorable)
                        + u".\nСохранить характеристику в кодировке UTF-8 (с меткой порядка байтов)"
                          u" или вернуться к правке?"_s,
                    QMessageBox::NoButton, this);
    box.setObjectName(u"unstorableCharactersBox"_s);
    QPushButton *saveAsUtf8 = box.addButton(u"Сохранить в UTF-8"_s, QMessageBox::AcceptRole);
    saveAsUtf8->setObjectName(u"saveAsUtf8Button"_s);
    QPushButton *backToEditing = box.addButton(u"Вернуться к правке"_s, QMessageBox::RejectRole);
    backToEditing->setObjectName(u"backToEditingButton"_s);
    box.setDefaultButton(backToEditing);
    box.setEscapeButton(backToEditing);
    box.exec();

    if (box.clickedButton() != saveAsUtf8)
        return false;
    encoding = CharacteristicFile::Encoding::Utf8WithBom;
    return true;
}

bool QuestionnaireWindow::confirmQuitWithoutSaving()
{
    return NamedMessageBox::confirm(this, u"quitWithoutSavingBox"_s,
                                    u"Характеристика не сохранена. Выйти без сохранения?"_s);
}

void QuestionnaireWindow::endQuestionnaire()
{
    m_ended = true;
    emit finished();
}

void QuestionnaireWindow::showQuestion()
{
    showOnOneLine(m_ui->Label7, m_questionnaire.heading());
    const QList<QLabel *> labels = optionLabels();
    for (int option = 1; option <= QuestionnaireSize::optionCount; ++option)
        m_layout->showOption(labels[option - 1], m_questionnaire.optionText(option));
    showOnOneLine(m_ui->Label6, m_questionnaire.counterText());
    const bool forwardEnabled = m_questionnaire.forwardEnabled();
    // The last answer takes "далее" away: its focus goes on to "готово",
    // not into the memo, where the next Enter would be typed as text.
    if (!forwardEnabled && m_ui->Button1->hasFocus())
        m_ui->Button3->setFocus();
    m_ui->Button1->setEnabled(forwardEnabled);
    m_ui->Button2->setEnabled(m_questionnaire.backEnabled());
}

QList<QLabel *> QuestionnaireWindow::optionLabels() const
{
    return {m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4, m_ui->Label5};
}

void QuestionnaireWindow::showOnOneLine(QLabel *label, const QString &text)
{
    // Labels keep to one line and grow to the right; a text running past
    // the window's edge can still be read whole in the tooltip.
    label->setText(text);
    label->adjustSize();
    label->setToolTip(label->geometry().right() >= width() ? text : QString());
}

int QuestionnaireWindow::checkedOption() const
{
    const int checked = m_options->checkedId();
    return checked < 1 ? Questionnaire::noOption : checked;
}

QPlainTextEdit *QuestionnaireWindow::memo() const
{
    return m_ui->Memo1;
}

QButtonGroup *QuestionnaireWindow::optionGroup() const
{
    return m_options;
}

QPushButton *QuestionnaireWindow::finishButton() const
{
    return m_ui->Button3;
}

void QuestionnaireWindow::clearOptions()
{
    // An exclusive group refuses to have its checked button unchecked.
    m_options->setExclusive(false);
    for (QAbstractButton *button : m_options->buttons())
        button->setChecked(false);
    m_options->setExclusive(true);
}
