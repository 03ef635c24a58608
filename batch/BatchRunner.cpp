// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchRunner.h"

#include "batch/BatchDocuments.h"
#include "batch/PupilComposer.h"
#include "batch/RunTemporaries.h"

#include "checks/PlaceFinder.h"
#include "classes/ClassFile.h"
#include "common/AtomicFileBatch.h"
#include "common/FileErrorText.h"
#include "common/InOrder.h"
#include "common/VisibleText.h"
#include "document/CharacteristicFile.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString linePrefix(int line)
{
    return BatchRunner::tr("line %1: ").arg(line);
}

// What the printed formats' layout leaves when it fails.
QString notLaidOut()
{
    return BatchRunner::tr("the text could not be laid out in pages");
}

} // namespace

BatchRunner::BatchRunner(const QString &classPath, const QString &outputDir, StudentRecord::Style style,
                         DocumentFormat format)
    : m_classPath(classPath)
    , m_outputDir(outputDir)
    , m_style(style)
    , m_format(format)
{
}

BatchRunner::~BatchRunner() = default;

BatchRunner::Status BatchRunner::run()
{
    const ClassFile classFile = ClassFile::read(m_classPath);
    if (!classFile.status()) {
        say(0, classFile.status().errorText());
        return m_status = Status::Failed;
    }
    // The folder is checked before the first file goes in, so that a run
    // that cannot write leaves nothing behind.
    const Result folder = prepareOutputDir();
    if (!folder) {
        say(0, folder.errorText());
        return m_status = Status::Failed;
    }

    for (const ClassRowError &error : classFile.rowErrors()) {
        for (const QString &message : error.messages)
            say(error.line, message);
    }
    if (const qsizetype unlisted = classFile.unlistedRowErrorCount(); unlisted > 0)
        say(classFile.firstUnlistedLine(),
            linePrefix(classFile.firstUnlistedLine())
                + tr("this row and %1 more rows below it have errors too, not listed; mend the rows above first")
                      .arg(unlisted - 1));
    m_report.skipped(int(classFile.rowErrors().size() + classFile.unlistedRowErrorCount()));
    // A classmate's name in a pupil's text is a line copied from another's.
    for (const ClassPupil &pupil : classFile.pupils())
        m_classFirstNames.append(pupil.record.FirstName);
    m_folderReady = true;
    AtomicFileBatch batch(m_outputDir.absolutePath());
    const QList<ClassPupil> &pupils = classFile.pupils();
    PupilComposer composer(m_style, m_format, m_documents);
    composer.setPurpose(m_purpose);
    // Kept only for the places, which are looked for once the name is known.
    composer.setKeepsText(m_listsPlaces);
    const auto compose = [&composer, &pupils](qsizetype index, const AtomicFileBatch *batch) {
        return composer.compose(pupils.at(index), batch);
    };
    if (m_format == DocumentFormat::OpenDocument) {
        for (qsizetype index = 0; index < pupils.size(); ++index)
            write(index, pupils.at(index), composer.record(pupils.at(index)), compose(index, nullptr), batch);
    } else {
        // Each pupil's text and bytes need nothing of the others'; the
        // names and the files go in the order of the rows.
        InOrderThreads threads;
        if (m_format == DocumentFormat::Pdf) {
            // A PDF takes milliseconds to lay out, against microseconds for
            // the plain text: every core is worth it, from two pupils on.
            if (m_documents)
                m_documents->prepareForThreads();
            threads.perHelperAtLeast = 2;
            threads.helpersAtMost = QThread::idealThreadCount();
            threads.aheadPerHelper = 2;
            // The naming thread only waits for them.
            threads.coresForTheTaker = 0;
        }
        // For the plain text, four makers, each composing and writing its
        // files' bytes, keep the renaming thread busy; more only wait, and
        // contend for the allocator and the folder (measured at 1,000 and
        // 10,000 pupils on a tmpfs: four about the fastest, eight no faster,
        // none half as fast).
        if (m_helpersAtMost >= 0)
            threads.helpersAtMost = m_helpersAtMost;
#ifdef Q_OS_WIN
        // Qt 6.4's page layout crashes on Windows when several threads lay
        // out PDFs at once (a fault inside Qt Gui, seen under Wine with the
        // shipped and with file fonts alike): one thread there.
        if (m_format == DocumentFormat::Pdf)
            threads.helpersAtMost = 0;
#endif
        inOrder<PupilComposer::Composed>(
            pupils.size(), [&](qsizetype index) { return compose(index, &batch); },
            [&](qsizetype index, PupilComposer::Composed &&composed) {
                write(index, pupils.at(index), composer.record(pupils.at(index)), std::move(composed), batch);
            },
            threads);
    }
    commit(batch);
    if (m_classPdf)
        writeClassPdf(pupils, composer);

    if (m_report.writtenCount() == 0)
        return m_status = Status::Failed;
    if (m_report.unconfirmedCount() > 0) {
        say(0, tr("the disk did not confirm that the files written are durable: %1").arg(m_report.unconfirmedReason()));
        return m_status = Status::Unconfirmed;
    }
    return m_status = m_report.skippedCount() == 0 && (!m_classPdf || !m_classPdfName.isEmpty()) ? Status::AllWritten
                                                                                                 : Status::SomeSkipped;
}

void BatchRunner::setDocuments(const BatchDocuments *documents)
{
    m_documents = documents;
}

void BatchRunner::setPurpose(const QString &purpose)
{
    m_purpose = purpose;
}

void BatchRunner::setClassPdf(bool classPdf)
{
    m_classPdf = classPdf;
}

void BatchRunner::setHelperThreads(qsizetype atMost)
{
    m_helpersAtMost = atMost;
}

void BatchRunner::writeClassPdf(const QList<ClassPupil> &pupils, const PupilComposer &composer)
{
    if (m_classPupils.isEmpty()) {
        say(0, tr("no characteristic was written, so there is no class PDF"));
        return;
    }
    QString stem = QFileInfo(m_classPath).completeBaseName();
    if (stem.isEmpty() || stem == u"-"_s)
        stem = u"class"_s;
    const QString suggested = stem + DocumentFormats::extension(DocumentFormat::Pdf);
    const QString name = m_names.free(suggested, suggested.toCaseFolded(), DocumentFormat::Pdf);
    // Through a batch of its own, like the pupils' files: a link or a pipe
    // planted under its name is never opened. The pages go into the
    // temporary file as they are painted, each pupil's text composed again
    // in its turn, so that the memory stays that of one pupil's pages.
    AtomicFileBatch batch(m_outputDir.absolutePath());
    bool laidOut = m_documents != nullptr;
    AtomicFileBatch::Written file;
    if (m_documents) {
        file = batch.streamed([&](QIODevice &device) {
            laidOut = m_documents->pdf(
                m_classPupils.size(),
                [&](qsizetype index) { return composer.text(pupils.at(m_classPupils.at(index))); }, device);
            return laidOut;
        });
    }
    Result saved = !laidOut ? Result::failure(notLaidOut()) : batch.adopt(name, std::move(file));
    if (saved)
        saved = batch.commit().value(0, Result::failure(tr("not written")));
    if (saved)
        countUnconfirmed(saved);
    if (!saved) {
        say(0,
            tr("the class PDF: %1")
                .arg(CharacteristicFile::saveFailureText(m_outputDir.absoluteFilePath(name), saved.errorText())
                         .replace(u'\n', u"; "_s)));
        return;
    }
    m_classPdfName = name;
}

Result BatchRunner::prepareOutputDir()
{
    const QString path = m_outputDir.absolutePath();
    const QString shownPath = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return Result::failure(tr("cannot write into %1: it is not a folder").arg(shownPath));
    if (!info.exists() && !QDir().mkpath(path))
        return Result::failure(tr("cannot create the folder %1: %2")
                                   .arg(shownPath, FileErrorText::folderFailure(FileErrorText::lastSystemError())));
    {
        QTemporaryFile probe(m_outputDir.filePath(RunTemporaries::prefix() + u"probe-XXXXXX"_s));
        if (!probe.open())
            return Result::failure(tr("cannot write into the folder %1: %2")
                                       .arg(shownPath, FileErrorText::folderFailure(FileErrorText::lastSystemError())));
    }
    // Before this run's first temporary file.
    m_temporaries = std::make_unique<RunTemporaries>(path);
    if (const int removed = m_temporaries->removeThoseOfEndedRuns(); removed > 0)
        say(0,
            (removed == 1 ? tr("removed %1 temporary file left by a run that was killed")
                          : tr("removed %1 temporary files left by a run that was killed"))
                .arg(removed));
    return Result::success();
}

void BatchRunner::write(qsizetype index, const ClassPupil &pupil, const StudentRecord &record,
                        PupilComposer::Composed &&composed, AtomicFileBatch &batch)
{
    const QString &suggested = composed.suggestedName;
    const QByteArray &bytes = composed.bytes;
    const QString &text = composed.text;
    // Most names are free: then the folded name made beside the text is the one kept.
    QString foldedName = std::move(composed.foldedName);
    QString fileName = suggested;
    if (m_names.takenBy(foldedName) != 0) {
        fileName = m_names.free(suggested, foldedName, m_format);
        foldedName = fileName.toCaseFolded();
    }
    // Only a pupil with something to say needs the prefix.
    const auto prefix = [&pupil] { return linePrefix(pupil.line); };
    const Result added = composed.file ? batch.adopt(fileName, std::move(*composed.file))
        : bytes.isEmpty()              ? Result::failure(notLaidOut())
                                       : batch.add(fileName, bytes);
    if (!added) {
        sayNotWritten(pupil.line, fileName, added.errorText());
        return;
    }
    Written written{pupil.line, index, fileName, {}, {}};
    if (fileName != suggested)
        written.warnings.append(
            prefix()
            + tr("%1 is already taken by line %2; written as %3")
                  .arg(suggested, QString::number(m_names.takenBy(suggested.toCaseFolded())), fileName));
    if (!composed.unstorable.isEmpty())
        written.warnings.append(prefix()
                                + tr("Windows-1251 cannot hold %1; %2 is written in UTF-8 with a byte-order mark")
                                      .arg(composed.unstorable, fileName));
    m_names.take(foldedName, pupil.line);
    if (m_listsPlaces)
        written.places = placesOf(record, m_outputDir.filePath(fileName), text);
    m_added.append(std::move(written));
}

void BatchRunner::listPlaces(const SpellChecker *spellChecker)
{
    m_listsPlaces = true;
    m_spellChecker = spellChecker;
}

QStringList BatchRunner::placesOf(const StudentRecord &record, const QString &path, const QString &text) const
{
    QStringList lines;
    PlaceContext context = PlaceContext::forRecord(record, m_spellChecker);
    context.otherFirstNames = m_classFirstNames;
    const QString shownPath = QDir::toNativeSeparators(path);
    for (const Place &place : PlaceFinder(context).find(text)) {
        QString line = shownPath + u':' + QString::number(place.line) + u':' + QString::number(place.column) + u": "_s
            + Place::kindKey(place.kind) + u": "_s + VisibleText::escaped(place.text);
        // A contradiction names the line that says the opposite.
        if (place.kind == Place::Kind::Contradiction)
            line += u" <> "_s + QString::number(place.otherLine) + u": "_s + VisibleText::escaped(place.otherText);
        lines.append(line);
    }
    return lines;
}

void BatchRunner::commit(AtomicFileBatch &batch)
{
    const QList<Result> outcomes = batch.commit();
    for (qsizetype i = 0; i < m_added.size(); ++i) {
        const Written &written = m_added.at(i);
        const Result &outcome = outcomes.at(i);
        if (!outcome) {
            sayNotWritten(written.line, written.fileName, outcome.errorText());
            continue;
        }
        countUnconfirmed(outcome);
        for (const QString &warning : written.warnings)
            say(written.line, warning);
        m_report.written(written.places);
        if (m_classPdf)
            m_classPupils.append(written.pupil);
    }
    m_added.clear();
}

void BatchRunner::countUnconfirmed(const Result &outcome)
{
    if (!outcome.isDurable())
        m_report.unconfirmed(outcome.errorText());
}

void BatchRunner::sayNotWritten(int line, const QString &fileName, const QString &reason)
{
    m_report.notWritten(line, m_outputDir.absoluteFilePath(fileName), reason);
}

void BatchRunner::say(int line, const QString &message)
{
    m_report.say(line, message);
}

QStringList BatchRunner::messages() const
{
    return m_report.messages();
}

QString BatchRunner::summary() const
{
    if (!m_folderReady)
        return QString();
    return m_report.summary(m_outputDir.absolutePath(), m_listsPlaces, m_classPdfName);
}

int BatchRunner::writtenCount() const
{
    return m_report.writtenCount();
}

int BatchRunner::unconfirmedCount() const
{
    return m_report.unconfirmedCount();
}

int BatchRunner::skippedCount() const
{
    return m_report.skippedCount();
}

QStringList BatchRunner::placeLines() const
{
    return m_report.placeLines();
}

int BatchRunner::placeCount() const
{
    return int(m_report.placeLines().size());
}
