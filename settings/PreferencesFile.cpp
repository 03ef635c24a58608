// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PreferencesFile.h"

#include "common/AtomicFile.h"
#include "settings/ExistingIniFile.h"
#include "settings/IniDocument.h"
#include "settings/IniSyntax.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray stored(const QString &value)
{
    return QUrl::toPercentEncoding(value, "/\\:()_-.,~"_ba);
}

QString unstored(const QString &value)
{
    // A value typed by hand may hold other characters: they are taken as they are.
    for (const QChar character : value) {
        if (character.unicode() >= 0x80)
            return value;
    }
    // A U+FEFF at the start is part of the value, not a byte-order mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArray::fromPercentEncoding(value.toLatin1()));
}

// The value under key in path's section, if the file holds one.
std::optional<QString> storedValue(const QString &path, const QString &section, const QString &key)
{
    const QByteArray bytes = ExistingIniFile::readOrNone(path);
    IniDocument document(bytes);
    // Half a UTF-16 code unit at the end is no part of the last value.
    if (document.endsInHalfCodeUnit())
        document = IniDocument(bytes.chopped(1));
    const QHash<QString, QString> values = document.values(section, {key});
    if (values.isEmpty())
        return std::nullopt;
    return unstored(values.value(key));
}
} // namespace

PreferencesFile::PreferencesFile(const QString &section, const QString &path, const QStringList &systemFiles)
    : m_section(section)
    , m_path(path)
    , m_systemPaths(systemFiles)
{
    m_systemPaths.removeAll(path);
}

QString PreferencesFile::section() const
{
    return m_section;
}

QString PreferencesFile::path() const
{
    return m_path;
}

QString PreferencesFile::value(const QString &key, const QString &fallback) const
{
    for (const QString &path : QStringList{m_path} + m_systemPaths) {
        if (const std::optional<QString> stored = storedValue(path, m_section, key))
            return *stored;
    }
    return fallback;
}

Result PreferencesFile::setValue(const QString &key, const QString &value) const
{
    const auto refused = [this](const QString &reason) {
        return Result::failure(u"Не удалось записать настройки в файл "_s + QDir::toNativeSeparators(m_path) + u":\n"_s
                               + reason);
    };
    if (m_section.compare(u"FORM1"_s, Qt::CaseInsensitive) == 0)
        return refused(u"раздел FORM1 принадлежит окну данных"_s);

    // An existing file that cannot be read whole would lose everything else in it.
    QByteArray bytes;
    if (const Result read = ExistingIniFile::read(m_path, bytes); !read)
        return refused(read.errorText());

    IniDocument document(bytes);
    // Whatever went after half a UTF-16 code unit would change how the
    // text before it reads.
    if (document.endsInHalfCodeUnit())
        return refused(u"файл в кодировке UTF-16 обрывается на середине знака"_s);
    document.setLines(m_section, {{key, QString::fromLatin1(stored(value))}});
    const QByteArray text = document.bytes();

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return refused(u"папку не удалось создать"_s);
    // As for the edits: a read-only settings folder with a writable conf.ini
    // gets the file written in place.
    if (text.size() > IniSyntax::largestFile)
        return refused(IniSyntax::tooLargeToWriteText());
    const Result written = AtomicFile::write(m_path, text, {.directWriteFallback = true});
    if (!written)
        return refused(written.errorText());
    return Result::success();
}
