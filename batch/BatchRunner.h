// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchFileNames.h"
#include "batch/BatchReport.h"
#include "batch/PupilComposer.h"
#include "checks/PlaceContext.h"
#include "common/AtomicFileBatch.h"
#include "common/Result.h"
#include "pupil/StudentRecord.h"
#include "document/DocumentFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BatchDocuments;
class RunTemporaries;
struct ClassPupil;

// Writes the characteristic of every pupil of a class file into a folder,
// each exactly as the program saves it after a walk through the
// questionnaire with the pupil's answers and "готово", in the format asked
// for: the plain text under the suggested ".doc" name, or a PDF or an
// OpenDocument file with that extension instead.
class BatchRunner
{
    Q_DECLARE_TR_FUNCTIONS(BatchRunner)

public:
    // The values are the tool's exit statuses; Failed also when pupils were
    // there but none of them was written. Unconfirmed: files were written,
    // but the disk did not confirm that they are durable (its sync failed);
    // it outranks SomeSkipped, as the written files may yet be lost.
    enum class Status { AllWritten = 0, SomeSkipped = 1, Failed = 2, Unconfirmed = 3 };

    // Plain text needs nothing more; PDF, OpenDocument and the class PDF
    // need the documents given with setDocuments().
    BatchRunner(const QString &classPath, const QString &outputDir,
                StudentRecord::Style style = StudentRecord::Style::Draft, DocumentFormat format = DocumentFormat::Text);
    ~BatchRunner();

    // After writing, also list the places left in each file (blanks,
    // endings, other pupils' names, and unknown words when spellChecker is
    // given).
    void listPlaces(const SpellChecker *spellChecker);
    // Also writes every characteristic written into one PDF named after
    // the class file, each from a new page, in the order of the rows: the
    // class printed in one go.
    void setClassPdf(bool classPdf);
    // What the finished texts say the characteristics are for; empty for
    // "по месту требования".
    void setPurpose(const QString &purpose);
    void setDocuments(const BatchDocuments *documents);
    // The helper threads that make the pupils' files beside the one that
    // names them, at most; by default as many as the format is worth.
    // 0 makes every file on the calling thread.
    void setHelperThreads(qsizetype atMost);

    Status run();

    // For the user, in the order of the rows they are about.
    QStringList messages() const;
    // How many were written, how many skipped, and where; empty when the
    // run stopped before the first pupil.
    QString summary() const;
    int writtenCount() const;
    // Of those written, how many the disk did not confirm durable.
    int unconfirmedCount() const;
    int skippedCount() const;
    // FILE:LINE:COLUMN: kind: text, one a place, file by file in the order
    // written; line and column count from 1 in the saved text.
    QStringList placeLines() const;
    int placeCount() const;

private:
    Result prepareOutputDir();
    // Hands the bytes of the pupil at index to the batch under a name no
    // earlier pupil took.
    void write(qsizetype index, const ClassPupil &pupil, const StudentRecord &record,
               PupilComposer::Composed &&composed, AtomicFileBatch &batch);
    // Puts the files in place and counts and reports each pupil's outcome.
    void commit(AtomicFileBatch &batch);
    void sayNotWritten(int line, const QString &fileName, const QString &reason);
    void countUnconfirmed(const Result &outcome);
    QStringList placesOf(const StudentRecord &record, const QString &path, const QString &text) const;
    void writeClassPdf(const QList<ClassPupil> &pupils, const PupilComposer &composer);
    void say(int line, const QString &message);

    // A file handed to the batch, with what to say once it is in place.
    struct Written
    {
        int line = 0;
        // Of the pupil in the class file's list.
        qsizetype pupil = 0;
        QString fileName;
        QStringList warnings;
        // The places to check, listed once the file is in place.
        QStringList places;
    };

    QString m_classPath;
    QDir m_outputDir;
    StudentRecord::Style m_style = StudentRecord::Style::Draft;
    QString m_purpose;
    DocumentFormat m_format = DocumentFormat::Text;
    bool m_classPdf = false;
    const BatchDocuments *m_documents = nullptr;
    // The pupils written, for the class PDF.
    QList<qsizetype> m_classPupils;
    qsizetype m_helpersAtMost = -1;
    QString m_classPdfName;
    Status m_status = Status::Failed;
    bool m_folderReady = false;
    // This run's lock in the folder, held while it writes there.
    std::unique_ptr<RunTemporaries> m_temporaries;
    QList<Written> m_added;
    BatchFileNames m_names;
    BatchReport m_report;
    bool m_listsPlaces = false;
    const SpellChecker *m_spellChecker = nullptr;
    QStringList m_classFirstNames;
};
