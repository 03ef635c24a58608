// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Points the application's configuration and data folders away from the
// user's own, so that no test or tool run can read or replace a teacher's
// real conf.ini, backups or drafts.
class TestSettingsHome
{
public:
    // New, empty temporary folders where the system honours XDG_CONFIG_HOME,
    // XDG_CONFIG_DIRS and XDG_DATA_HOME; Qt's test locations elsewhere (call removeAll()
    // there for empty ones).
    static void isolate();
    // What every test and the programs the tests start do before anything
    // else (IsolatedSettings.cpp): nothing where CTest has set the XDG
    // folders already; on Windows, which has no such variables, Qt's test
    // locations, in a folder of this test's own, which the programs it
    // starts share and which goes when it ends.
    static void isolateWhereUnset();
    // Removes the application's configuration and data folders, which
    // isolate() has made the test's own.
    static void removeAll();
};
