// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/NamedMessageBox.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A piece of text without a place to break, such as a long file name in a
// path, is cut at the box's edge. Qt breaks at blanks and after a slash;
// a longer run than this gets places of its own.
constexpr int longestUnbrokenRun = 32;

bool endsRun(QChar character)
{
    return character.isSpace() || character == u'/' || character == u'\\';
}

// A zero-width space in each run longer than longestUnbrokenRun: after a
// character that joins the parts of a name once the run is half that long,
// or at the limit itself.
QString wrappable(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / longestUnbrokenRun);
    int run = 0;
    for (const QChar character : text) {
        result += character;
        run = endsRun(character) ? 0 : run + 1;
        const bool joins = character == u'_' || character == u'-' || character == u'.';
        if (run >= longestUnbrokenRun || (joins && run >= longestUnbrokenRun / 2)) {
            result += QChar(0x200B);
            run = 0;
        }
    }
    return result;
}

// Only a text with a run too long gets the breaks, so that a message that
// fits stays as it was written.
bool hasLongRun(const QString &text)
{
    int run = 0;
    for (const QChar character : text) {
        run = endsRun(character) ? 0 : run + 1;
        if (run > longestUnbrokenRun)
            return true;
    }
    return false;
}

} // namespace

QMessageBox::StandardButton NamedMessageBox::show(QWidget *parent, QMessageBox::Icon icon, const QString &name,
                                                  const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, u"Стелмар"_s, hasLongRun(text) ? wrappable(text) : text, buttons, parent);
    box.setObjectName(name);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool NamedMessageBox::confirm(QWidget *parent, const QString &name, const QString &text)
{
    QMessageBox box(QMessageBox::Question, u"Стелмар"_s, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(name);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
