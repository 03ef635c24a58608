// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/VisibleText.h"
#include "gui/DataWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/ProgramWindows.h"
#include "translations/MessageLanguage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The program speaks Russian whatever the locale, on the command line too.
const auto usage = u"использование: stelmar [-h | --help] [--version]\n"
                   u"Открывает окно данных ученика, затем анкету из 32 вопросов, и пишет по ответам\n"
                   u"характеристику ученика. Характеристики всего класса по файлу класса пишет\n"
                   u"stelmar-batch. Справка по программе — клавиша F1 в любом её окне.\n"
                   u"  -h, --help   показать этот текст\n"
                   u"  --version    показать версию программы\n"
                   u"Код выхода: 0 — окно закрыто, 2 — командная строка неверна.\n"_s;

const auto programName = u"stelmar"_s;

// The options QApplication takes for itself (-platform offscreen, -style
// Fusion, -reverse and the like).
bool isQtOption(const QString &name)
{
    static const QStringList names = u"platform platformpluginpath platformtheme plugin qmljsdebugger "
                                     u"qwindowgeometry geometry qwindowicon icon qwindowtitle title reverse "
                                     u"session display name style stylesheet widgetcount nograb dograb sync "
                                     u"visual ncols cmap"_s.split(u' ');
    return names.contains(name);
}

// The exit status for what the command line asks without a window, or
// nothing when the window is to open. Before QApplication has taken its own
// options, they and their values are left for it, and the command line is
// asked again after.
std::optional<int> answerCommandLine(const QStringList &arguments, bool qtOptionsTaken)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    parser.addOptions({help, version});
    const bool parsed = parser.parse(arguments);
    QTextStream out(stdout);
    if (parsed && parser.isSet(help)) {
        out << usage;
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        out << programName << u' ' << QStringLiteral(STELMAR_VERSION) << u'\n';
        return 0;
    }
    const QStringList unknown = parser.unknownOptionNames();
    if (!qtOptionsTaken && std::any_of(unknown.cbegin(), unknown.cend(), isQtOption))
        return std::nullopt;
    QString misuse;
    if (!unknown.isEmpty()) {
        misuse =
            u"неизвестный параметр «"_s + (unknown.first().size() == 1 ? u"-"_s : u"--"_s) + unknown.first() + u"»"_s;
    } else if (!parsed) {
        // Only --help=… or --version=… parse without an unknown option.
        misuse = u"параметры --help и --version не принимают значения"_s;
    } else if (!parser.positionalArguments().isEmpty()) {
        misuse = u"лишний аргумент «"_s + parser.positionalArguments().first() + u"»"_s;
    } else {
        return std::nullopt;
    }
    QTextStream(stderr) << programName << u": "_s << VisibleText::escaped(misuse)
                        << u"\nСправка: «stelmar --help».\n"_s;
    return 2;
}

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv is in the ANSI code page, which has no letters for most names
    // ("ученик.doc" on an English Windows): the command line as typed.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int index = 0; index < count; ++index)
            arguments += QString::fromWCharArray(wide[index]);
        LocalFree(wide);
    }
#else
    for (int index = 0; index < argc; ++index)
        arguments += QString::fromLocal8Bit(argv[index]);
#endif
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version and a misuse need no display.
    if (const std::optional<int> answered = answerCommandLine(rawArguments(argc, argv), false))
        return *answered;
#ifdef Q_OS_UNIX
    // Past a file size limit a save is an error to show, with the text
    // still in the memo, not an end of the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef Q_OS_WIN
    // Qt's GDI font engine tells faces apart by the font's unique name,
    // which the Liberation fonts give their regular and bold faces alike:
    // a PDF saved from the window then set every word in the bold one (so
    // on Windows too, not only under Wine). DirectWrite tells them apart by
    // weight, and Qt still draws the bitmap MS Sans Serif of the windows
    // with GDI. The window uses the system's fonts only: DirectWrite embeds
    // no font Qt was given as a file, and the PDF's text would be outlines.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
#endif
    QApplication application(argc, argv);
    if (const std::optional<int> answered = answerCommandLine(QApplication::arguments(), true))
        return *answered;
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
    // The class file's messages, written in English, in Russian too.
    MessageLanguage::installRussian();

    ProgramWindows windows;
    QObject::connect(&windows, &ProgramWindows::ended, &application, &QApplication::quit);
    windows.start();
    return application.exec();
}
