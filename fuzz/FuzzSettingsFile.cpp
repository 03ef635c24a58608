// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader on any bytes a conf.ini may hold, and the promise
// the data window relies on: what was stored is what the next run reads,
// whatever the file held before.
#include "FuzzCheck.h"

#include "settings/PreferencesFile.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

QString settingsPath()
{
    static const QTemporaryDir folder;
    return folder.filePath(u"conf.ini"_s);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The code units too, as the texts that go wrong are rarely printable.
QString codeUnits(const QString &text)
{
    QString units;
    for (const QChar unit : text)
        units += QString::number(unit.unicode(), 16).rightJustified(4, u'0') + u' ';
    return units;
}

bool isWellFormed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

QString differences(const QHash<QString, QString> &stored, const QHash<QString, QString> &read)
{
    QString text;
    for (const QString &key : SettingsFile::keys()) {
        if (stored.value(key) == read.value(key) && stored.contains(key) == read.contains(key))
            continue;
        text += key + u"\n  stored:    "_s + codeUnits(stored.value(key)) + u"\n  read back: "_s
            + (read.contains(key) ? codeUnits(read.value(key)) : u"(missing)"_s) + u'\n';
    }
    return text;
}

void requireStoredAsRead(const SettingsFile &settings, const QHash<QString, QString> &stored, const char *promise)
{
    const Result written = settings.write(stored);
    FuzzCheck::require(bool(written), "a settings file in a writable folder can be written", written.errorText());
    QHash<QString, QString> expected;
    for (const QString &key : SettingsFile::keys())
        expected.insert(key, stored.value(key));
    const QHash<QString, QString> read = settings.read();
    FuzzCheck::require(read == expected, promise, differences(expected, read));
}

bool isLineBreak(QChar character)
{
    return character == u'\r' || character == u'\n' || character == QChar(0x85) || character == QChar::LineSeparator
        || character == QChar::ParagraphSeparator;
}

// Texts a teacher could have typed into the nine one-line edits, cut from
// the input.
QHash<QString, QString> typedValues(const QByteArray &bytes)
{
    QHash<QString, QString> values;
    const QString text = QString::fromUtf8(bytes);
    qsizetype start = 0;
    for (const QString &key : SettingsFile::keys()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        values.insert(key, text.mid(start, end - start));
        start = qMin(end + 1, text.size());
    }
    return values;
}

// A preference written beside FORM1 leaves what FORM1 holds as it was,
// reads back as written, and written again changes no byte.
void requirePreferencesKeepForm1(const SettingsFile &settings, const QHash<QString, QString> &found,
                                 const QString &preference, const QByteArray &bytes)
{
    const PreferencesFile preferences(u"Memo"_s, settings.path());
    const Result stored = preferences.setValue(u"PointSize"_s, preference);
    // Half a UTF-16 code unit at the end is the one refusal: nothing can follow it.
    const bool utf16 =
        !bytes.startsWith("\xEF\xBB\xBF") && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
    if (utf16 && bytes.size() % 2 != 0) {
        FuzzCheck::require(!stored, "a preference is not written after half a UTF-16 code unit", QString());
        return;
    }
    FuzzCheck::require(bool(stored), "a preference in a writable folder can be written", stored.errorText());
    FuzzCheck::require(settings.read() == found, "a preference written leaves FORM1's values as they were",
                       differences(found, settings.read()));
    FuzzCheck::require(preferences.value(u"PointSize"_s) == preference, "a preference reads back as written",
                       codeUnits(preferences.value(u"PointSize"_s)) + u" for "_s + codeUnits(preference));
    QFile written(settings.path());
    const QByteArray once = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    written.close();
    preferences.setValue(u"PointSize"_s, preference);
    FuzzCheck::require(written.open(QIODevice::ReadOnly) && written.readAll() == once,
                       "the same preference written again changes no byte", QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = settingsPath();
    if (!writeFile(path, bytes))
        return 0;

    const SettingsFile settings(path);
    const QHash<QString, QString> found = settings.read();
    for (auto entry = found.cbegin(); entry != found.cend(); ++entry) {
        FuzzCheck::require(SettingsFile::keys().contains(entry.key()), "only the nine keys are read", entry.key());
        FuzzCheck::require(!entry.value().contains(u'\n') && !entry.value().contains(u'\r'),
                           "a value read from one line holds no line break", codeUnits(entry.value()));
        // A lone surrogate cannot be stored in any encoding, so it would not survive the next write.
        FuzzCheck::require(isWellFormed(entry.value()), "a value read is well-formed text, without lone surrogates",
                           codeUnits(entry.value()));
    }

    requirePreferencesKeepForm1(settings, found, typedValues(bytes).value(u"Edit7Text"_s), bytes);
    if (!writeFile(path, bytes))
        return 0;

    requireStoredAsRead(settings, found, "the values read, stored again, read back unchanged");
    if (!writeFile(path, bytes))
        return 0;
    requireStoredAsRead(settings, typedValues(bytes), "typed one-line texts, stored, read back unchanged");
    return 0;
}
