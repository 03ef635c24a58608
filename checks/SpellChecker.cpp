// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/SpellChecker.h"

#include "checks/TextWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace {

// More answers than a long text has words; past it they are forgotten
// rather than kept without bound.
const qsizetype rememberedAnswers = 200000;
// A word with more е than this is not tried with every mix of ё and е.
const int mostYoTried = 5;
// No Russian word is longer; a longer run of letters is not one, and the
// dictionary is not asked about it (its search for suggestions grows fast
// with the length).
const qsizetype longestWord = 64;

QStringList readSchoolWords()
{
    QStringList words;
    QFile file(u":/checks/school-words.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return words;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith(u'#'))
            words.append(word);
    }
    return words;
}

// MinGW's std::filesystem::path reads a narrow string byte by byte as the
// ANSI code page would not, so a folder named «Стелмар» is not found: on
// Windows the path goes in wide.
std::filesystem::path dictionaryPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

SpellChecker::SpellChecker()
{
    addWords(readSchoolWords());
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::dictionaryFolders()
{
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + u"/hunspell"_s << data + u"/myspell/dicts"_s << data + u"/myspell"_s;
    }
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + u"/dictionaries"_s;
    folders.removeDuplicates();
    return folders;
}

QString SpellChecker::findDictionary(const QString &language)
{
    for (const QString &folder : dictionaryFolders()) {
        const QString affix = folder + u'/' + language + u".aff"_s;
        if (QFileInfo(affix).isFile() && QFileInfo(folder + u'/' + language + u".dic"_s).isFile())
            return affix;
    }
    return QString();
}

SpellChecker::Read SpellChecker::read(const QString &affixPath)
{
    Read read{std::make_unique<nuspell::Dictionary>(), Result::success()};
    try {
        read.dictionary->load_aff_dic(dictionaryPath(affixPath));
    } catch (const std::exception &error) {
        read.dictionary.reset();
        // translate() may be called from any thread.
        read.result =
            Result::failure(tr("Не удалось прочитать словарь %1: %2")
                                .arg(QDir::toNativeSeparators(affixPath), QString::fromLocal8Bit(error.what())));
    }
    return read;
}

Result SpellChecker::use(Read &&read)
{
    if (!read.result)
        return read.result;
    m_dictionary = std::move(read.dictionary);
    m_answers.clear();
    return Result::success();
}

Result SpellChecker::load(const QString &affixPath)
{
    return use(read(affixPath));
}

Result SpellChecker::notFound()
{
    return Result::failure(
        tr("Русский словарь (ru_RU.aff и ru_RU.dic) не найден ни в одной из папок: %1. Проверка орфографии "
           "отключена.")
            .arg(QDir::toNativeSeparators(dictionaryFolders().join(u", "_s))));
}

Result SpellChecker::loadInstalled()
{
    const QString affix = findDictionary();
    return affix.isEmpty() ? notFound() : load(affix);
}

bool SpellChecker::isLoaded() const
{
    return m_dictionary != nullptr;
}

bool SpellChecker::isKnown(const QString &word) const
{
    if (!m_dictionary)
        return true;
    if (const auto answer = m_answers.constFind(word); answer != m_answers.cend())
        return *answer;
    bool known = isKnownWhole(word);
    if (!known && word.contains(u'-')) {
        // "Северо-западный" may be in the dictionary only as its parts.
        const QStringList parts = word.split(u'-', Qt::SkipEmptyParts);
        known = !parts.isEmpty()
            && std::all_of(parts.cbegin(), parts.cend(), [this](const QString &part) { return isKnownWhole(part); });
    }
    if (m_answers.size() >= rememberedAnswers)
        m_answers.clear();
    m_answers.insert(word, known);
    return known;
}

bool SpellChecker::isKnownWhole(const QString &word) const
{
    const QString bare = TextWords::bare(word);
    if (bare.isEmpty())
        return true;
    if (bare.size() > longestWord)
        return false;
    if (m_addedWords.contains(TextWords::folded(bare)))
        return true;
    if (dictionaryHas(bare))
        return true;
    // A dictionary that spells е for ё knows the word with every ё as е.
    QString withYe = bare;
    withYe.replace(u'ё', u'е').replace(u'Ё', u'Е');
    if (withYe != bare && dictionaryHas(withYe))
        return true;
    // е written for the dictionary's ё: the ё written stay, any е may be one.
    QList<qsizetype> yePositions;
    for (qsizetype index = 0; index < bare.size(); ++index) {
        if (bare[index] == u'е' || bare[index] == u'Е')
            yePositions.append(index);
    }
    if (yePositions.isEmpty() || yePositions.size() > mostYoTried)
        return false;
    const unsigned mixes = 1u << yePositions.size();
    for (unsigned mix = 1; mix < mixes; ++mix) {
        QString candidate = bare;
        for (qsizetype bit = 0; bit < yePositions.size(); ++bit) {
            if (mix & (1u << bit)) {
                QChar &letter = candidate[yePositions[bit]];
                letter = letter == u'е' ? u'ё' : u'Ё';
            }
        }
        if (dictionaryHas(candidate))
            return true;
    }
    return false;
}

bool SpellChecker::dictionaryHas(const QString &word) const
{
    return m_dictionary->spell(utf8(word));
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList result;
    if (!m_dictionary || word.size() > longestWord)
        return result;
    std::vector<std::string> found;
    m_dictionary->suggest(utf8(TextWords::bare(word)), found);
    for (const std::string &suggestion : found)
        result.append(QString::fromStdString(suggestion));
    return result;
}

void SpellChecker::addWords(const QStringList &words)
{
    for (const QString &word : words)
        addWord(word);
}

void SpellChecker::addWord(const QString &word)
{
    const QString folded = TextWords::folded(word.trimmed());
    if (folded.isEmpty())
        return;
    m_addedWords.insert(folded);
    // Answers about this word, alone or in a hyphenated one, are out of date.
    m_answers.clear();
}
