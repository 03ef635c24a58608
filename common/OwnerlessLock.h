// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLockFile;

// QLockFile sees a lock as stale when it can read its owner's details and
// that process is gone; a lock left empty or unreadable (its owner killed
// between making the file and writing them in) it takes over only by its
// age, and with an age of 0 never. Such a lock has no live owner when no
// process holds the system's lock on the file, which a live QLockFile holds
// from just after making it: that one is taken over at once.
class OwnerlessLock
{
public:
    // lock.tryLock(timeout), taking over first a lock of that name left
    // empty or unreadable by an owner that is gone.
    static bool tryLock(QLockFile &lock, int timeout);
};
