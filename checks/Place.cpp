#include "checks/Place.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct KindNames
{
    Place::Kind kind;
    QStringView key;
    QStringView name;
};

const std::array<KindNames, 6> kindNames = {{
    {Place::Kind::Blank, u"blank", u"пропуск"},
    {Place::Kind::Choice, u"choice", u"окончание или выбор"},
    {Place::Kind::UndeclinedName, u"undeclined-name", u"имя не склонено"},
    {Place::Kind::UnsureName, u"unsure-name", u"проверьте склонение имени"},
    {Place::Kind::OtherFirstName, u"other-name", u"чужое имя"},
    {Place::Kind::UnknownWord, u"unknown-word", u"незнакомое слово"},
}};

const KindNames &namesOf(Place::Kind kind)
{
    return *std::find_if(kindNames.cbegin(), kindNames.cend(),
                         [kind](const KindNames &names) { return names.kind == kind; });
}

} // namespace

QString Place::kindName(Kind kind)
{
    return namesOf(kind).name.toString();
}

QString Place::kindKey(Kind kind)
{
    return namesOf(kind).key.toString();
}

QString Place::description() const
{
    return u"строка "_s + QString::number(line) + u", знак "_s + QString::number(column) + u": "_s + kindName(kind)
        + u" «"_s + text + u"»"_s;
}
