// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows the Markdown guide from the disk in a text browser and gives its headings the anchors that
// links point to. showGuide() asks guidePath() for the file and loads it, or puts a short notice
// in its place when the path is empty. A loaded page comes back through sourceChanged, where
// nameHeadings() has to run before the scroll to the link's fragment, as the new document has no
// heading anchors until then.
const auto guideInHelp = u"stelmar/help/guide/README.md"_s;

// "Окно данных" → "окно-данных": the names the guide's links give its
// headings, as the hosting sites make them.
QString headingAnchor(const QString &heading)
{
    QString anchor;
    // Other characters are dropped, but the spaces around them still count: "Глава 1. Начало"
    // gives "глава-1-начало", and "А — Б" gives "а--б" with two hyphens. Headings with equal text
    // get equal names.
    for (const QChar character : heading.toLower()) {
        if (character.isLetterOrNumber() || character == u'-' || character == u'_')
            anchor += character;
        else if (character == u' ')
            anchor += u'-';
    }
    return anchor;
}

// Markdown headings get no anchors of their own in a QTextDocument.
void nameHeadings(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block's length includes its closing separator, so a length of 1 is an empty heading
        // with no characters to carry an anchor.
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1)
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({headingAnchor(block.text())});
        // Merged, not set, so that the heading keeps the font and size it already has.
        cursor.mergeCharFormat(format);
    }
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(u"helpWindow"_s);
    setWindowTitle(u"Стелмар — справка"_s);
    m_browser->setObjectName(u"helpBrowser"_s);
    // Web links go to the system's browser; the guide's own pages stay here.
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(860, 640);
    // Named before a link's fragment is looked for.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &source) {
        nameHeadings(m_browser->document());
        if (source.hasFragment())
            m_browser->scrollToAnchor(source.fragment(QUrl::FullyDecoded));
    });
    auto *back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_browser, &QTextBrowser::backward);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QString HelpWindow::guidePath()
{
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral(STELMAR_DATA_FROM_BIN) + u'/' + guideInHelp);
    if (QFileInfo(besideProgram).isFile())
        return QDir::cleanPath(besideProgram);
    // Reached only when no file lies beside the program; locate() returns an empty string when it
    // finds nothing, which showGuide() tests for.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, guideInHelp);
}

void HelpWindow::showGuide()
{
    if (const QString path = guidePath(); !path.isEmpty()) {
        m_browser->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    } else {
        m_browser->setMarkdown(u"# Справка не установлена\n\nРуководство учителя (`stelmar/help/guide/README.md`) "
                               u"не найдено ни рядом с программой, ни в папках данных системы. "
                               u"Переустановите программу."_s);
    }
    show();
    // show() does nothing for a window already open, which could stay hidden behind the others.
    raise();
    activateWindow();
}

QTextBrowser *HelpWindow::browser() const
{
    return m_browser;
}
