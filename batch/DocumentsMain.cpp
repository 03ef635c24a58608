// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchCommand.h"
#include "batch/PrintedDocuments.h"
#include "batch/StopSignals.h"

#include <QGuiApplication>

// stelmar-batch-documents: stelmar-batch for PDF, OpenDocument and the class
// PDF, which stelmar-batch runs on its own arguments. The page layout needs
// fonts, which Qt Gui gives on its offscreen platform, without a display.

namespace {

// Qt's notes about the platform it lays out on (no runtime folder on a
// server, say) are no message for the user, whose output is the files and
// the lines below; real failures still come through.
QtMessageHandler qtHandler = nullptr;

void quietNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler)
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    StopSignals::handle();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(quietNotes);
    const QGuiApplication application(argc, argv);
    const PrintedDocuments documents;
    return BatchCommand::execute(&documents);
}
