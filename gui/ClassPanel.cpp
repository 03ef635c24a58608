// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ClassPanel.h"

#include "common/VisibleText.h"
#include "gui/FileDialogCompletion.h"
#include "gui/NamedMessageBox.h"
#include "gui/DataWindow.h"
#include "settings/SaveFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

// The class dialog opens where the last class file was opened, as the save
// dialog does where the last save went: a section of conf.ini of its own.
SaveFolder classFolder()
{
    return SaveFolder(PreferencesFile(u"ClassDialog"_s));
}

// Beside the design's right edge: the list, and a margin on either side.
constexpr int listLeftMargin = 8;
constexpr int listWidth = 240;
constexpr int listTop = 16;
constexpr int listHeight = 250;
// Under the list: what the last save wrote and who comes next.
constexpr int savedTop = listTop + listHeight + 4;
constexpr int savedHeight = 50;
// The saved text above ends at 270 + 50 = 320, which leaves 8 pixels before this row; a taller
// list or text has to keep that sum below 328.
constexpr int rowOfButtons = 328;

const QString doneMark = u"✓ "_s;

// An empty part of the name leaves no gap, because simplified() trims the ends and turns each run
// of spaces into one. Names are also compared in this form when a pupil is looked up, so spacing
// alone does not tell two pupils apart.
QString fullName(const StudentRecord &record)
{
    return QStringList{record.Surname, record.FirstName, record.Patronymic}.join(u' ').simplified();
}

QString shownPath(const QString &path)
{
    return u"«"_s + QDir::toNativeSeparators(path) + u"»"_s;
}

// What the row errors say, the first few of them.
QString rowErrorList(const ClassRoster &roster)
{
    // The limit counts messages, not rows, as one row can bring several. With 13 messages, ten are
    // shown and the next line says that 3 more exist.
    constexpr qsizetype shownAtMost = 10;
    QStringList lines;
    for (const ClassRowError &error : roster.rowErrors()) {
        for (const QString &message : error.messages)
            lines.append(message);
    }
    const qsizetype more = lines.size() - shownAtMost;
    QString text = lines.mid(0, shownAtMost).join(u'\n');
    if (more > 0)
        text += u"\n… и ещё "_s + QString::number(more);
    // Errors that the roster counted without listing are a number of rows, so they get a line of
    // their own and are not added to the messages left out above.
    if (const qsizetype unlisted = roster.unlistedRowErrorCount(); unlisted > 0)
        text += u"\n… и ещё строк с ошибками: "_s + QString::number(unlisted);
    return text;
}

} // namespace

ClassPanel::ClassPanel(DataWindow &form)
    : QObject(&form)
    , m_form(form)
    , m_designSize(form.minimumSize())
{
    // Between the sex buttons and "вперёд", where the design leaves room;
    // out of the Tab order, so that the designed order stays as it is.
    const QWidget *forward = form.forwardButton();
    m_openButton = new QPushButton(u"класс…"_s, &form);
    m_openButton->setObjectName(u"classButton"_s);
    m_openButton->setFont(forward->font());
    // 80 pixels wide and starting 88 before "вперёд", so a gap of 8 stays between the two buttons.
    m_openButton->setGeometry(forward->x() - 88, rowOfButtons, 80, forward->height());
    m_openButton->setFocusPolicy(Qt::ClickFocus);
    m_openButton->setToolTip(u"Открыть файл класса (Ctrl+O)"_s);
    connect(m_openButton, &QPushButton::clicked, this, &ClassPanel::chooseClassFile);
    auto *shortcut = new QShortcut(QKeySequence::Open, &form);
    connect(shortcut, &QShortcut::activated, this, &ClassPanel::chooseClassFile);

    // Everything placed from here on lies beyond the right edge of the design, so it comes into
    // view only once open() has widened the window.
    const int left = m_designSize.width() + listLeftMargin;
    m_list = new QListWidget(&form);
    m_list->setObjectName(u"pupilList"_s);
    m_list->setGeometry(left, listTop, listWidth, listHeight);
    m_list->hide();
    connect(m_list, &QListWidget::currentRowChanged, this, &ClassPanel::showPupil);

    const QWidget *sexLabel = form.sexLabel();
    m_progress = new QLabel(&form);
    m_progress->setObjectName(u"classProgress"_s);
    m_progress->setFont(sexLabel->font());
    m_progress->setPalette(sexLabel->palette());
    m_progress->move(left, rowOfButtons + 6);
    m_progress->hide();

    m_saved = new QLabel(&form);
    m_saved->setObjectName(u"classSaved"_s);
    m_saved->setFont(sexLabel->font());
    m_saved->setPalette(sexLabel->palette());
    m_saved->setGeometry(left, savedTop, listWidth, savedHeight);
    m_saved->setWordWrap(true);
    m_saved->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_saved->hide();

    m_closeButton = new QPushButton(u"закрыть класс"_s, &form);
    m_closeButton->setObjectName(u"closeClassButton"_s);
    m_closeButton->setFont(forward->font());
    // Right-aligned with the list: it starts 110 pixels in and ends at the list's 240.
    m_closeButton->setGeometry(left + listWidth - 130, rowOfButtons, 130, forward->height());
    m_closeButton->setFocusPolicy(Qt::ClickFocus);
    m_closeButton->hide();
    connect(m_closeButton, &QPushButton::clicked, this, &ClassPanel::close);
}

ClassPanel::~ClassPanel() = default;

bool ClassPanel::isOpen() const
{
    return m_roster.isOpen();
}

const ClassRoster &ClassPanel::roster() const
{
    return m_roster;
}

bool ClassPanel::open(const QString &path)
{
    // Read into a local roster first: when the file is refused below, the class already open stays
    // as it was, with its list and its place in it.
    ClassRoster roster = ClassRoster::open(path);
    if (!roster.isOpen()) {
        NamedMessageBox::show(&m_form, QMessageBox::Critical, u"classErrorBox"_s, roster.status().errorText());
        return false;
    }
    if (roster.pupils().isEmpty()) {
        QString text = u"В файле класса "_s + shownPath(path) + u" нет ни одного ученика, которого можно взять."_s;
        if (!roster.rowErrors().isEmpty())
            text += u"\n\n"_s + rowErrorList(roster);
        NamedMessageBox::show(&m_form, QMessageBox::Critical, u"classErrorBox"_s, text);
        return false;
    }
    // Rows with errors do not stop the class from opening, since at least one pupil can be used;
    // the teacher is told who is absent from the list.
    if (!roster.rowErrors().isEmpty()) {
        NamedMessageBox::show(&m_form, QMessageBox::Warning, u"classRowErrorsBox"_s,
                              u"Не все строки файла класса прочитаны; этих учеников нет в списке:\n\n"_s
                                  + rowErrorList(roster));
    }
    // The roster has to be in place before showPupils(), which fills the list from it and, through
    // the row change, the fields.
    m_roster = roster;
    // Only a preference: a conf.ini that cannot take it costs no class.
    classFolder().remember(path);
    // The design's width plus 8 + 240 + 8 = 256 pixels; the height stays the same.
    m_form.setFixedSize(m_designSize.width() + listLeftMargin + listWidth + listLeftMargin, m_designSize.height());
    m_list->show();
    m_progress->show();
    m_saved->clear();
    m_saved->show();
    m_closeButton->show();
    showPupils(m_roster.nextNotDone(-1));
    // The first pupil not done is in the fields: Enter starts on him.
    m_form.focusForward();
    return true;
}

void ClassPanel::close()
{
    // Emptied before the list, so that a row change caused by clearing finds no pupil in
    // showPupil() and leaves the fields alone.
    m_roster = ClassRoster();
    m_list->clear();
    m_list->hide();
    m_progress->hide();
    m_saved->hide();
    m_closeButton->hide();
    m_form.setFixedSize(m_designSize);
}

qsizetype ClassPanel::chosenPupil() const
{
    // List rows are created in the order of the roster's pupils, so the row number is also the
    // pupil's index there. Sorting or filtering the list would break this.
    return isOpen() ? m_list->currentRow() : -1;
}

// Both the line and the full name must match: after an edit of the file the same line may hold
// another pupil.
bool ClassPanel::choosePupil(int line, const StudentRecord &record)
{
    const QList<ClassPupil> &pupils = m_roster.pupils();
    for (qsizetype index = 0; index < pupils.size(); ++index) {
        const StudentRecord &each = pupils.at(index).record;
        if (pupils.at(index).line == line && fullName(each) == fullName(record)) {
            // With the signal blocked showPupil() does not run, so the choice moves in the list
            // while the fields keep what they hold.
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(int(index));
            return true;
        }
    }
    return false;
}

void ClassPanel::recordSaved(qsizetype pupil, const StudentRecord &used, const CharacteristicComposer::Answers &answers,
                             const QString &savedPath, const QString &savedPdfPath)
{
    if (!isOpen() || pupil < 0)
        return;
    // A copy taken before the write, as the name is still needed for the message after record()
    // has changed the roster.
    const StudentRecord listed = m_roster.pupils().value(pupil).record;
    const QString name = (listed.sex == StudentRecord::Sex::Girl ? u"Ученица: "_s : u"Ученик: "_s)
        + VisibleText::escaped(fullName(listed));
    // Writing into a changed file takes the teacher's consent. Without a change seen here, Refuse
    // goes to record(), so one that happens between this check and the write is not covered by any
    // consent.
    auto whenChanged = ClassRoster::WhenChanged::Refuse;
    if (m_roster.changedOnDisk()) {
        const auto answer = NamedMessageBox::show(
            &m_form, QMessageBox::Question, u"classChangedBox"_s,
            u"Файл класса "_s + shownPath(m_roster.path())
                + u" изменён после того, как программа его прочитала (например, в электронной таблице).\n\n"
                  u"Записать ответы в этот файл в его нынешнем виде? Другие изменения в нём сохранятся.\n\n"_s
                + name,
            QMessageBox::Yes | QMessageBox::No);
        // Closing the box counts as No. The class file is not written, and the same pupil stays
        // chosen and not advanced.
        if (answer != QMessageBox::Yes) {
            showPupils(pupil);
            return;
        }
        whenChanged = ClassRoster::WhenChanged::WriteIntoCurrent;
    }
    const Result recorded = m_roster.record(pupil, used, answers, QDir::toNativeSeparators(savedPath), whenChanged);
    if (!recorded) {
        NamedMessageBox::show(&m_form, QMessageBox::Critical, u"classWriteErrorBox"_s,
                              recorded.errorText() + u"\n\nХарактеристика сохранена в "_s + shownPath(savedPath)
                                  + u'.');
        showPupils(pupil);
        return;
    }
    // A result can be a success and still not durable: the teacher is warned, but the pupil counts
    // as recorded and the work moves on.
    if (!recorded.isDurable())
        NamedMessageBox::show(&m_form, QMessageBox::Warning, u"classWriteUnconfirmedBox"_s, recorded.errorText());
    // The search goes on from the index the roster reports after the write, not from pupil, which
    // was valid for the roster as it stood before.
    const qsizetype next = m_roster.nextNotDone(m_roster.recordedIndex());
    showPupils(next);
    QString saved = u"Сохранено: "_s + fullName(listed) + u" — «"_s + QFileInfo(savedPath).fileName() + u"»"_s;
    if (!savedPdfPath.isEmpty())
        saved += u" и «"_s + QFileInfo(savedPdfPath).fileName() + u"»"_s;
    // A negative next means that nobody is left, and at(next) is evaluated only in the other case.
    saved += next < 0 ? u". Все ученики класса готовы."_s
                      : u". Дальше: "_s + fullName(m_roster.pupils().at(next).record) + u'.';
    m_saved->setText(saved);
    m_saved->setToolTip(QDir::toNativeSeparators(savedPath));
}

// With five pupils, two of them done, the answer is 2 when pupil is one of the three not done, and
// 3 when pupil is done or is -1.
int ClassPanel::pupilsLeftBesides(qsizetype pupil) const
{
    int left = 0;
    for (qsizetype index = 0; index < m_roster.pupils().size(); ++index)
        left += index != pupil && !m_roster.isDone(index) ? 1 : 0;
    return left;
}

void ClassPanel::chooseClassFile()
{
    QFileDialog *dialog = classDialog();
    // The dialog is kept between uses, so the folder given when it was created would be out of
    // date; it is set anew each time.
    dialog->setDirectory(classFolder().start());
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString path = dialog->selectedFiles().value(0);
    if (!path.isEmpty())
        open(path);
}

// Rebuilds the whole list, marks and count included, then chooses a row. It serves after opening
// and after each attempt to record; -1 chooses nobody and leaves the fields as they are.
void ClassPanel::showPupils(qsizetype chosen)
{
    const QList<ClassPupil> &pupils = m_roster.pupils();
    {
        // Blocked only while the rows are replaced, so that no half-built list reaches
        // showPupil(). The block ends with this scope because setCurrentRow() below must signal:
        // that is what fills the fields. As clearing dropped the current row, choosing the same
        // number again still counts as a change.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        int done = 0;
        for (qsizetype index = 0; index < pupils.size(); ++index) {
            const bool isDone = m_roster.isDone(index);
            done += isDone ? 1 : 0;
            auto *item =
                new QListWidgetItem((isDone ? doneMark : QString()) + fullName(pupils.at(index).record), m_list);
            if (isDone)
                item->setToolTip(u"Характеристика сохранена: "_s + pupils.at(index).savedFile);
        }
        m_progress->setText(u"готово "_s + QString::number(done) + u" из "_s + QString::number(pupils.size()));
        m_progress->adjustSize();
    }
    // Every pupil done: the list stays without a choice until the teacher makes one.
    m_list->setCurrentRow(int(chosen));
}

void ClassPanel::showPupil(int row)
{
    // The list reports -1 when no row is current, and close() empties the roster before the list,
    // so both ends are checked.
    if (row < 0 || row >= m_roster.pupils().size())
        return;
    m_form.showPupil(m_roster.recordFor(row, m_form.fields()));
}

// Created at the first use and then reused; the form owns it as its parent.
QFileDialog *ClassPanel::classDialog()
{
    if (m_dialog)
        return m_dialog;
    m_dialog = new QFileDialog(&m_form, u"файл класса"_s, classFolder().start(),
                               u"файлы класса (*.csv *.txt);;все файлы (*)"_s);
    m_dialog->setObjectName(u"classDialog"_s);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setOptions(QFileDialog::DontUseNativeDialog);
    FileDialogCompletion::closeWithDialog(*m_dialog);
    return m_dialog;
}
