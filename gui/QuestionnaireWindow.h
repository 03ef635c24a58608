// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"
#include "document/DocumentFormat.h"
#include "gui/MemoTextBuffer.h"
#include "questionnaire/Questionnaire.h"

#include <QWidget>

#include <memory>

class MemoChecks;
class CharacteristicPrinter;
class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QFileDialog;
class QLabel;
class QuestionnaireLayout;

namespace Ui {
class QuestionnaireWindow;
}

// The questionnaire window: one question at a time, each answer a line in the
// characteristic that the teacher edits in the memo, and at the end the
// signature lines and the save dialog.
class QuestionnaireWindow : public QWidget
{
    Q_OBJECT

public:
    // The window works on its own copy of record.
    explicit QuestionnaireWindow(const StudentRecord &record, QWidget *parent = nullptr);
    ~QuestionnaireWindow() override;

    // Instead of starting afresh when first shown, carries on from a state
    // saved earlier with the text as it was then. False when the state is
    // not one the questionnaire can be in; the window is then unchanged.
    bool resume(const QuestionnaireState &state, const QString &text, int cursorPosition, int checkedOption);

    // For a pupil of a class: the answers the class file holds, each
    // checked when its question comes so that Enter confirms it; a save
    // that would replace answers in the file that were never on screen,
    // or an existing characteristic, asks first; pupilsLeft is how many
    // pupils besides this one have no characteristic yet.
    void setClassPupil(const CharacteristicComposer::Answers &fileAnswers, int pupilsLeft);

    const StudentRecord &record() const;
    const Questionnaire &questionnaire() const;
    int checkedOption() const;
    // The controls other parts of the window bind to.
    QPlainTextEdit *memo() const;
    QButtonGroup *optionGroup() const;
    QPushButton *finishButton() const;
    // The file the characteristic was saved to; empty while it is not.
    const QString &savedPath() const;
    // The PDF written beside it ("также сохранить как PDF"); empty for none.
    const QString &savedPdfPath() const;
    // Whether the teacher finished with "закрыть" or the frame's close button.
    bool closedByTeacher() const;

signals:
    // A forward or back press has been handled.
    void answered();
    // The teacher is done, with the characteristic saved or given up.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onFirstShow();
    void onForward();
    void onBack();
    void onFinish();
    void onClose();

    // What both finishing buttons and the frame's close button do; false
    // when the teacher stays on the questionnaire.
    bool finish();
    bool selectionInClosingLines() const;
    // The save itself, or the teacher's choice to end without it; false
    // when the teacher stays.
    bool saveOrGiveUp();
    // The same closing lines and check, then the print preview; the
    // questionnaire stays open, the signature lines last.
    void printCharacteristic();
    QFileDialog *saveDialog();
    // The backups folder did not confirm a version kept: told once.
    void warnOfUnconfirmedBackup(const Result &kept);
    // The save dialog until the teacher chooses where to save (true) or
    // cancels it; path and pdfPath get the files to write.
    bool chooseFiles(DocumentFormat &format, QString &path, QString &pdfPath);
    bool confirmReplacing(const QStringList &paths);
    bool confirmAnswersReplaced();
    // Back on the questionnaire: Enter answers the question again, unless
    // the teacher was sent into the text.
    void focusTheQuestions();
    // Checks the class file's answer to the question on screen.
    void checkFileAnswer();
    bool chooseEncoding(const CharacteristicFile &file, CharacteristicFile::Encoding &encoding);
    bool confirmQuitWithoutSaving();
    void endQuestionnaire();

    void showQuestion();
    void showOnOneLine(QLabel *label, const QString &text);
    QList<QLabel *> optionLabels() const;
    void clearOptions();

    std::unique_ptr<Ui::QuestionnaireWindow> m_ui;
    // The window's own copy: the data window may be filled with the next
    // pupil while this window still works on its pupil.
    const StudentRecord m_record;
    MemoTextBuffer m_memoBuffer;
    Characteristic m_characteristic;
    Questionnaire m_questionnaire;
    QButtonGroup *m_options = nullptr;
    QFileDialog *m_saveDialog = nullptr;
    MemoChecks *m_checks = nullptr;
    QuestionnaireLayout *m_layout = nullptr;
    CharacteristicPrinter *m_printer = nullptr;
    bool m_started = false;
    bool m_ended = false;
    bool m_closedByTeacher = false;
    QString m_savedPath;
    QString m_savedPdfPath;
    QCheckBox *m_alsoPdf = nullptr;
    bool m_ofClass = false;
    int m_pupilsLeft = 0;
    CharacteristicComposer::Answers m_fileAnswers{};
    // The question whose file answer is checked on screen now; 0 for none.
    int m_fileAnswerOnScreen = 0;
    // Which questions were answered with the file's answer on screen.
    std::array<bool, QuestionnaireSize::questionCount> m_fileAnswerShown{};
};
