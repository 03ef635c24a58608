// SPDX-License-Identifier: GPL-3.0-or-later
#include "HandBuiltForm1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the tables below: a child's text and its rectangle in pixels, measured from the
// window's top left corner.
struct Place
{
    int x, y, width, height;
    QString text;
};

} // namespace

HandBuiltForm1::HandBuiltForm1(const QString &fontFamily)
{
    setWindowTitle(u"Стелмар"_s);
    // No layout manages the children, so a resize would not move them. The fixed size has to hold
    // the widest one: the address edit ends at 8 + 617 = 625 of 635.
    setFixedSize(635, 363);
    move(58, 84);
    // Starting from the window's own palette keeps the roles not set here. The children inherit
    // the result: white for the labels, blue for the text typed into the edits.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Text, Qt::blue);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(QFont(fontFamily, 8));
    QFont bold = font();
    bold.setBold(true);
    // Copied after bold is set, so the buttons are bold as well, at 10 points instead of 8.
    QFont button = bold;
    button.setPointSize(10);

    const Place labels[] = {{16, 16, 134, 13, u"Образовательное учр."_s},
                            {16, 64, 50, 13, u"Педагог"_s},
                            {16, 95, 63, 13, u"Директор "_s},
                            {16, 128, 45, 13, u"ученик:"_s},
                            {16, 156, 57, 13, u"Фамилия"_s},
                            {16, 175, 26, 13, u"Имя"_s},
                            {16, 195, 56, 13, u"Отчество"_s},
                            {16, 222, 36, 13, u"класс"_s},
                            {16, 248, 87, 13, u"год рождения "_s},
                            {16, 272, 107, 13, u"Домашний адрес:"_s},
                            {16, 328, 22, 13, u"пол"_s}};
    for (const Place &place : labels) {
        auto *label = new QLabel(place.text, this);
        label->setFont(bold);
        label->move(place.x, place.y);
        // Sizes the label to its text, so the width and height in the table go unused for labels.
        // It comes after setFont because the bold font changes the size needed.
        label->adjustSize();
    }
    const Place edits[] = {{184, 16, 321, 21, u"МОУ СОШ № "_s},
                           {184, 64, 121, 21, u"Кузнецова Т. А."_s},
                           {184, 88, 121, 21, u"Смирнов В. Н."_s},
                           {184, 144, 121, 21, u"Воронцов"_s},
                           {184, 168, 121, 21, u"Алексей"_s},
                           {184, 192, 121, 21, u"Николаевич"_s},
                           {184, 216, 33, 21, u"10 б"_s},
                           {184, 240, 33, 21, u"1991"_s},
                           {8, 296, 617, 21, u"с. Заречное, ул. Садовая, д. 12"_s}};
    for (const Place &place : edits) {
        auto *edit = new QLineEdit(place.text, this);
        edit->setFont(bold);
        edit->setGeometry(place.x, place.y, place.width, place.height);
    }
    // Radio buttons with the same parent exclude each other, so these two need no button group.
    // Neither is checked at the start.
    auto *boy = new QRadioButton(u"муж"_s, this);
    boy->setFont(bold);
    boy->setGeometry(56, 328, 57, 17);
    auto *girl = new QRadioButton(u"жен"_s, this);
    girl->setFont(bold);
    girl->setGeometry(128, 328, 57, 17);
    auto *finished = new QCheckBox(u"готовый текст"_s, this);
    finished->setFont(bold);
    finished->setGeometry(240, 328, 129, 17);
    auto *classButton = new QPushButton(u"класс…"_s, this);
    classButton->setFont(button);
    classButton->setGeometry(456, 328, 80, 25);
    auto *forward = new QPushButton(u"вперёд"_s, this);
    forward->setFont(button);
    forward->setGeometry(544, 328, 75, 25);
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(u":/picture.jpg"_s));
    picture->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    // The pixmap is not scaled, so whatever exceeds 201 by 249 is cut off at the right and bottom.
    // The label ends at 40 + 249 = 289, just above the address edit at 296.
    picture->setGeometry(384, 40, 201, 249);
}
