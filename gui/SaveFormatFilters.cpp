// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/SaveFormatFilters.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const std::array<DocumentFormat, 3> formats = {DocumentFormat::Text, DocumentFormat::Pdf, DocumentFormat::OpenDocument};
// Plain text too: the characteristics' own .doc shown, so that a file about
// to be replaced can be seen, and every file.
const QString characteristicsFilter = u"характеристики (*.doc)"_s;
const QString allFilesFilter = u"все файлы (*)"_s;

// The name typed in the dialog with the extension of format in place of any
// the program gives or a teacher would type.
QString withExtension(const QString &name, DocumentFormat format)
{
    return DocumentFormats::hasCharacteristicExtension(name) ? DocumentFormats::withExtension(name, format) : name;
}

DocumentFormat formatOf(const QString &filter)
{
    for (const DocumentFormat format : formats) {
        if (filter == SaveFormatFilters::filter(format))
            return format;
    }
    return DocumentFormat::Text;
}

} // namespace

QString SaveFormatFilters::filter(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Pdf:
        return u"документ PDF (*.pdf)"_s;
    case DocumentFormat::OpenDocument:
        return u"документ OpenDocument (*.odt)"_s;
    case DocumentFormat::Text:
        break;
    }
    return u"text files (*.txt)"_s;
}

void SaveFormatFilters::addTo(QFileDialog *dialog)
{
    QStringList filters;
    for (const DocumentFormat format : formats)
        filters += filter(format);
    dialog->setNameFilters(filters << characteristicsFilter << allFilesFilter);
    // Queued: the dialog itself puts the filter's own pattern (".txt") on
    // the name when the filter changes, after telling of the change.
    QObject::connect(
        dialog, &QFileDialog::filterSelected, dialog,
        [dialog](const QString &selected) {
            const QString path = dialog->selectedFiles().value(0);
            if (path.isEmpty() || QFileInfo(path).isDir())
                return;
            const QString name = QFileInfo(path).fileName();
            const QString renamed = withExtension(name, formatOf(selected));
            if (renamed == name)
                return;
            // selectFile() leaves the name box alone while it has the focus,
            // as it has when the filter is changed from the keyboard.
            dialog->selectFile(renamed);
            auto *nameBox = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
            if (nameBox && nameBox->text() != renamed)
                nameBox->setText(renamed);
        },
        Qt::QueuedConnection);
}

void SaveFormatFilters::reset(QFileDialog *dialog, const QString &suggestedTextName)
{
    dialog->selectNameFilter(characteristicsFilter);
    dialog->selectFile(suggestedTextName);
}

DocumentFormat SaveFormatFilters::chosen(const QFileDialog *dialog)
{
    return formatOf(dialog->selectedNameFilter());
}
