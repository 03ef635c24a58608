// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Windows-1251 is asked for by name, as QStringConverter has no enum value for it.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Without the WriteBom flag no mark is written; the rows put FF FE in front themselves.
QByteArray utf16le(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder.encode(text);
}

} // namespace

// Each test, and each row of a test with data, works in a folder of its own on one path, which the
// preferences and the data window's fields share. The tests therefore check both that a value is
// stored and that the other writer's part of the file is still there.
class TestPreferencesFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writingAValueChangesOnlyItsLine_data();
    void writingAValueChangesOnlyItsLine();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void theDataWindowsSectionAndThePreferencesKeepEachOther();
    void aValueTheUserNeverSetComesFromASystemFile();
    void refusedWritesLeaveTheFile_data();
    void refusedWritesLeaveTheFile();
    void aReadOnlyFolderWithAWritableFileIsWrittenInPlace();

private:
    QString path() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and each of its rows. The new folder replaces the
// old one, which QTemporaryDir then deletes with its files; a failure here keeps the test from
// running.
void TestPreferencesFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The folder stelmar is not made here or in init(): some tests make it, others leave it to the
// writer, which must then create it.
QString TestPreferencesFile::path() const
{
    return m_dir->filePath(u"stelmar/conf.ini"_s);
}

// A null before stands for no file; an empty one would be a file of no bytes.
void TestPreferencesFile::writingAValueChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray form1 = "[FORM1]\r\nEdit1Text=" + cp1251(u"МОУ СОШ № 5"_s) + "\r\n";

    QTest::newRow("no file yet: the file and the section are made")
        << QByteArray() << QByteArray("[Memo]\r\nPointSize=10\r\n");
    QTest::newRow("after FORM1, the section follows a blank line") << form1 << form1 + "\r\n[Memo]\r\nPointSize=10\r\n";
    // The first LF after Edit7Text=x ends that line, the second makes the blank one before the
    // section.
    QTest::newRow("LF line ends, no final break and a byte Windows-1251 leaves unassigned are kept")
        << "[FORM1]\nEdit1Text=" + cp1251(u"Лицей"_s) + "\x98\nEdit7Text=x"
        << "[FORM1]\nEdit1Text=" + cp1251(u"Лицей"_s) + "\x98\nEdit7Text=x\n\n[Memo]\nPointSize=10\n";
    // The line is written anew, not patched: the indent, the blanks, the quotes and the lower-case
    // spelling go, and its place and line end stay.
    QTest::newRow("the value in place is rewritten, every other line kept")
        << "; mine\r\n[Memo]\r\n  pointsize = \"8\" \r\nOther=x\r\n" + form1
        << "; mine\r\n[Memo]\r\nPointSize=10\r\nOther=x\r\n" + form1;
    // The last entry counts, not the next header: the blank line and the comment stay with the
    // [FORM1] they stand above.
    QTest::newRow("a section of another case without the key gets it after its last entry")
        << "[memo]\r\nOther=x\r\n\r\n; about FORM1\r\n" + form1
        << "[memo]\r\nOther=x\r\nPointSize=10\r\n\r\n; about FORM1\r\n" + form1;
    QTest::newRow("a section at the end without a final break")
        << form1 + "[Memo]\r\nOther=x" << form1 + "[Memo]\r\nOther=x\r\nPointSize=10\r\n";
    QTest::newRow("only the first section of the name counts")
        << QByteArray("[Memo]\r\nPointSize=7\r\n[Memo]\r\nPointSize=9\r\n")
        << QByteArray("[Memo]\r\nPointSize=10\r\n[Memo]\r\nPointSize=9\r\n");
    // Windows-1251 has no Ә, so turning this file into it would lose a letter.
    QTest::newRow("a UTF-16 file stays UTF-16")
        << "\xFF\xFE" + utf16le(u"[FORM1]\r\nEdit1Text=Әлия\r\n"_s)
        << "\xFF\xFE" + utf16le(u"[FORM1]\r\nEdit1Text=Әлия\r\n\r\n[Memo]\r\nPointSize=10\r\n"_s);
    QTest::newRow("three UTF-8 marks stay, and the section after them is found")
        << "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[Memo]\r\nPointSize=8\r\n" + form1
        << "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[Memo]\r\nPointSize=10\r\n" + form1;
    QTest::newRow("a UTF-8 file with its mark stays so")
        << "\xEF\xBB\xBF[FORM1]\r\nEdit1Text=" + u"Әлия"_s.toUtf8() + "\r\n"
        << "\xEF\xBB\xBF[FORM1]\r\nEdit1Text=" + u"Әлия"_s.toUtf8() + "\r\n\r\n[Memo]\r\nPointSize=10\r\n";
}

void TestPreferencesFile::writingAValueChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
    if (!before.isNull())
        QVERIFY(TestFiles::writeAll(path(), before));
    // The fields are read before the write and again after it: besides the bytes, what the data
    // window reads must stay the same.
    const QHash<QString, QString> form1 = SettingsFile(path()).read();

    QVERIFY(PreferencesFile(u"Memo"_s, path()).setValue(u"PointSize"_s, u"10"_s));

    QCOMPARE(TestFiles::readAll(path()), after);
    QCOMPARE(PreferencesFile(u"Memo"_s, path()).value(u"PointSize"_s), u"10"_s);
    QCOMPARE(SettingsFile(path()).read(), form1);
}

void TestPreferencesFile::valuesReadBackAsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a plain path stays readable")
        << u"C:/Users/teacher/Documents"_s << QByteArray("Folder=C:/Users/teacher/Documents");
    // The blanks at both ends become %20, so trimming the line cannot take them away; the emoji
    // takes four escapes, one for each of its UTF-8 bytes.
    QTest::newRow("Cyrillic, blanks and an emoji in ASCII")
        << u" /home/учитель/Мои документы 😀 "_s
        << QByteArray("Folder=%20/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C/"
                      "%D0%9C%D0%BE%D0%B8%20%D0%B4%D0%BE%D0%BA%D1%83%D0%BC%D0%B5%D0%BD%D1%82%D1%8B%20%F0%9F%98%80%20");
    QTest::newRow("quotes, percent and equals signs, a semicolon")
        << u"\"a\"=50%;b'"_s << QByteArray("Folder=%22a%22%3D50%25%3Bb%27");
    QTest::newRow("a value that starts with U+FEFF keeps it") << u"\uFEFFx"_s << QByteArray("Folder=%EF%BB%BFx");
    // An entry with nothing after the equals sign counts as set: reading it must give the empty
    // text, not the default unset.
    QTest::newRow("an empty value") << QString() << QByteArray("Folder=");
}

void TestPreferencesFile::valuesReadBackAsWritten()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    const QByteArray form1 = "[FORM1]\r\nEdit1Text=" + cp1251(u"Гимназия"_s) + "\r\n";
    QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
    QVERIFY(TestFiles::writeAll(path(), form1));
    const PreferencesFile preferences(u"SaveDialog"_s, path());

    QVERIFY(preferences.setValue(u"Folder"_s, value));

    QCOMPARE(TestFiles::readAll(path()), form1 + "\r\n[SaveDialog]\r\n" + line + "\r\n");
    QCOMPARE(preferences.value(u"Folder"_s, u"unset"_s), value);
    QCOMPARE(preferences.value(u"Other"_s, u"unset"_s), u"unset"_s);
}

void TestPreferencesFile::theDataWindowsSectionAndThePreferencesKeepEachOther()
{
    const QHash<QString, QString> pupil = {{u"Edit1Text"_s, u"МОУ СОШ № 3"_s}, {u"Edit8Text"_s, u"Орлова"_s}};
    const PreferencesFile memo(u"Memo"_s, path());
    const PreferencesFile saving(u"SaveDialog"_s, path());
    QVERIFY(SettingsFile(path()).write(pupil));
    QVERIFY(memo.setValue(u"PointSize"_s, u"12"_s));
    QVERIFY(saving.setValue(u"Folder"_s, u"/home/учитель"_s));
    // The second round matters: the data window's writer goes over a file with the preferences'
    // sections in it, and PointSize must then be found and changed there.
    QVERIFY(SettingsFile(path()).write(pupil));
    QVERIFY(memo.setValue(u"PointSize"_s, u"14"_s));

    QCOMPARE(SettingsFile(path()).read().value(u"Edit8Text"_s), u"Орлова"_s);
    QCOMPARE(memo.value(u"PointSize"_s), u"14"_s);
    QCOMPARE(saving.value(u"Folder"_s), u"/home/учитель"_s);
}

void TestPreferencesFile::aValueTheUserNeverSetComesFromASystemFile()
{
    // A school's shared folder for the saves, and a text size for its
    // screens, preset for every teacher.
    const QString school = m_dir->filePath(u"school.ini"_s);
    const QByteArray schoolBytes = "[SaveDialog]\r\nFolder=/srv/%D0%A5%D0%B0%D1%80\r\n[Memo]\r\nPointSize=14\r\n";
    QVERIFY(TestFiles::writeAll(school, schoolBytes));
    // The user's own file does not exist yet, so these values can come only from the school's
    // file.
    const PreferencesFile saving(u"SaveDialog"_s, path(), {school});
    const PreferencesFile memo(u"Memo"_s, path(), {school});
    QCOMPARE(saving.value(u"Folder"_s), u"/srv/Хар"_s);
    // The preset 14 goes before the caller's default 10; the default is for a value that neither
    // file has, as in the next check.
    QCOMPARE(memo.value(u"PointSize"_s, u"10"_s), u"14"_s);
    QCOMPARE(PreferencesFile(u"ClassDialog"_s, path(), {school}).value(u"Folder"_s, u"none"_s), u"none"_s);

    // Once the teacher sets a value it is hers; the school's file stays.
    QVERIFY(memo.setValue(u"PointSize"_s, u"12"_s));
    QCOMPARE(memo.value(u"PointSize"_s), u"12"_s);
    // The user's file exists by now but has no Folder. The look-up goes value by value, so the
    // school's one still counts.
    QCOMPARE(saving.value(u"Folder"_s), u"/srv/Хар"_s);
    QCOMPARE(TestFiles::readAll(school), schoolBytes);
}

// before also says what to put at the path: null for a folder, the text fifo for a FIFO, anything
// else for a file of those bytes.
void TestPreferencesFile::refusedWritesLeaveTheFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("before");
    const QByteArray form1 = "[FORM1]\r\nEdit1Text=x\r\n";
    // Lower case shows that the refusal does not hang on the spelling.
    QTest::newRow("FORM1 belongs to the data window") << u"form1"_s << form1;
    QTest::newRow("a UTF-16 file that ends in half a code unit")
        << u"Memo"_s << "\xFF\xFE" + utf16le(u"[FORM1]\r\nEdit1Text=Әлия"_s) + "\x04";
    QTest::newRow("a folder where the file should be") << u"Memo"_s << QByteArray();
    QTest::newRow("a FIFO where the file should be, neither read nor written") << u"Memo"_s << QByteArray("fifo");
    // The section and the key are in good order, so the size alone is the reason: 22 bytes and
    // then 1048576 x's.
    QTest::newRow("a file of more than 1 MB, which is not the program's")
        << u"Memo"_s << "[Memo]\r\nEdit1Text=x\r\n;" + QByteArray(1024 * 1024, 'x');
}

void TestPreferencesFile::refusedWritesLeaveTheFile()
{
    QFETCH(QString, section);
    QFETCH(QByteArray, before);
    QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
    const bool fifo = before == "fifo";
    if (fifo) {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
#else
        QSKIP("FIFOs are a Unix thing");
#endif
    } else if (before.isNull()) {
        QVERIFY(QDir().mkpath(path()));
    } else {
        QVERIFY(TestFiles::writeAll(path(), before));
    }

    const PreferencesFile preferences(section, path());
    const Result written = preferences.setValue(u"Edit1Text"_s, u"y"_s);

    QVERIFY(!written);
    QVERIFY2(written.errorText().contains(QDir::toNativeSeparators(path())), qPrintable(written.errorText()));
    if (fifo) {
        // Read without waiting for a writer that never comes.
        QCOMPARE(preferences.value(u"Edit1Text"_s, u"none"_s), u"none"_s);
        // It must still be a FIFO: a writer that replaced the path by a new file would leave a
        // regular one here.
        QVERIFY(QFileInfo(path()).exists() && !QFileInfo(path()).isFile());
    } else if (before.isNull())
        QVERIFY(QFileInfo(path()).isDir());
    else
        QCOMPARE(TestFiles::readAll(path()), before);
}

void TestPreferencesFile::aReadOnlyFolderWithAWritableFileIsWrittenInPlace()
{
    const QString folder = QFileInfo(path()).path();
    QVERIFY(QDir().mkpath(folder));
    // The file has to be there before the folder is closed to new entries, as it could not be made
    // afterwards.
    QVERIFY(SettingsFile(path()).write({{u"Edit8Text"_s, u"Орлова"_s}}));
    if (!TestFiles::forbidNewEntries(folder))
        QSKIP("this system or user cannot forbid new entries in a folder");
    const PreferencesFile memo(u"Memo"_s, path());

    const Result written = memo.setValue(u"PointSize"_s, u"14"_s);
    // Given back before the checks, since a failed check leaves the function at once and
    // QTemporaryDir might then be unable to delete the folder.
    TestFiles::allowNewEntries(folder);

    QVERIFY2(written, qPrintable(written.errorText()));
    QCOMPARE(memo.value(u"PointSize"_s), u"14"_s);
    QCOMPARE(SettingsFile(path()).read().value(u"Edit8Text"_s), u"Орлова"_s);
    // No temporary or other extra file may be left behind; Hidden is asked for so that names with
    // a leading dot show up too.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(path()).fileName()});
}

QTEST_MAIN(TestPreferencesFile)
#include "tst_preferencesfile.moc"
