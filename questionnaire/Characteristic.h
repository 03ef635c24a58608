// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupil/StudentRecord.h"

#include <QString>

class TextBuffer;

// The characteristic: the text the teacher signs. The program only ever adds
// whole lines at the end; the teacher may edit anything in between.
class Characteristic
{
public:
    // The text before the questionnaire starts: a title line and an empty line.
    static QString initialText();
    // Surname_FirstName_Patronymic.doc, made safe to use as a bare file name.
    static QString suggestedFileName(const StudentRecord &record);

    explicit Characteristic(TextBuffer &buffer);

    QString text() const;

    // Adds line as the new last line, followed by a line break, after
    // ending the teacher's text on the last line if there is any; returns
    // exactly what was added, so that it can be taken out again while the
    // text still ends with it.
    QString appendLine(const QString &line);
    bool removeAppended(const QString &appended);

    // The draft's opening lines; for the finished text, the text of no
    // answers yet: the pupil's name, the opening and the conclusion.
    void appendOpeningLines(const StudentRecord &record);
    // The signature lines go in once; later calls add nothing and return false.
    bool appendClosingLines(const StudentRecord &record);
    bool hasClosingLines() const;
    // Where the signature lines begin while the text still ends with them,
    // else -1.
    qsizetype closingLinesPosition() const;
    // Takes the signature lines out again while the text still ends with
    // exactly what they added, so that later answers go above them and the
    // next finishing appends them anew. Text typed after them keeps them in
    // place (and in once); returns whether they were taken out.
    bool removeClosingLines();
    // What the signature lines added, while they can still be taken out.
    const QString &closingText() const;
    // For a text taken up again: whether it already has its signature lines,
    // and what they added.
    void resumeClosingLines(bool appended, const QString &closingText);

private:
    TextBuffer &m_buffer;
    bool m_closingAppended = false;
    // What the signature lines added, while they can still be taken out.
    QString m_closingText;
};
