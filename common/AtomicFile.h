#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which replaces the target only once everything is on disk. A device
// or a pipe is written in place, since it cannot be replaced. On failure the
// error text is the system's reason, for the caller to wrap.
class AtomicFile
{
public:
    static Result write(const QString &path, const QByteArray &bytes);
};
