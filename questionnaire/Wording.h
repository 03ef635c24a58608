// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupil/StudentRecord.h"

#include <QString>

// A fixed text of the catalogue in each of its forms: the draft, as the
// program has always written it with its places to correct, and the finished
// text for a boy and for a girl, each written out in full.
struct Wording
{
    QString draft;
    QString boy;
    QString girl;

    Wording() = default;
    // The same text in every form.
    Wording(const QString &text)
        : draft(text)
        , boy(text)
        , girl(text)
    {
    }
    Wording(const QString &draftText, const QString &boyText, const QString &girlText)
        : draft(draftText)
        , boy(boyText)
        , girl(girlText)
    {
    }

    const QString &in(StudentRecord::Style style, StudentRecord::Sex sex) const
    {
        if (style == StudentRecord::Style::Draft)
            return draft;
        return sex == StudentRecord::Sex::Girl ? girl : boy;
    }

    bool operator==(const Wording &other) const = default;
};
