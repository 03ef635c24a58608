#pragma once

#include <QString>

// The pupil's details as the data window captured them. Every field is free
// text and may be empty; nothing is parsed or checked.
struct StudentRecord
{
    enum class Sex { Boy, Girl };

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

    bool operator==(const StudentRecord &other) const = default;
};
