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
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // The teacher's word list lives under the data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
#else
    QStandardPaths::setTestModeEnabled(true);
#endif
}

void TestSettingsHome::removeAll()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
    else
        QFile::remove(folder);
}
