// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestSettingsHome.h"

#include "gui/HelpWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds the guide among the program's open windows, as the tests have no pointer to it. A help
// window that exists but is hidden does not count, and null means none is shown.
HelpWindow *shownHelp()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"helpWindow"_s && widget->isVisible())
            return qobject_cast<HelpWindow *>(widget);
    }
    return nullptr;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void f1OpensTheGuideFromEitherWindow_data();
    void f1OpensTheGuideFromEitherWindow();
    void theGuidesLinksLeadToItsHeadingsAndPages();
};

void TestHelpWindow::initTestCase()
{
    StelmarWindows::useTestSettings();
    // The build tree's copy, as the tests' XDG_DATA_DIRS gives it.
    QVERIFY2(!HelpWindow::guidePath().isEmpty(), "the guide is not under XDG_DATA_DIRS/stelmar/help");
}

void TestHelpWindow::init()
{
    TestSettingsHome::removeAll();
}

void TestHelpWindow::f1OpensTheGuideFromEitherWindow_data()
{
    // False opens the guide from the data window alone, true from the questionnaire, which first
    // needs a pupil.
    QTest::addColumn<bool>("inTheQuestionnaire");
    QTest::newRow("the data window") << false;
    QTest::newRow("the questionnaire window") << true;
}

void TestHelpWindow::f1OpensTheGuideFromEitherWindow()
{
    QFETCH(bool, inTheQuestionnaire);
    StelmarWindows windows;
    QWidget *window = &windows.form1;
    if (inTheQuestionnaire) {
        windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
        // Taken only after startQuestionnaire(), which is what brings the questionnaire window up.
        window = &windows.questionnaireWindow();
    } else {
        windows.form1.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A guide left open by the row before would let the check after the key pass without F1 having
    // done anything.
    QVERIFY(!shownHelp());

    QTest::keyClick(window, Qt::Key_F1);

    HelpWindow *help = shownHelp();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), u"Стелмар — справка"_s);
    const QTextDocument *page = help->browser()->document();
    QVERIFY(page->toPlainText().startsWith(u"Стелмар: руководство для учителя"_s));
    // The pictures come from the disk beside the guide.
    const QImage picture = page->resource(QTextDocument::ImageResource,
                                          help->browser()->source().resolved(QUrl(u"../screenshots/form1.png"_s)))
                               .value<QImage>();
    // A picture that was not found, or came as something other than an image, gives a null QImage
    // here.
    QVERIFY(!picture.isNull());
    // The window it was opened from is left as it was.
    QVERIFY(window->isVisible());
}

void TestHelpWindow::theGuidesLinksLeadToItsHeadingsAndPages()
{
    HelpWindow help;
    // The size is fixed because the checks below need a page longer than the window: with no room
    // to scroll, the bar would stay at 0 whichever heading was asked for.
    help.resize(860, 640);
    help.showGuide();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QTextBrowser *browser = help.browser();
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    // Kept aside because source() changes with each page, while the next two links are to be
    // resolved against the guide itself.
    const QUrl guide = browser->source();
    browser->setSource(guide.resolved(QUrl(u"#где-программа-хранит-введённые-данные"_s)));
    QVERIFY(browser->verticalScrollBar()->value() > 0);

    browser->setSource(guide.resolved(QUrl(u"questions.md"_s)));
    QVERIFY2(browser->document()->toPlainText().startsWith(u"Вопросы анкеты"_s),
             qPrintable(browser->source().toString()));
    // The new page starts at its top and does not keep the scroll position of the heading shown
    // before it.
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    // Its link back to a heading of the guide.
    browser->setSource(browser->source().resolved(QUrl(u"README.md#характеристики-всего-класса"_s)));
    QVERIFY(browser->document()->toPlainText().startsWith(u"Стелмар: руководство для учителя"_s));
    QVERIFY(browser->verticalScrollBar()->value() > 0);
    // The pages opened one after another are in the browser's history, so there is a way back.
    QVERIFY(browser->isBackwardAvailable());
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
