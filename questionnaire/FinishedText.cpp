// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/FinishedText.h"

#include "names/NameDecliner.h"
#include "pupil/OneLineText.h"
#include "questionnaire/Catalogue.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in a sentence form where the pupil may be named; withSubject fills it in and
// withoutSubject takes it out.
const QString subjectMark = u"{кто}"_s;

// A field left empty becomes a place to fill in.
QString orBlank(const QString &field)
{
    // A field of blanks alone counts as empty too.
    const QString trimmed = field.trimmed();
    return trimmed.isEmpty() ? u"___"_s : trimmed;
}

QString withFullStop(const QString &text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

QString hedgeKey(const QString &hedge)
{
    // "Как правило, " becomes "как правило", without blank, capital or comma, so that the words
    // are also found in the middle of an earlier sentence. The text searched must be in lower case
    // as well.
    QString key = hedge.trimmed().toLower();
    if (key.endsWith(u','))
        key.chop(1);
    return key;
}

// A sentence that opens with a softening word the paragraph has used
// already opens with one it has not, or at least with one the sentence
// before it does not hold.
QString withOtherHedge(const QString &form, const QString &paragraph, const QString &previous)
{
    // Must run before the pupil is named, since a hedge is recognised only at the very start of
    // the form. The order of choice is: the first hedge the paragraph has not used; if all are
    // used, the form's own, provided the previous sentence lacks it; then the first hedge the
    // previous sentence lacks. If none fits, the form stays as it is.
    const QStringList &hedges = Catalogue::data().hedges;
    const QString used = paragraph.toLower();
    const QString before = previous.toLower();
    for (const QString &hedge : hedges) {
        if (!form.startsWith(hedge) || !used.contains(hedgeKey(hedge)))
            continue;
        const QString rest = form.mid(hedge.size());
        for (const QString &other : hedges) {
            if (!used.contains(hedgeKey(other)))
                return other + rest;
        }
        if (!before.contains(hedgeKey(hedge)))
            return form;
        for (const QString &other : hedges) {
            if (!before.contains(hedgeKey(other)))
                return other + rest;
        }
    }
    return form;
}

// The sentence that opens a paragraph names the pupil: where the form
// marks it, or before it. subject is the first name as the opening line
// writes it, or the pronoun in lower case.
QString withSubject(const QString &form, const QString &subject)
{
    // With the subject "она", "{кто} учится" gives "Она учится", "Как правило, {кто} учится" gives
    // "Как правило, она учится", and the unmarked "Учится хорошо." gives "Она учится хорошо." The
    // last two lines of the method read the first character of subject and form, so neither may be
    // empty.
    const qsizetype mark = form.indexOf(subjectMark);
    if (mark == 0)
        return subject.front().toUpper() + subject.mid(1) + form.mid(subjectMark.size());
    if (mark > 0)
        return form.left(mark) + subject + form.mid(mark + subjectMark.size());
    return subject.front().toUpper() + subject.mid(1) + u' ' + form.front().toLower() + form.mid(1);
}

QString withoutSubject(const QString &form)
{
    // The blank after the mark goes with it, or two would be left in mid-sentence. A mark at the
    // start leaves a lower-case word in front, hence the new capital: "{кто} учится" becomes
    // "Учится". An option without a sentence gives an empty form, which passes through unchanged.
    QString text = QString(form).remove(subjectMark + u' ');
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString nameLine(const StudentRecord &record)
{
    const bool girl = record.sex == StudentRecord::Sex::Girl;
    const NameDecliner::Name name = NameDecliner::builtIn().genitive(record);
    // simplified() closes the gap that a missing part of the name, such as the patronymic, would
    // leave.
    const QString fullName =
        (name.surname.text + u' ' + name.firstName.text + u' ' + name.patronymic.text).simplified();
    return FinishedText::withSingleBlanks((girl ? u"учащейся "_s : u"учащегося "_s) + orBlank(record.Grade)
                                          + u" класса "_s + FinishedText::withGuillemets(record.School) + u' '
                                          + fullName + u", "_s + orBlank(record.BirthYear) + u" года рождения."_s);
}

QString openingLine(const StudentRecord &record)
{
    // The full stop is added after the blanks are tidied, so the check sees the address's real
    // last character: an address that already ends with a stop does not get a second one.
    return withFullStop(FinishedText::withSingleBlanks(u"Проживает по адресу: "_s
                                                       + FinishedText::withGuillemets(orBlank(record.Address))))
        + u" Обучается в данной школе с __ класса."_s;
}

} // namespace

QString FinishedText::defaultPurpose()
{
    return u"по месту требования"_s;
}

QString FinishedText::conclusion(const StudentRecord &record)
{
    // A purpose given on the command line may hold line breaks and tabs.
    QString purpose = withSingleBlanks(OneLineText::from(record.Purpose));
    // Stops are removed after the blanks: "в суд ." has become "в суд." by now and ends as "в
    // суд", ready for the single stop added below. A purpose of nothing but stops ends up empty
    // and gets the default.
    while (purpose.endsWith(u'.'))
        purpose.chop(1);
    if (purpose.isEmpty())
        purpose = defaultPurpose();
    return u"Характеристика выдана для предъявления "_s + withGuillemets(purpose) + u'.';
}

QString FinishedText::sentence(const Question::Option &option, StudentRecord::Sex sex)
{
    return withoutSubject(option.finished(sex));
}

QString FinishedText::lastingPart(const Question::Option &option, StudentRecord::Sex sex)
{
    const QString &form = option.finished(sex);
    const qsizetype mark = form.indexOf(subjectMark);
    // Without a mark, withSubject may put the name in front and lower the first letter, so that
    // letter is left out of the part.
    if (mark < 0)
        return form.mid(1);
    // Before the mark the words stay, but for a softening opening that the
    // paragraph may change; after it, they always stay.
    const QString before = form.left(mark).trimmed();
    const QString after = form.mid(mark + subjectMark.size() + 1);
    const QStringList &hedges = Catalogue::data().hedges;
    const bool hedged =
        std::any_of(hedges.cbegin(), hedges.cend(), [&form](const QString &hedge) { return form.startsWith(hedge); });
    // A hedged form gives the words after the mark even if they are the shorter part, because
    // withOtherHedge may swap its opening. Otherwise the longer part wins, and the later one on a
    // tie.
    return hedged || after.size() >= before.size() ? after : before;
}

QString FinishedText::compose(const StudentRecord &record, const Answers &answers)
{
    const CatalogueData &data = Catalogue::data();
    const bool girl = record.sex == StudentRecord::Sex::Girl;
    const QString firstName = NameDecliner::written(record.FirstName.simplified());
    // These two lines and the conclusion are written whatever the answers, so a text without
    // answers has exactly three lines.
    QStringList lines{nameLine(record), openingLine(record)};
    QString previous;
    int paragraph = 0;
    for (const CatalogueData::Topic &topic : data.topics) {
        QStringList sentences;
        // Every topic walks all the questions, so sentences within a paragraph follow the order of
        // the questions, even when the questions of one topic are not neighbours.
        for (int number = 1; number <= QuestionnaireSize::questionCount; ++number) {
            const int chosen = answers[number - 1];
            if (chosen < 1 || chosen > QuestionnaireSize::optionCount)
                continue;
            const Question::Option &option = data.questions.at(number - 1).options[chosen - 1];
            const QString &form = option.finished(record.sex);
            // The option's own topic decides the paragraph, not the question's.
            if (!option.tested || form.isEmpty() || option.topic != topic.key)
                continue;
            // The sentence before may end the paragraph before.
            const QString hedged = withOtherHedge(form, sentences.join(u' ') + u' ' + previous, previous);
            if (sentences.isEmpty()) {
                // The paragraphs name the pupil in turn by the first name
                // and by the pronoun.
                const bool byName = paragraph % 2 == 0 && !firstName.isEmpty();
                sentences.append(withSubject(hedged, byName ? firstName : girl ? u"она"_s : u"он"_s));
            } else {
                sentences.append(withoutSubject(hedged));
            }
            // Kept across topics and stored as finally worded, so that the first sentence of the
            // next paragraph is compared with the hedge that really stands before it.
            previous = sentences.last();
        }
        // A topic without sentences adds no line and does not count as a paragraph, so name and
        // pronoun keep alternating: name, pronoun, name.
        if (sentences.isEmpty())
            continue;
        lines.append(sentences.join(u' '));
        ++paragraph;
    }
    lines.append(conclusion(record));
    return lines.join(u'\n');
}

QString FinishedText::withSingleBlanks(const QString &text)
{
    static const QString closers = u",.;:)"_s;
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    // Each run of blanks is judged by its neighbours: "школа  № 5 , ( бывшая )" becomes "школа №
    // 5, (бывшая)". Only the plain space counts as a blank inside the text; tabs and line breaks
    // stay. A run at either end is removed by trimmed() at the end.
    for (qsizetype i = 0; i < size;) {
        if (text.at(i) != u' ') {
            result += text.at(i++);
            continue;
        }
        const qsizetype runStart = i;
        while (i < size && text.at(i) == u' ')
            ++i;
        const bool beforeCloser = i < size && closers.contains(text.at(i));
        const bool afterBracket = runStart > 0 && text.at(runStart - 1) == u'(';
        if (!beforeCloser && !afterBracket)
            result += u' ';
    }
    return result.trimmed();
}

QString FinishedText::withGuillemets(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i) != u'"')
            continue;
        // The character before the quote decides: in МОУ "СОШ № 5" the first quote follows a blank
        // and opens, the second follows a digit and closes. Each quote is replaced by one
        // character, so the index stays valid.
        const bool opening = i == 0 || result.at(i - 1).isSpace() || result.at(i - 1) == u'(';
        result[i] = opening ? u'«' : u'»';
    }
    return result;
}
