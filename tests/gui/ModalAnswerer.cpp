// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Watches the application for an active modal widget every 5 ms and hands it to the next answer in
// a queue. The timer keeps firing inside the event loop a modal's exec() runs, so the test can be
// answered while its own call is still blocked. The static methods only build closures; nothing is
// clicked or typed until poll runs one. A test therefore queues its expectations before the step
// that opens the modals, in the order they will appear, and afterwards reads allAnswered, or
// unexpected and pending to see what went wrong.
ModalAnswerer::ModalAnswerer()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(5);
}

void ModalAnswerer::expect(const QString &objectName, const Answer &answer)
{
    m_expected.append({objectName, answer});
}

// On a modal that is not a message box, or lacks the button, the answer does nothing; poll then
// finds the modal still visible and records it as left open.
ModalAnswerer::Answer ModalAnswerer::clickButton(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(button))
            QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

ModalAnswerer::Answer ModalAnswerer::clickButtonNamed(const QString &buttonName)
{
    return [buttonName](QWidget *modal) {
        if (auto *button = modal->findChild<QAbstractButton *>(buttonName))
            QTest::mouseClick(button, Qt::LeftButton);
    };
}

ModalAnswerer::Answer ModalAnswerer::saveAs(const QString &path)
{
    return chooseFile(path, QDialogButtonBox::Save);
}

ModalAnswerer::Answer ModalAnswerer::openFile(const QString &path)
{
    return chooseFile(path, QDialogButtonBox::Open);
}

// Shared by saveAs and openFile, which differ only in the button pressed. That is passed as an int
// and turned back into a StandardButton in the closure.
ModalAnswerer::Answer ModalAnswerer::chooseFile(const QString &path, int button)
{
    return [path, button](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // fileNameEdit and buttonBox are the names Qt's own file dialog gives these widgets, so
        // the answer works on that dialog and not on a native one.
        auto *fileName = modal->findChild<QLineEdit *>(u"fileNameEdit"_s);
        if (!dialog || !fileName)
            return;
        // Typed key by key, the name would open the completer's popup.
        fileName->setText(path);
        auto *buttons = modal->findChild<QDialogButtonBox *>(u"buttonBox"_s);
        const auto which = QDialogButtonBox::StandardButton(button);
        if (buttons && buttons->button(which))
            QTest::mouseClick(buttons->button(which), Qt::LeftButton);
    };
}

ModalAnswerer::Answer ModalAnswerer::cancel()
{
    return [](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

ModalAnswerer::Answer ModalAnswerer::pressKey(Qt::Key key)
{
    return [key](QWidget *modal) {
        QWidget *focused = QApplication::focusWidget();
        // Without a focused widget inside the modal the key goes to the modal itself, never to a
        // window behind it.
        QTest::keyClick(focused && modal->isAncestorOf(focused) ? focused : modal, key);
    };
}

bool ModalAnswerer::allAnswered() const
{
    return m_expected.isEmpty() && m_unexpected.isEmpty();
}

QStringList ModalAnswerer::unexpected() const
{
    return m_unexpected;
}

QStringList ModalAnswerer::pending() const
{
    QStringList names;
    for (const auto &expected : m_expected)
        names += expected.first;
    return names;
}

QStringList ModalAnswerer::messages() const
{
    return m_messages;
}

// Handles at most one modal a tick: wait for it to become active, match it with the head of the
// queue, answer it, then make sure it closed.
void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Answered once it has the keyboard, as by a teacher: a name set in a
    // file dialog not yet active leaves its earlier file selected, which a
    // slow machine then saves to. One that never gets it fails the test.
    if (modal != m_waitingFor) {
        // The wait is timed from the first tick that sees this modal. m_waitingFor is a QPointer,
        // so it turns null if the modal is destroyed meanwhile.
        m_waitingFor = modal;
        m_waitingSince.start();
    }
    if (!modal->isActiveWindow()) {
        if (!m_waitingSince.hasExpired(neverActiveAfterMs))
            return;
        m_unexpected += modal->objectName() + u" (never active)"_s;
        m_waitingFor = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        return;
    }
    // The same dialog shown again waits anew.
    m_waitingFor = nullptr;
    // Read before the answer runs, since the answer closes the box. The text of a box rejected
    // below as unexpected is kept too.
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        m_messages += box->text();
    // Only the head of the queue is compared. On a mismatch it stays queued, so pending still
    // names the modal that should have come.
    if (m_expected.isEmpty() || m_expected.first().first != modal->objectName()) {
        m_unexpected += modal->objectName();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        return;
    }
    const Answer answer = m_expected.takeFirst().second;
    // A dialog that is accepted or rejected hides at once, which is why visibility can be tested
    // right after the answer.
    answer(modal);
    // An answer that did not close the modal would hold the test forever.
    if (modal->isVisible()) {
        m_unexpected += modal->objectName() + u" (left open)"_s;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }
}
