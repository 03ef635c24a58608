// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupil/OneLineText.h"

using namespace Qt::Literals::StringLiterals;

QString OneLineText::from(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        switch (character.unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            line += u' ';
            break;
        case u'\n':
        case u'\t':
        case u'\v':
        case u'\f':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            line += u' ';
            break;
        default:
            // Any other control character (a bell, an escape, DEL, the C1
            // controls) would go unseen into the saved text.
            line += character.category() == QChar::Other_Control ? QChar(u' ') : character;
        }
    }
    return line;
}

StudentRecord OneLineText::from(StudentRecord record)
{
    for (QString *text : {&record.School, &record.Teacher, &record.Director, &record.Grade, &record.BirthYear,
                          &record.Address, &record.Surname, &record.FirstName, &record.Patronymic, &record.Purpose})
        *text = from(*text);
    return record;
}
