// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ExistingIniFile.h"
#include "settings/IniSyntax.h"
#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"

#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A disk that gives the first bytes of a file and then a read error, or
// the whole file when the error would come after its end.
class FailingDevice : public QIODevice
{
public:
    // The error comes once failAt bytes are given; a failAt equal to the size of bytes stands for
    // a device with no error.
    FailingDevice(QByteArray bytes, qint64 failAt)
        : m_bytes(std::move(bytes))
        , m_failAt(failAt)
    {
        // Opened here so that the test can hand the device to the reader at once: QIODevice
        // refuses reads until it is open.
        open(QIODevice::ReadOnly);
    }
    // A sequential device cannot tell its whole length ahead, so the reader has to find the end,
    // or the error, by reading.
    bool isSequential() const override
    {
        return true;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Zero says there is no more data, -1 that the read failed; which one it is depends on
        // whether the bytes ran out first.
        if (m_position >= m_failAt)
            return m_failAt >= m_bytes.size() ? 0 : -1;
        // Stops a chunk at the error's place: with failAt at 100 KB, a request for 16 KB at 96 KB
        // gives 4 KB, and the next call returns -1.
        const qint64 count = qMin(maxSize, qMin<qint64>(m_failAt, m_bytes.size()) - m_position);
        memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override
    {
        return -1;
    }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_position = 0;
};

// The fixed lines come first and the last value is padded with x to the asked size, so size must
// not be below the length of those lines. In UTF-8 they take 45 bytes, so a size of 200 * 1024
// ends in 204755 x's and no line break.
QByteArray settingsOfSize(qint64 size)
{
    QByteArray bytes = "[FORM1]\r\nEdit1Text=Школа\r\n[Other]\r\nKept="_ba;
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

} // namespace

class TestExistingIniFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAWholeDeviceOrFails_data();
    void readsAWholeDeviceOrFails();
    void aFileNotReadWholeIsNotWrittenOver_data();
    void aFileNotReadWholeIsNotWrittenOver();
};

void TestExistingIniFile::readsAWholeDeviceOrFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<QString>("reason");
    const QByteArray large = settingsOfSize(200 * 1024);
    const QString readError = u"его не удалось прочитать до конца (ошибка чтения), а без этого пропали бы "
                              u"другие его разделы"_s;
    QTest::newRow("a device read to its end gives all of it") << large << qint64(large.size()) << QString();
    QTest::newRow("an error partway through fails, not gives half") << large << qint64(100 * 1024) << readError;
    QTest::newRow("an error at the first read fails") << large << qint64(0) << readError;
    QTest::newRow("a file of the largest size is read")
        << settingsOfSize(IniSyntax::largestFile) << IniSyntax::largestFile << QString();
    // The device gives this file without an error, so the refusal comes from its size alone.
    QTest::newRow("one byte more is refused")
        << settingsOfSize(IniSyntax::largestFile + 1) << IniSyntax::largestFile + 1 << IniSyntax::tooLargeText();
}

void TestExistingIniFile::readsAWholeDeviceOrFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, failAt);
    QFETCH(QString, reason);
    FailingDevice device(bytes, failAt);
    QByteArray read;
    const Result result = ExistingIniFile::read(device, read);
    QCOMPARE(result.errorText(), reason);
    // On failure the buffer stays empty, so a caller cannot take the first part of a file for the
    // whole.
    QCOMPARE(read, reason.isEmpty() ? bytes : QByteArray());
}

// preferences picks the writer, and kind says what stands at the path before the write.
void TestExistingIniFile::aFileNotReadWholeIsNotWrittenOver_data()
{
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<QString>("kind");
    QTest::newRow("the data window's fields into a conf.ini over the size") << false << u"large"_s;
    QTest::newRow("a preference into a conf.ini over the size") << true << u"large"_s;
    QTest::newRow("a preference where conf.ini is a folder") << true << u"folder"_s;
    QTest::newRow("the fields where conf.ini is missing: a new file") << false << u"missing"_s;
    QTest::newRow("a preference where conf.ini is missing: a new file") << true << u"missing"_s;
}

void TestExistingIniFile::aFileNotReadWholeIsNotWrittenOver()
{
    QFETCH(bool, preferences);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"conf.ini"_s);
    const QByteArray before = settingsOfSize(IniSyntax::largestFile + 10);
    // For missing, neither branch runs and the path stays free.
    if (kind == u"large"_s)
        QVERIFY(TestFiles::writeAll(path, before));
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));

    const Result written = preferences ? PreferencesFile(u"Memo"_s, path).setValue(u"PointSize"_s, u"12"_s)
                                       : SettingsFile(path).write({{u"Edit1Text"_s, u"Гимназия"_s}});
    // Missing is the one kind a write may succeed on: there is nothing to lose there.
    QCOMPARE(written.isOk(), kind == u"missing"_s);
    if (kind == u"missing"_s)
        return;
    QVERIFY2(written.errorText().contains(QDir::toNativeSeparators(path)), qPrintable(written.errorText()));
    QVERIFY2(written.errorText().contains(kind == u"large"_s ? u"больше 1 МБ"_s : u"не обычный файл"_s),
             qPrintable(written.errorText()));
    if (kind == u"large"_s)
        QCOMPARE(TestFiles::readAll(path), before);
}

QTEST_MAIN(TestExistingIniFile)
#include "tst_existinginifile.moc"
