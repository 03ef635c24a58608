#include "gui/NamedMessageBox.h"

using namespace Qt::Literals::StringLiterals;

QMessageBox::StandardButton NamedMessageBox::show(QWidget *parent, QMessageBox::Icon icon, const QString &name,
                                                  const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, u"Стелмар"_s, text, buttons, parent);
    box.setObjectName(name);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
