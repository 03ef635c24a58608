// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

bool FileSizeLimit::isSupported()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

FileSizeLimit::FileSizeLimit(long long bytes, Overrun overrun)
{
#ifdef Q_OS_UNIX
    struct rlimit limit
    {
    };
    // On failure m_active and m_handlerChanged stay false, and the destructor then changes
    // nothing.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previousSoftLimit = static_cast<long long>(limit.rlim_cur);
    if (overrun == Overrun::Fails) {
        // Without this the kernel ends the process instead of failing the write.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_handlerChanged = m_previousHandler != SIG_ERR;
    } else {
        // Ended, but without leaving a core file behind.
        struct rlimit noCore
        {
        };
        setrlimit(RLIMIT_CORE, &noCore);
    }
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without special rights.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
    Q_UNUSED(overrun);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    // The limit goes back before the signal handler does; the other way round, a write in between
    // could end the process.
    if (m_active) {
        struct rlimit limit
        {
        };
        // Read afresh, so that the hard limit is written back as it stands now.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(m_previousSoftLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (m_handlerChanged)
        std::signal(SIGXFSZ, m_previousHandler);
#endif
}

bool FileSizeLimit::isActive() const
{
    return m_active;
}
