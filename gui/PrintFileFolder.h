// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// While it lives, the print dialog's «Печать в файл (PDF)» suggests the
// file in folder (where characteristics are saved) instead of the home
// folder, keeping the file name the dialog made. A name the teacher has
// put in another folder stays as it is.
class PrintFileFolder : public QObject
{
    Q_OBJECT

public:
    explicit PrintFileFolder(const QString &folder, QObject *parent = nullptr);
    ~PrintFileFolder() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_folder;
};
