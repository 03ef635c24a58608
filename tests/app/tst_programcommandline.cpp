// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Outcome of one run of the program. The exit code stays -1 until the process has ended normally,
// so a run that hung or crashed can match neither the 0 nor the 2 that the tests expect.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Without a display or a platform to draw on: --help, --version and a
// misuse need none; Qt's own options are left to Qt.
ProgramRun runProgram(const QStringList &arguments, const QString &locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE can outrank LC_ALL when a message language is chosen, so it has to go as well for
    // the given locale alone to decide.
    for (const QString &variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"LANGUAGE"_s, u"LANG"_s})
        environment.remove(variable);
    environment.insert(u"LC_ALL"_s, locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(STELMAR_PROGRAM), arguments);
    ProgramRun run;
    // A run that hangs for a minute is killed, and the second wait lets it end before the QProcess
    // is destroyed. The caller gets empty texts and -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = TestFiles::consoleText(process.readAllStandardOutput());
    run.err = TestFiles::consoleText(process.readAllStandardError());
    return run;
}

} // namespace

class TestProgramCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void misuseIsNamedInOneLineInRussian_data();
    void misuseIsNamedInOneLineInRussian();
};

void TestProgramCommandLine::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("firstLine");
    const QString usage = u"использование: stelmar [-h | --help] [--version]"_s;
    // The C locale paired with a Russian usage line shows that the help text does not follow the
    // locale.
    QTest::newRow("--help, in Russian whatever the locale") << QStringList{u"--help"_s} << u"C"_s << usage;
    QTest::newRow("-h") << QStringList{u"-h"_s} << u"ru_RU.UTF-8"_s << usage;
    QTest::newRow("--version") << QStringList{u"--version"_s} << u"C"_s
                               << u"stelmar "_s + QStringLiteral(STELMAR_VERSION);
}

void TestProgramCommandLine::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, firstLine);

    const ProgramRun run = runProgram(arguments, locale);

    // Just the first line is compared, so the help below it can change without touching this test.
    QCOMPARE(run.out.section(u'\n', 0, 0), firstLine);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
}

void TestProgramCommandLine::misuseIsNamedInOneLineInRussian_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("misuse");
    QTest::newRow("an unknown option") << QStringList{u"--bogus"_s} << u"неизвестный параметр «--bogus»"_s;
    QTest::newRow("an unknown option after Qt's own")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"-x"_s} << u"неизвестный параметр «-x»"_s;
    QTest::newRow("an operand") << QStringList{u"ученик.doc"_s} << u"лишний аргумент «ученик.doc»"_s;
    QTest::newRow("a value given to --help")
        << QStringList{u"--help=all"_s} << u"параметры --help и --version не принимают значения"_s;
    // The argument holds a real escape byte, 0x1B, while the expected text holds a backslash
    // followed by x1b as four plain characters.
    QTest::newRow("an option that would clear the terminal is shown escaped")
        << QStringList{u"--\x1b[2J"_s} << u"неизвестный параметр «--\\x1b[2J»"_s;
}

void TestProgramCommandLine::misuseIsNamedInOneLineInRussian()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, misuse);

    // An English locale, although the expected messages are Russian: the language of this
    // program's errors must not depend on it.
    const ProgramRun run = runProgram(arguments, u"en_US.UTF-8"_s);

    // Qt may note a missing runtime folder before; the program's lines end it.
    QVERIFY2(run.err.endsWith(u"stelmar: "_s + misuse + u"\nСправка: «stelmar --help».\n"_s), qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
