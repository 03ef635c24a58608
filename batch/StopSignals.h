// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Ctrl+C, a closed terminal or a kill end a run as the signal says, but
// without the temporary files of the pupils not yet in place, and with the
// printed formats' program stopped too. A file size limit is a write error
// to report, not an end without a word.
namespace StopSignals {

void handle();
// The printed formats' program while it runs for this one; 0 when none.
void setChild(qint64 processId);

} // namespace StopSignals
