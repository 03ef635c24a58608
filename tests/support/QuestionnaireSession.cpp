// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionnaireSession.h"

QuestionnaireSession::QuestionnaireSession(const QString &text)
    : buffer(text)
    , characteristic(buffer)
{
}

QuestionnaireSession::QuestionnaireSession(const StudentRecord &pupil)
    : QuestionnaireSession()
{
    start(pupil);
}

void QuestionnaireSession::start(const StudentRecord &pupil)
{
    record = pupil;
    questionnaire.start(record, characteristic);
    // Taken once the engine has written its opening lines; resume() does not set it.
    openingText = buffer.text();
}

bool QuestionnaireSession::resume(const StudentRecord &pupil, const QuestionnaireState &state)
{
    record = pupil;
    return questionnaire.resume(record, characteristic, state);
}

QStringList QuestionnaireSession::answerLines() const
{
    // Cuts by length alone, so it relies on the opening text being unchanged and answers following
    // it.
    QString added = buffer.text().mid(openingText.size());
    // Without this "a\nb\n" would give a third, empty line.
    if (added.endsWith(u'\n'))
        added.chop(1);
    return added.isEmpty() ? QStringList() : added.split(u'\n');
}
