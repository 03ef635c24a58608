// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of the program's start-up, each a program of its own started as
// the program is: a bare window of the data window's size, the same with one
// label (the font system any window with text needs), and the data window's
// content built by hand.
//
//     stelmar-startup-floor bare|label|hand-built [FONT-FAMILY]
#include "HandBuiltForm1.h"

#include <QApplication>
#include <QLabel>

#include <memory>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::unique_ptr<QWidget> window;
    if (kind == u"hand-built"_s) {
        window = std::make_unique<HandBuiltForm1>(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    } else if (kind == u"bare"_s || kind == u"label"_s) {
        window = std::make_unique<QWidget>();
        window->resize(635, 363);
        if (kind == u"label"_s)
            new QLabel(u"Образовательное учр."_s, window.get());
    } else {
        return 2;
    }
    window->show();
    return application.exec();
}
