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
    // Removes the application's configuration and data folders, which
    // isolate() has made the test's own.
    static void removeAll();
};
