// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/TextBuffer.h"

// An in-memory text buffer that holds its text as a single QString member.
class StringTextBuffer : public TextBuffer
{
public:
    explicit StringTextBuffer(const QString &text = QString());

    QString text() const override;
    qsizetype length() const override;
    QString tail(qsizetype count) const override;
    bool endsWith(QStringView text) const override;
    // Not part of TextBuffer, so it can be called only through this type.
    void reserve(qsizetype size);
    void append(const QString &text) override;
    void chop(qsizetype count) override;

private:
    QString m_text;
};
