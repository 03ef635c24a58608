// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"
#include "QuestionnaireSession.h"
#include "SamplePupils.h"
#include "StelmarWindows.h"
#include "TestSettingsHome.h"

#include "drafts/DraftStore.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The program killed in the middle of a walk, as a crash or a power cut
// ends it, and started again: the questionnaire comes back where the last
// draft left it, and the draft is never found damaged.
class TestDraftRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comesBackAfterAKill_data();
    void comesBackAfterAKill();
};

namespace {

// The text after a walk of answers in the walker's order.
QString textAfter(int answers)
{
    QuestionnaireSession session(samplePupil(StudentRecord::Sex::Girl));
    for (int answer = 0; answer < answers; ++answer)
        session.questionnaire.forward(answer % 5 + 1);
    return session.buffer.text();
}

// The last "answered N" the walker printed; 0 before the first.
int lastAnswered(const QByteArray &output)
{
    int last = 0;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("answered "))
            last = line.mid(9).toInt();
    }
    return last;
}

} // namespace

void TestDraftRecovery::initTestCase()
{
    StelmarWindows::useTestSettings();
}

void TestDraftRecovery::comesBackAfterAKill_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::newRow("killed right after the first answer") << 1;
    QTest::newRow("killed halfway through the questionnaire") << 16;
    QTest::newRow("killed just before the last answer") << 31;
    QTest::newRow("killed after the last answer") << 32;
}

void TestDraftRecovery::comesBackAfterAKill()
{
    QFETCH(int, killAfter);
    TestSettingsHome::removeAll();

    QProcess walker;
    walker.setProgram(QStringLiteral(STELMAR_DRAFT_WALKER));
    walker.setProcessChannelMode(QProcess::SeparateChannels);
    walker.start();
    QVERIFY2(walker.waitForStarted(), qPrintable(walker.errorString()));
    QByteArray output;
    while (lastAnswered(output) < killAfter && walker.state() == QProcess::Running) {
        walker.waitForReadyRead(30000);
        output += walker.readAllStandardOutput();
    }
    walker.kill();
    QVERIFY(walker.waitForFinished());
    output += walker.readAllStandardOutput();
    QCOMPARE(walker.exitStatus(), QProcess::CrashExit);
    const int printed = lastAnswered(output);
    QVERIFY2(printed >= killAfter, output.constData());

    StelmarWindows windows;
    ModalAnswerer answerer;
    answerer.expect(u"resumeDraftBox"_s, ModalAnswerer::clickButton(QMessageBox::Yes));
    windows.program.start();
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.unexpected().join(u' ')));
    QVERIFY(windows.questionnaireWindow().isVisible());

    // The draft of the last answer printed, or of one more that was
    // written before the kill came and not yet printed.
    const int restored = windows.questionnaireWindow().questionnaire().questionIndex() - 1;
    QVERIFY2(restored == printed || restored == printed + 1,
             qPrintable(u"printed %1, restored %2"_s.arg(printed).arg(restored)));
    QCOMPARE(windows.memo()->toPlainText(), textAfter(restored));
    QCOMPARE(windows.form2Label(u"Label7"_s)->text(), windows.questionnaireWindow().questionnaire().heading());
    QVERIFY(!QDir(DraftStore().folder() + u"/kept"_s).exists());
}

QTEST_MAIN(TestDraftRecovery)
#include "tst_draftrecovery.moc"
