// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a long characteristic to the path given on the command line under a
// file size limit that ends the process halfway through the write, as a
// kill would. tst_characteristic runs it and looks at what is left.

#include "FileSizeLimit.h"
#include "document/CharacteristicFile.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    FileSizeLimit limit(4096, FileSizeLimit::Overrun::EndsTheProcess);
    if (!limit.isActive())
        return 3;
    CharacteristicFile(QString(100000, u'я')).save(arguments.at(1), CharacteristicFile::Encoding::Windows1251);
    return 0;
}
