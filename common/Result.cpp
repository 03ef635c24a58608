/*
 * Builds outcomes through two factories over a private constructor; the flag alone decides
 * success, so a failure with empty text stays a failure.
 */
#include "common/Result.h"

Result::Result(bool ok, const QString &errorText)
    : m_ok(ok)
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
