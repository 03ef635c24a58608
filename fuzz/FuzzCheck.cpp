// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

// Returns at once when the promise holds; otherwise prints the promise and any detail to stderr,
// then aborts.
void FuzzCheck::require(bool condition, const char *promise, const QString &detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    std::abort();
}
