// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The outcome of an operation that can fail: success, or an error text meant
// for the user. The core returns these; the windows show them. A write can
// also end between the two: its bytes are in place, but the system did not
// confirm that they are on the disk, which the user is to be told.
class Result
{
public:
    static Result success();
    static Result failure(const QString &errorText);
    // Done, but not yet confirmed durable; the text says why, for the user.
    static Result unconfirmed(const QString &errorText);

    bool isOk() const;
    explicit operator bool() const;
    const QString &errorText() const;
    // False only for a success not yet confirmed durable.
    bool isDurable() const;

    bool operator==(const Result &other) const = default;

private:
    Result(bool ok, const QString &errorText, bool durable = true);

    bool m_ok;
    bool m_durable;
    QString m_errorText;
};
