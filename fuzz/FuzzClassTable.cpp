// SPDX-License-Identifier: GPL-3.0-or-later
// A class file the windows write back into, on any bytes: read and written
// unchanged it gives the same bytes, and a pupil's answers written into it
// read back as written, with every other pupil as it was.
#include "FuzzCheck.h"

#include "classes/ClassFile.h"
#include "classes/ClassTable.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ClassFile file = ClassFile::parse(bytes, ClassFile::Columns::NamesAtLeast);
    if (!file.status())
        return 0;
    ClassTable table(bytes, file);
    FuzzCheck::require(table.bytes() == bytes, "a class file read and written unchanged gives the same bytes");
    if (file.pupils().isEmpty())
        return 0;

    const ClassPupil &first = file.pupils().first();
    for (int question = 1; question <= 32; ++question) {
        const qsizetype field = table.ensureColumn(u"Q"_s + QString::number(question));
        FuzzCheck::require(table.setCell(first.line, field, QString::number(question % 6)).isOk(),
                           "an answer goes into a pupil's row");
    }
    const QString saved = u"/home/учитель/\"a;b,c\"\r\n.doc"_s;
    FuzzCheck::require(table.setCell(first.line, table.ensureColumn(ClassFile::fileColumn()), saved).isOk(),
                       "the saved file's name goes into a pupil's row");

    const ClassFile written = ClassFile::parse(table.bytes(), ClassFile::Columns::NamesAtLeast);
    // A quote left open runs to the end of the file and pairs with any
    // quote written below it; the windows check for that before writing.
    // Rows past the listed ones may hide such a quote.
    if (file.unlistedRowErrorCount() > 0)
        return 0;
    for (const ClassRowError &error : file.rowErrors()) {
        for (const QString &message : error.messages) {
            if (message.endsWith(u"a quote opens here and is never closed"_s))
                return 0;
        }
    }
    FuzzCheck::require(written.status().isOk(), "a written class file reads again", written.status().errorText());
    FuzzCheck::require(written.pupils().size() == file.pupils().size(), "no pupil comes or goes");
    FuzzCheck::require(written.encoding() == file.encoding() && written.delimiter() == file.delimiter(),
                       "the encoding and the delimiter stay");
    for (int question = 1; question <= 32; ++question)
        FuzzCheck::require(written.pupils().first().answers[question - 1] == question % 6,
                           "the answers read back as written");
    FuzzCheck::require(written.pupils().first().savedFile == QString(saved).replace(u"\r\n"_s, u"\n"_s),
                       "the saved file's name reads back as written", written.pupils().first().savedFile);
    for (qsizetype index = 1; index < file.pupils().size(); ++index) {
        ClassPupil before = file.pupils().at(index);
        const ClassPupil &after = written.pupils().at(index);
        before.answers = after.answers;
        // A line break in the saved file's name moves the rows below it down.
        before.line = after.line;
        FuzzCheck::require(after == before, "the other pupils stay as they were", before.record.Surname);
    }
    return 0;
}
