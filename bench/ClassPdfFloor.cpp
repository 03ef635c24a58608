// SPDX-License-Identifier: GPL-3.0-or-later
// The class PDF's floor, a program of its own: the memory of one file, the
// class file read and its first pupil's text in one QTextDocument printed
// by one QPdfWriter into one file. Prints its peak resident memory in KiB.
// Usage: stelmar-class-pdf-floor CLASS.csv OUT.pdf
#include "classes/ClassFile.h"
#include "document/CharacteristicLayout.h"
#include "questionnaire/CharacteristicComposer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const ClassFile classFile = ClassFile::read(QString::fromLocal8Bit(argv[1]));
    QTextDocument document;
    document.setDefaultFont(CharacteristicLayout::bodyFont());
    if (classFile.pupils().isEmpty())
        return 1;
    const ClassPupil &pupil = classFile.pupils().first();
    document.setPlainText(CharacteristicComposer::compose(pupil.record, pupil.answers));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QPdfWriter writer(&file);
    writer.setPageLayout(CharacteristicLayout::pageLayout());
    document.print(&writer);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
