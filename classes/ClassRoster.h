// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classes/ClassFile.h"
#include "common/Result.h"
#include "questionnaire/CharacteristicComposer.h"
#include "pupil/StudentRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The class the windows work through: the pupils of a class file, which of
// them have their characteristic saved, and the file brought up to date as
// each one is. The file stays the teacher's: only the answer columns and the
// saved file's column change, and columns the file lacks are added.
class ClassRoster
{
public:
    enum class WhenChanged {
        // A file changed on disk since it was read is left alone.
        Refuse,
        // The pupil's row is found again in the file as it is now.
        WriteIntoCurrent,
    };

    // No class open.
    ClassRoster();
    static ClassRoster open(const QString &path);

    bool isOpen() const;
    // Why the file could not be opened; then there are no pupils.
    const Result &status() const;
    const QString &path() const;
    const QList<ClassPupil> &pupils() const;
    const QList<ClassRowError> &rowErrors() const;
    // The rows with errors past those listed (ClassFile::listedRowErrors).
    qsizetype unlistedRowErrorCount() const;

    // Whether the pupil's characteristic is saved, as the file records it.
    bool isDone(qsizetype index) const;
    // The first pupil after index, going round, who is not done; -1 when all are.
    qsizetype nextNotDone(qsizetype after) const;
    // The details for the questionnaire: the file's, and where the file
    // lacks a column, the school's details from fields (the data window's)
    // and an empty birth year and address; the style is always the fields'.
    StudentRecord recordFor(qsizetype index, const StudentRecord &fields) const;

    // Whether the file on disk is no longer what was read or last written.
    bool changedOnDisk() const;
    // Writes the answers and the saved file's name into the pupil's row
    // (and the details used into detail columns the file lacks),
    // atomically. On success the roster holds the file as written and
    // recordedIndex() is the pupil's place in it, also when the disk did not
    // confirm the file durable (Result::unconfirmed); on failure nothing
    // changes.
    Result record(qsizetype index, const StudentRecord &used, const CharacteristicComposer::Answers &answers,
                  const QString &savedFile, WhenChanged whenChanged);
    qsizetype recordedIndex() const;

private:
    static Result readBytes(const QString &path, QByteArray &bytes);
    // Replaces the file's bytes old with bytes, whole, or in place where the
    // folder takes no new file; a write in place that fails puts old back.
    static Result write(const QString &path, const QByteArray &bytes, const QByteArray &old);
    void take(const QByteArray &bytes);

    QString m_path;
    Result m_status;
    QByteArray m_bytes;
    std::optional<ClassFile> m_file;
    qsizetype m_recordedIndex = -1;
};
