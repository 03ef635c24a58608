// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/SpellChecker.h"
#include "common/Result.h"

#include <QObject>
#include <QString>

#include <thread>

// Reads a spell checker's dictionary on a thread of its own, so that no
// window waits for it: the checker knows every word until then. The thread
// runs Nuspell on the dictionary's files and nothing else (no Qt object, no
// lock shared with the rest of the program); once it is done, the
// dictionary goes to the checker on the loader's own thread and finished()
// is emitted there.
class DictionaryLoader : public QObject
{
    Q_OBJECT

public:
    // checker outlives the loader.
    explicit DictionaryLoader(SpellChecker &checker, QObject *parent = nullptr);
    // Waits for a reading begun, which ends by itself (a quit while the
    // dictionary is being read waits for the rest of the read, no more).
    ~DictionaryLoader() override;

    // Starts reading the dictionary whose affix file is affixPath; an empty
    // path is a dictionary not found. Once only: later calls do nothing.
    void start(const QString &affixPath);
    // The same with the Russian dictionary found where the checker looks.
    void startInstalled();

    bool isStarted() const;
    // The checker has the dictionary, or the reading failed.
    bool isFinished() const;
    // Why the checker has no dictionary, once finished.
    const Result &result() const;

signals:
    void finished();

private:
    void take(SpellChecker::Read &&read);

    SpellChecker &m_checker;
    std::thread m_reader;
    bool m_started = false;
    bool m_finished = false;
    Result m_result = Result::success();
};
