// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentFormat.h"
#include "pupil/StudentRecord.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class BatchDocuments;
class QTextStream;

// The command line of stelmar-batch, shared by its two programs: the plain
// text one and the one that lays out the printed formats. It answers
// --help, --version and misuse itself, and runs the class otherwise.
class BatchCommand
{
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)

public:
    enum class Action { Run, Help, Version, Misuse };
    // The exit status of a misuse, as of a run that wrote nothing.
    static constexpr int misuseStatus = 2;

    // The arguments after the program's name; options may follow the
    // operands, and "--" ends the options.
    explicit BatchCommand(const QStringList &arguments);

    Action action() const;
    // What the misuse was, in a few words, for the one line that names it.
    QString misuse() const;
    // PDF, OpenDocument and the class PDF need Qt Gui.
    bool needsDocuments() const;
    // The folder the files go into, as given.
    QString outputDir() const;

    // Prints the help, the version or the misuse and gives the exit status;
    // a run is started with run().
    int answer(QTextStream &out, QTextStream &err) const;
    // Writes the class; documents is needed for the printed formats. The
    // summary and the places go to out, every message to err.
    int run(const BatchDocuments *documents, QTextStream &out, QTextStream &err) const;

    // Either program's whole work once its application is made: messages in
    // the user's language, the command line read and answered or run. The
    // printed formats are made with documents, or, without, handed to
    // printedElsewhere, which gives the exit status.
    static int
    execute(const BatchDocuments *documents,
            const std::function<int(const BatchCommand &, QTextStream &out, QTextStream &err)> &printedElsewhere = {});

    // The name the user knows, for the programs' messages.
    static QString programName();
    // An error line: the program's name, then the message.
    static void sayError(QTextStream &err, const QString &message);
    static QString usage();

private:
    Action m_action = Action::Misuse;
    QString m_misuse;
    StudentRecord::Style m_style = StudentRecord::Style::Draft;
    bool m_listsPlaces = false;
    DocumentFormat m_format = DocumentFormat::Text;
    bool m_classPdf = false;
    QString m_purpose;
    QString m_classPath;
    QString m_outputDir;
};
