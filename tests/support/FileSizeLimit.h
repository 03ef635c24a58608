// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While alive, no file of this process may grow past a number of bytes: a
// write beyond it fails halfway, as on a full disk, and for root as well.
class FileSizeLimit
{
public:
    // What a write past the limit does: fail, or end the process on the spot,
    // as a kill in the middle of writing would.
    enum class Overrun { Fails, EndsTheProcess };

    static bool isSupported();

    explicit FileSizeLimit(long long bytes, Overrun overrun = Overrun::Fails);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const;

private:
    bool m_active = false;
    bool m_handlerChanged = false;
    long long m_previousSoftLimit = 0;
    void (*m_previousHandler)(int) = nullptr;
};
