#pragma once

#include <QString>

// The outcome of an operation that can fail: success, or an error text meant
// for the user. The core returns these; the windows show them.
class Result
{
public:
    static Result success();
    static Result failure(const QString &errorText);

    bool isOk() const;
    explicit operator bool() const;
    const QString &errorText() const;

    bool operator==(const Result &other) const = default;

private:
    Result(bool ok, const QString &errorText);

    bool m_ok;
    QString m_errorText;
};
