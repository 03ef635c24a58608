// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/PlacesDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lists the places of a text that still need filling or checking, and lets the user jump to one,
// go on regardless or return to editing. The constructor fills the list and wires each button;
// goToCurrent turns the selected row back into a place. Jumping and going on both close the dialog
// as accepted, so a caller tells them apart through chosenPlace and savesAsItIs once it has
// closed. Turning back leaves both at their starting values.
QString headingStart(PlacesDialog::Purpose purpose)
{
    switch (purpose) {
    case PlacesDialog::Purpose::BeforeSaving:
        return u"Перед сохранением: в"_s;
    case PlacesDialog::Purpose::BeforePrinting:
        return u"Перед печатью: в"_s;
    case PlacesDialog::Purpose::Review:
        break;
    }
    return u"В"_s;
}

} // namespace

PlacesDialog::PlacesDialog(const Places &places, const QString &text, Purpose purpose, const QString &note,
                           QWidget *parent)
    : QDialog(parent)
    , m_places(places)
{
    setObjectName(u"placesDialog"_s);
    setWindowTitle(u"Что осталось заполнить"_s);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(this);
    heading->setObjectName(u"placesHeading"_s);
    heading->setWordWrap(true);
    // With nothing left, the purpose plays no part in the heading. Otherwise headingStart ends on
    // the preposition that the shared rest of the sentence continues, so the two have to be
    // changed together.
    if (places.isEmpty()) {
        heading->setText(
            u"В характеристике не осталось пропусков, окончаний на выбор, чужих имён и незнакомых слов."_s);
    } else {
        heading->setText(headingStart(purpose)
                         + u" характеристике остались места, которые нужно заполнить или проверить ("_s
                         + QString::number(places.size())
                         + u"). Выберите место, чтобы перейти к нему в тексте. Абзацы считаются, как в файле: "
                           u"абзац — это текст до нажатия Enter, на экране он может занимать несколько строк."_s);
    }
    layout->addWidget(heading);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"placesList"_s);
    // Rows keep the order of places, unsorted, because goToCurrent uses the row number as the
    // index into m_places.
    for (const Place &place : places) {
        m_list->addItem(place.description(text));
        // A contradiction's two sentences are wider than the list.
        m_list->item(m_list->count() - 1)->setToolTip(place.description(text));
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);

    if (!note.isEmpty()) {
        auto *noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(u"placesNote"_s);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *goTo = buttons->addButton(u"Перейти к месту"_s, QDialogButtonBox::AcceptRole);
    goTo->setObjectName(u"goToPlaceButton"_s);
    goTo->setEnabled(!places.isEmpty());
    connect(goTo, &QPushButton::clicked, this, &PlacesDialog::goToCurrent);
    if (purpose != Purpose::Review) {
        const QString asItIs = purpose == Purpose::BeforePrinting ? u"Печатать как есть"_s : u"Сохранить как есть"_s;
        QPushButton *saveAsItIs = buttons->addButton(asItIs, QDialogButtonBox::DestructiveRole);
        saveAsItIs->setObjectName(u"saveAsItIsButton"_s);
        // The flag is set before accept, so that whatever reacts to the dialog's closing already
        // sees it; m_chosen stays empty on this path.
        connect(saveAsItIs, &QPushButton::clicked, this, [this] {
            m_savesAsItIs = true;
            accept();
        });
    }
    QPushButton *back = buttons->addButton(u"Вернуться к правке"_s, QDialogButtonBox::RejectRole);
    back->setObjectName(u"closePlacesButton"_s);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::itemActivated, this, &PlacesDialog::goToCurrent);
    goTo->setDefault(true);
    m_list->setFocus();
    resize(760, 360);
}

std::optional<Place> PlacesDialog::chosenPlace() const
{
    return m_chosen;
}

bool PlacesDialog::savesAsItIs() const
{
    return m_savesAsItIs;
}

void PlacesDialog::goToCurrent()
{
    const int row = m_list->currentRow();
    // An empty list has no current row, which Qt reports as -1; the dialog then stays open. With
    // three places, rows 0 to 2 pass.
    if (row < 0 || row >= m_places.size())
        return;
    m_chosen = m_places.at(row);
    accept();
}
