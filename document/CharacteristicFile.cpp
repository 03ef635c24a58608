// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CharacteristicFile.h"

#include "common/AtomicFile.h"
#include "common/ByteOrderMark.h"
#include "common/LineBreaks.h"
#include "common/VisibleText.h"
#include "common/Windows1251.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The runs between line breaks go to appendRun whole, each break to
// appendBreak.
template <typename AppendRun, typename AppendBreak>
void forEachLine(QStringView text, AppendRun appendRun, AppendBreak appendBreak)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A length of 0 means that no break starts at i, so the character stays in the current
        // run.
        const qsizetype breakLength = LineBreaks::lengthAt(text, i);
        if (breakLength == 0)
            continue;
        appendRun(text.sliced(runStart, i - runStart));
        appendBreak();
        // The loop's own ++i takes the last step: a break of length 2 at i = 1 leaves i at 2 and
        // runStart at 3, so its second half is not taken for another break.
        i += breakLength - 1;
        runStart = i + 1;
    }
    // The tail is handed over even when empty, so n breaks give n + 1 runs, and an empty text
    // gives one empty run.
    appendRun(text.sliced(runStart));
}

} // namespace

CharacteristicFile::CharacteristicFile(const QString &text)
    : m_text(text)
{
    // One pass: the line ends become CR LF as the text is encoded.
    Windows1251::Encoder encoder(true);
    encoder.append(text);
    // Holds '?' wherever m_unstorable names a character, so these bytes are faithful only while
    // m_unstorable is empty.
    m_windows1251 = encoder.bytes();
    m_unstorable = encoder.unstorableCharacters();
}

const QString &CharacteristicFile::unstorableCharacters() const
{
    return m_unstorable;
}

QString CharacteristicFile::describeCharacters(const QString &characters, int shownAtMost)
{
    // By code point, so that a surrogate pair counts as one character against shownAtMost.
    const QList<uint> codePoints = characters.toUcs4();
    QStringList described;
    for (const char32_t codePoint : std::as_const(codePoints)) {
        if (described.size() == shownAtMost)
            break;
        const QString character = QString::fromUcs4(&codePoint, 1);
        // Padded to four digits at least: 0x41 gives U+0041, while 0x1F600 keeps its five.
        const QString number = u"U+"_s + QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
        // A right-to-left mark shown as itself would turn the list round.
        described += VisibleText::escaped(character) == character ? u"«"_s + character + u"» "_s + number : number;
    }
    QString text = described.join(u", "_s);
    // With 25 characters and shownAtMost at 20, the text ends with a count of 5.
    if (codePoints.size() > described.size())
        text += tr(" и ещё %1").arg(codePoints.size() - described.size());
    return text;
}

CharacteristicFile::Encoding CharacteristicFile::fittingEncoding() const
{
    return m_unstorable.isEmpty() ? Encoding::Windows1251 : Encoding::Utf8WithBom;
}

QByteArray CharacteristicFile::bytes(Encoding encoding) const
{
    if (encoding == Encoding::Windows1251)
        return m_windows1251;
    // Made only for the rare text that needs it.
    QByteArray utf8 = utf8ByteOrderMark();
    // Room for two bytes per UTF-16 unit, what a Cyrillic letter takes in UTF-8; the array still
    // grows if the text needs more.
    utf8.reserve(utf8.size() + m_text.size() * 2);
    forEachLine(
        m_text, [&](QStringView run) { utf8 += run.toUtf8(); }, [&] { utf8 += "\r\n"; });
    return utf8;
}

QByteArray CharacteristicFile::encode(const QString &text, Encoding encoding)
{
    // Gives no sign of lost characters: in Windows-1251 they come out as '?'.
    return CharacteristicFile(text).bytes(encoding);
}

QString CharacteristicFile::saveFailureText(const QString &path, const QString &reason)
{
    // Both arguments go in with one call, so a "%2" inside the path is not taken for the reason's
    // place.
    return tr("Не удалось создать файл %1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

Result CharacteristicFile::save(const QString &path, Encoding encoding) const
{
    // Refused before anything is written, since bytes() would hand over the '?' without complaint.
    if (encoding == Encoding::Windows1251 && !m_unstorable.isEmpty())
        return Result::failure(saveFailureText(path, tr("в кодировке Windows-1251 нет знаков %1").arg(m_unstorable)));
    const Result written = AtomicFile::write(path, bytes(encoding), {.writeDevicesInPlace = true});
    if (!written)
        return Result::failure(saveFailureText(path, written.errorText()));
    return savedOutcome(path, written);
}

Result CharacteristicFile::savedOutcome(const QString &path, const Result &written)
{
    // Expects a write that succeeded, as save() makes sure: a failed one would be reported here as
    // written but unconfirmed.
    if (written.isDurable())
        return Result::success();
    return Result::unconfirmed(u"Характеристика записана в файл "_s + QDir::toNativeSeparators(path) + u", но "_s
                               + written.errorText() + u'.');
}
