// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classes/ClassPupil.h"
#include "classes/ClassRowError.h"
#include "common/Result.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// A class file: a table with one pupil a row, as a spreadsheet program saves
// it, with the pupil's details and the answers to the questionnaire. Reading
// never fails as a whole because of one row: a bad row becomes a row error
// and the others are kept. Only a file that cannot be read or whose header
// lacks a column rejects the whole file.
class ClassFile
{
    Q_DECLARE_TR_FUNCTIONS(ClassFile)

public:
    enum class Encoding { Utf8, Windows1251 };
    // Which columns the header must name: every detail and answer column
    // (what the batch tool writes from), or only the pupil's names and sex (a
    // class list the windows complete from the data window's fields).
    enum class Columns { Every, NamesAtLeast };

    // Far beyond any class; what is past it is not read, as a file that
    // never ends (a device, a pipe) would take all the memory there is.
    static constexpr qint64 largestFile = 64 * 1024 * 1024;

    // The options question offers, 1 to this: the slots past its last one
    // (questions 1 to 3 have four) add no line to the text, and a file
    // holding one is refused as not an option.
    static int offeredOptions(int question);

    // The column that names the characteristic saved for a pupil; optional.
    static QString fileColumn();

    static ClassFile parse(const QByteArray &bytes, Columns required = Columns::Every);
    static ClassFile read(const QString &path, Columns required = Columns::Every);

    // Fails when the file as a whole cannot be used; then there are no pupils.
    const Result &status() const;
    // In the order of their rows.
    const QList<ClassPupil> &pupils() const;
    // The first listedRowErrors of them: a file of millions of broken rows
    // (no class has them) would otherwise hold a message for each.
    const QList<ClassRowError> &rowErrors() const;
    static constexpr qsizetype listedRowErrors = 1000;
    // The rows with errors after those, only counted, and the first one's line.
    qsizetype unlistedRowErrorCount() const;
    int firstUnlistedLine() const;

    Encoding encoding() const;
    QChar delimiter() const;
    // Where the header puts a column ("School", "Q1", fileColumn()), counting
    // fields from 0; -1 when the header does not name it.
    qsizetype fieldOfColumn(const QString &name) const;
    // The physical line of the header row; 0 when there is none.
    int headerLine() const;

private:
    ClassFile();
    void parseText(const QString &text, Columns required);
    void addRowError(int line, const QStringList &messages);

    Result m_status;
    QList<ClassPupil> m_pupils;
    QList<ClassRowError> m_rowErrors;
    qsizetype m_unlistedRowErrors = 0;
    int m_firstUnlistedLine = 0;
    Encoding m_encoding = Encoding::Utf8;
    QChar m_delimiter = u';';
    QList<qsizetype> m_fieldOfColumn;
    int m_headerLine = 0;
};
