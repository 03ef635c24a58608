// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionnaire/QuestionnaireState.h"
#include "questionnaire/Recipe.h"
#include "pupil/StudentRecord.h"

#include <QList>
#include <QString>

#include <array>

class Characteristic;
struct Question;

// The questionnaire of one pupil: which question is on screen, its texts, and
// the lines its answers add to the characteristic. The window binds its
// labels and buttons to this state and reports which option is checked.
class Questionnaire
{
public:
    static constexpr int noOption = 0;

    Questionnaire();

    // Chooses the sex words, writes the opening lines and shows question 1.
    void start(const StudentRecord &record, Characteristic &characteristic);
    // Carries on from a state saved earlier, on a characteristic that holds
    // the text as it was then; nothing is appended. False, and nothing
    // changes, when the state is not one a questionnaire can be in.
    bool resume(const StudentRecord &record, Characteristic &characteristic, const QuestionnaireState &state);
    QuestionnaireState state() const;

    // The step routine: records the answer to question questionIndex() (the
    // checked option, from 1, or noOption) and shows the following question.
    // Leaves questionIndex() as it is; does nothing outside the questions.
    void recordAnswer(int checkedOption);
    // The forward button: recordAnswer(), then on to the following question.
    void forward(int checkedOption);
    // The back button: returns to the previous question with its own texts,
    // taking out the line its earlier answer added if nothing followed it.
    void back();

    quint8 questionIndex() const;
    quint8 questionsLeft() const;
    QString counterText() const;
    // The number of the question whose texts are on screen.
    int shownQuestion() const;
    const QString &heading() const;
    const QString &optionText(int option) const;
    bool forwardEnabled() const;
    bool backEnabled() const;
    // The option recorded for each question so far, 0 for none.
    const std::array<int, QuestionnaireSize::questionCount> &answers() const;

    const QString &pronoun() const;
    const QString &possessivePhrase() const;
    const QString &childNoun() const;

private:
    void chooseSexWords();
    bool isFinished() const;
    // Writes the finished text anew from the answers; false when the teacher
    // has changed it since it was last written.
    bool recompose();
    void show(int questionNumber);
    const Recipe::Context &context() const;

    StudentRecord m_record;
    Characteristic *m_characteristic = nullptr;
    quint8 m_questionIndex = 0;
    quint8 m_questionsLeft = 0;
    int m_shownQuestion = 0;
    QString m_heading;
    // The given name, the sex words and the option texts on screen: what
    // the recipes are evaluated with, kept whole rather than gathered for
    // every line.
    Recipe::Context m_context;
    bool m_forwardEnabled = true;
    bool m_backEnabled = false;
    // What each question's answer added, indexed by question number; at 0,
    // the finished text as it was last composed.
    std::array<QString, QuestionnaireSize::questionCount + 1> m_appendedByQuestion;
    std::array<int, QuestionnaireSize::questionCount> m_answers{};
};
