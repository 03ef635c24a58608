// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Result.h"

// Holds an outcome as two flags and a text; the three factories choose the combinations, so a
// failure still reads as durable.
Result::Result(bool ok, const QString &errorText, bool durable)
    : m_ok(ok)
    , m_durable(durable)
    , m_errorText(errorText)
{
}

Result Result::success()
{
    return Result(true, QString());
}

Result Result::failure(const QString &errorText)
{
    return Result(false, errorText);
}

Result Result::unconfirmed(const QString &errorText)
{
    // Counts as ok, so a caller that tests only the bool misses the warning.
    return Result(true, errorText, false);
}

bool Result::isOk() const
{
    return m_ok;
}

Result::operator bool() const
{
    return m_ok;
}

const QString &Result::errorText() const
{
    return m_errorText;
}

bool Result::isDurable() const
{
    return m_durable;
}
