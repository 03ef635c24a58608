// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MemoTextBuffer.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document keeps line breaks as paragraph or line separators; the
// characteristic speaks of '\n'. No-break spaces stay as they are.
QString withLineFeeds(QString text)
{
    for (QChar &character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            character = u'\n';
    }
    return text;
}

// The last count characters of the document, selected.
QTextCursor tailSelection(QTextDocument *document, qsizetype count)
{
    const int end = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(end - static_cast<int>(qBound<qsizetype>(0, count, qsizetype(end))));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

MemoTextBuffer::MemoTextBuffer(QPlainTextEdit &memo)
    : m_memo(memo)
{
}

QString MemoTextBuffer::text() const
{
    return withLineFeeds(m_memo.document()->toRawText());
}

qsizetype MemoTextBuffer::length() const
{
    // The document counts the separator after its last paragraph as well.
    return m_memo.document()->characterCount() - 1;
}

QString MemoTextBuffer::tail(qsizetype count) const
{
    return withLineFeeds(tailSelection(m_memo.document(), count).selectedText());
}

void MemoTextBuffer::append(const QString &text)
{
    QTextCursor cursor(m_memo.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    startUndoAfresh();
    // The teacher sees the lines the program has just added.
    QScrollBar *scrollBar = m_memo.verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

void MemoTextBuffer::chop(qsizetype count)
{
    tailSelection(m_memo.document(), count).removeSelectedText();
    startUndoAfresh();
}

void MemoTextBuffer::startUndoAfresh()
{
    // Ctrl+Z undoes the teacher's own edits, never what the program wrote:
    // the questionnaire counts on its lines being there.
    m_memo.document()->clearUndoRedoStacks();
}
