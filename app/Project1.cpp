#include "questionnaire/TForm2.h"
#include "student/TForm1.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // No organisation name: the settings then live in ~/.config/stelmar/.
    QApplication::setApplicationName(u"stelmar"_s);
    QApplication::setApplicationDisplayName(u"Стелмар"_s);
    QApplication::setDesktopFileName(u"ru.stelmar.Stelmar"_s);
    QApplication::setWindowIcon(QIcon::fromTheme(u"stelmar"_s));
    // The program ends when the data window closes, also while it is hidden
    // behind the questionnaire, and not when the data window hides itself.
    QApplication::setQuitOnLastWindowClosed(false);

    // The save dialog and the message boxes speak Russian, as the windows do.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    TForm1 Form1;
    TForm2 Form2(Form1.studentRecord());
    Form1.setQuestionnaireWindow(&Form2);
    QObject::connect(&Form1, &TForm1::closed, &application, &QApplication::quit);

    Form1.show();
    return application.exec();
}
