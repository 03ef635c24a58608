// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CharacteristicPrinter.h"

#include "common/FileBackups.h"
#include "document/CharacteristicLayout.h"
#include "document/DocumentFile.h"
#include "gui/PrintFileFolder.h"
#include "settings/SaveFolder.h"

#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

// On the bottom row, left of the proof-reading button, the size of the
// finishing buttons: no control of the design moves.
const QRect buttonGeometry(370, 480, 75, 25);

} // namespace

CharacteristicPrinter::CharacteristicPrinter(QWidget *window, const QPushButton *lookAlike)
    : QObject(window)
    , m_window(window)
    , m_button(new QPushButton(u"печать"_s, window))
{
    m_button->setObjectName(u"printButton"_s);
    m_button->setGeometry(buttonGeometry);
    m_button->setFont(lookAlike->font());
    m_button->setPalette(lookAlike->palette());
    // Not a tab stop, so that Tab keeps visiting the designed controls in
    // their order; Ctrl+P is the keyboard's way.
    m_button->setFocusPolicy(Qt::ClickFocus);
    m_button->setToolTip(u"Напечатать характеристику (Ctrl+P)"_s);
    connect(m_button, &QPushButton::clicked, this, &CharacteristicPrinter::printRequested);

    auto *shortcut = new QShortcut(QKeySequence::Print, window);
    shortcut->setObjectName(u"printShortcut"_s);
    connect(shortcut, &QShortcut::activated, this, &CharacteristicPrinter::printRequested);
}

QPushButton *CharacteristicPrinter::button() const
{
    return m_button;
}

Result CharacteristicPrinter::print(const QString &text, const QString &documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageLayout(CharacteristicLayout::pageLayout());
    QPrintPreviewDialog preview(&printer, m_window);
    preview.setObjectName(u"printPreviewDialog"_s);
    preview.setWindowTitle(u"Печать характеристики"_s);
    // Large enough to read the page.
    if (const QScreen *screen = m_window->screen())
        preview.resize(screen->availableGeometry().size() * 0.8);
    // «Печать в файл (PDF)» suggests the folder of the characteristics.
    const PrintFileFolder fileFolder(SaveFolder().start());
    Result printed = Result::success();
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&](QPrinter *target) { printed = printOn(target, text); });
    preview.exec();
    return printed;
}

Result CharacteristicPrinter::printOn(QPrinter *printer, const QString &text)
{
    // A PDF named by the teacher is a saved file like any other: written
    // whole through a temporary file, so that a failure leaves the old one.
    // The preview paints on the same printer with an engine of its own.
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()
        && printer->paintEngine()->type() == QPaintEngine::Pdf;
    if (toFile) {
        // Replaced as a save replaces, so an older file of that name is kept.
        if (const Result kept = FileBackups().keep(printer->outputFileName()); !kept)
            return kept;
        return DocumentFile::save(printer->outputFileName(), text, DocumentFormat::Pdf);
    }

    if (CharacteristicLayout(text).paint(printer) == 0 || printer->printerState() == QPrinter::Error)
        return Result::failure(u"Не удалось напечатать характеристику на принтере "_s + printer->printerName()
                               + u".\nПроверьте, что принтер включён и в нём есть бумага."_s);
    return Result::success();
}
