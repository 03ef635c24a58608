#include "checks/Place.h"

using namespace Qt::Literals::StringLiterals;

QString Place::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Blank:
        return u"пропуск"_s;
    case Kind::Choice:
        return u"окончание или выбор"_s;
    case Kind::UndeclinedName:
        return u"имя не склонено"_s;
    case Kind::OtherFirstName:
        return u"чужое имя"_s;
    case Kind::UnknownWord:
        return u"незнакомое слово"_s;
    }
    return QString();
}

QString Place::kindKey(Kind kind)
{
    switch (kind) {
    case Kind::Blank:
        return u"blank"_s;
    case Kind::Choice:
        return u"choice"_s;
    case Kind::UndeclinedName:
        return u"undeclined-name"_s;
    case Kind::OtherFirstName:
        return u"other-name"_s;
    case Kind::UnknownWord:
        return u"unknown-word"_s;
    }
    return QString();
}

QString Place::description() const
{
    return u"строка "_s + QString::number(line) + u", знак "_s + QString::number(column) + u": "_s
           + kindName(kind) + u" «"_s + text + u"»"_s;
}
