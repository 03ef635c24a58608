// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

// The teacher's guide in a window of the program's own, opened with F1 from
// either window: the Markdown of the guide as installed with the program,
// with its pictures, read from the disk, so that it works offline.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // The guide's first page, README.md: installed beside the program
    // (share/stelmar/help/guide/ next to bin/), or in the data folders
    // ($XDG_DATA_DIRS/stelmar/help/guide/); empty when there is none.
    static QString guidePath();

    // Shows the guide from its start, raised above the other windows.
    void showGuide();
    QTextBrowser *browser() const;

private:
    QTextBrowser *m_browser = nullptr;
};
