// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DraftKeeper.h"

#include "gui/MemoTextBuffer.h"
#include "gui/NamedMessageBox.h"
#include "gui/QuestionnaireWindow.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLockFile>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

DraftKeeper::DraftKeeper()
{
    // Each change of the text starts the timer anew: keys at 0, 1000 and 2000 ms give one write,
    // at 3500 ms.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(typingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &DraftKeeper::write);
}

DraftStore::Scan DraftKeeper::scan()
{
    const DraftStore::Scan scan = m_store.scan();
    // Keeping the shared pointer keeps the lock held after the caller has dropped the scan.
    for (const DraftStore::Found &found : scan.drafts)
        m_locks.insert(found.path, found.lock);
    return scan;
}

void DraftKeeper::refuse(const QString &path)
{
    m_refused.append(path);
}

void DraftKeeper::watch(QuestionnaireWindow &form, const QString &classPath, int classLine, const QString &path)
{
    forget();
    m_form = &form;
    m_classPath = classPath;
    m_classLine = classLine;
    m_written = !path.isEmpty();
    m_path = m_written ? path : m_store.newDraftPath();
    if (!m_locks.contains(m_path))
        m_locks.insert(m_path, DraftStore::lock(m_path));
    QPlainTextEdit *memo = form.memo();
    QButtonGroup *options = form.optionGroup();
    m_connections = {
        connect(&form, &QuestionnaireWindow::answered, this, &DraftKeeper::write),
        // A checked option is kept by the next write: the forward press, or
        // the pause after it, whichever comes first, so that one answer
        // costs one write.
        connect(options, &QButtonGroup::idToggled, this,
                [this](int, bool checked) {
                    if (checked)
                        m_typingPause.start();
                }),
        connect(memo, &QPlainTextEdit::textChanged, &m_typingPause, qOverload<>(&QTimer::start)),
    };
}

void DraftKeeper::saved()
{
    // Both paths are copied because forget() clears them. The lock is dropped even when no draft
    // was written, as watch() took it for the new path.
    const QString path = m_written ? m_path : QString();
    const QString watched = m_path;
    forget();
    if (!path.isEmpty())
        m_store.remove(path);
    m_locks.remove(watched);
    for (const QString &refused : std::as_const(m_refused))
        remove(refused);
    m_refused.clear();
}

// Unlike saved(), this leaves the refused drafts for the next save.
void DraftKeeper::discarded()
{
    const QString path = m_written ? m_path : QString();
    const QString watched = m_path;
    forget();
    if (!path.isEmpty())
        m_store.remove(path);
    m_locks.remove(watched);
}

void DraftKeeper::remove(const QString &path)
{
    m_store.remove(path);
    // The draft goes first, then its lock: no other copy finds it unlocked.
    m_locks.remove(path);
}

QString DraftKeeper::currentPath() const
{
    return m_written ? m_path : QString();
}

void DraftKeeper::write()
{
    if (!m_form)
        return;
    m_typingPause.stop();
    QuestionnaireWindow &form = *m_form;
    QPlainTextEdit *memo = form.memo();
    Draft draft;
    draft.record = form.record();
    draft.classPath = m_classPath;
    draft.classLine = m_classLine;
    draft.questionnaire = form.questionnaire().state();
    draft.checkedOption = form.checkedOption();
    draft.text = MemoTextBuffer(*memo).text();
    draft.cursorPosition = memo->textCursor().position();
    draft.savedAt = QDateTime::currentDateTimeUtc();

    // Without the lock (its folder unwritable) the draft is still written:
    // losing it to a crash would be worse than a second copy offering it.
    const Result written = m_store.write(m_path, draft);
    if (written) {
        m_written = true;
        m_failing = false;
        emit draftWritten();
        // Written after a pause or an answer, never amid keys; and once a
        // run of the program: a disk that does not confirm one draft will
        // not confirm the next.
        if (!written.isDurable() && !m_toldUnconfirmed) {
            m_toldUnconfirmed = true;
            NamedMessageBox::show(&form, QMessageBox::Warning, u"draftUnconfirmedBox"_s,
                                  written.errorText()
                                      + u"\n\nЕсли компьютер внезапно выключится, характеристика может не "
                                        u"восстановиться: сохраните её, как только закончите. Это сообщение "
                                        u"больше не появится, пока программа открыта."_s);
        }
        return;
    }
    if (m_failing)
        return;
    m_failing = true;
    NamedMessageBox::show(&form, QMessageBox::Warning, u"draftErrorBox"_s,
                          written.errorText()
                              + u".\n\nЕсли программа закроется до сохранения, характеристика не восстановится."_s);
}

void DraftKeeper::forget()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_typingPause.stop();
    m_form = nullptr;
    m_path.clear();
    m_written = false;
    m_failing = false;
}
