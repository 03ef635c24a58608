#include "checks/PlaceContext.h"

#include "checks/TextWords.h"
#include "student/StudentRecord.h"

PlaceContext PlaceContext::forRecord(const StudentRecord &record, const SpellChecker *spellChecker)
{
    PlaceContext context;
    context.firstName = record.FirstName.trimmed();
    context.spellChecker = spellChecker;
    for (const QString *field : {&record.Surname, &record.FirstName, &record.Patronymic, &record.BirthYear,
                                 &record.Grade, &record.School, &record.Address, &record.Director,
                                 &record.Teacher}) {
        for (const TextWords::Word &word : TextWords::find(*field))
            context.ownWords.append(field->mid(word.start, word.length));
    }
    return context;
}
