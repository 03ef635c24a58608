// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Runs a program to its end, as a shell would, with its output discarded.
class ChildProcess
{
public:
    // The exit status, or -1 when the program could not be started or did
    // not exit normally.
    static int run(const std::string &program, const std::vector<std::string> &arguments);
};
