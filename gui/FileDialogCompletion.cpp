// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FileDialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

// Listens to the dialog's finished signal, which comes on accept and reject alike, and hides the
// popup of each completer then found among its children.
void FileDialogCompletion::closeWithDialog(QFileDialog &dialog)
{
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
        for (const QCompleter *completer : dialog.findChildren<QCompleter *>()) {
            if (QAbstractItemView *list = completer->popup())
                list->hide();
        }
    });
}
