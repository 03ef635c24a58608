// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include "batch/BatchRunner.h"
#include "batch/PrintedDocuments.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample class five times over: twenty pupils, every name five times.
QByteArray classOfNamesakes()
{
    const QByteArray sample = TestFiles::readAll(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s);
    // The header may appear just once, so only what follows the first newline is repeated.
    const qsizetype headerEnd = sample.indexOf('\n') + 1;
    QByteArray rows = sample.mid(headerEnd);
    // Without a final newline the last row of one copy would run into the first row of the next.
    if (!rows.endsWith('\n'))
        rows.append('\n');
    return sample.left(headerEnd) + rows.repeated(5);
}

// A PDF's bytes without the moment it was made.
QByteArray withoutDate(QByteArray pdf)
{
    static const QRegularExpression date(u"/CreationDate \\(D:[^)]*\\)"_s);
    // Latin-1 maps each byte to one character and back, so the binary parts of the PDF survive the
    // trip through QString.
    return QString::fromLatin1(pdf).replace(date, u"/CreationDate ()"_s).toLatin1();
}

// All that is compared between two runs: file contents by name, messages and summary.
struct Run
{
    QMap<QString, QByteArray> files;
    QStringList messages;
    QString summary;
};

Run runIn(const QString &classPath, const QString &folder, qsizetype helpers, bool classPdf)
{
    // Declared before the runner, which is given its address, so that it outlives the runner.
    const PrintedDocuments documents;
    BatchRunner runner(classPath, folder, StudentRecord::Style::Draft, DocumentFormat::Pdf);
    runner.setDocuments(&documents);
    runner.setClassPdf(classPdf);
    runner.setHelperThreads(helpers);
    runner.run();
    // The two runs write into different folders; with the folder's path replaced by OUT their
    // summaries can be equal.
    Run run{{}, runner.messages(), runner.summary().replace(QDir::toNativeSeparators(folder), u"OUT"_s)};
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        run.files.insert(name, withoutDate(TestFiles::readAll(QDir(folder).filePath(name))));
    return run;
}

} // namespace

// The pupils' PDFs made on the helper threads are the ones the application's
// thread alone makes, under the same names, with the same messages.
class TestBatchPdfs : public QObject
{
    Q_OBJECT

private slots:
    void threadsWriteWhatOneThreadWrites_data();
    void threadsWriteWhatOneThreadWrites();
};

void TestBatchPdfs::threadsWriteWhatOneThreadWrites_data()
{
    QTest::addColumn<bool>("classPdf");
    QTest::newRow("each pupil's PDF") << false;
    QTest::newRow("each pupil's PDF and the class PDF") << true;
}

void TestBatchPdfs::threadsWriteWhatOneThreadWrites()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the batch tool lays out PDFs on one thread: Qt 6.4 crashes there with several");
#endif
    QFETCH(bool, classPdf);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString classPath = folder.filePath(u"7 А.csv"_s);
    QVERIFY(TestFiles::writeAll(classPath, classOfNamesakes()));

    const Run alone = runIn(classPath, folder.filePath(u"alone"_s), 0, classPdf);
    const Run threads = runIn(classPath, folder.filePath(u"threads"_s), 8, classPdf);
    // Four pupils five times over give 20 files, and the class PDF makes 21.
    QCOMPARE(alone.files.size(), classPdf ? 21 : 20);
    QVERIFY(alone.files.contains(u"Иванова_Анна_Сергеевна (5).pdf"_s));
    // QMap keeps its keys sorted, so the order in which threads finish does not matter here.
    QCOMPARE(threads.files.keys(), alone.files.keys());
    for (auto file = alone.files.cbegin(); file != alone.files.cend(); ++file)
        QVERIFY2(threads.files.value(file.key()) == file.value(), qPrintable(file.key()));
    QCOMPARE(threads.messages, alone.messages);
    QCOMPARE(threads.summary, alone.summary);
}

// Unlike the batch tests that start a separate program, this one lays out PDFs in its own process
// and needs more than a QCoreApplication.
QTEST_MAIN(TestBatchPdfs)
#include "tst_batchpdfs.moc"
