// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

// Answers the modal message boxes and dialogs a window opens, one after
// another, as a teacher would: each expected one is handed to its answer
// once it is on screen. One that was not expected is recorded and rejected,
// so that a wrong turn fails the test instead of hanging it.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalAnswerer();

    void expect(const QString &objectName, const Answer &answer);

    static Answer clickButton(QMessageBox::StandardButton button);
    static Answer clickButtonNamed(const QString &buttonName);
    // Types path into the dialog's file name box and confirms it.
    static Answer saveAs(const QString &path);
    // Types path into an open dialog's file name box and opens it.
    static Answer openFile(const QString &path);
    static Answer cancel();
    // Presses key where the focus is in the modal, as on a keyboard.
    static Answer pressKey(Qt::Key key);

    // Every expected modal came and was answered, and no other.
    bool allAnswered() const;
    QStringList unexpected() const;
    QStringList pending() const;
    // The text of the message boxes answered, in order.
    QStringList messages() const;

private:
    static Answer chooseFile(const QString &path, int button);
    void poll();

    // How long a modal may take to become the active window.
    static constexpr qint64 neverActiveAfterMs = 30000;

    QTimer m_timer;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_waitingSince;
    QList<QPair<QString, Answer>> m_expected;
    QStringList m_unexpected;
    QStringList m_messages;
};
