// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drafts/DraftStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QuestionnaireWindow;

// Keeps the draft of the questionnaire on screen: written once after every
// answer, and after every pause in typing or in changing the checked option, so
// that a crash or a power cut loses at most the last few keys. A save
// removes it, together with the drafts the teacher chose not to take up.
class DraftKeeper : public QObject
{
    Q_OBJECT

public:
    // How long typing must pause before the draft is written.
    static constexpr int typingPauseMs = 1500;

    DraftKeeper();

    // The drafts to offer; each stays locked against another copy of the
    // program until it is saved, discarded or this program ends.
    DraftStore::Scan scan();
    // A draft offered at start and not taken up: kept until the next save.
    void refuse(const QString &path);
    // Starts keeping the draft of form, in the file path when it was taken
    // up from one, else in a new one.
    void watch(QuestionnaireWindow &form, const QString &classPath, int classLine, const QString &path = {});
    // The characteristic is saved: its draft and those refused go.
    void saved();
    // The teacher chose to leave without saving: the draft goes.
    void discarded();
    // The draft file of the questionnaire watched; empty before its first write.
    QString currentPath() const;

signals:
    // A draft has been written whole.
    void draftWritten();

private:
    void write();
    void forget();
    void remove(const QString &path);

    DraftStore m_store;
    QPointer<QuestionnaireWindow> m_form;
    QTimer m_typingPause;
    QString m_path;
    bool m_written = false;
    QString m_classPath;
    int m_classLine = 0;
    QStringList m_refused;
    QHash<QString, std::shared_ptr<QLockFile>> m_locks;
    // A failure is shown once, not after every key.
    bool m_failing = false;
    // A draft written but not confirmed durable: told once.
    bool m_toldUnconfirmed = false;
    QList<QMetaObject::Connection> m_connections;
};
