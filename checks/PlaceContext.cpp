// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaceContext.h"

#include "checks/TextWords.h"
#include "names/NameDecliner.h"
#include "pupil/StudentRecord.h"
#include "questionnaire/Catalogue.h"
#include "questionnaire/FinishedText.h"

// Collects from a pupil's record what the search for places compares a text with. The words of
// nine fields become words that are never reported as unknown; a finished text also brings the
// declined name, the phrases to check and the pairs of contradicting sentences. otherFirstNames is
// left empty here, and the spell checker is kept as a bare pointer, so it has to outlive the use
// of the context.
PlaceContext PlaceContext::forRecord(const StudentRecord &record, const SpellChecker *spellChecker)
{
    PlaceContext context;
    context.firstName = record.FirstName.trimmed();
    context.spellChecker = spellChecker;
    for (const QString *field : {&record.Surname, &record.FirstName, &record.Patronymic, &record.BirthYear,
                                 &record.Grade, &record.School, &record.Address, &record.Director, &record.Teacher}) {
        for (const TextWords::Word &word : TextWords::find(*field))
            context.ownWords.append(field->mid(word.start, word.length));
    }
    if (record.style == StudentRecord::Style::Finished) {
        const NameDecliner::Name name = NameDecliner::builtIn().genitive(record);
        QStringList words;
        for (const NameDecliner::Part *part : {&name.surname, &name.firstName, &name.patronymic}) {
            // An empty part, such as a missing patronymic, would put a stray space into the joined
            // name.
            if (part->text.trimmed().isEmpty())
                continue;
            words.append(part->text);
            // The name as declined is the pupil's own, known or not.
            context.ownWords.append(part->text);
            // A guess is tested first, so a part goes into one list at most, and a part declined
            // by the rules into neither.
            if (part->guessed)
                context.unsureNameParts.append(part->text);
            else if (!part->declined)
                context.undeclinedNameParts.append(part->text);
        }
        // PlaceFinder searches for this string letter by letter, so the order of the parts and the
        // single spaces between them must match the text.
        context.declinedName = words.join(u' ').simplified();

        const CatalogueData &data = Catalogue::data();
        for (const Question &question : data.questions) {
            // The facts of every option are taken, not just of those chosen for this pupil.
            for (const Question::Option &option : question.options)
                context.checks += option.facts;
        }
        // The pairs number questions and options from 1, the lists from 0: question 3, option 2 is
        // questions.at(2).options[1]. The sex is passed on so that the sentence comes in the form
        // for this pupil.
        const auto sentence = [&](int question, int option) {
            return FinishedText::lastingPart(data.questions.at(question - 1).options[option - 1], record.sex);
        };
        for (const CatalogueData::Contradiction &pair : data.contradictions) {
            context.contradictions.append(
                {sentence(pair.firstQuestion, pair.firstOption), sentence(pair.secondQuestion, pair.secondOption)});
        }
    }
    return context;
}
