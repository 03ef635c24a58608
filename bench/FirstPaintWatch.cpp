// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a program with LD_PRELOAD, so that the program is measured
// unchanged: at the first paint of any of its windows it writes
// "painted PEAK" (PEAK: its peak resident memory in KiB) on standard output
// and ends at once. A start-up is then timed, or its instructions counted, to
// what the teacher sees and no further.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintWatch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            // Queued: the window's children are painted and the window is
            // flushed to the screen in the pass this paint belongs to.
            QMetaObject::invokeMethod(this, &FirstPaintWatch::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void report()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("painted %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0);
    }

    bool m_seen = false;
};

void watchTheApplication()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch);
}

// Run by the application object's constructor, whoever makes it.
const struct Registration
{
    Registration()
    {
        qAddPreRoutine(watchTheApplication);
    }
} registration;

} // namespace
