// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/OneLineValidator.h"

#include "pupil/OneLineText.h"

#include <QLineEdit>

OneLineValidator::OneLineValidator(QObject *parent)
    : QValidator(parent)
{
}

void OneLineValidator::install(QLineEdit *edit)
{
    edit->setValidator(new OneLineValidator(edit));
}

QValidator::State OneLineValidator::validate(QString &input, int &position) const
{
    // A CR LF before the cursor becomes one blank: the cursor moves back one.
    const QString before = OneLineText::from(input.left(position));
    const QString cleaned = OneLineText::from(input);
    if (cleaned != input) {
        position = static_cast<int>(before.size());
        input = cleaned;
    }
    return Acceptable;
}
