// SPDX-License-Identifier: GPL-3.0-or-later
// Draws both windows as a teacher sees them and writes them as PNG files
// into the folder given on the command line: the data window on a first run
// and with the sample class open, the questionnaire of a girl on questions 1,
// 14 and 31, the list of places left with a slip typed into the memo, the
// print preview of her characteristic, the questionnaire made larger, and a
// class with its answers: the questionnaire, the save dialog with a PDF
// beside, and the data window after the first pupil was saved.
// tools/make-screenshots.sh runs it under Xvfb.

#include "gui/ClassPanel.h"
#include "checks/DictionaryLoader.h"
#include "gui/MemoChecks.h"
#include "gui/PlacesDialog.h"
#include "gui/ProgramWindows.h"
#include "gui/DataWindow.h"
#include "gui/QuestionnaireWindow.h"

#include "TestSettingsHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

bool save(QWidget &window, const QDir &folder, const QString &name)
{
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!window.grab().save(path)) {
        QTextStream(stderr) << "Cannot write " << path << '\n';
        return false;
    }
    return true;
}

void type(QWidget &window, const QString &editName, const QString &text)
{
    window.findChild<QLineEdit *>(editName)->setText(text);
}

void click(QWidget &window, const QString &buttonName)
{
    window.findChild<QAbstractButton *>(buttonName)->click();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: stelmar-screenshots FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // A first run: no settings file yet, so the design-time texts show.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    TestSettingsHome::isolate();
    QApplication::setApplicationName(u"stelmar"_s);

    ProgramWindows windows;
    DataWindow &form1 = windows.dataWindow();
    form1.show();
    bool ok = save(form1, folder, u"form1.png"_s);

    // A copy of the sample list, which opening must never change.
    const QString classCopy = settings.filePath(u"class-7a.csv"_s);
    QFile::copy(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-names-cp1251.csv"_s, classCopy);
    ok = windows.classPanel().open(classCopy) && save(form1, folder, u"form1-class.png"_s) && ok;
    windows.classPanel().close();

    type(form1, u"Edit8"_s, u"Воронцова"_s);
    type(form1, u"Edit9"_s, u"Анна"_s);
    type(form1, u"Edit10"_s, u"Николаевна"_s);
    click(form1, u"RadioButton2"_s);
    click(form1, u"Button1"_s);
    QuestionnaireWindow &form2 = windows.questionnaireWindow();
    ok = save(form2, folder, u"form2.png"_s) && ok;

    click(form2, u"RadioButton2"_s);
    for (int question = 1; question < 14; ++question)
        click(form2, u"Button1"_s);
    ok = save(form2, folder, u"form2-question14-girl.png"_s) && ok;

    auto *memo = form2.findChild<QPlainTextEdit *>(u"Memo1"_s);
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(u"Анна — добрый и отзывчивый ребенак."_s);
    memo->ensureCursorVisible();
    // The underlines come once the dictionary, read on its own thread, is there.
    for (QDeadlineTimer deadline(30000); !MemoChecks::dictionary().isFinished() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ok = save(form2, folder, u"form2-spelling.png"_s) && ok;
    PlacesDialog places(form2.findChild<MemoChecks *>()->places(), memo->toPlainText(),
                        PlacesDialog::Purpose::BeforeSaving, QString(), &form2);
    places.show();
    ok = save(places, folder, u"places.png"_s) && ok;
    places.hide();

    // The preview is modal: drawn once it is up, then closed. The places
    // left are listed before it, and printed as they are.
    bool previewSaved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == u"placesDialog"_s) {
            if (auto *asItIs = modal->findChild<QAbstractButton *>(u"saveAsItIsButton"_s))
                asItIs->click();
            return;
        }
        auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
        if (!preview)
            return;
        poll.stop();
        preview->resize(900, 720);
        previewSaved = save(*preview, folder, u"print-preview.png"_s);
        preview->reject();
    });
    poll.start(50);
    click(form2, u"printButton"_s);
    ok = previewSaved && ok;

    // Question 31, whose fifth option wraps onto a second line.
    for (int question = 14; question < 31; ++question)
        click(form2, u"Button1"_s);
    ok = save(form2, folder, u"form2-question31.png"_s) && ok;

    // The window made larger: the memo shows more of the text.
    form2.resize(1000, 720);
    ok = save(form2, folder, u"form2-larger.png"_s) && ok;

    // A class whose rows hold answers: the first pupil's questionnaire with
    // the file's answer checked, the save dialog with "также сохранить как
    // PDF", and the data window back with what was saved and who is next.
    ProgramWindows classWindows;
    DataWindow &classForm1 = classWindows.dataWindow();
    classForm1.show();
    const QString answeredClass = settings.filePath(u"class-7a-answers.csv"_s);
    QFile::copy(QStringLiteral(STELMAR_SAMPLES) + u"/class-7a-utf8.csv"_s, answeredClass);
    QFile::setPermissions(answeredClass, QFile::ReadOwner | QFile::WriteOwner);
    ok = classWindows.classPanel().open(answeredClass) && ok;
    click(classForm1, u"Button1"_s);
    QuestionnaireWindow &classForm2 = classWindows.questionnaireWindow();
    ok = save(classForm2, folder, u"form2-class-answers.png"_s) && ok;
    for (int question = 1; question <= 32; ++question)
        click(classForm2, u"Button1"_s);
    bool dialogSaved = false;
    QTimer classPoll;
    QObject::connect(&classPoll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == u"placesDialog"_s) {
            if (auto *asItIs = modal->findChild<QAbstractButton *>(u"saveAsItIsButton"_s))
                asItIs->click();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        classPoll.stop();
        dialog->setDirectory(settings.path());
        dialog->selectFile(u"Иванова_Анна_Сергеевна.doc"_s);
        if (auto *alsoPdf = dialog->findChild<QCheckBox *>(u"alsoPdfBox"_s))
            alsoPdf->setChecked(true);
        dialog->resize(760, 480);
        dialogSaved = save(*dialog, folder, u"save-dialog-pdf.png"_s);
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>(u"buttonBox"_s))
            buttons->button(QDialogButtonBox::Save)->click();
    });
    classPoll.start(50);
    click(classForm2, u"Button3"_s);
    ok = dialogSaved && save(classForm1, folder, u"form1-class-saved.png"_s) && ok;
    return ok ? 0 : 1;
}
