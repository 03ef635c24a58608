// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/Catalogue.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

// The data file lives in the library's resources, which a static library
// must register itself. Outside any namespace, as Qt requires.
static void registerCatalogue()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace {

CatalogueData load()
{
    registerCatalogue();
    QFile file(u":/questionnaire/catalogue.json"_s);
    QString error = u"не удалось прочесть"_s;
    std::optional<CatalogueData> data;
    if (file.open(QIODevice::ReadOnly))
        data = CatalogueData::parse(file.readAll(), &error);
    // The build has checked the file: a fault here is a broken build.
    if (!data)
        qFatal("catalogue.json: %s", qUtf8Printable(error));
    return *data;
}

} // namespace

const CatalogueData &Catalogue::data()
{
    static const CatalogueData loaded = load();
    return loaded;
}

const QList<Question> &Catalogue::questions()
{
    return data().questions;
}

const Question &Catalogue::question(int number)
{
    // Q_ASSERT is compiled out of release builds, so callers must keep number within range
    // themselves. Question 1 is at index 0.
    Q_ASSERT(number >= 1 && number <= questions().size());
    return questions().at(number - 1);
}
