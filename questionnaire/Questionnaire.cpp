// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Questionnaire.h"

#include "names/NameDecliner.h"
#include "questionnaire/Catalogue.h"
#include "questionnaire/Characteristic.h"
#include "questionnaire/FinishedText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Questions are numbered from 1; an index of lastQuestion + 1 means that all are answered.
const int lastQuestion = QuestionnaireSize::questionCount;
}

Questionnaire::Questionnaire() = default;

void Questionnaire::start(const StudentRecord &record, Characteristic &characteristic)
{
    // The record comes first: isFinished() and chooseSexWords() read it. Only a pointer to the
    // characteristic is kept, so it must outlive its use here.
    m_record = record;
    m_characteristic = &characteristic;
    m_questionIndex = 1;
    m_questionsLeft = lastQuestion;
    m_forwardEnabled = true;
    m_backEnabled = false;
    m_appendedByQuestion.fill(QString());
    m_answers.fill(noOption);
    chooseSexWords();

    // Slot 0 belongs to no question: it holds the whole composed text of the finished style, so
    // that recompose() can later find and replace it. In the draft style it stays empty, and the
    // opening lines are never taken back.
    if (isFinished())
        m_appendedByQuestion[0] = characteristic.appendLine(FinishedText::compose(record, m_answers));
    else
        characteristic.appendOpeningLines(record);
    show(1);
}

bool Questionnaire::resume(const StudentRecord &record, Characteristic &characteristic, const QuestionnaireState &state)
{
    // Everything is checked before the first member is set, so a refused state leaves the
    // questionnaire as it was.
    const bool indexFits = state.questionIndex >= 1 && state.questionIndex <= lastQuestion + 1;
    const bool answersFit = std::all_of(state.answers.cbegin(), state.answers.cend(), [](int option) {
        return option >= noOption && option <= QuestionnaireSize::optionCount;
    });
    if (!indexFits || state.questionsLeft > lastQuestion || !answersFit)
        return false;
    // Unlike start(), nothing is added to the text: the characteristic must already hold what the
    // state says was appended, or later removals will not match.
    m_record = record;
    m_characteristic = &characteristic;
    m_questionIndex = state.questionIndex;
    m_questionsLeft = state.questionsLeft;
    m_forwardEnabled = state.forwardEnabled;
    m_backEnabled = state.backEnabled;
    m_appendedByQuestion = state.appendedByQuestion;
    m_answers = state.answers;
    characteristic.resumeClosingLines(state.closingLinesAppended, state.closingText);
    chooseSexWords();
    // With all questions answered the index is one past the end, and the last question stays on
    // screen.
    show(std::min<int>(m_questionIndex, lastQuestion));
    return true;
}

QuestionnaireState Questionnaire::state() const
{
    QuestionnaireState state;
    state.questionIndex = m_questionIndex;
    state.questionsLeft = m_questionsLeft;
    state.forwardEnabled = m_forwardEnabled;
    state.backEnabled = m_backEnabled;
    state.appendedByQuestion = m_appendedByQuestion;
    state.answers = m_answers;
    // The signature lines are tracked by the characteristic; before start() there is none, and the
    // state says they are absent.
    state.closingLinesAppended = m_characteristic && m_characteristic->hasClosingLines();
    state.closingText = m_characteristic ? m_characteristic->closingText() : QString();
    return state;
}

// Must run before show(), which evaluates the option texts with these words.
void Questionnaire::chooseSexWords()
{
    const bool girl = m_record.sex == StudentRecord::Sex::Girl;
    // The finished text writes the name as a document does (мария → Мария).
    m_context.firstName = m_record.style == StudentRecord::Style::Finished ? NameDecliner::written(m_record.FirstName)
                                                                           : m_record.FirstName;
    m_context.pronoun = girl ? u"она"_s : u"он"_s;
    m_context.possessivePhrase = girl ? u"у неё"_s : u"у него"_s;
    m_context.childNoun = girl ? u"Девочка"_s : u"Мальчик"_s;
    m_context.style = m_record.style;
    m_context.sex = m_record.sex;
}

void Questionnaire::recordAnswer(int checkedOption)
{
    // Answers the question at the current index without moving the index; forward() does that
    // afterwards.
    const int number = m_questionIndex;
    if (!m_characteristic || number < 1 || number > lastQuestion)
        return;
    // Going back is first possible once question 2 is answered, not right after question 1.
    if (number == 2)
        m_backEnabled = true;

    m_appendedByQuestion[number].clear();
    // Stored before any recomposing, which builds the text from m_answers. A number outside the
    // options is kept as no answer.
    m_answers[number - 1] =
        checkedOption >= 1 && checkedOption <= QuestionnaireSize::optionCount ? checkedOption : noOption;
    // When recomposing succeeds, the question's own slot stays empty, as its sentence is part of
    // slot 0. Only a sentence put at the end of an edited text is remembered under the question's
    // number.
    const Question &question = Catalogue::question(number);
    if (checkedOption >= 1 && checkedOption <= QuestionnaireSize::optionCount) {
        const Question::Option &option = question.options[checkedOption - 1];
        if (isFinished()) {
            // Once the teacher has changed the text, the answer's sentence
            // goes at its end rather than into its paragraph.
            const QString sentence = option.tested ? FinishedText::sentence(option, m_record.sex) : QString();
            if (!recompose() && !sentence.isEmpty())
                m_appendedByQuestion[number] = m_characteristic->appendLine(sentence);
        } else if (option.tested && option.line) {
            // Evaluated before show() moves on, while the context still holds the option texts of
            // the question being answered.
            m_appendedByQuestion[number] = m_characteristic->appendLine(option.line->evaluate(context()));
        }
    } else if (isFinished()) {
        recompose();
    }

    // After the last question nothing new is shown, and forward stays off until back() turns it on
    // again.
    if (number < lastQuestion)
        show(number + 1);
    else
        m_forwardEnabled = false;
}

void Questionnaire::forward(int checkedOption)
{
    if (!m_forwardEnabled || m_questionIndex < 1 || m_questionIndex > lastQuestion)
        return;
    // Must come before the index moves, since the answer is filed under the current index.
    recordAnswer(checkedOption);
    ++m_questionIndex;
    // The counter counts the question on screen as still to answer.
    m_questionsLeft = static_cast<quint8>(lastQuestion + 1 - m_questionIndex);
}

void Questionnaire::back()
{
    if (!m_backEnabled || m_questionIndex <= 1)
        return;
    m_forwardEnabled = true;
    --m_questionIndex;
    m_questionsLeft = static_cast<quint8>(lastQuestion + 1 - m_questionIndex);
    // The earlier answer is taken out only while nothing was written after it.
    QString &appended = m_appendedByQuestion[m_questionIndex];
    // If the text no longer ends with this line, the line stays in it, but the answer is forgotten
    // all the same. In the finished style the slot is usually empty and nothing is removed here;
    // the recomposing below drops the sentence. A sentence added at the end has to go first, as
    // the composed text can be replaced only when it is last again.
    m_characteristic->removeAppended(appended);
    appended.clear();
    m_answers[m_questionIndex - 1] = noOption;
    if (isFinished())
        recompose();
    show(m_questionIndex);
    if (m_questionIndex == 1)
        m_backEnabled = false;
}

bool Questionnaire::isFinished() const
{
    return m_record.style == StudentRecord::Style::Finished;
}

bool Questionnaire::recompose()
{
    // The composed text is replaced only while the text still ends with it
    // as it was written: what the teacher typed is never overwritten.
    QString &composed = m_appendedByQuestion[0];
    // Anything after the composed text, signature lines included, makes this fail and leaves the
    // text untouched. An empty slot 0 means there is no composed text to replace.
    if (composed.isEmpty() || !m_characteristic->removeAppended(composed))
        return false;
    // The new return value must be stored, as the next replacement looks for exactly these
    // characters.
    composed = m_characteristic->appendLine(FinishedText::compose(m_record, m_answers));
    return true;
}

void Questionnaire::show(int questionNumber)
{
    const Question &question = Catalogue::question(questionNumber);
    m_shownQuestion = questionNumber;
    m_heading = question.heading;
    // The shown texts are evaluated with those of the question before; the
    // finished text shows the sentences it will hold.
    std::array<QString, QuestionnaireSize::optionCount> shownTexts;
    // The new texts are collected aside, so that every slot is evaluated with the same earlier
    // texts and not with a mix of old and new ones.
    for (int slot = 0; slot < QuestionnaireSize::optionCount; ++slot) {
        const Question::Option &option = question.options[slot];
        shownTexts[slot] =
            isFinished() ? FinishedText::sentence(option, m_record.sex) : option.shownText.evaluate(m_context);
    }
    m_context.optionTexts = std::move(shownTexts);
}

const Recipe::Context &Questionnaire::context() const
{
    return m_context;
}

quint8 Questionnaire::questionIndex() const
{
    return m_questionIndex;
}

quint8 Questionnaire::questionsLeft() const
{
    return m_questionsLeft;
}

QString Questionnaire::counterText() const
{
    return u"осталось вопросов "_s + QString::number(m_questionsLeft);
}

// Differs from questionIndex() once all questions are answered: the index is then one higher than
// the question on screen.
int Questionnaire::shownQuestion() const
{
    return m_shownQuestion;
}

const QString &Questionnaire::heading() const
{
    return m_heading;
}

// Options count from 1. The reference points into the context, so its text changes when another
// question is shown.
const QString &Questionnaire::optionText(int option) const
{
    static const QString none;
    if (option < 1 || option > QuestionnaireSize::optionCount)
        return none;
    return m_context.optionTexts[option - 1];
}

bool Questionnaire::forwardEnabled() const
{
    return m_forwardEnabled;
}

bool Questionnaire::backEnabled() const
{
    return m_backEnabled;
}

const std::array<int, QuestionnaireSize::questionCount> &Questionnaire::answers() const
{
    return m_answers;
}

const QString &Questionnaire::pronoun() const
{
    return m_context.pronoun;
}

const QString &Questionnaire::possessivePhrase() const
{
    return m_context.possessivePhrase;
}

const QString &Questionnaire::childNoun() const
{
    return m_context.childNoun;
}
