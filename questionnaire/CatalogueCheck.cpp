// SPDX-License-Identifier: GPL-3.0-or-later
// Checks catalogue.json when the project builds: a row that the program
// could not use fails the build, with the place and the fault in Russian.
#include "questionnaire/CatalogueData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        err << "usage: stelmar-catalogue-check catalogue.json\n";
        return 2;
    }
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        err << arguments.at(1) << u": "_s << file.errorString() << u'\n';
        return 1;
    }
    QString error;
    if (!CatalogueData::parse(file.readAll(), &error)) {
        err << arguments.at(1) << u": "_s << error << u'\n';
        return 1;
    }
    return 0;
}
