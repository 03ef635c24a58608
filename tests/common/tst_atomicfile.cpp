// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AtomicFile.h"
#include "common/AtomicFileBatch.h"
#include "common/FileErrorText.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef Q_OS_UNIX
// The rights, the owner and the group of the file at path.
struct Status
{
    // Holds the permission bits with setuid, setgid and sticky. All three fields at zero is also
    // what statusOf gives when it fails.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    bool operator==(const Status &) const = default;
};

// Follows links, as stat does, so a link gives the status of the file it leads to. A failed stat
// gives an all-zero Status; the modes the tests expect are never 0, so a missing file shows up as
// a mismatch.
Status statusOf(const QString &path)
{
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The mask drops the file type bits: 0100644 for a regular file becomes 0644, comparable with
    // what chmod was given.
    return {unsigned(status.st_mode & 07777), unsigned(status.st_uid), unsigned(status.st_gid)};
}

// QCOMPARE finds this overload through the type of its arguments and prints the result when two
// Status values differ. The mode is padded to four octal digits, so 0644 reads as "0644".
// QTest::toString allocates the text and QCOMPARE frees it.
char *toString(const Status &status)
{
    return QTest::toString(
        u"mode %1 owner %2 group %3"_s.arg(status.mode, 4, 8, QChar(u'0')).arg(status.owner).arg(status.group));
}

// The umask of a test, put back when it ends.
class Umask
{
public:
    // umask sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so without the destructor it would leak into the tests that run later.
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    // Runs as well when a failed QCOMPARE or QVERIFY leaves the test early.
    ~Umask()
    {
        ::umask(m_previous);
    }

private:
    mode_t m_previous;
};
#endif

// The ways a whole file is written: alone, or in a batch of files.
enum class Writer { Single, BatchAdd, BatchAdopt };

// Used by the tests of Unix rights and owners only.
[[maybe_unused]] Result writeWith(Writer writer, const QString &path, const QByteArray &bytes)
{
    // Takes the same path and bytes through any of the three ways, so one test body can expect the
    // same outcome from each.
    if (writer == Writer::Single)
        return AtomicFile::write(path, bytes);
    // A batch is opened on a folder and takes bare file names, so the path is split into those two
    // parts.
    const QFileInfo info(path);
    AtomicFileBatch batch(info.absolutePath());
    // Only the chosen branch is evaluated. For BatchAdopt, batch.written() gets the bytes first
    // and its result is handed to adopt() under the final name.
    const Result added = writer == Writer::BatchAdd ? batch.add(info.fileName(), bytes)
                                                    : batch.adopt(info.fileName(), batch.written(bytes));
    // A refused file ends here, before commit(), and its own error is what the test sees.
    if (!added)
        return added;
    // The batch holds one file, so its outcome is at index 0. An empty list turns into a failure
    // instead of an access out of range.
    return batch.commit().value(0, Result::failure(u"no outcome"_s));
}

// Called first in the data functions that use it, so the writer must be the first value streamed
// into each of their rows.
void addWriterColumn()
{
    QTest::addColumn<Writer>("writer");
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void aReplacedFileKeepsItsRightsAndANewOneGetsTheUmasks_data();
    void aReplacedFileKeepsItsRightsAndANewOneGetsTheUmasks();
    void aFileOfAnotherUserKeepsItsOwner_data();
    void aFileOfAnotherUserKeepsItsOwner();
    void linksAreFollowedAndStayLinks_data();
    void linksAreFollowedAndStayLinks();
    void aLoopOfLinksIsRefusedAndLeft();
    void aFileIsReplacedWithoutProc();
    void windowsDeviceNamesAreRefusedOnlyThere_data();
    void windowsDeviceNamesAreRefusedOnlyThere();
    void aReadOnlyFileIsRefusedAndLeft();
    void aReplacedFileKeepsItsAttributesAndNoTemporaryStays();
};

// Five cases for each of the three writers, 15 rows in all. The old modes are chosen to differ
// from what the umask would leave, so a kept mode cannot be mistaken for a fresh one.
void TestAtomicFile::aReplacedFileKeepsItsRightsAndANewOneGetsTheUmasks_data()
{
    addWriterColumn();
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("oldMode"); // -1: no file there before
    QTest::addColumn<int>("expectedMode");
    const QList<std::pair<const char *, Writer>> writers{
        {"alone", Writer::Single}, {"added to a batch", Writer::BatchAdd}, {"adopted by a batch", Writer::BatchAdopt}};
    for (const auto &[name, writer] : writers) {
        // A new file under umask 022 would get 0644, so 0666 can only come from the old file.
        QTest::addRow("%s: a file open to all stays open to all under umask 022", name)
            << writer << 022 << 0666 << 0666;
        QTest::addRow("%s: a private file stays private under umask 022", name) << writer << 022 << 0600 << 0600;
        // The mask 077 would cut a new file to 0600; the 0644 of the old file must win.
        QTest::addRow("%s: a shared file stays shared under umask 077", name) << writer << 077 << 0644 << 0644;
        // 0666 without the bits of 022 is 0644; in the next row, 0666 without 077 is 0600.
        QTest::addRow("%s: a new file gets what umask 022 leaves", name) << writer << 022 << -1 << 0644;
        QTest::addRow("%s: a new file gets what umask 077 leaves", name) << writer << 077 << -1 << 0600;
    }
}

void TestAtomicFile::aReplacedFileKeepsItsRightsAndANewOneGetsTheUmasks()
{
#ifndef Q_OS_UNIX
    QSKIP("rights bits are Unix's");
#else
    QFETCH(Writer, writer);
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(int, expectedMode);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Иванов.doc"_s);
    // With -1 nothing is created, and the write below has no old rights to take over.
    if (oldMode >= 0) {
        QVERIFY(TestFiles::writeAll(path, "old"));
        // chmod ignores the umask, so the old file has exactly oldMode whatever mask the test run
        // was started with.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    }
    // Set only after the old file is prepared, and kept in a named variable: an unnamed temporary
    // would put the old mask back before the write.
    const Umask mask{mode_t(umask)};
    QCOMPARE(writeWith(writer, path, "new"), Result::success());
    QCOMPARE(TestFiles::readAll(path), QByteArray("new"));
    QCOMPARE(statusOf(path).mode, unsigned(expectedMode));
#endif
}

void TestAtomicFile::aFileOfAnotherUserKeepsItsOwner_data()
{
    addWriterColumn();
    QTest::newRow("written alone") << Writer::Single;
    QTest::newRow("added to a batch") << Writer::BatchAdd;
    QTest::newRow("adopted by a batch") << Writer::BatchAdopt;
}

void TestAtomicFile::aFileOfAnotherUserKeepsItsOwner()
{
#ifndef Q_OS_UNIX
    QSKIP("owners are Unix's here");
#else
    // chown to another user needs root, so an ordinary run cannot even prepare the file.
    if (!TestFiles::runningAsRoot())
        QSKIP("only an administrator writes other users' files and may give them back");
    QFETCH(Writer, writer);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Иванов.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old"));
    // A teacher's file that only the teacher may read: an administrator's
    // save must not take it away.
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    // Taken after both chown and chmod, so it holds the state the write has to preserve.
    const Status before = statusOf(path);
    QCOMPARE(writeWith(writer, path, "new"), Result::success());
    QCOMPARE(TestFiles::readAll(path), QByteArray("new"));
    // Compares mode, owner and group at once. A file newly made by root and left as it is would
    // show owner 0 here.
    QCOMPARE(statusOf(path), before);
#endif
}

void TestAtomicFile::linksAreFollowedAndStayLinks_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("relative");
    QTest::newRow("a link to a file: the link stays, its file gets the new text") << true << false;
    QTest::newRow("a relative link to another folder: the file there gets the new text") << true << true;
    QTest::newRow("a dangling link: the file it names is made, the link stays") << false << false;
}

void TestAtomicFile::linksAreFollowedAndStayLinks()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, relative);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Made in every row, so in the dangling case only the file is missing and not its folder.
    QVERIFY(QDir(folder.path()).mkdir(u"elsewhere"_s));
    const QString target = folder.filePath(u"elsewhere/Иванов.doc"_s);
    if (targetExists)
        QVERIFY(TestFiles::writeAll(target, "old"));
    const QString link = folder.filePath(u"Иванов.doc"_s);
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory of the process.
    STELMAR_SYMBOLIC_LINK(relative ? u"elsewhere/Иванов.doc"_s : target, link);

    QCOMPARE(AtomicFile::write(link, "new"), Result::success());
    // Renaming a new file onto the link's own path would leave a regular file here and the old
    // text in the target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(TestFiles::readAll(target), QByteArray("new"));
    // Nothing else beside either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({u"elsewhere"_s, u"Иванов.doc"_s}));
    // The target's folder is listed too, since a leftover could lie beside the target as well as
    // beside the link.
    QCOMPARE(QDir(folder.filePath(u"elsewhere"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({u"Иванов.doc"_s}));
}

void TestAtomicFile::aLoopOfLinksIsRefusedAndLeft()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(u"Иванов.doc"_s);
    const QString second = folder.filePath(u"Петров.doc"_s);
    // At this moment the link dangles, as second does not exist yet; the next line closes the
    // loop.
    STELMAR_SYMBOLIC_LINK(second, first);
    STELMAR_SYMBOLIC_LINK(first, second);
    const Result written = AtomicFile::write(first, "new");
    QVERIFY(!written);
    // Only the presence of a message is checked, so its wording may change freely.
    QVERIFY(!written.errorText().isEmpty());
    // isSymLink looks at the link itself and does not follow it, so it gives an answer even within
    // a loop.
    QVERIFY(QFileInfo(first).isSymLink());
    QVERIFY(QFileInfo(second).isSymLink());
}

// This function runs in two processes. The parent prepares a file and starts this same program
// again without /proc; the child, told apart by an environment variable, does the write and
// reports through its exit code. The shell command below names this function, so renaming it means
// changing that text too.
void TestAtomicFile::aFileIsReplacedWithoutProc()
{
#ifndef Q_OS_LINUX
    QSKIP("/proc is Linux's");
#else
    // In the child: a system without /proc, where a nameless file cannot be
    // named through it.
    const QString childFolder = qEnvironmentVariable("STELMAR_TEST_FOLDER_WITHOUT_PROC");
    if (!childFolder.isEmpty()) {
        // Makes sure /proc is really gone: a write that succeeded with /proc in place would prove
        // nothing, and exits with 1.
        const bool hidden = !QFileInfo::exists(u"/proc/self/fd"_s);
        const bool written = AtomicFile::write(childFolder + u"/Иванов.doc"_s, "new") == Result::success();
        // Ended here, before exit: a sanitizer build's leak check at exit
        // needs /proc, and cannot even read its options without it.
        std::_Exit(hidden && written ? 0 : 1);
    }
    const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
    if (!TestFiles::runningAsRoot() || unshare.isEmpty())
        QSKIP("only an administrator with unshare can hide /proc from a process");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Иванов.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both the switch that marks the child and the folder it writes into. The folder belongs to
    // the parent, which checks the result there.
    environment.insert(u"STELMAR_TEST_FOLDER_WITHOUT_PROC"_s, folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // unshare -m gives the child its own mount table, and private propagation keeps the umount
    // from reaching the rest of the system. The argument after the script becomes $0, here the
    // path of this program, and exec puts it in the shell's place, so its exit code comes back
    // unchanged.
    child.start(unshare,
                {u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                 u"umount -l /proc || exit 77; exec \"$0\" aFileIsReplacedWithoutProc"_s,
                 QCoreApplication::applicationFilePath()});
    // Also false when unshare could not be started or a minute has passed.
    QVERIFY(child.waitForFinished(60000));
    // 77 is the script's sign that umount failed. It has to be sorted out before the comparison
    // with 0, which would report it as a failure.
    if (child.exitCode() == 77)
        QSKIP("/proc cannot be hidden here");
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(TestFiles::readAll(path), QByteArray("new"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({u"Иванов.doc"_s}));
#endif
}

// The device column holds the name as the error text gives it: in capitals, without extensions or
// the blank before the dot. So "lpt1.txt.bak" is expected as LPT1 and "Aux .doc" as AUX.
void TestAtomicFile::windowsDeviceNamesAreRefusedOnlyThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device"); // empty: an ordinary name everywhere
    QTest::newRow("con.doc is the console") << u"con.doc"_s << u"CON"_s;
    QTest::newRow("NUL without an extension") << u"NUL"_s << u"NUL"_s;
    QTest::newRow("lpt1 with two extensions") << u"lpt1.txt.bak"_s << u"LPT1"_s;
    QTest::newRow("aux with a blank before the dot") << u"Aux .doc"_s << u"AUX"_s;
    QTest::newRow("COM9 in capitals") << u"COM9.csv"_s << u"COM9"_s;
    QTest::newRow("the console's output") << u"CONOUT$"_s << u"CONOUT$"_s;
    QTest::newRow("a name that starts like one is a file") << u"console.doc"_s << QString();
    // The port names tested above end in a single digit; a second digit makes an ordinary name.
    QTest::newRow("COM10 is no port name") << u"COM10.doc"_s << QString();
    QTest::newRow("a Russian name is a file") << u"Кон.doc"_s << QString();
}

void TestAtomicFile::windowsDeviceNamesAreRefusedOnlyThere()
{
    QFETCH(QString, name);
    QFETCH(QString, device);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Result written = AtomicFile::write(folder.filePath(name), "new");
#ifdef Q_OS_WIN
    // Rows with an empty device skip this block and are checked below like files on other systems.
    if (!device.isEmpty()) {
        // Never opened: the console or a printer port would take the bytes.
        QCOMPARE(written, Result::failure(FileErrorText::notARegularFile(u"устройство "_s + device)));
        // Neither the file nor a temporary may have been made.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        // Without this the checks below would expect the refused write to have succeeded.
        return;
    }
#endif
    // Elsewhere, and for other names, a file like any other.
    QCOMPARE(written, Result::success());
    QCOMPARE(TestFiles::readAll(folder.filePath(name)), QByteArray("new"));
}

void TestAtomicFile::aReadOnlyFileIsRefusedAndLeft()
{
    if (TestFiles::runningAsRoot())
        QSKIP("root writes whatever the permission bits");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Иванов.doc"_s);
    QVERIFY(TestFiles::writeAll(path, "old"));
    // On Windows the read-only attribute, on Unix a file without write bits.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The folder itself stays writable, so on Unix a plain rename over the file would succeed; the
    // refusal has to come from the file's own rights.
    const Result written = AtomicFile::write(path, "new");
    // Put back before the comparisons, because a failed one leaves the function at once.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The text is compared exactly, so a change to the message has to be made here too.
    QCOMPARE(written, Result::failure(u"нет прав на запись"_s));
    QCOMPARE(TestFiles::readAll(path), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({u"Иванов.doc"_s}));
}

void TestAtomicFile::aReplacedFileKeepsItsAttributesAndNoTemporaryStays()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fresh = folder.filePath(u"Новый.doc"_s);
    QCOMPARE(AtomicFile::write(fresh, "new"), Result::success());
    // The bytes were written under a hidden name; the file in place is not hidden.
    QVERIFY(!QFileInfo(fresh).isHidden());
#ifdef Q_OS_WIN
    // A file the teacher hid stays hidden once replaced.
    const QString hidden = folder.filePath(u"Скрытый.doc"_s);
    QVERIFY(TestFiles::writeAll(hidden, "old"));
    // The wide string is a temporary that lives until the end of the whole expression, long enough
    // for the call to use its c_str().
    QVERIFY(SetFileAttributesW(QDir::toNativeSeparators(hidden).toStdWString().c_str(), FILE_ATTRIBUTE_HIDDEN));
    QCOMPARE(AtomicFile::write(hidden, "new"), Result::success());
    QVERIFY(QFileInfo(hidden).isHidden());
    QCOMPARE(TestFiles::readAll(hidden), QByteArray("new"));
    const QStringList expected{u"Новый.doc"_s, u"Скрытый.doc"_s};
#else
    const QStringList expected{u"Новый.doc"_s};
#endif
    // Lists hidden and system entries too, or a leftover hidden temporary would go unnoticed.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             expected);
}

// Creates a QCoreApplication without a GUI and runs the test functions named on the command line,
// which the child without /proc relies on to run just one.
QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
