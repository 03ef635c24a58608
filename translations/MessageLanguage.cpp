// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations/MessageLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Installed for the rest of the program's life.
void install(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

namespace MessageLanguage {

void installRussian()
{
    install(u"stelmar_ru"_s, u":/translations"_s);
}

void installForUser()
{
    if (userSpeaksRussian()) {
        installRussian();
        // Qt's own texts, such as a process's error, in Russian too.
        install(u"qtbase_ru"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    } else {
        install(u"stelmar_en"_s, u":/translations"_s);
    }
}

bool userSpeaksRussian()
{
    // The first language the user asks messages in (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG); "C" and "POSIX" are English.
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Russian;
}

} // namespace MessageLanguage
