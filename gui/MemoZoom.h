// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PreferencesFile.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

class QWidget;

// The memo's text size, which the teacher changes with Ctrl and the mouse
// wheel over the memo, or Ctrl+= (Ctrl++), Ctrl+− and Ctrl+0 (back to the
// design's size) anywhere in the window. conf.ini remembers it in a
// section of its own for the next run.
class MemoZoom : public QObject
{
    Q_OBJECT

public:
    static constexpr int smallest = 6;
    static constexpr int largest = 36;

    static QString sectionName();

    MemoZoom(QPlainTextEdit *memo, QWidget *window,
             const PreferencesFile &preferences = PreferencesFile(sectionName()));
    ~MemoZoom() override;

    int pointSize() const;
    void setPointSize(int pointSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollTo(int position);
    void store();

    // The memo goes before this, with the window's other children; the size
    // to store is kept here.
    QPointer<QPlainTextEdit> m_memo;
    int m_designPointSize;
    int m_pointSize;
    PreferencesFile m_preferences;
    // A turn of the wheel is many steps: the size is stored once it settles.
    QTimer m_storeTimer;
};
