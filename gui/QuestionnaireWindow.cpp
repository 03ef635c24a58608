// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/QuestionnaireWindow.h"

#include "classes/ReplacedAnswers.h"
#include "document/CharacteristicSave.h"
#include "gui/CharacteristicPrinter.h"
#include "gui/DesignFont.h"
#include "gui/FileDialogCompletion.h"
#include "gui/FocusMark.h"
#include "gui/MemoChecks.h"
#include "gui/MemoDocumentLayout.h"
#include "gui/MemoZoom.h"
#include "gui/NamedMessageBox.h"
#include "gui/QuestionnaireKeys.h"
#include "gui/QuestionnaireLayout.h"
#include "settings/SaveFolder.h"
#include "gui/SaveFormatFilters.h"
#include "ui_QuestionnaireWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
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

    // Before the text goes in: a keystroke repaints its own paragraph.
    MemoDocumentLayout::install(*m_ui->Memo1);
    m_ui->Memo1->setPlainText(Characteristic::initialText());

    // Designed at its smallest size: larger, the memo and the option texts grow.
    m_layout = new QuestionnaireLayout(this, m_ui->Panel1, m_ui->Memo1, {m_ui->Button3, m_ui->Button4}, optionLabels(),
                                       m_ui->Label6);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // One group, so that at most one answer is checked; its ids are the
    // option numbers the questionnaire expects.
    m_options = new QButtonGroup(this);
    m_options->setObjectName(u"optionGroup"_s);
    const std::array<QRadioButton *, QuestionnaireSize::optionCount> buttons = {
        m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3, m_ui->RadioButton4, m_ui->RadioButton5};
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

    // The proof-reading button looks like its neighbours on the bottom row.
    if (auto *places = findChild<QPushButton *>(u"placesButton"_s)) {
        places->setFont(m_ui->Button3->font());
        places->setPalette(m_ui->Button3->palette());
    }

    m_printer = new CharacteristicPrinter(this, m_ui->Button3);
    connect(m_printer, &CharacteristicPrinter::printRequested, this, &QuestionnaireWindow::printCharacteristic);
}

QuestionnaireWindow::~QuestionnaireWindow() = default;

bool QuestionnaireWindow::resume(const QuestionnaireState &state, const QString &text, int cursorPosition,
                                 int checkedOption)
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

void QuestionnaireWindow::setClassPupil(const CharacteristicComposer::Answers &fileAnswers, int pupilsLeft)
{
    m_ofClass = true;
    m_pupilsLeft = pupilsLeft;
    m_fileAnswers = fileAnswers;
    m_fileAnswerOnScreen = 0;
    m_fileAnswerShown.fill(false);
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

const QString &QuestionnaireWindow::savedPdfPath() const
{
    return m_savedPdfPath;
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
    checkFileAnswer();
}

void QuestionnaireWindow::onForward()
{
    const int question = m_questionnaire.shownQuestion();
    if (m_fileAnswerOnScreen == question && question >= 1 && question <= QuestionnaireSize::questionCount)
        m_fileAnswerShown[question - 1] = true;
    m_questionnaire.forward(checkedOption());
    showQuestion();
    checkFileAnswer();
    emit answered();
}

void QuestionnaireWindow::onBack()
{
    clearOptions();
    m_fileAnswerOnScreen = 0;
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
    if (m_checks->clearedForSaving() && confirmAnswersReplaced() && saveOrGiveUp())
        return true;
    // Back to the questionnaire: the signature lines stay last, and go in
    // again on the next finishing; but when the places list sent the
    // teacher to a place among them (the date), they stay for her to fill.
    if (!selectionInClosingLines())
        m_characteristic.removeClosingLines();
    focusTheQuestions();
    return false;
}

void QuestionnaireWindow::focusTheQuestions()
{
    // The focus would stay on the finishing button, where "3" and Enter,
    // meant to answer, would finish again.
    if (focusWidget() == m_ui->Memo1)
        return;
    (m_ui->Button1->isEnabled() ? m_ui->Button1 : m_ui->Button3)->setFocus();
}

void QuestionnaireWindow::checkFileAnswer()
{
    const int question = m_questionnaire.shownQuestion();
    const bool anyInFile =
        std::any_of(m_fileAnswers.begin(), m_fileAnswers.end(), [](int answer) { return answer != 0; });
    if (!m_ofClass || !anyInFile || !m_questionnaire.forwardEnabled() || question < 1
        || question > QuestionnaireSize::questionCount)
        return;
    // The file's own answer, or none where the file has none: Enter then
    // records what the file says.
    clearOptions();
    if (QAbstractButton *button = m_options->button(m_fileAnswers[question - 1]))
        button->setChecked(true);
    m_fileAnswerOnScreen = question;
}

bool QuestionnaireWindow::confirmAnswersReplaced()
{
    if (!m_ofClass)
        return true;
    const QList<ReplacedAnswer> replaced =
        ReplacedAnswers::find(m_fileAnswers, m_questionnaire.answers(), m_fileAnswerShown);
    if (replaced.isEmpty())
        return true;
    return NamedMessageBox::confirm(this, u"answersReplacedBox"_s,
                                    u"В файле класса у этого ученика записаны другие ответы на вопросы, которые "
                                    u"не были отмечены на экране:\n\n"_s
                                        + ReplacedAnswers::describe(replaced)
                                        + u"\n\nПри сохранении они будут заменены ответами анкеты. Сохранить?"_s);
}

bool QuestionnaireWindow::selectionInClosingLines() const
{
    const qsizetype closingStart = m_characteristic.closingLinesPosition();
    return closingStart >= 0 && m_ui->Memo1->textCursor().selectionStart() >= closingStart
        && m_ui->Memo1->textCursor().hasSelection();
}

bool QuestionnaireWindow::saveOrGiveUp()
{
    auto format = DocumentFormat::Text;
    QString path;
    QString pdfPath;
    if (!chooseFiles(format, path, pdfPath))
        return confirmQuitWithoutSaving();

    // The choice of encoding is made on the bytes the save writes.
    // Only the plain text has an encoding; a PDF or a document holds every
    // character.
    const CharacteristicFile file(m_characteristic.text());
    auto encoding = CharacteristicFile::Encoding::Windows1251;
    if (format == DocumentFormat::Text && !chooseEncoding(file, encoding)) {
        m_ui->Memo1->setFocus();
        return false;
    }

    // Replaced without a question, as designed, but never lost. The plain
    // text goes out as the bytes made for the encoding question.
    const CharacteristicSave::Outcome outcome =
        CharacteristicSave::save(path, m_characteristic.text(), format, encoding, pdfPath);
    if (!outcome.backup) {
        NamedMessageBox::show(this, QMessageBox::Critical, u"backupErrorBox"_s,
                              outcome.backup.errorText()
                                  + u"\nХарактеристика не сохранена: сохраните её под другим именем."_s);
        return false;
    }
    if (!outcome.saved) {
        NamedMessageBox::show(this, QMessageBox::Critical, u"saveErrorBox"_s, outcome.saved.errorText());
        return false;
    }
    if (!outcome.saved.isDurable())
        NamedMessageBox::show(this, QMessageBox::Warning, u"saveUnconfirmedBox"_s, outcome.saved.errorText());
    else if (!outcome.backup.isDurable())
        warnOfUnconfirmedBackup(outcome.backup);
    // Only a convenience for the next pupil: the characteristic is saved
    // whether or not the folder can be remembered.
    SaveFolder().remember(path);
    if (!pdfPath.isEmpty()) {
        // In the same closing sequence, so that nothing has to be answered
        // again; a PDF that fails keeps the questionnaire open to try again.
        if (!outcome.pdf) {
            NamedMessageBox::show(this, QMessageBox::Critical, u"pdfErrorBox"_s,
                                  outcome.pdf.errorText() + u"\n\nХарактеристика сохранена в «"_s
                                      + QDir::toNativeSeparators(path)
                                      + u"», а PDF — нет. Нажмите «готово» ещё раз, чтобы сохранить оба файла."_s);
            return false;
        }
        if (!outcome.pdf.isDurable())
            NamedMessageBox::show(this, QMessageBox::Warning, u"pdfUnconfirmedBox"_s, outcome.pdf.errorText());
        m_savedPdfPath = pdfPath;
    }
    m_savedPath = path;
    return true;
}

void QuestionnaireWindow::warnOfUnconfirmedBackup(const Result &kept)
{
    // Once a run of the program, not after every pupil: a backups' disk
    // that does not confirm one version will not confirm the next.
    static bool told = false;
    if (told)
        return;
    told = true;
    NamedMessageBox::show(this, QMessageBox::Warning, u"backupUnconfirmedBox"_s,
                          kept.errorText()
                              + u"\n\nХарактеристика сохранена. Это сообщение больше не появится, пока программа "
                                u"открыта."_s);
}

bool QuestionnaireWindow::chooseFiles(DocumentFormat &format, QString &path, QString &pdfPath)
{
    QFileDialog *dialog = saveDialog();
    SaveFormatFilters::reset(dialog, Characteristic::suggestedFileName(m_record));
    m_alsoPdf->setEnabled(true);
    const SaveFolder folder;
    m_alsoPdf->setChecked(folder.alsoPdf());
    for (;;) {
        if (dialog->exec() != QDialog::Accepted)
            return false;
        format = SaveFormatFilters::chosen(dialog);
        // A PDF typed as "Попов.doc" out of habit is saved as "Попов.pdf".
        path = DocumentFormats::savedPath(dialog->selectedFiles().value(0), format);
        if (m_alsoPdf->isChecked() != folder.alsoPdf())
            folder.rememberAlsoPdf(m_alsoPdf->isChecked());
        const bool alsoPdf = m_alsoPdf->isChecked() && format != DocumentFormat::Pdf;
        pdfPath = alsoPdf ? DocumentFormats::besidePath(path, DocumentFormat::Pdf) : QString();
        QStringList existing;
        for (const QString &each : {path, pdfPath}) {
            if (!each.isEmpty() && QFileInfo::exists(each))
                existing.append(each);
        }
        // Outside a class a file is replaced as designed; in a class, where
        // one save follows another, only when the teacher says so, else the
        // dialog comes back for another name.
        if (!m_ofClass || existing.isEmpty() || confirmReplacing(existing))
            return true;
    }
}

bool QuestionnaireWindow::confirmReplacing(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(u"«"_s + QDir::toNativeSeparators(path) + u"»"_s);
    const QString text = paths.size() == 1 ? u"Файл "_s + names.first() + u" уже есть. Заменить его?"_s
                                           : u"Файлы "_s + names.join(u" и "_s) + u" уже есть. Заменить их?"_s;
    const QString kept = paths.size() == 1 ? u"Прежний файл сохранится"_s : u"Прежние файлы сохранятся"_s;
    return NamedMessageBox::confirm(this, u"replaceCharacteristicBox"_s,
                                    text + u"\n\n"_s + kept + u" в папке резервных копий."_s);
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
        else if (!printed.isDurable())
            NamedMessageBox::show(this, QMessageBox::Warning, u"printUnconfirmedBox"_s, printed.errorText());
    }
    // The questionnaire goes on: the signature lines stay last, as after a
    // finishing that did not end it, and Enter answers, not prints again.
    if (!selectionInClosingLines())
        m_characteristic.removeClosingLines();
    focusTheQuestions();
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
    // Below the dialog's own controls, which stay where they are.
    m_alsoPdf = new QCheckBox(u"также сохранить как PDF"_s, m_saveDialog);
    m_alsoPdf->setObjectName(u"alsoPdfBox"_s);
    m_alsoPdf->setToolTip(u"Рядом с выбранным файлом записать ту же характеристику в PDF: то же имя, "
                          u"расширение .pdf"_s);
    if (auto *grid = qobject_cast<QGridLayout *>(m_saveDialog->layout()))
        grid->addWidget(m_alsoPdf, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    // A PDF chosen as the format needs no second one.
    connect(m_saveDialog, &QFileDialog::filterSelected, m_alsoPdf,
            [this] { m_alsoPdf->setEnabled(SaveFormatFilters::chosen(m_saveDialog) != DocumentFormat::Pdf); });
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
    QString text = u"Характеристика не сохранена. Выйти без сохранения?"_s;
    // In a class the program ends too: the teacher should know what is left.
    if (m_ofClass)
        text += u"\n\nПрограмма закроется. В классе учеников без характеристики: "_s + QString::number(m_pupilsLeft + 1)
            + u", считая этого."_s;
    return NamedMessageBox::confirm(this, u"quitWithoutSavingBox"_s, text);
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
