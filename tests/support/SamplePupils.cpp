// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePupils.h"

using namespace Qt::Literals::StringLiterals;

StudentRecord samplePupil(StudentRecord::Sex sex, StudentRecord::Style style)
{
    // Only the surname, first name and patronymic depend on this, so that their endings agree with
    // the sex. All other texts are the same for both pupils, and the style is stored without
    // changing any of them.
    const bool girl = sex == StudentRecord::Sex::Girl;
    StudentRecord record;
    record.School = u"МОУ СОШ № 3"_s;
    record.Teacher = u"Белова Н. С."_s;
    record.Director = u"Громов А. И."_s;
    record.Grade = u"7 в"_s;
    record.BirthYear = u"2012"_s;
    record.Address = u"п. Лесной, ул. Мира, д. 4"_s;
    record.Surname = girl ? u"Орлова"_s : u"Орлов"_s;
    record.FirstName = girl ? u"Мария"_s : u"Пётр"_s;
    record.Patronymic = girl ? u"Игоревна"_s : u"Игоревич"_s;
    record.sex = sex;
    record.style = style;
    // As the data window has it until the teacher types another.
    record.Purpose = u"по месту требования"_s;
    return record;
}
