// Linked into every test and every program a test starts (not through the
// support library, whose unused objects the linker drops), so that none of
// them reads or writes the user's own conf.ini, backups or drafts, also
// where the system ignores the XDG variables CTest sets.
#include "TestSettingsHome.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void isolateSettings()
{
#ifdef Q_OS_WIN
    // A test that crashes or aborts ends with a status and its message on
    // the console, instead of waiting for a click on a box no one sees.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#endif
    TestSettingsHome::isolateWhereUnset();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(isolateSettings)
