// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DesignFont.h"

#include <QEvent>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString designFamily = u"MS Sans Serif"_s;

} // namespace

QString DesignFont::family()
{
    static const QString found = [] {
        const QStringList families{designFamily, u"DejaVu Sans Condensed"_s, u"Liberation Sans Narrow"_s, u"Arial"_s,
                                   u"DejaVu Sans"_s};
        for (const QString &family : families) {
            // A look in the font list: unlike hasFamily(), no search of
            // aliases for a name that is not there.
            if (!QFontDatabase::styles(family).isEmpty())
                return family;
        }
        // None of them: the font system's own choice for the design's name.
        return designFamily;
    }();
    return found;
}

void DesignFont::install(QWidget &window)
{
    if (family() != designFamily)
        window.installEventFilter(new DesignFont(window));
}

DesignFont::DesignFont(QWidget &window)
    : QObject(&window)
{
}

bool DesignFont::eventFilter(QObject *watched, QEvent *event)
{
    // The design sets the window's font before it makes the controls, so the
    // family is replaced while the window is still empty.
    if (event->type() == QEvent::FontChange) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->font().family() == designFamily) {
            QFont font = window->font();
            font.setFamily(family());
            window->setFont(font);
        }
    }
    return QObject::eventFilter(watched, event);
}
