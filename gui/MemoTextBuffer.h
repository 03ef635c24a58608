// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/TextBuffer.h"

class QPlainTextEdit;

// The characteristic's text as the teacher sees and edits it: the memo of the
// questionnaire window. Reads and writes touch only the end of the document,
// so adding a line costs the same however long the text already is.
class MemoTextBuffer : public TextBuffer
{
public:
    explicit MemoTextBuffer(QPlainTextEdit &memo);

    QString text() const override;
    qsizetype length() const override;
    QString tail(qsizetype count) const override;
    void append(const QString &text) override;
    void chop(qsizetype count) override;

private:
    void startUndoAfresh();

    QPlainTextEdit &m_memo;
};
