// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a fuzz target does when the code under test breaks a promise: it
// says which one and aborts, so that libFuzzer keeps the input.
class FuzzCheck
{
public:
    static void require(bool condition, const char *promise, const QString &detail = QString());
};
