// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A literal's bytes, NULs of UTF-16 included.
template <qsizetype N> QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's closing NUL, which N - 1 leaves out. Giving the length also keeps
    // NULs inside the text, where the constructor without a length would stop at the first.
    return QByteArray(text, N - 1);
}

// A UTF-16 file with its byte-order mark.
QByteArray utf16le(const QString &text)
{
    // The encoder puts the mark before the first text it encodes, so a new one is made for each
    // call.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray utf16be(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// A file that cannot be opened gives a text of its own, so that a failed compare shows it and it
// does not pass for an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Truncate drops what an earlier write left, which the test needs when it puts the same file back
// for the second writer. A short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Both writers of conf.ini go through one editor; these are the bytes each
// writes over awkward files, pinned as the writers wrote them before they
// shared it. The data window's writer rewrites every line with CR LF in
// Windows-1251 where it can; a preference changes its own line alone.
class TestIniDocument : public QObject
{
    Q_OBJECT

private slots:
    void bothWritersWriteTheBytesTheyAlwaysWrote_data();
    void bothWritersWriteTheBytesTheyAlwaysWrote();
};

// A row gives one file and the bytes that each writer makes of it; the values written are the same
// in all rows. Keys already in [FORM1] keep their places, and the missing ones follow the
// section's last entry in the order 1, 2, 3, 5 to 10. The escaped bytes are Windows-1251 or UTF-8,
// so a change of encoding shows: the letter Ш is D8 in the first and D0 A8 in the second.
void TestIniDocument::bothWritersWriteTheBytesTheyAlwaysWrote_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("afterTheDataWindow");
    QTest::addColumn<QByteArray>("afterAPreference");

    // One line of a file to a line here.
    // clang-format off
    QTest::newRow("a Windows-1251 file with CR LF, FORM1 first and a section of its own after it")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\xD8\xEA\xEE\xEB\xE0 \xB9 1\r\n"
                 "Edit8Text=\xCF\xE5\xF2\xF0\xEE\xE2\xE0\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\xD8\xEA\xEE\xEB\xE0 \xB9 1\r\n"
                 "Edit8Text=\xCF\xE5\xF2\xF0\xEE\xE2\xE0\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // The emoji in the comment has no byte in Windows-1251, so the data window's writer leaves the
    // whole file in UTF-8 with its mark, and № goes out as E2 84 96 in place of B9. There is no
    // blank line before [Memo] here, and none is added: the new keys end right above it.
    QTest::newRow("a UTF-8 file with a byte-order mark and a character Windows-1251 lacks")
        << bytes("\xEF\xBB\xBF; \xD0\xBD\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8 \xF0\x9F\x99\x82\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\xD0\xA8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n")
        << bytes("\xEF\xBB\xBF; \xD0\xBD\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8 \xF0\x9F\x99\x82\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD0\xA8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0 \xE2\x84\x96 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\r\n"
                 "Edit9Text=\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F\r\n"
                 "Edit10Text=\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("\xEF\xBB\xBF; \xD0\xBD\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8 \xF0\x9F\x99\x82\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\xD0\xA8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // Windows-1251 has all these characters, so the data window's file changes encoding, and
    // Иванова goes out as seven bytes. The preference leaves the UTF-8 line as it is; what it adds
    // is plain ASCII, which is the same in both encodings. With no [Memo] yet, it adds a blank
    // line and the section at the end.
    QTest::newRow("a UTF-8 file without a byte-order mark")
        << bytes("[FORM1]\r\n"
                 "Edit8Text=\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xBE\xD0\xB2\xD0\xB0\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit8Text=\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xBE\xD0\xB2\xD0\xB0\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // FORM1 has to be found behind all three marks, or a second [FORM1] would be added at the end.
    // The data window's result has no mark, as it is in Windows-1251, while the preference keeps
    // the nine bytes in front.
    QTest::newRow("three UTF-8 byte-order marks before FORM1")
        << bytes("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[FORM1]\r\n"
                 "Edit1Text=a\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[FORM1]\r\n"
                 "Edit1Text=a\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // The data window's writer turns UTF-16 with LF into Windows-1251 with CR LF. The preference
    // keeps the mark, the two-byte units and the LF, so the line it adds has to be encoded in
    // UTF-16 and end in LF as well.
    QTest::newRow("a UTF-16 file with LF line ends")
        << utf16le(u"[FORM1]\n"
                      u"Edit9Text=Мария\n"
                      u"[Memo]\n"
                      u"PointSize=10\n"_s)
        << bytes("[FORM1]\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit10Text=\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << utf16le(u"[FORM1]\n"
                      u"Edit9Text=Мария\n"
                      u"[Memo]\n"
                      u"PointSize=10\n"
                      u"Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\n"_s);
    // A missing [FORM1] goes to the end after a blank line, with its nine keys in order, and
    // [Stelmar] follows it in the same way. The preference adds [Memo] there in big-endian units;
    // little-endian ones after this mark would read as other characters.
    QTest::newRow("a big-endian UTF-16 file without FORM1")
        << utf16be(u"[Other]\r\n"
                      u"Key=Значение\r\n"_s)
        << bytes("[Other]\r\n"
                 "Key=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n"
                 "\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << utf16be(u"[Other]\r\n"
                      u"Key=Значение\r\n"
                      u"\r\n"
                      u"[Memo]\r\n"
                      u"Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n"_s);
    // The last line x=1 must first get a line end, or the next text would run on in the same line.
    // The preference takes LF for it, as the file's other lines have, and then LF for the blank
    // line, the header and the entry too.
    QTest::newRow("LF line ends and no final break")
        << bytes("; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\n"
                 "[FORM1]\n"
                 "Edit1Text=a\n"
                 "[Other]\n"
                 "x=1")
        << bytes("; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "[Other]\r\n"
                 "x=1\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\n"
                 "[FORM1]\n"
                 "Edit1Text=a\n"
                 "[Other]\n"
                 "x=1\n"
                 "\n"
                 "[Memo]\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\n");
    // CR alone has to count as a line end, or the whole file would be one line and [Memo] would
    // not be found. The preference ends its new line in CR too. Edit2Text=b becomes empty in the
    // data window's file because the values given hold no Edit2Text: a field without a value is
    // cleared, not left.
    QTest::newRow("lone CR line ends")
        << bytes("[FORM1]\rEdit2Text=b\r[Memo]\rPointSize=10\r")
        << bytes("[FORM1]\r\n"
                 "Edit2Text=\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[FORM1]\rEdit2Text=b\r[Memo]\rPointSize=10\rFolder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r");
    // In CR CR LF the first CR ends the entry and the CR LF after it is an empty line, which is
    // why a blank line stands before the comment in the data window's result. New keys go in right
    // after Edit3Text, above that blank line. The preference replaces Folder=x and keeps that
    // line's own CR, though the lines above it end otherwise.
    QTest::newRow("mixed line ends, a blank and a comment after FORM1's last entry")
        << bytes("[FORM1]\n"
                 "Edit1Text=a\r\n"
                 "Edit3Text=c\r\r\n"
                 "; \xEA\xEE\xED\xE5\xF6\r\n"
                 "\r\n"
                 "[Memo]\n"
                 "Folder=x\r")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit3Text=\r\n"
                 "Edit2Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "; \xEA\xEE\xED\xE5\xF6\r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "Folder=x\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[FORM1]\n"
                 "Edit1Text=a\r\n"
                 "Edit3Text=c\r\r\n"
                 "; \xEA\xEE\xED\xE5\xF6\r\n"
                 "\r\n"
                 "[Memo]\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r");
    // The second Edit1Text stays as it was, and the new keys go in below it, as it is the last
    // entry of the first [FORM1]. Edit2Text=x in the second [FORM1] does not count as present, so
    // the first one gets an Edit2Text of its own. In the same way Folder=y in the second [Memo] is
    // left, and a new Folder goes under PointSize=10 in the first.
    QTest::newRow("repeated sections and keys: only the first of each changes")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\xEF\xE5\xF0\xE2\xEE\xE5\r\n"
                 "Edit1Text=\xE2\xF2\xEE\xF0\xEE\xE5\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "[FORM1]\r\n"
                 "Edit2Text=x\r\n"
                 "[Memo]\r\n"
                 "PointSize=11\r\n"
                 "Folder=y\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit1Text=\xE2\xF2\xEE\xF0\xEE\xE5\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "[FORM1]\r\n"
                 "Edit2Text=x\r\n"
                 "[Memo]\r\n"
                 "PointSize=11\r\n"
                 "Folder=y\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\xEF\xE5\xF0\xE2\xEE\xE5\r\n"
                 "Edit1Text=\xE2\xF2\xEE\xF0\xEE\xE5\r\n"
                 "[Memo]\r\n"
                 "PointSize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n"
                 "[FORM1]\r\n"
                 "Edit2Text=x\r\n"
                 "[Memo]\r\n"
                 "PointSize=11\r\n"
                 "Folder=y\r\n");
    // The data window's writer keeps a header as it is spelled but writes an entry anew in its own
    // spelling, so EDIT10TEXT becomes Edit10Text in second place, and [stelmar] is used rather
    // than a second section added. The preference leaves the lines of other keys byte for byte,
    // blanks around the equals sign and quotes included.
    QTest::newRow("sections and keys in other case keep their lines' places")
        << bytes("[form1]\r\n"
                 "edit1text = \"\xD8\xEA\xEE\xEB\xE0\"\r\n"
                 "EDIT10TEXT=\xC8\xE2\xE0\xED\xEE\xE2\xED\xE0\r\n"
                 "[MEMO]\r\n"
                 "pointsize=10\r\n"
                 "[stelmar]\r\n"
                 "finishedtext=0\r\n")
        << bytes("[form1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit10Text=\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "[MEMO]\r\n"
                 "pointsize=10\r\n"
                 "[stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[form1]\r\n"
                 "edit1text = \"\xD8\xEA\xEE\xEB\xE0\"\r\n"
                 "EDIT10TEXT=\xC8\xE2\xE0\xED\xEE\xE2\xED\xE0\r\n"
                 "[MEMO]\r\n"
                 "pointsize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n"
                 "[stelmar]\r\n"
                 "finishedtext=0\r\n");
    // The preference goes into [Memo] at the top, above the blank line, and the file still ends
    // without a line break, since its last line is not the one changed. The data window's writer
    // has to end the Edit8Text line before it can add keys below it.
    QTest::newRow("FORM1 at the end without a final line break")
        << bytes("[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\xD8\xEA\xEE\xEB\xE0\r\n"
                 "Edit8Text=\xCF\xE5\xF2\xF0\xEE\xE2\xE0")
        << bytes("[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[Memo]\r\n"
                 "PointSize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n"
                 "\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\xD8\xEA\xEE\xEB\xE0\r\n"
                 "Edit8Text=\xCF\xE5\xF2\xF0\xEE\xE2\xE0");
    // The preference has to end PointSize=10 first, with the CR LF the header above it has;
    // without that, both entries would stand in one line.
    QTest::newRow("a section of other keys at the end without a final break, no FORM1")
        << bytes("[Memo]\r\n"
                 "PointSize=10")
        << bytes("[Memo]\r\n"
                 "PointSize=10\r\n"
                 "\r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[Memo]\r\n"
                 "PointSize=10\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // The writers differ here: for the data window's one the two blanks already make the empty
    // line before a new section, so [FORM1] follows at once. The preference ends that line and
    // adds an empty one of its own, so two stand before [Memo]. Both keep the blanks.
    QTest::newRow("a last line of blanks only")
        << bytes("[Other]\r\n"
                 "x=1\r\n"
                 "  ")
        << bytes("[Other]\r\n"
                 "x=1\r\n"
                 "  \r\n"
                 "[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[Other]\r\n"
                 "x=1\r\n"
                 "  \r\n"
                 "\r\n"
                 "[Memo]\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // With nothing above it, the first section gets no blank line before it; [Stelmar] after
    // [FORM1] still does. There is no line end to take over, and the preference uses CR LF.
    QTest::newRow("an empty file")
        << bytes("")
        << bytes("[FORM1]\r\n"
                 "Edit1Text=\" \xD8\xEA\xEE\xEB\xE0 \xB9 5\"\r\n"
                 "Edit2Text=\r\n"
                 "Edit3Text=\r\n"
                 "Edit5Text=\r\n"
                 "Edit6Text=\r\n"
                 "Edit7Text=\r\n"
                 "Edit8Text=\xC8\xE2\xE0\xED\xEE\xE2\xE0\r\n"
                 "Edit9Text=\xCC\xE0\xF0\xE8\xFF\r\n"
                 "Edit10Text=\r\n"
                 "\r\n"
                 "[Stelmar]\r\n"
                 "FinishedText=1\r\n")
        << bytes("[Memo]\r\n"
                 "Folder=/home/%D1%83%D1%87%D0%B8%D1%82%D0%B5%D0%BB%D1%8C\r\n");
    // clang-format on
}

// Runs both writers on the same starting bytes, one after the other on one path, and compares
// whole files, so a changed line end or mark fails as much as a changed value.
void TestIniDocument::bothWritersWriteTheBytesTheyAlwaysWrote()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, afterTheDataWindow);
    QFETCH(QByteArray, afterAPreference);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"conf.ini"_s);

    QVERIFY(writeFile(path, before));
    const SettingsFile settings(path, {});
    // The blank in front makes the writer quote the value: without quotes, a reader that trims
    // would lose it. The six other keys of [FORM1] are left out of the hash and come out empty.
    const QHash<QString, QString> values{
        {u"Edit1Text"_s, u" Школа № 5"_s}, {u"Edit8Text"_s, u"Иванова"_s}, {u"Edit9Text"_s, u"Мария"_s}};
    QVERIFY(settings.write(values, QHash<QString, QString>{{SettingsFile::finishedTextKey(), u"1"_s}}));
    QCOMPARE(fileBytes(path), afterTheDataWindow);

    // The starting bytes are put back, or the preference would be tested on what the data window's
    // writer has just made.
    QVERIFY(writeFile(path, before));
    // The value goes out percent-encoded from its UTF-8 bytes: у is D1 83 and becomes %D1%83. That
    // keeps the entry in ASCII characters, whatever the file's encoding.
    QVERIFY(PreferencesFile(u"Memo"_s, path, {}).setValue(u"Folder"_s, u"/home/учитель"_s));
    QCOMPARE(fileBytes(path), afterAPreference);
}

QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
