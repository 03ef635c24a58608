#pragma once

// Points the application's configuration folder away from the user's own, so
// that no test or tool run can read or replace a teacher's real conf.ini.
class TestSettingsHome
{
public:
    // A new, empty temporary folder where the system honours XDG_CONFIG_HOME;
    // Qt's test locations elsewhere (call removeAll() there for an empty one).
    static void isolate();
    // Removes the application's configuration folder, which isolate() has
    // made the test's own.
    static void removeAll();
};
