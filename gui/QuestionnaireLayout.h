// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

// Where the questionnaire window's controls stand at any size. At the
// design size every control is where the design puts it. A larger window
// gives the memo the extra width and height; the controls below the memo
// keep their distance from the bottom edge, the finishing buttons from the
// bottom right corner, and the option texts get the extra width.
//
// An option text that would run past the window's right edge wraps within
// the window, in the space below it down to the next option, so no other
// control moves.
class QuestionnaireLayout : public QObject
{
    Q_OBJECT

public:
    // Reads the design geometry of window's controls; call after the design
    // is set up. A control made later is taken where it stands at the design
    // size and moves with the controls below the memo, unless it is anchored
    // to the corner. optionLabels are the five option texts, top to bottom;
    // below is the control under the last.
    QuestionnaireLayout(QWidget *window, QWidget *panel, QWidget *memo, const QList<QWidget *> &cornerControls,
                        const QList<QLabel *> &optionLabels, QWidget *below);

    // control keeps its distance from the bottom right corner, as the
    // finishing buttons do.
    void anchorToCorner(QWidget *control);

    // Shows text in the option label, on one line if it fits, else wrapped.
    void showOption(QLabel *label, const QString &text);

    // The room a wrapped option text has: from its top to the next option.
    int roomBelow(const QLabel *label) const;
    // The blank kept between an option text and the window's right edge.
    static constexpr int rightMargin = 8;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void fit(QLabel *label);
    void learnNewControls();

    QWidget *m_window;
    QWidget *m_panel;
    QWidget *m_memo;
    QList<QWidget *> m_cornerControls;
    QList<QLabel *> m_optionLabels;
    QSize m_designSize;
    // The size the controls were last placed for.
    QSize m_placedSize;
    QHash<QWidget *, QRect> m_design;
    QHash<const QLabel *, int> m_room;
};
