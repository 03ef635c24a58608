// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <QProcess>
#include <QStringList>

int ChildProcess::run(const std::string &program, const std::vector<std::string> &arguments)
{
    QStringList argumentList;
    for (const std::string &argument : arguments)
        argumentList.append(QString::fromStdString(argument));
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), argumentList);
    // The wait has no time limit, so a program that never ends blocks the caller. A failed start
    // shows as false here, a crash only in exitStatus, so both are tested before exitCode is read.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
