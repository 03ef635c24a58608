// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QByteArray>
#include <QString>

#include <string>

// The Windows side of the whole-file writes: what POSIX calls do on Unix,
// done with Windows' own calls, each checked, its error the system's code.
class WindowsFiles
{
public:
    // The outcome of replace(): 0 or the system's error code, and whether
    // it was the temporary file that the folder refused (a folder the user
    // may not add to, where a file it holds may still be written over).
    struct Outcome
    {
        unsigned long error = 0;
        bool temporaryRefused = false;
    };

    // Puts bytes at target whole or not at all: written into a hidden file
    // beside it, flushed to the disk (FlushFileBuffers), then moved over it
    // by ReplaceFileW, which keeps the replaced file's attributes, access
    // list and creation time, or, for a new file, by MoveFileExW with
    // MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH. A read-only file
    // is refused as Windows refuses to write it. On failure the temporary
    // file is gone and target is as it was.
    static Outcome replace(const QString &target, const QByteArray &bytes);

    // The device a name stands for whatever its folder and extension ("CON"
    // for "C:\Мои документы\con.doc"): CON, PRN, AUX, NUL, COM1-9, LPT1-9
    // and CONIN$, CONOUT$ are devices in every folder, never files. Empty
    // for any other name.
    static QString reservedDeviceName(const QString &path);

    // The system's text for an error code, in the user's language.
    static QString systemMessage(unsigned long error);

    // A path as the wide-character calls take it, with backslashes; every
    // narrow-path interface on Windows reads bytes in the ANSI code page,
    // which cannot hold every name.
    static std::wstring nativePath(const QString &path);
};
#endif
