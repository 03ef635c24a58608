// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test and every program a test starts (not through the
// support library, whose unused objects the linker drops), so that none of
// them reads or writes the user's own conf.ini, backups or drafts, also
// where the system ignores the XDG variables CTest sets. It also lets a test
// start its own program as a holder of a lock (TestFiles::startHolder).
#include "TestSettingsHome.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void isolateSettings()
{
    // Started by TestFiles::startHolder(): it only holds on, as another
    // running copy of a program would.
    if (const int seconds = qEnvironmentVariableIntValue("STELMAR_TEST_HOLD"); seconds > 0) {
        std::fputs("started\n", stdout);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::_Exit(0);
    }
#ifdef Q_OS_WIN
    // A test that crashes or aborts ends with a status and its message on
    // the console, instead of waiting for a click on a box no one sees.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#endif
    TestSettingsHome::isolateWhereUnset();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(isolateSettings)
