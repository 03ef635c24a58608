// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The pupil's details as the data window captured them. Every field is free
// text and may be empty; nothing is parsed or checked.
struct StudentRecord
{
    enum class Sex { Boy, Girl };
    // How the characteristic is written: the draft, with bracketed endings
    // and masculine words for the teacher to correct, or the finished text.
    enum class Style { Draft, Finished };

    QString School;
    QString Teacher;
    QString Director;
    QString Grade;
    QString BirthYear;
    QString Address;
    QString Surname;
    QString FirstName;
    QString Patronymic;
    Sex sex = Sex::Boy;
    Style style = Style::Draft;
    // What the finished text says the characteristic is for ("по месту
    // требования" when empty).
    QString Purpose{};

    bool operator==(const StudentRecord &other) const = default;
};
