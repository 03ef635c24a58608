#include "gui/NamedMessageBox.h"

using namespace Qt::Literals::StringLiterals;

QMessageBox::StandardButton NamedMessageBox::show(QWidget *parent, QMessageBox::Icon icon, const QString &name,
                                                  const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, u"Стелмар"_s, text, buttons, parent);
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
