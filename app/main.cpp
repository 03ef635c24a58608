#include "gui/ProgramIcon.h"
#include "gui/ProgramWindows.h"
#include "gui/DataWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Past a file size limit a save is an error to show, with the text
    // still in the memo, not an end of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    // No organisation name: the settings then live in ~/.config/stelmar/.
    QApplication::setApplicationName(u"stelmar"_s);
    QApplication::setApplicationDisplayName(u"Стелмар"_s);
    // The desktop finds the theme's icon through the desktop entry.
    QApplication::setDesktopFileName(u"ru.stelmar.Stelmar"_s);
    // From the program's own resources: looking the icon up in the icon
    // theme would parse the theme's index at every start.
    QApplication::setWindowIcon(ProgramIcon::icon());
    // The program ends when the data window closes, also while it is hidden
    // behind the questionnaire, and not when the data window hides itself.
    QApplication::setQuitOnLastWindowClosed(false);

    // The save dialog and the message boxes speak Russian, as the windows do.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    ProgramWindows windows;
    QObject::connect(&windows, &ProgramWindows::ended, &application, &QApplication::quit);
    windows.start();
    return application.exec();
}
