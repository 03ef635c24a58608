// SPDX-License-Identifier: GPL-3.0-or-later
// The class file reader on any bytes a spreadsheet program, an editor or a
// damaged disk may produce: it must never crash, and what it hands the batch
// tool must keep the reader's promises. The first pupils are then written
// out as the batch tool would, which feeds the core odd texts of every kind.
#include "FuzzCheck.h"

#include "classes/ClassFile.h"
#include "questionnaire/Characteristic.h"
#include "questionnaire/CharacteristicComposer.h"
#include "document/CharacteristicFile.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Upper limit on the pupils composed for one input, which bounds the time a file with many rows
// can take; the checks on lines and answers still cover all pupils.
constexpr int composedPupils = 3;

// Checks the name by UTF-16 unit for forbidden characters, then by code point for invisible ones,
// and last as a whole against the reserved device names.
void checkFileName(const StudentRecord &record)
{
    const QString name = Characteristic::suggestedFileName(record);
    for (const QChar character : name) {
        FuzzCheck::require(!u"/\\:*?\"<>|"_s.contains(character) && character != QChar(0),
                           "a suggested file name leads nowhere but into the chosen folder", name);
    }
    FuzzCheck::require(name.endsWith(u".doc"_s), "a suggested file name ends in .doc", name);
    FuzzCheck::require(!name.startsWith(u'.'), "a suggested file name is not hidden", name);
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Format characters beyond U+FFFF show their category only once both halves are joined:
        // U+E0001 is a format character, but its halves alone are surrogates. A half without its
        // partner keeps the surrogate category and breaks the promise.
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        const QChar::Category category = QChar::category(codePoint);
        FuzzCheck::require(category != QChar::Other_Format && category != QChar::Other_Control
                               && category != QChar::Other_Surrogate,
                           "a suggested file name holds no invisible characters", name);
        // Steps over the low half of a pair, which would otherwise be taken for a lone surrogate
        // on the next pass.
        i += pair ? 1 : 0;
    }
    // Windows reserves these names with an extension too, and spaces before the dot do not help:
    // "con .doc" matches, "console.doc" does not.
    static const QRegularExpression reserved(
        u"^(CON|PRN|AUX|NUL|COM[1-9\u00B9\u00B2\u00B3]|LPT[1-9\u00B9\u00B2\u00B3]) *\\."_s,
        QRegularExpression::CaseInsensitiveOption);
    FuzzCheck::require(!reserved.match(name).hasMatch(), "a suggested file name is no name Windows reserves", name);
}

// What a message quotes of a cell can drive no terminal.
void checkMessage(const QString &message)
{
    for (const QChar character : message) {
        // Line feeds and tabs are control characters as well, so a message has to stay on one
        // line.
        FuzzCheck::require(character.category() != QChar::Other_Control && character.category() != QChar::Other_Format,
                           "a message shows control and format characters escaped", message);
    }
}

// Follows a pupil from answers to text to file bytes, in the encoding the file object itself finds
// fitting for that text.
void writeOut(const ClassPupil &pupil)
{
    const QString text = CharacteristicComposer::compose(pupil.record, pupil.answers);
    FuzzCheck::require(text.startsWith(Characteristic::initialText()), "a characteristic starts with its title", text);
    const CharacteristicFile file(text);
    const QByteArray bytes = file.bytes(file.fittingEncoding());
    FuzzCheck::require(bytes.endsWith("\r\n"), "a characteristic file ends with CR LF");
    checkFileName(pupil.record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ClassFile file = ClassFile::parse(bytes);

    if (!file.status()) {
        FuzzCheck::require(!file.status().errorText().isEmpty(), "a rejected class file says why");
        checkMessage(file.status().errorText());
        // A caller that overlooks the status must find nothing to work on.
        FuzzCheck::require(file.pupils().isEmpty() && file.rowErrors().isEmpty(),
                           "a rejected class file yields neither pupils nor row errors");
        return 0;
    }
    FuzzCheck::require(file.delimiter() == u';' || file.delimiter() == u',', "columns are split by ; or ,");

    // An upper bound, not an exact count: CR and LF are counted separately, so "a\r\nb" gives 3
    // for two lines. A lone CR or LF is covered too.
    const int physicalLines = int(bytes.count('\n') + bytes.count('\r')) + 1;
    int previousLine = 0;
    for (const ClassPupil &pupil : file.pupils()) {
        // Starting from 0 and strictly rising, this demands line numbers from 1 up and no two
        // pupils on the same line.
        FuzzCheck::require(pupil.line > previousLine && pupil.line <= physicalLines,
                           "pupils come in the order of their rows, each on a line of the file",
                           QString::number(pupil.line));
        previousLine = pupil.line;
        for (const int answer : pupil.answers)
            FuzzCheck::require(answer >= 0 && answer <= QuestionnaireSize::optionCount,
                               "an answer is an option or none");
    }
    // Row errors are a list of their own with their own order, so the count starts afresh.
    previousLine = 0;
    for (const ClassRowError &error : file.rowErrors()) {
        FuzzCheck::require(error.line > previousLine && error.line <= physicalLines,
                           "row errors come in the order of their rows, each on a line of the file",
                           QString::number(error.line));
        previousLine = error.line;
        FuzzCheck::require(!error.messages.isEmpty(), "a row error says why");
        const QString prefix = u"line "_s + QString::number(error.line) + u": "_s;
        for (const QString &message : error.messages) {
            FuzzCheck::require(message.startsWith(prefix), "a row error's messages start with its line", message);
            checkMessage(message);
        }
    }
    // first() requires a length no greater than the list, which qMin ensures for files with fewer
    // than three pupils.
    for (const ClassPupil &pupil : file.pupils().first(qMin(file.pupils().size(), composedPupils)))
        writeOut(pupil);
    return 0;
}
