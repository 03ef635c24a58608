// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The memo's layout, which repaints only the paragraph a keystroke changed.
// Qt's own reports the marks a highlighter sets on a paragraph as that
// paragraph's text removed and added again, and as the two lengths added up
// reach past the paragraph, it repaints the whole memo on every key; here a
// change whose new text lies within one paragraph, the paragraphs as many as
// before, is handed on as that paragraph alone.
class MemoDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit MemoDocumentLayout(QTextDocument *document);

    // Gives memo a document laid out so, with the text, fonts and options of
    // the one it has; before anything else holds on to its document.
    static void install(QPlainTextEdit &memo);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    int m_blockCount = 0;
};
