#include "TestSettingsHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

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
