#pragma once

#include <QValidator>

class QLineEdit;

// Makes a one-line edit keep one line: a line break or a tab typed, pasted
// or dropped into it becomes a blank as it goes in, so the field shows what
// the characteristic and the settings file will hold.
class OneLineValidator : public QValidator
{
    Q_OBJECT

public:
    explicit OneLineValidator(QObject *parent = nullptr);

    // Gives edit a validator of this kind.
    static void install(QLineEdit *edit);

    State validate(QString &input, int &position) const override;
};
