// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test: a copy of the program recording into a class file, for the
// test of two copies at once. Records the pupils whose row index modulo
// STEP is OFFSET, each as soon as the last is written, and prints the line
// of every pupil it reports written.
//   stelmar-class-recorder CLASS.csv STEP OFFSET
#include "classes/ClassRoster.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    const int step = arguments.at(2).toInt();
    const int offset = arguments.at(3).toInt();
    QTextStream out(stdout);
    QTextStream err(stderr);
    ClassRoster roster = ClassRoster::open(arguments.at(1));
    if (!roster.isOpen()) {
        err << roster.status().errorText() << u'\n';
        return 2;
    }
    CharacteristicComposer::Answers answers{};
    answers.fill(1);
    for (qsizetype index = offset; index < roster.pupils().size(); index += step) {
        const ClassPupil pupil = roster.pupils().at(index);
        const Result recorded = roster.record(index, pupil.record, answers, pupil.record.Surname + u".doc"_s,
                                              ClassRoster::WhenChanged::WriteIntoCurrent);
        if (recorded)
            out << pupil.line << u'\n';
        else
            err << recorded.errorText() << u'\n';
        out.flush();
    }
    return 0;
}
