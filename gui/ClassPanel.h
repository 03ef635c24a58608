// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classes/ClassRoster.h"

#include <QObject>
#include <QSize>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class DataWindow;

// A class in the data window: the "класс…" button, and while a class is
// open the list of its pupils beside the fields, which the window grows
// for. Choosing a pupil fills the fields; each saved characteristic is
// recorded in the class file and the next pupil not done is chosen.
class ClassPanel : public QObject
{
    Q_OBJECT

public:
    explicit ClassPanel(DataWindow &form);
    ~ClassPanel() override;

    bool isOpen() const;
    const ClassRoster &roster() const;
    // Opens a class file, as choosing it in the dialog does; false, after
    // telling the teacher why, when it cannot be used.
    bool open(const QString &path);
    // Back to one pupil at a time; the window shrinks to its design.
    void close();

    // The pupil chosen in the list; -1 for none.
    qsizetype chosenPupil() const;
    // Chooses the pupil whose row starts on line, when the row still names
    // the pupil of record; false when none does.
    bool choosePupil(int line, const StudentRecord &record);
    // Records a saved characteristic in the class file (asking first when
    // the file was changed meanwhile), marks the pupil done and chooses the
    // next one not done.
    // The data window then says what was saved and who comes next.
    void recordSaved(qsizetype pupil, const StudentRecord &used, const CharacteristicComposer::Answers &answers,
                     const QString &savedPath, const QString &savedPdfPath = QString());
    // How many pupils other than pupil have no characteristic yet.
    int pupilsLeftBesides(qsizetype pupil) const;

private:
    void chooseClassFile();
    void showPupils(qsizetype chosen);
    void showPupil(int row);
    QFileDialog *classDialog();

    DataWindow &m_form;
    ClassRoster m_roster;
    QSize m_designSize;
    QPushButton *m_openButton = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_progress = nullptr;
    // What the last save in the class wrote, and who comes next.
    QLabel *m_saved = nullptr;
    QPushButton *m_closeButton = nullptr;
    QFileDialog *m_dialog = nullptr;
};
