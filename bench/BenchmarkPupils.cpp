// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchmarkPupils.h"
#include "SamplePupils.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// The three lists serve as the digits of a pupil's number in record(): their order and lengths
// decide who gets which name, so an edit here changes the class files.
const QStringList &surnames()
{
    static const QStringList names{u"Иванов"_s,  u"Смирнов"_s, u"Кузнецов"_s, u"Попов"_s,    u"Васильев"_s,
                                   u"Петров"_s,  u"Соколов"_s, u"Михайлов"_s, u"Новиков"_s,  u"Фёдоров"_s,
                                   u"Морозов"_s, u"Волков"_s,  u"Алексеев"_s, u"Лебедев"_s,  u"Семёнов"_s,
                                   u"Егоров"_s,  u"Павлов"_s,  u"Козлов"_s,   u"Степанов"_s, u"Николаев"_s};
    return names;
}

const QStringList &firstNames()
{
    static const QStringList names{u"Александр"_s, u"Дмитрий"_s, u"Максим"_s, u"Сергей"_s, u"Андрей"_s,
                                   u"Алексей"_s,   u"Артём"_s,   u"Илья"_s,   u"Кирилл"_s, u"Михаил"_s};
    return names;
}

const QStringList &patronymics()
{
    static const QStringList names{u"Александрович"_s, u"Дмитриевич"_s, u"Сергеевич"_s, u"Андреевич"_s,
                                   u"Николаевич"_s};
    return names;
}

QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"'))
        return text;
    QString quoted = text;
    // Inner marks are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: a "b" becomes "a ""b""".
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

StudentRecord BenchmarkPupils::record(int pupil)
{
    // The fields not set below, Teacher and Director among them, keep the sample's values.
    StudentRecord record = samplePupil(StudentRecord::Sex::Boy);
    // A school's full name, in quotation marks that the class file quotes.
    record.School = u"МБОУ \"Средняя общеобразовательная школа № 5\" г. Твери"_s;
    record.Grade = QString::number(5 + pupil % 7) + u" б"_s;
    record.BirthYear = QString::number(2008 + pupil % 7);
    record.Address = u"г. Тверь, ул. Советская, д. "_s + QString::number(1 + pupil % 97) + u", кв. "_s
        + QString::number(1 + pupil % 53);
    // The number is read in mixed base, the surname changing fastest: pupil 257 gives 257 % 20 =
    // 17, 257 / 20 % 10 = 2 and 257 / 200 % 5 = 1, so Козлов Максим Дмитриевич.
    record.Surname = surnames().at(pupil % surnames().size());
    record.FirstName = firstNames().at(pupil / surnames().size() % firstNames().size());
    record.Patronymic = patronymics().at(pupil / (surnames().size() * firstNames().size()) % patronymics().size());
    return record;
}

CharacteristicComposer::Answers BenchmarkPupils::answers(int pupil)
{
    CharacteristicComposer::Answers answers{};
    // The remainder plus one keeps each answer within 1 to 4. Pupil 1 answers 4, 3, 2, 1 and round
    // again; pupil 2 starts at 3.
    for (int question = 0; question < int(answers.size()); ++question)
        answers[question] = 1 + (pupil * 7 + question * 3) % 4;
    return answers;
}

QByteArray BenchmarkPupils::classFile(int count)
{
    QStringList header{u"School"_s,  u"Teacher"_s, u"Director"_s,  u"Grade"_s,      u"BirthYear"_s,
                       u"Address"_s, u"Surname"_s, u"FirstName"_s, u"Patronymic"_s, u"Sex"_s};
    for (int question = 1; question <= QuestionnaireSize::questionCount; ++question)
        header.append(u"Q"_s + QString::number(question));
    QString text = header.join(u';') + u"\r\n"_s;
    for (int pupil = 0; pupil < count; ++pupil) {
        const StudentRecord r = record(pupil);
        // The order must follow the header's, as values and columns are matched by position. Sex
        // is a constant that agrees with the boy record() starts from.
        QStringList fields{r.School,  r.Teacher, r.Director,  r.Grade,      r.BirthYear,
                           r.Address, r.Surname, r.FirstName, r.Patronymic, u"муж"_s};
        for (const int answer : answers(pupil))
            fields.append(QString::number(answer));
        // Quoting comes before the join, so that the separators the join puts in stay bare.
        for (QString &field : fields)
            field = csvField(field);
        text += fields.join(u';') + u"\r\n"_s;
    }
    return text.toUtf8();
}

QString BenchmarkPupils::typicalLine(int number)
{
    return u"Строка "_s + QString::number(number)
        + u": на уроках внимателен, задания выполняет аккуратно и в срок, с товарищами дружелюбен."_s;
}

QString BenchmarkPupils::longMemo(int lineCount)
{
    // Whole characteristics are added until there are enough lines, then the surplus is cut: were
    // each 45 lines long, 100 lines would take three pupils and drop 35.
    QStringList lines;
    for (int pupil = 0; lines.size() < lineCount; ++pupil)
        lines += CharacteristicComposer::compose(record(pupil), answers(pupil)).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(0, lineCount).join(u'\n') + u'\n';
}
