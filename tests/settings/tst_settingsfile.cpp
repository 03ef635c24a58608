// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Windows1251.h"
#include "settings/IniSyntax.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "TestFiles.h"
#include "WriteFault.h"
#include "TestSettingsHome.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using Values = QHash<QString, QString>;

namespace {

// Serves both ways in the tests: it builds input files that carry the mark, and
// awkwardValuesComeBack() looks for it at the start of what was written.
const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Picks the obstacle that refusedWriteLeavesEverythingAsItWas() sets up before it writes.
// FileSizeLimit and FullDisk need an armed WriteFault; the others are arranged with ordinary
// files, folders and permissions, or with the size of the content alone.
enum class Fault {
    FileWhereTheFolderMustBe,
    FolderWhereTheFileMustBe,
    NamedPipe,
    ReadOnlyFolderAndFile,
    TooLarge,
    ValuesTooLong,
    FileSizeLimit,
    FullDisk
};

// STELMAR_TEST_DATA has to be a plain string literal, because it is joined to "/settings/" by
// literal concatenation at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(STELMAR_TEST_DATA "/settings/") + name;
}

// Sorted key=value lines, so that a failed comparison shows what differs.
QStringList described(const Values &values)
{
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines += it.key() + u'=' + it.value();
    // QHash iterates in no fixed order, so without the sort two equal sets of values could give
    // different lists.
    lines.sort();
    return lines;
}

// The nine keys of the form; there is no Edit4Text. The school name in Edit1Text ends in a blank
// on purpose, so every test that writes this pupil also checks that a trailing blank survives.
Values pupilValues()
{
    return {{u"Edit1Text"_s, u"МОУ СОШ № "_s},  {u"Edit2Text"_s, u"Кузнецова А. П."_s},
            {u"Edit3Text"_s, u"Орлов В. Н."_s}, {u"Edit5Text"_s, u"7 а"_s},
            {u"Edit6Text"_s, u"2011"_s},        {u"Edit7Text"_s, u"с. Берёзовка"_s},
            {u"Edit8Text"_s, u"Иванова"_s},     {u"Edit9Text"_s, u"Мария"_s},
            {u"Edit10Text"_s, u"Сергеевна"_s}};
}

Values pupilValuesWith(const Values &changes)
{
    Values values = pupilValues();
    // QHash::insert() replaces the value of a key that is already there, so a change to one of the
    // nine keys keeps the count at nine. The line counts in awkwardValuesComeBack() depend on
    // that.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

// The lines pupilValues() gives, from Edit2Text on.
const QString pupilLinesAfterEdit1 = u"Edit2Text=Кузнецова А. П.\r\nEdit3Text=Орлов В. Н.\r\nEdit5Text=7 а\r\n"
                                     u"Edit6Text=2011\r\nEdit7Text=с. Берёзовка\r\nEdit8Text=Иванова\r\n"
                                     u"Edit9Text=Мария\r\nEdit10Text=Сергеевна\r\n"_s;
// Kept apart from the other lines because it is written with quotation marks: the reader trims
// blanks around a bare value, and the one after № would be lost.
const QString pupilEdit1Line = u"Edit1Text=\"МОУ СОШ № \"\r\n"_s;

QByteArray utf16(QStringConverter::Encoding encoding, const QString &text)
{
    // WriteBom puts a byte-order mark before the first character, so a text that itself starts
    // with U+FEFF comes out with two marks.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

// Qt Test calls each private slot as a test. Where a slot with the same name plus _data exists, it
// runs first and the test is then repeated for each of its rows. The file tests work in temporary
// folders of their own, so they do not depend on each other's order.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // Writes the sample pupil, and the options when given, over a file
    // holding before, and compares the file with after.
    static void writeOverAndCompare(const QByteArray &before, const QByteArray &after,
                                    const std::optional<Values> &options);

private slots:
    void initTestCase();
    void readingFiles_data();
    void readingFiles();
    void noFileGivesNothing();
    void aReadThatCannotBeDoneSaysWhy_data();
    void aReadThatCannotBeDoneSaysWhy();
    void systemFilesFillOnlyWhatTheUsersFileLacks_data();
    void systemFilesFillOnlyWhatTheUsersFileLacks();
    void theDefaultSystemFilesAreTheSystemsConfigurationFolders();
    void awkwardValuesComeBack_data();
    void awkwardValuesComeBack();
    void writingKeepsTheRestOfTheFile_data();
    void writingKeepsTheRestOfTheFile();
    void optionsKeepASectionOfTheirOwn_data();
    void optionsKeepASectionOfTheirOwn();
    void freshFileInTheUsersConfigFolder();
    void refusedWriteLeavesEverythingAsItWas_data();
    void refusedWriteLeavesEverythingAsItWas();
    void aReadOnlyFolderWithAWritableFileIsWrittenInPlace();
};

void TestSettingsFile::initTestCase()
{
    // Never the tester's own configuration folder, also when run by hand.
    TestSettingsHome::isolate();
    // QStandardPaths builds the application's configuration folder from these two names, so they
    // must be set before a test asks SettingsFile for its default or system paths.
    QCoreApplication::setOrganizationName(u"StelmarTest"_s);
    QCoreApplication::setApplicationName(u"tst_settingsfile"_s);
}

// A row names a fixture or, with an empty name, gives the bytes to write. Expected lists just the
// keys that must be found: a key with empty text is an entry of its own and differs from a missing
// key.
void TestSettingsFile::readingFiles_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Values>("expected");

    QTest::newRow("a file the Windows program wrote gives its nine values, trimmed")
        << u"windows-written.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"МОУ СОШ № 12"_s}, {u"Edit2Text"_s, u"Кузнецова А. П."_s},
                  {u"Edit3Text"_s, u"Орлов В. Н."_s},  {u"Edit5Text"_s, u"7 а"_s},
                  {u"Edit6Text"_s, u"2011"_s},         {u"Edit7Text"_s, u"с. Берёзовка, ул. Лесная, 3"_s},
                  {u"Edit8Text"_s, u"Иванова"_s},      {u"Edit9Text"_s, u"Мария"_s},
                  {u"Edit10Text"_s, u"Сергеевна"_s}};
    // Edit7Text must come back as a key with an empty value, shown by described() as "Edit7Text=".
    // A reader that dropped the key would fail here. Expected values may still hold quotation
    // marks, since no more than one pair is taken off.
    QTest::newRow("blanks around values go and one pair of like quotes comes off")
        << u"quotes-and-blanks.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"МОУ СОШ № 12"_s},
                  {u"Edit2Text"_s, u"  Кузнецова А. П. "_s},
                  {u"Edit3Text"_s, u"Орлов В. Н."_s},
                  {u"Edit5Text"_s, u"\"7 а'"_s},
                  {u"Edit6Text"_s, u"\"2011\""_s},
                  {u"Edit7Text"_s, QString()},
                  {u"Edit8Text"_s, u"\""_s},
                  {u"Edit9Text"_s, u"Мария \"Маша\""_s},
                  {u"Edit10Text"_s, u"Сергеевна=; не комментарий"_s}};
    QTest::newRow("comments, other sections and other keys are ignored, names in any case")
        << u"comments-sections-case.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"МОУ СОШ № 12"_s}, {u"Edit10Text"_s, u"Сергеевна"_s}};
    QTest::newRow("only the first FORM1 section and the first line of a key count")
        << u"repeated.ini"_s << QByteArray() << Values{{u"Edit1Text"_s, u"первое"_s}};
    QTest::newRow("a UTF-8 file with a byte-order mark")
        << u"utf8-bom.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"Школа № 5 🙂"_s}, {u"Edit8Text"_s, u"Ꙋльянова"_s}};
    QTest::newRow("a valid UTF-8 file without a byte-order mark")
        << u"utf8-plain.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"Школа № 5"_s}, {u"Edit8Text"_s, u"Берёзова"_s}};
    QTest::newRow("a UTF-16 file with a byte-order mark")
        << u"utf16le-bom.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"Школа № 5 🙂"_s}, {u"Edit9Text"_s, u"Мария"_s}};
    // The last letter is U+0411, the bytes 04 11 in big-endian order. Chopping one byte leaves a
    // lone 04, half a code unit, which must show as one replacement character while the line
    // before it stays intact.
    QTest::newRow("a big-endian UTF-16 file cut in the middle of a character")
        << QString() << utf16(QStringConverter::Utf16BE, u"[FORM1]\r\nEdit9Text=Мария\r\nEdit8Text=Б"_s).chopped(1)
        << Values{{u"Edit9Text"_s, u"Мария"_s}, {u"Edit8Text"_s, QString(QChar::ReplacementCharacter)}};
    // D800 is a high surrogate and needs a low one, DC00 to DFFF, right after it. Here b follows,
    // so the value must read as a, U+FFFD, b, with b not swallowed.
    QTest::newRow("half a surrogate pair in a UTF-16 file becomes the replacement character")
        << QString() << utf16(QStringConverter::Utf16LE, u"[FORM1]\r\nEdit9Text=a"_s + QChar(0xD800) + u"b"_s)
        << Values{{u"Edit9Text"_s, u"a\uFFFDb"_s}};
    QTest::newRow("binary garbage gives nothing") << u"garbage.bin"_s << QByteArray() << Values{};
    QTest::newRow("binary garbage around the section does not hide it")
        << u"garbage-around-section.bin"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"Школа"_s}, {u"Edit2Text"_s, u"яю"_s}};
    QTest::newRow("a file cut in the middle of a key keeps the keys before the cut")
        << u"truncated.ini"_s << QByteArray()
        << Values{{u"Edit1Text"_s, u"МОУ СОШ № 12"_s}, {u"Edit2Text"_s, u"Кузнецова А. П."_s}};
    // One file mixes the line ends: LF after the section, a lone CR after a, CR LF after b and
    // nothing after c. Each of them has to end its line.
    QTest::newRow("LF and lone CR line ends, no line break after the last value")
        << QString() << QByteArray("[FORM1]\nEdit1Text=a\rEdit2Text=b\r\nEdit3Text=c")
        << Values{{u"Edit1Text"_s, u"a"_s}, {u"Edit2Text"_s, u"b"_s}, {u"Edit3Text"_s, u"c"_s}};
    QTest::newRow("an empty file gives nothing") << QString() << QByteArray("") << Values{};
    // Close to the limit but under it: 9 bytes of section line, 10 of "Edit7Text=" and 1,000,000
    // of value make 1,000,019, while 1 MB is 1,048,576. The byte FF is я in Windows-1251 and
    // cannot occur in UTF-8, which settles the encoding.
    const qsizetype huge = 1000 * 1000;
    QTest::newRow("a value of 1,000,000 bytes on one line comes back whole")
        << QString() << QByteArray("[FORM1]\r\nEdit7Text=") + QByteArray(huge, '\xFF')
        << Values{{u"Edit7Text"_s, QString(huge, u'я')}};
    QTest::newRow("a line of 1,000,000 bytes with no line break before the section does not hide it")
        << QString() << QByteArray(huge, '=') + "\r\n[FORM1]\r\nEdit1Text=a" << Values{{u"Edit1Text"_s, u"a"_s}};
    // The first 23 bytes hold a sound section and key, followed by 1,048,576 more. Nothing may
    // come back, not even the value at the front, so an oversized file is not read in part.
    QTest::newRow("a file of more than 1 MB is not read")
        << QString() << QByteArray("[FORM1]\r\nEdit1Text=a\r\n;") + QByteArray(1024 * 1024, 'x') << Values{};
    // The boundary itself: leftJustified() pads the text to 1,048,576 bytes in all. The padding
    // continues the comment line after the semicolon, so it adds no key.
    QTest::newRow("a file of exactly 1 MB is read")
        << QString() << QByteArray("[FORM1]\r\nEdit1Text=a\r\n;").leftJustified(1024 * 1024, 'x')
        << Values{{u"Edit1Text"_s, u"a"_s}};
    // If just the first mark were dropped, the section line would start with U+FEFF and no longer
    // match [FORM1].
    QTest::newRow("three UTF-8 byte-order marks do not hide the section")
        << QString() << utf8Bom + utf8Bom + utf8Bom + "[FORM1]\r\nEdit1Text=Школа\r\n"
        << Values{{u"Edit1Text"_s, u"Школа"_s}};
    // The text brings one U+FEFF of its own and utf16() writes another before it.
    QTest::newRow("two UTF-16 byte-order marks do not hide the section")
        << QString() << utf16(QStringConverter::Utf16LE, u"\uFEFF[FORM1]\r\nEdit9Text=Мария"_s)
        << Values{{u"Edit9Text"_s, u"Мария"_s}};
    // The mark becomes part of the key's name, so that line is not Edit1Text and its value is
    // absent from the result. The literal is split after \xBF because the E and d of Edit1Text are
    // hex digits and would otherwise be taken into the escape.
    QTest::newRow("a U+FEFF starting a later line is a character, not a mark") << QString()
                                                                               << utf8Bom
            + "[FORM1]\r\n\xEF\xBB\xBF"
              "Edit1Text=a\r\nEdit2Text=b\r\n" << Values{{u"Edit2Text"_s, u"b"_s}};
}

void TestSettingsFile::readingFiles()
{
    QFETCH(QString, fixtureName);
    QFETCH(QByteArray, bytes);
    QFETCH(Values, expected);
    QTemporaryDir folder;
    QString path = folder.filePath(u"conf.ini"_s);
    if (fixtureName.isEmpty())
        QVERIFY(TestFiles::writeAll(path, bytes));
    else
        path = fixture(fixtureName);
    // A missing file also reads as nothing, so without this check the rows that expect no values
    // would pass with a misplaced fixture.
    QVERIFY(QFileInfo::exists(path));

    QCOMPARE(described(SettingsFile(path).read()), described(expected));
}

void TestSettingsFile::noFileGivesNothing()
{
    QTemporaryDir folder;
    QVERIFY(SettingsFile(folder.filePath(u"conf.ini"_s)).read().isEmpty());
    // The path of an existing folder is treated like a missing file here: no values and no crash.
    QVERIFY(SettingsFile(folder.path()).read().isEmpty());
#ifdef Q_OS_UNIX
    // A FIFO gives nothing at once, instead of waiting for a writer.
    const QString fifo = folder.filePath(u"fifo.ini"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(SettingsFile(fifo).read().isEmpty());
    QVERIFY(SettingsFile(fifo).readOptions().isEmpty());
    // Nor is one written: it stays a FIFO, and the window says why.
    const Result written = SettingsFile(fifo).write(Values{{u"Edit1Text"_s, u"МОУ СОШ № 1"_s}});
    QVERIFY(!written);
    QVERIFY2(written.errorText().contains(QDir::toNativeSeparators(fifo)), qPrintable(written.errorText()));
    // Checks both halves: the entry still exists, and it has not been replaced by a regular file
    // of the same name.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    // A link to a device that never ends is neither read nor written.
    const QString endless = folder.filePath(u"endless.ini"_s);
    QVERIFY(QFile::link(u"/dev/zero"_s, endless));
    QVERIFY(SettingsFile(endless).read().isEmpty());
    QVERIFY(!SettingsFile(endless).write(Values{{u"Edit1Text"_s, u"МОУ СОШ № 1"_s}}));
#endif
}

// Kind tells the test what to put at the path; reason is the second line of the error text it must
// then get.
void TestSettingsFile::aReadThatCannotBeDoneSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    // Empty when the read succeeds.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no file is a first run") << u"none"_s << QString();
    QTest::newRow("a sound file gives its values and options") << u"sound"_s << QString();
    QTest::newRow("a folder in its place") << u"folder"_s << u"это не обычный файл, а папка"_s;
    QTest::newRow("a link to a device that never ends") << u"device"_s << u"это не обычный файл, а устройство"_s;
    // The reason comes from IniSyntax itself, so rewording that text does not break this row.
    QTest::newRow("a file past 1 MB") << u"large"_s << IniSyntax::tooLargeText();
}

// Uses the read() that fills two maps and returns a Result, unlike the plain read() that gives
// values without saying why there are none.
void TestSettingsFile::aReadThatCannotBeDoneSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"conf.ini"_s);
    const QByteArray sound = "[FORM1]\r\nEdit1Text=МОУ СОШ № 1\r\n[Stelmar]\r\nFinishedText=1\r\n"_ba;
    // A device row skips when /dev/zero is absent or the link cannot be made. Making the link is
    // part of that condition, so on success the branch is not entered and the chain just falls
    // through. "none" matches no branch and leaves the path empty. The large file begins with
    // sound settings, and these must not come out of it.
    if (kind == u"sound"_s)
        QVERIFY(TestFiles::writeAll(path, IniSyntax::encode(QString::fromUtf8(sound))));
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkdir(path));
    else if (kind == u"device"_s
             && (!QFileInfo(u"/dev/zero"_s).exists() || !TestFiles::makeSymbolicLink(u"/dev/zero"_s, path)))
        QSKIP("this system has no /dev/zero to link to");
    else if (kind == u"large"_s)
        QVERIFY(TestFiles::writeAll(path, sound + QByteArray(IniSyntax::largestFile, 'x')));

    // Both maps start with leftovers. The checks at the end expect them gone in every row, so
    // read() must replace what the caller passed in, also when it fails or finds no file.
    Values values{{u"Edit2Text"_s, u"прежнее"_s}};
    Values options{{u"FinishedText"_s, u"0"_s}};
    const Result read = SettingsFile(path).read(values, options);
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(read.errorText()));
    } else {
        QVERIFY(!read);
        QCOMPARE(read.errorText(), u"Не удалось прочитать "_s + QDir::toNativeSeparators(path) + u'\n' + reason);
    }
    const bool stored = kind == u"sound"_s;
    // Values({{...}}) is written with round brackets because QCOMPARE is a macro: the preprocessor
    // keeps commas inside parentheses together, but not those inside braces.
    QCOMPARE(values, stored ? Values({{u"Edit1Text"_s, u"МОУ СОШ № 1"_s}}) : Values());
    QCOMPARE(options, stored ? Values({{u"FinishedText"_s, u"1"_s}}) : Values());
}

void TestSettingsFile::systemFilesFillOnlyWhatTheUsersFileLacks_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("school");
    QTest::addColumn<QByteArray>("district");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<Values>("expectedOptions");

    // Edit8Text is present but empty here. It still counts as a value, so it is expected back as
    // an empty entry.
    const QByteArray school = Windows1251::encode(u"[FORM1]\r\nEdit1Text=МБОУ СОШ № 7\r\nEdit8Text=\r\n"
                                                  u"[Stelmar]\r\nFinishedText=1\r\n"_s);
    // Edit1Text is in both system files and must lose to the school's, which is listed first;
    // Edit3Text is in this one alone and must get through.
    const QByteArray district = "[FORM1]\nEdit1Text=district\nEdit3Text=Director\n";
    QTest::newRow("a new user gets the first system file's values, then the next one's")
        << QByteArray() << school << district
        << Values{{u"Edit1Text"_s, u"МБОУ СОШ № 7"_s}, {u"Edit8Text"_s, QString()}, {u"Edit3Text"_s, u"Director"_s}}
        << Values{{u"FinishedText"_s, u"1"_s}};
    // Edit1Text is empty in the user's file and must stay empty instead of taking the school's
    // name. Options follow the same rule: the user's FinishedText=0 beats the school's 1.
    // Edit8Text, which the user's file lacks, still comes from the school.
    QTest::newRow("what the user typed wins, an empty text too")
        << Windows1251::encode(u"[FORM1]\r\nEdit1Text=\r\nEdit3Text=Соколов\r\n[Stelmar]\r\nFinishedText=0\r\n"_s)
        << school << district
        << Values{{u"Edit1Text"_s, QString()}, {u"Edit8Text"_s, QString()}, {u"Edit3Text"_s, u"Соколов"_s}}
        << Values{{u"FinishedText"_s, u"0"_s}};
    // One byte over the limit makes the first system file unreadable. The search has to go on to
    // the next file instead of stopping there, and no options are expected because the district's
    // file has none.
    QTest::newRow("a system file that is no settings file gives nothing")
        << QByteArray() << QByteArray(IniSyntax::largestFile + 1, 'x') << district
        << Values{{u"Edit1Text"_s, u"district"_s}, {u"Edit3Text"_s, u"Director"_s}} << Values();
}

void TestSettingsFile::systemFilesFillOnlyWhatTheUsersFileLacks()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, school);
    QFETCH(QByteArray, district);
    QFETCH(Values, expected);
    QFETCH(Values, expectedOptions);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString userPath = folder.filePath(u"user.ini"_s);
    const QString schoolPath = folder.filePath(u"school.ini"_s);
    const QString districtPath = folder.filePath(u"district.ini"_s);
    // An empty column means a new user, so no file is made at all, which is not the same as an
    // empty file.
    if (!user.isEmpty())
        QVERIFY(TestFiles::writeAll(userPath, user));
    QVERIFY(TestFiles::writeAll(schoolPath, school));
    QVERIFY(TestFiles::writeAll(districtPath, district));
    // The user's own path stands in the list of system files too. That must change neither what is
    // read nor where a write goes.
    const SettingsFile settings(userPath, {schoolPath, districtPath, userPath});

    QCOMPARE(described(settings.read()), described(expected));
    QCOMPARE(described(settings.readOptions()), described(expectedOptions));

    // A write goes to the user's file alone, with what the window shows.
    QVERIFY(settings.write(Values{{u"Edit1Text"_s, u"МОУ СОШ № 1"_s}}));
    QCOMPARE(TestFiles::readAll(schoolPath), school);
    QCOMPARE(TestFiles::readAll(districtPath), district);
    // Read with an empty list of system files, so the value can come from nowhere but the user's
    // file.
    QCOMPARE(SettingsFile(userPath, {}).read().value(u"Edit1Text"_s), u"МОУ СОШ № 1"_s);
}

void TestSettingsFile::theDefaultSystemFilesAreTheSystemsConfigurationFolders()
{
#ifdef Q_OS_WIN
    // Windows has no XDG_CONFIG_DIRS: an administrator's conf.ini is in
    // %ProgramData%\stelmar (here the test's own organisation and name),
    // and the user's own file is none of them.
    const QStringList windowsPaths = SettingsFile::systemPaths();
    // The variable holds backslashes, while Qt's paths use forward slashes; without the conversion
    // startsWith() would not match.
    const QString programData = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData"));
    QVERIFY(!programData.isEmpty());
    // One matching path is enough, since the list may hold other folders as well. The drive and
    // folder names are compared without regard to case, as Windows does.
    QVERIFY2(std::any_of(windowsPaths.cbegin(), windowsPaths.cend(),
                         [&](const QString &path) {
                             return path.startsWith(programData, Qt::CaseInsensitive)
                                 && path.endsWith(u'/' + QCoreApplication::applicationName() + u"/conf.ini"_s);
                         }),
             qPrintable(windowsPaths.join(u", "_s)));
    QVERIFY(!windowsPaths.contains(SettingsFile::defaultPath()));
    return;
#endif
    // XDG_CONFIG_DIRS as an administrator sets it; the user's own folder,
    // were it listed there too, is no default for itself.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray before = qgetenv("XDG_CONFIG_DIRS");
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The part of the path that belongs to the application, below the general configuration
    // folder. On Linux, with the names set in initTestCase(), it is StelmarTest/tst_settingsfile,
    // and the same part is expected under each system folder.
    const QString ownFolder =
        QDir(home).relativeFilePath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(folder.filePath(u"school"_s) + u':' + folder.filePath(u"district"_s) + u':' + home));
    const QStringList paths = SettingsFile::systemPaths();
    // Put back before the comparison, because a failed QCOMPARE returns at once and would leave
    // the changed variable to the tests that follow.
    qputenv("XDG_CONFIG_DIRS", before);

    // The order of the variable is kept and the third entry, the user's own folder, is left out.
    // Neither folder has been created, so the paths are given whether or not a file is there.
    QCOMPARE(paths,
             QStringList({folder.filePath(u"school/"_s + ownFolder + u"/conf.ini"_s),
                          folder.filePath(u"district/"_s + ownFolder + u"/conf.ini"_s)}));
}

// The column utf8 says whether the written file must start with a byte-order mark; false stands
// for a Windows-1251 file without one.
void TestSettingsFile::awkwardValuesComeBack_data()
{
    QTest::addColumn<Values>("written");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<bool>("utf8");

    // For values that must come back exactly as given and that Windows-1251 can hold.
    const auto same = [](const char *name, const Values &values) { QTest::newRow(name) << values << values << false; };
    same("the design-time school keeps its trailing blank", pupilValues());
    same("blanks and tabs at either end are kept",
         pupilValuesWith({{u"Edit2Text"_s, u" \t Кузнецова А. П.\t "_s}, {u"Edit3Text"_s, u"   "_s}}));
    // The reader takes off one pair of like quotes, so a value that has such a pair itself, as
    // "МОУ" does, must be written in a way that leaves its own pair in place.
    same("quotation marks at the ends and inside are kept",
         pupilValuesWith({{u"Edit1Text"_s, u"\"МОУ\""_s},
                          {u"Edit2Text"_s, u"'Кузнецова'"_s},
                          {u"Edit3Text"_s, u"\""_s},
                          {u"Edit5Text"_s, u"'7 а\""_s},
                          {u"Edit6Text"_s, u"\"\""_s},
                          {u"Edit7Text"_s, u"ул. \"Лесная\""_s}}));
    same("empty values, equals signs, semicolons and brackets are plain text",
         pupilValuesWith({{u"Edit1Text"_s, u"[FORM1]"_s},
                          {u"Edit2Text"_s, u"; не комментарий"_s},
                          {u"Edit3Text"_s, u"a=b=c"_s},
                          {u"Edit5Text"_s, u"="_s},
                          {u"Edit6Text"_s, QString()}}));
    same("a value of 100 000 characters comes back whole",
         pupilValuesWith({{u"Edit7Text"_s, QString(100000, u'я') + u"конец"_s}}));

    // CR LF counts as one break and gives one blank; a lone LF or CR gives one each, so a\nb\rc
    // becomes a b c. Written unchanged, the Edit3Text value would open a section [Other] in the
    // middle of FORM1, and the keys after it would be lost. The blank that replaces a final break
    // is kept as well.
    QTest::newRow("line breaks become blanks and add no keys or sections")
        << pupilValuesWith({{u"Edit1Text"_s, u"первая\r\nвторая"_s},
                            {u"Edit2Text"_s, u"a\nb\rc"_s},
                            {u"Edit3Text"_s, u"x\n[Other]\nEdit5Text=подмена"_s},
                            {u"Edit6Text"_s, u"2011\n"_s}})
        << pupilValuesWith({{u"Edit1Text"_s, u"первая вторая"_s},
                            {u"Edit2Text"_s, u"a b c"_s},
                            {u"Edit3Text"_s, u"x [Other] Edit5Text=подмена"_s},
                            {u"Edit6Text"_s, u"2011 "_s}})
        << false;
    QTest::newRow("characters outside Windows-1251 make a UTF-8 file")
        << pupilValuesWith({{u"Edit8Text"_s, u"Ꙋльянова🙂"_s}})
        << pupilValuesWith({{u"Edit8Text"_s, u"Ꙋльянова🙂"_s}}) << true;
    // Windows-1251 has neither U+2028 nor U+0085, hence the UTF-8 file. U+0085 also stands at the
    // end of the value and counts as a space for QChar, so a bare value run through
    // QString::trimmed() would lose it.
    QTest::newRow("separators the reader does not split at stay as they are")
        << pupilValuesWith({{u"Edit8Text"_s, u"Ульянова\u2028Мария\u0085"_s}})
        << pupilValuesWith({{u"Edit8Text"_s, u"Ульянова\u2028Мария\u0085"_s}}) << true;
    // In Windows-1251 ДЁ is the bytes C4 A8, which are also valid UTF-8 for the single letter
    // U+0128. With the rest plain ASCII, a reader would take the whole file for UTF-8, so it has
    // to be written as marked UTF-8. Just two keys are given, and the other seven must be written
    // empty.
    QTest::newRow("Windows-1251 bytes that would read as UTF-8 get a byte-order mark")
        << Values{{u"Edit1Text"_s, u"ДЁ"_s}, {u"Edit5Text"_s, u"7"_s}}
        << Values{{u"Edit1Text"_s, u"ДЁ"_s},   {u"Edit5Text"_s, u"7"_s},    {u"Edit2Text"_s, QString()},
                  {u"Edit3Text"_s, QString()}, {u"Edit6Text"_s, QString()}, {u"Edit7Text"_s, QString()},
                  {u"Edit8Text"_s, QString()}, {u"Edit9Text"_s, QString()}, {u"Edit10Text"_s, QString()}}
        << true;
}

void TestSettingsFile::awkwardValuesComeBack()
{
    QFETCH(Values, written);
    QFETCH(Values, expected);
    QFETCH(bool, utf8);
    QTemporaryDir folder;
    const SettingsFile settings(folder.filePath(u"conf.ini"_s));

    QVERIFY(settings.write(written));

    const QByteArray bytes = TestFiles::readAll(settings.path());
    QCOMPARE(bytes.startsWith(utf8Bom), utf8);
    // One section line and nine key lines. A break that slipped through from a value, or a line
    // end without its CR, would change one of the counts.
    QCOMPARE(bytes.count('\n'), 10);
    QCOMPARE(bytes.count('\r'), 10);
    QCOMPARE(described(settings.read()), described(expected));
}

void TestSettingsFile::writingKeepsTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The section is found as [form1] and keeps its spelling, while EDIT2TEXT is rewritten with
    // the program's own. The seven missing keys go after Left=10 and before the blank line, so the
    // comment about Other2 stays next to its section. The same key names in the other sections are
    // not touched.
    QTest::newRow("the nine keys are rewritten in place, the missing ones follow the section's last entry")
        << Windows1251::encode(u"; Настройки\r\n[Other]\r\nEdit1Text=чужое\r\n\r\n"
                               u"[form1]\r\nWidth=300\r\nEDIT2TEXT=старое\r\n; заметка\r\n"
                               u"Edit1Text=старая школа\r\nLeft=10\r\n\r\n"
                               u"; о разделе Other2\r\n[Other2]\r\nEdit3Text=тоже чужое\r\n"_s)
        << Windows1251::encode(u"; Настройки\r\n[Other]\r\nEdit1Text=чужое\r\n\r\n"
                               u"[form1]\r\nWidth=300\r\nEdit2Text=Кузнецова А. П.\r\n; заметка\r\n"_s
                               + pupilEdit1Line + u"Left=10\r\n"_s
                               + pupilLinesAfterEdit1.sliced(pupilLinesAfterEdit1.indexOf(u"Edit3Text"_s))
                               + u"\r\n; о разделе Other2\r\n[Other2]\r\nEdit3Text=тоже чужое\r\n"_s);
    // The unfinished last line first gets its line end, then a blank line separates the new
    // section. Without this the section's name would be glued to Key=value.
    QTest::newRow("a file without FORM1 gets it at the end, also without a final line break")
        << QByteArray("[Other]\r\nKey=value")
        << Windows1251::encode(u"[Other]\r\nKey=value\r\n\r\n[FORM1]\r\n"_s + pupilEdit1Line + pupilLinesAfterEdit1);
    // The second Edit1Text and the second FORM1 are dead to the reader. Edit2Text is therefore
    // added to the first section, although the second one has a line for it.
    QTest::newRow("of repeated sections and keys only the lines the reader uses change")
        << QByteArray("[FORM1]\r\nEdit1Text=first\r\nEdit1Text=second\r\n[FORM1]\r\nEdit2Text=other\r\n")
        << Windows1251::encode(u"[FORM1]\r\n"_s + pupilEdit1Line + u"Edit1Text=second\r\n"_s + pupilLinesAfterEdit1
                               + u"[FORM1]\r\nEdit2Text=other\r\n"_s);
    // All the text fits Windows-1251, so the file changes encoding and none of the three marks is
    // left.
    QTest::newRow("of several byte-order marks before FORM1 none is left to hide the section")
        << utf8Bom + utf8Bom + utf8Bom + u"[FORM1]\r\nEdit1Text=старая школа\r\n"_s.toUtf8()
        << Windows1251::encode(u"[FORM1]\r\n"_s + pupilEdit1Line + pupilLinesAfterEdit1);
    // The emoji sits in a section the program does not own, yet it decides the encoding of the
    // whole file. The LF line ends become CR LF throughout.
    QTest::newRow("a UTF-8 file whose other lines Windows-1251 cannot hold stays UTF-8")
        << utf8Bom + u"[Другое]\nЗнак=🙂\n[FORM1]\nEdit1Text=старая школа\n"_s.toUtf8()
        << utf8Bom
            + (u"[Другое]\r\nЗнак=🙂\r\n[FORM1]\r\n"_s + pupilEdit1Line + pupilLinesAfterEdit1).toUtf8();
}

void TestSettingsFile::writingKeepsTheRestOfTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeOverAndCompare(before, after, std::nullopt);
}

void TestSettingsFile::optionsKeepASectionOfTheirOwn_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QString form1 = u"[FORM1]\r\n"_s + pupilEdit1Line + pupilLinesAfterEdit1;
    QTest::newRow("a file without options gets their section after FORM1")
        << Windows1251::encode(form1) << Windows1251::encode(form1 + u"\r\n[Stelmar]\r\nFinishedText=1\r\n"_s);
    QTest::newRow("the option is rewritten in place and its section's other keys stay")
        << Windows1251::encode(u"[Stelmar]\r\nFinishedText=0\r\nLater=да\r\n\r\n"_s + form1)
        << Windows1251::encode(u"[Stelmar]\r\nFinishedText=1\r\nLater=да\r\n\r\n"_s + form1);
    // The old line stays in FORM1 as a foreign key, and the option goes into a new [Stelmar]
    // section instead.
    QTest::newRow("a key of the option's name in FORM1 is not the option")
        << Windows1251::encode(form1 + u"FinishedText=0\r\n"_s)
        << Windows1251::encode(form1 + u"FinishedText=0\r\n\r\n[Stelmar]\r\nFinishedText=1\r\n"_s);
}

void TestSettingsFile::optionsKeepASectionOfTheirOwn()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The rows spell the key as FinishedText, so this test also pins the name that
    // finishedTextKey() returns.
    writeOverAndCompare(before, after, Values{{SettingsFile::finishedTextKey(), u"1"_s}});
}

// A failed check inside a helper returns from the helper alone, not from the test. The callers
// therefore call it as their last step; anything added after the call would still run after a
// failure.
void TestSettingsFile::writeOverAndCompare(const QByteArray &before, const QByteArray &after,
                                           const std::optional<Values> &options)
{
    QTemporaryDir folder;
    const SettingsFile settings(folder.filePath(u"conf.ini"_s));
    QVERIFY(TestFiles::writeAll(settings.path(), before));

    QVERIFY(settings.write(pupilValues(), options));

    // The bytes are compared before the values, since a file could read back correctly and still
    // have lost comments or foreign keys.
    QCOMPARE(TestFiles::readAll(settings.path()), after);
    QCOMPARE(described(settings.read()), described(pupilValues()));
    if (options)
        QCOMPARE(settings.readOptions(), *options);
}

void TestSettingsFile::freshFileInTheUsersConfigFolder()
{
    TestSettingsHome::removeAll();
#ifdef Q_OS_WIN
    // %APPDATA%\stelmar, where the backups and the drafts are too.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#endif
    // The folder must really be gone, or the test would not show that the first write creates it.
    QVERIFY(!QFileInfo::exists(folder));
    const SettingsFile settings;
    QCOMPARE(settings.path(), folder + u"/conf.ini"_s);

    const Result written =
        settings.write({{u"Edit1Text"_s, u"МОУ СОШ № "_s}, {u"Edit5Text"_s, u"10 б"_s}, {u"Edit6Text"_s, u"1991"_s}});
    QVERIFY2(written, qPrintable(written.errorText()));

    // The exact bytes of a new file: Windows-1251 without a mark, CR LF, and the nine keys in
    // their fixed order. The six keys that were not passed are written empty, and just the value
    // ending in a blank is quoted.
    QCOMPARE(TestFiles::readAll(settings.path()),
             QByteArray("[FORM1]\r\n"
                        "Edit1Text=\"\xCC\xCE\xD3 \xD1\xCE\xD8 \xB9 \"\r\n"
                        "Edit2Text=\r\n"
                        "Edit3Text=\r\n"
                        "Edit5Text=10 \xE1\r\n"
                        "Edit6Text=1991\r\n"
                        "Edit7Text=\r\n"
                        "Edit8Text=\r\n"
                        "Edit9Text=\r\n"
                        "Edit10Text=\r\n"));
    // Hidden entries are listed too, so a temporary file left beside conf.ini would be noticed.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"conf.ini"_s});
}

// addressLength is the number of letters put into Edit7Text, and reason is the expected second
// line of the error text.
void TestSettingsFile::refusedWriteLeavesEverythingAsItWas_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("addressLength");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the settings folder must be")
        << Fault::FileWhereTheFolderMustBe << 10 << u"не удалось создать папку "_s;
    QTest::newRow("a folder where the file must be")
        << Fault::FolderWhereTheFileMustBe << 10 << u"это не обычный файл, а папка"_s;
    QTest::newRow("a named pipe where the file must be, refused without waiting")
        << Fault::NamedPipe << 10 << u"это не обычный файл, а именованный канал"_s;
    QTest::newRow("a folder and a file without write permission")
        << Fault::ReadOnlyFolderAndFile << 10 << u"нет прав на запись"_s;
    // 1,100,000 letters take at least one byte each, which is already more than the 1,048,576
    // bytes the reader accepts. The old file is small and sound here; it is the new content that
    // must be refused.
    QTest::newRow("values that would make the file larger than 1 MB, which would not be read again")
        << Fault::ValuesTooLong << 1100000
        << u"с этими значениями он стал бы больше 1 МБ, и программа не смогла бы его прочитать; сократите текст в полях"_s;
    QTest::newRow("a file of more than 1 MB, which is not the program's")
        << Fault::TooLarge << 10 << u"он больше 1 МБ: это не файл настроек программы, и он оставлен как есть"_s;
    // A short text may wait in a buffer until the file is flushed or closed, while a long one can
    // fail during the write itself. The message and the untouched folder must be the same for all
    // three lengths.
    for (const int length : {100, 3000, 100000}) {
        QTest::addRow("a file size limit stops the write of an address of %d letters", length)
            << Fault::FileSizeLimit << length << u"файл больше, чем разрешено записывать"_s;
        QTest::addRow("a full disk stops the write of an address of %d letters", length)
            << Fault::FullDisk << length << u"на диске нет места"_s;
    }
}

void TestSettingsFile::refusedWriteLeavesEverythingAsItWas()
{
    QFETCH(Fault, fault);
    QFETCH(int, addressLength);
    QFETCH(QString, reason);
    const QByteArray oldBytes = TestFiles::readAll(fixture(u"comments-sections-case.ini"_s));
    QVERIFY(!oldBytes.isEmpty());
    const bool halfway = fault == Fault::FileSizeLimit || fault == Fault::FullDisk;
    // Made for every row, because all of them work in its folder; it takes effect only once arm()
    // is called. The limit leaves room for the old file plus 50 bytes, and even the shortest
    // address adds 100 letters, so the new content cannot fit.
    WriteFault writeFault(fault == Fault::FullDisk ? WriteFault::Kind::FullDisk : WriteFault::Kind::SizeLimit,
                          oldBytes.size() + 50);
    // Being unable to limit the size or fill a disk matters just to the two faults that need it;
    // the other rows run anyway.
    if (const QString unavailable = writeFault.unavailableReason(); halfway && !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    const QString folder = writeFault.folder();
    QString path = writeFault.filePath(u"conf.ini"_s);
    switch (fault) {
    case Fault::FileWhereTheFolderMustBe:
        QVERIFY(TestFiles::writeAll(writeFault.filePath(u"settings"_s), oldBytes));
        // The path now leads through "settings", which is a regular file, so the folder for
        // conf.ini cannot be created. The message names that folder, which is why it is added to
        // the reason here and not in the data.
        path = writeFault.filePath(u"settings/conf.ini"_s);
        reason += QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        break;
    case Fault::FolderWhereTheFileMustBe:
        QVERIFY(QDir(folder).mkdir(u"conf.ini"_s));
        break;
    case Fault::NamedPipe:
        if (!TestFiles::makePipe(path))
            QSKIP("this system has no named pipes");
        break;
    case Fault::ReadOnlyFolderAndFile:
        QVERIFY(TestFiles::writeAll(path, oldBytes));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // Permission bits do not bind root, so there the write would succeed and the row would
        // prove nothing.
        if (!TestFiles::forbidSaving(path))
            QSKIP("root writes whatever the permission bits");
        break;
    case Fault::ValuesTooLong:
        QVERIFY(TestFiles::writeAll(path, oldBytes));
        break;
    case Fault::TooLarge:
        QVERIFY(TestFiles::writeAll(path, oldBytes + QByteArray(1024 * 1024, ';')));
        break;
    case Fault::FileSizeLimit:
    case Fault::FullDisk:
        QVERIFY(TestFiles::writeAll(path, oldBytes));
        // Armed after the old file is in place, so that the fault strikes the tested write and not
        // the preparation.
        QVERIFY(writeFault.arm());
        break;
    }
    // Taken after the whole setup, so that any difference found later comes from the write alone.
    const QStringList before = TestFiles::snapshot(folder);
    const Values values = pupilValuesWith({{u"Edit7Text"_s, QString(addressLength, u'я')}});

    const Result result = SettingsFile(path).write(values);
    // The owner's rights come back before the first check that can return, so the folder can be
    // listed for the second snapshot and removed at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!result);
    QCOMPARE(result.errorText(), u"Не удалось записать "_s + QDir::toNativeSeparators(path) + u'\n' + reason);
    // Covers the whole folder and not just conf.ini, so a half-written helper file left behind
    // would count as a failure too.
    QCOMPARE(TestFiles::snapshot(folder), before);
}

void TestSettingsFile::aReadOnlyFolderWithAWritableFileIsWrittenInPlace()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"conf.ini"_s);
    QVERIFY(TestFiles::writeAll(path, TestFiles::readAll(fixture(u"comments-sections-case.ini"_s))));
    // Kept to show at the end that the values really changed: this fixture holds just Edit1Text
    // and Edit10Text.
    const QHash<QString, QString> before = SettingsFile(path).read();
    // Replacing a file through a temporary one needs a new entry in the folder. With that
    // forbidden, the write can succeed only by going into the existing file.
    if (!TestFiles::forbidNewEntries(folder.path()))
        QSKIP("this system or user cannot forbid new entries in a folder");
    // Nothing new may be made in the folder, as the check shows.
    QVERIFY(!TestFiles::writeAll(folder.filePath(u"probe"_s), "x"));

    const Result result = SettingsFile(path).write(pupilValues());
    // Undone before the checks, because a failed one returns at once and the temporary folder must
    // still be removable.
    TestFiles::allowNewEntries(folder.path());

    QVERIFY2(result, qPrintable(result.errorText()));
    QCOMPARE(described(SettingsFile(path).read()), described(pupilValues()));
    QVERIFY(before != SettingsFile(path).read());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"conf.ini"_s});
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
