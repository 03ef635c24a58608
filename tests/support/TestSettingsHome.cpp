// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSettingsHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_ANDROID)
// Qt's test locations are one folder for every test of the user, where
// parallel tests would meet: each test, and the programs it starts, which
// inherit the name, get an organisation of their own below it.
const char ownFolderVariable[] = "STELMAR_TEST_SETTINGS";

void removeOwnFolders()
{
    for (const auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::AppDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // <test location>/<organisation>/<application>
        const QString organisation = QFileInfo(folder).absolutePath();
        if (QFileInfo(organisation).fileName() == qEnvironmentVariable(ownFolderVariable))
            QDir(organisation).removeRecursively();
    }
}
#endif

} // namespace

void TestSettingsHome::isolate()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    static QTemporaryDir home;
    static QTemporaryDir data;
    static QTemporaryDir system;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // No school-wide conf.ini of the machine the tests run on.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    // The teacher's word list, the backups and the drafts live under the data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
#else
    QStandardPaths::setTestModeEnabled(true);
    if (!qEnvironmentVariableIsSet(ownFolderVariable)) {
        // Short: the paths below it come back in messages, which break a
        // long run of letters.
        qputenv(ownFolderVariable, "stelmar-" + QByteArray::number(QCoreApplication::applicationPid()));
        // Only the test that named the folders removes them.
        qAddPostRoutine(removeOwnFolders);
    }
    QCoreApplication::setOrganizationName(qEnvironmentVariable(ownFolderVariable));
#endif
}

void TestSettingsHome::isolateWhereUnset()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // CTest gives each test its own XDG folders.
    if (!qEnvironmentVariableIsSet("XDG_CONFIG_HOME") || !qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        isolate();
#else
    isolate();
#endif
}

void TestSettingsHome::removeAll()
{
    for (const auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::AppDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
        else
            QFile::remove(folder);
    }
}
