#include "gui/DesignFont.h"

#include <QFont>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

void DesignFont::install()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(u"MS Sans Serif"_s, {u"DejaVu Sans Condensed"_s, u"Liberation Sans Narrow"_s,
                                                        u"Arial"_s, u"DejaVu Sans"_s});
        return true;
    }();
    Q_UNUSED(installed);
}
