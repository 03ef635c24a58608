// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test of its own: the program's windows, made and started as the
// program makes them, walked through the questionnaire by itself, one
// answer as soon as the last is handled. It prints "answered N" after each
// answer, once the window has handled it, and runs until it is killed.
// tst_draftrecovery kills it in the middle of the walk.
#include "SamplePupils.h"
#include "StelmarWindows.h"

#include "questionnaire/QuestionnaireSize.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The program's own name, so that the drafts land where it keeps them;
    // the folders come from the caller's environment.
    QApplication::setApplicationName(u"stelmar"_s);
    QApplication::setQuitOnLastWindowClosed(false);

    StelmarWindows windows;
    windows.program.start();
    windows.startQuestionnaire(samplePupil(StudentRecord::Sex::Girl));

    int answered = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (answered == QuestionnaireSize::questionCount)
            return;
        windows.answer(answered % 5 + 1);
        ++answered;
        std::printf("answered %d\n", answered);
        std::fflush(stdout);
    });
    step.start(0);
    return application.exec();
}
