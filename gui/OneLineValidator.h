// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

class QLineEdit;

// Makes a one-line edit keep one line: a line break, a tab or another
// control character typed, pasted or dropped into it becomes a blank as it
// goes in, so the field shows what the characteristic and the settings file
// will hold. QLineEdit runs the validator on setText() too, so a text the
// program brings (a class file, a draft) is held to the same rule.
class OneLineValidator : public QValidator
{
    Q_OBJECT

public:
    explicit OneLineValidator(QObject *parent = nullptr);

    // Gives edit a validator of this kind.
    static void install(QLineEdit *edit);

    State validate(QString &input, int &position) const override;
};
