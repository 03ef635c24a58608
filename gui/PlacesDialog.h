// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/Place.h"

#include <QDialog>

#include <optional>

class QListWidget;

// The places left in the characteristic, listed for the teacher: choosing
// one closes the list so that the memo can show it. Before saving or
// printing, the list also offers to go on with the text as it is.
class PlacesDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose { Review, BeforeSaving, BeforePrinting };

    // The places of text; note, when not empty, says what the list cannot
    // show (no dictionary).
    PlacesDialog(const Places &places, const QString &text, Purpose purpose, const QString &note,
                 QWidget *parent = nullptr);

    // The place chosen, once the dialog has closed on one.
    std::optional<Place> chosenPlace() const;
    // Whether the teacher chose to save or print with the places left.
    bool savesAsItIs() const;

private:
    void goToCurrent();

    Places m_places;
    QListWidget *m_list = nullptr;
    std::optional<Place> m_chosen;
    bool m_savesAsItIs = false;
};
