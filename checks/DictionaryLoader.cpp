// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/DictionaryLoader.h"

#include <nuspell/dictionary.hxx>

#include <memory>

DictionaryLoader::DictionaryLoader(SpellChecker &checker, QObject *parent)
    : QObject(parent)
    , m_checker(checker)
{
}

DictionaryLoader::~DictionaryLoader()
{
    // The reader's last step is to post take() to this object; joined here,
    // before the object goes, that event is never delivered to a dead one
    // (Qt drops the events posted to an object it destroys).
    if (m_reader.joinable())
        m_reader.join();
}

void DictionaryLoader::start(const QString &affixPath)
{
    if (m_started)
        return;
    m_started = true;
    if (affixPath.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                take({nullptr, SpellChecker::notFound()});
            },
            Qt::QueuedConnection);
        return;
    }
    m_reader = std::thread([this, affixPath] {
        // Shared, as a queued functor must be copyable.
        auto read = std::make_shared<SpellChecker::Read>(SpellChecker::read(affixPath));
        QMetaObject::invokeMethod(
            this, [this, read] { take(std::move(*read)); }, Qt::QueuedConnection);
    });
}

void DictionaryLoader::startInstalled()
{
    // Found here: the folders come from QStandardPaths and the application.
    if (!m_started)
        start(SpellChecker::findDictionary());
}

bool DictionaryLoader::isStarted() const
{
    return m_started;
}

bool DictionaryLoader::isFinished() const
{
    return m_finished;
}

const Result &DictionaryLoader::result() const
{
    return m_result;
}

void DictionaryLoader::take(SpellChecker::Read &&read)
{
    m_result = m_checker.use(std::move(read));
    m_finished = true;
    emit finished();
}
