// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestFiles.h"
#include "TestSettingsHome.h"

#include "gui/ClassPanel.h"
#include "gui/PrintFileFolder.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// The paragraph at the top of the memo's view.
int topParagraph(QPlainTextEdit *memo)
{
    return memo->cursorForPosition(QPoint(0, 0)).block().blockNumber();
}

void wheelWithCtrl(QPlainTextEdit *memo, int turn)
{
    QWheelEvent wheel(QPointF(20, 20), memo->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, turn),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
}

} // namespace

// The smaller things a teacher notices in an evening's work: what a field
// shows, where a file is suggested, what the memo does on zooming, how the
// bottom row looks.
class TestWindowDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fieldsFilledByTheProgramShowTheirBeginning_data();
    void fieldsFilledByTheProgramShowTheirBeginning();
    void printingToAFileSuggestsTheSaveFolder();
    void wheelZoomKeepsTheTextInPlace_data();
    void wheelZoomKeepsTheTextInPlace();
    void theProofReadingButtonLooksLikeItsNeighbours();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestWindowDetails::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestWindowDetails::init()
{
    TestSettingsHome::removeAll();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestWindowDetails::fieldsFilledByTheProgramShowTheirBeginning_data()
{
    QTest::addColumn<bool>("fromClassFile");
    QTest::newRow("read from conf.ini") << false;
    QTest::newRow("filled from a class file") << true;
}

void TestWindowDetails::fieldsFilledByTheProgramShowTheirBeginning()
{
    QFETCH(bool, fromClassFile);
    const QString teacher = u"Петрова-Водкина Ирина Викторовна"_s;
    const QString address = u"Российская Федерация, Тверская область, Калининский муниципальный округ, "
                            u"сельское поселение Заречное, село Заречное, улица Садовая, дом 12, квартира 4"_s;
    if (fromClassFile) {
        QVERIFY(TestFiles::writeAll(m_folder->filePath(u"class.csv"_s),
                                    (u"Surname;FirstName;Patronymic;Sex;Teacher;Address\nИванова;Анна;Сергеевна;ж;"_s
                                     + teacher + u';' + address + u'\n')
                                        .toUtf8()));
    } else {
        QVERIFY(SettingsFile().write({{u"Edit2Text"_s, teacher}, {u"Edit7Text"_s, address}}));
    }
    StelmarWindows windows;
    windows.form1.show();
    if (fromClassFile)
        QVERIFY(windows.program.classPanel().open(m_folder->filePath(u"class.csv"_s)));
    for (const QString &name : {u"Edit2"_s, u"Edit7"_s}) {
        QLineEdit *field = windows.edit(name);
        QCOMPARE(field->text(), name == u"Edit2"_s ? teacher : address);
        // The text is longer than the field: its beginning is what shows.
        QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) > field->width());
        QCOMPARE(field->cursorPosition(), 0);
    }
}

void TestWindowDetails::printingToAFileSuggestsTheSaveFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own print dialog, without Qt's file field: «Microsoft Print to PDF» asks for the "
          "file's name itself");
#endif
    QPrinter printer;
    printer.setDocName(u"Иванова_Анна_Сергеевна"_s);
    const PrintFileFolder folder(m_folder->path());
    QPrintDialog dialog(&printer);
    dialog.show();
    auto *name = dialog.findChild<QLineEdit *>(u"filename"_s);
    QVERIFY(name);
    QCOMPARE(name->text(), QDir::toNativeSeparators(m_folder->filePath(u"Иванова_Анна_Сергеевна.pdf"_s)));
}

void TestWindowDetails::wheelZoomKeepsTheTextInPlace_data()
{
    QTest::addColumn<int>("turn");
    QTest::newRow("larger") << 120;
    QTest::newRow("smaller") << -120;
}

void TestWindowDetails::wheelZoomKeepsTheTextInPlace()
{
    QFETCH(int, turn);
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    for (int question = 1; question <= 20; ++question)
        windows.answer(1);
    QPlainTextEdit *memo = windows.memo();
    QScrollBar *scrollBar = memo->verticalScrollBar();
    QVERIFY(scrollBar->maximum() > 10);
    scrollBar->setValue(scrollBar->maximum() / 2);
    const int before = topParagraph(memo);
    QVERIFY(before > 2);
    const int pointSize = memo->font().pointSize();

    wheelWithCtrl(memo, turn);
    // The memo lays its text out again once the events are handled.
    QTest::qWait(50);

    QCOMPARE(memo->font().pointSize(), pointSize + (turn > 0 ? 1 : -1));
    QCOMPARE(topParagraph(memo), before);
}

void TestWindowDetails::theProofReadingButtonLooksLikeItsNeighbours()
{
    StelmarWindows windows;
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));
    auto *places = windows.questionnaireWindow().findChild<QPushButton *>(u"placesButton"_s);
    QVERIFY(places);
    for (const QString &neighbour : {u"Button3"_s, u"printButton"_s}) {
        const QAbstractButton *button = windows.form2Button(neighbour);
        QCOMPARE(places->font(), button->font());
        QCOMPARE(places->palette().color(QPalette::ButtonText), button->palette().color(QPalette::ButtonText));
    }
    // The longer text still fits the button.
    QVERIFY(places->fontMetrics().horizontalAdvance(places->text()) < places->width());
}

QTEST_MAIN(TestWindowDetails)
#include "tst_windowdetails.moc"
