// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MemoDocumentLayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

// Swaps a memo's document for a copy whose layout narrows the report of a change within one
// paragraph before Qt's plain text layout acts on it, judging by the paragraph count kept from the
// previous report.
MemoDocumentLayout::MemoDocumentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
    , m_blockCount(document->blockCount())
{
}

void MemoDocumentLayout::install(QPlainTextEdit &memo)
{
    const QTextDocument *old = memo.document();
    auto *document = new QTextDocument(&memo);
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    document->setUndoRedoEnabled(old->isUndoRedoEnabled());
    // The layout goes in before setDocument(), which accepts only a document laid out by a
    // QPlainTextDocumentLayout.
    document->setDocumentLayout(new MemoDocumentLayout(document));
    document->setPlainText(old->toPlainText());
    memo.setDocument(document);
}

void MemoDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument *doc = document();
    const int blockCount = doc->blockCount();
    const QTextBlock block = doc->findBlock(from);
    // A highlighter marking a ten-letter paragraph at 20 reports 11 removed and 11 added,
    // separator included: 20 + 11 just reaches its end at 31, so the test holds and the removed
    // length is dropped.
    const bool withinOneBlock =
        blockCount == m_blockCount && block.isValid() && from + charsAdded <= block.position() + block.length();
    m_blockCount = blockCount;
    if (withinOneBlock)
        QPlainTextDocumentLayout::documentChanged(from, 0, std::max(1, charsAdded));
    else
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
