// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchReport.h"

#include "common/VisibleText.h"
#include "document/CharacteristicFile.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The texts keep the translation context they have always had, the tool's.

void BatchReport::say(int line, const QString &message)
{
    // Escaped on the way in, so what messages() returns is already fit to print.
    m_messages.append({line, VisibleText::escaped(message)});
}

void BatchReport::notWritten(int line, const QString &path, const QString &reason)
{
    // The failure text may have several lines; they are joined with "; " to keep one message on
    // one line.
    say(line,
        QCoreApplication::translate("BatchRunner", "line %1: ").arg(line)
            + CharacteristicFile::saveFailureText(path, reason).replace(u'\n', u"; "_s));
    // Counted here, so a caller must not also pass this pupil to skipped().
    ++m_skipped;
}

void BatchReport::skipped(int count)
{
    m_skipped += count;
}

void BatchReport::written(const QStringList &places)
{
    // One call stands for one file, even when its list of places is empty.
    m_placeLines += places;
    ++m_written;
}

QStringList BatchReport::messages() const
{
    // Sorted in a copy: the method is const, and the stored list keeps the order of arrival.
    QList<std::pair<int, QString>> ordered = m_messages;
    // Stable, so messages about one row stay in the order they were said: rows 5, 0, 3, 5 come out
    // as 0, 3, 5, 5, the earlier 5 first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    QStringList texts;
    texts.reserve(ordered.size());
    for (const auto &message : ordered)
        texts.append(message.second);
    return texts;
}

QString BatchReport::summary(const QString &folder, bool listsPlaces, const QString &classPdfName) const
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    const QString skipped = QString::number(m_skipped);
    const QString written = m_unconfirmed > 0
        ? QCoreApplication::translate("BatchRunner", "%1 written (%2 not yet confirmed durable)")
              .arg(QString::number(m_written), QString::number(m_unconfirmed))
        : QCoreApplication::translate("BatchRunner", "%1 written").arg(QString::number(m_written));
    // One arg() call fills all the places in a single pass, so a folder with "%1" in its name is
    // shown as it is.
    QString summary = listsPlaces
        ? QCoreApplication::translate("BatchRunner", "%1, %2 skipped, %3 places to check, in %4")
              .arg(written, skipped, QString::number(m_placeLines.size()), shownFolder)
        : QCoreApplication::translate("BatchRunner", "%1, %2 skipped, in %3").arg(written, skipped, shownFolder);
    if (!classPdfName.isEmpty())
        summary += QCoreApplication::translate("BatchRunner", "; all of them in %1").arg(classPdfName);
    return summary;
}

int BatchReport::writtenCount() const
{
    return m_written;
}

int BatchReport::skippedCount() const
{
    return m_skipped;
}

void BatchReport::unconfirmed(const QString &reason)
{
    ++m_unconfirmed;
    // The latest reason replaces the one before; only the count covers them all.
    m_unconfirmedReason = reason;
}

int BatchReport::unconfirmedCount() const
{
    return m_unconfirmed;
}

const QString &BatchReport::unconfirmedReason() const
{
    // A reference into the report, valid only while the report lives.
    return m_unconfirmedReason;
}

const QStringList &BatchReport::placeLines() const
{
    return m_placeLines;
}
