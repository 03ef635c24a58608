// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/PrintFileFolder.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

PrintFileFolder::PrintFileFolder(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
    qApp->installEventFilter(this);
}

PrintFileFolder::~PrintFileFolder()
{
    qApp->removeEventFilter(this);
}

bool PrintFileFolder::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QPrintDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog)
        return false;
    // The dialog's own field for the file's name; it fills it on showing
    // with the home folder or the program's working folder, and on some
    // platforms the document's name.
    auto *name = dialog->findChild<QLineEdit *>(u"filename"_s);
    if (!name || name->text().isEmpty())
        return false;
    const QString shown = QDir::fromNativeSeparators(name->text());
    const bool folderOnly = shown.endsWith(u'/');
    const QString folder = QDir::cleanPath(folderOnly ? shown : QFileInfo(shown).absolutePath());
    if (folder != QDir::cleanPath(QDir::homePath()) && folder != QDir::cleanPath(QDir::currentPath()))
        return false;
    const QString documentName = dialog->printer() ? dialog->printer()->docName() : QString();
    const QString fileName = folderOnly ? documentName + u".pdf"_s : QFileInfo(shown).fileName();
    if (!fileName.isEmpty() && fileName != u".pdf"_s)
        name->setText(QDir::toNativeSeparators(QDir(m_folder).filePath(fileName)));
    return false;
}
