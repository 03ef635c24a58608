// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the translation catalogues from three sides: their own entries, the sources they are
// drawn from, and the compiled copies inside the program. The .ts files are read into a flat list
// of messages, which the tests compare by context and source text. Two tests also run lupdate,
// writing only into temporary folders, so the catalogues in the source tree stay as they are.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // "unfinished", "vanished", "obsolete" or empty.
    QString type;
};

// Returns an empty list when the file can't be opened, so callers check for that before looping; a
// loop over nothing would pass.
QList<Message> messagesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // False here mostly means a closing tag, not the end of the file, so the loop goes on
        // until atEnd(). This is how it climbs out of one message and reaches the next.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"name"_s) {
            // The name stands once at the head of a context, before its messages, so it is kept
            // and given to each message that follows until the next name.
            context = xml.readElementText();
        } else if (xml.name() == u"message"_s) {
            messages.append({context, {}, {}, {}});
        } else if (xml.name() == u"source"_s) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation"_s) {
            // The type must be taken before the text: readElementText() moves the reader to the
            // closing tag, where the attributes are gone.
            messages.last().type = xml.attributes().value(u"type"_s).toString();
            messages.last().translation = xml.readElementText();
        }
    }
    return messages;
}

QString catalogue(const QString &language)
{
    return QStringLiteral(STELMAR_SOURCE_DIR) + u"/translations/stelmar_"_s + language + u".ts"_s;
}

// Sorted, so a translation may change the order but not the number of uses: "%2 in %1" matches "%1
// in %2", while "%1" used twice does not match "%1" used once.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(u"%\\d"_s);
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

// Runs lupdate over sources into ts; empty when it could not.
QString lupdate(const QStringList &sources, const QString &sourceLanguage, const QString &targetLanguage,
                const QString &ts)
{
    QProcess process;
    // Without locations, moving code to another line leaves the .ts text unchanged, which the
    // comparison of whole files relies on.
    process.start(QStringLiteral(STELMAR_LUPDATE),
                  QStringList{u"-silent"_s, u"-locations"_s, u"none"_s, u"-I"_s, QStringLiteral(STELMAR_SOURCE_DIR),
                              u"-source-language"_s, sourceLanguage, u"-target-language"_s, targetLanguage}
                      + sources + QStringList{u"-ts"_s, ts});
    // Waits at most a minute. A program that never started has written nothing to standard error,
    // so errorString() is added to keep the result from being empty.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError()) + process.errorString();
    // An empty string means success; the callers test it with isEmpty() and print anything else as
    // the failure.
    return QString();
}

QStringList sourcesOf(const char *joined)
{
    // The build passes the list as one string: "a.cpp|b.cpp|" gives two paths, as the empty part
    // after the last bar is dropped.
    return QString::fromUtf8(joined).split(u'|', Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs the private slots as tests; one ending in _data fills the rows for the test of the
// same name, which then runs once per row.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyMessageIsTranslated_data();
    void everyMessageIsTranslated();
    void theCataloguesHoldEveryMessageOfTheirSources_data();
    void theCataloguesHoldEveryMessageOfTheirSources();
    void everyTranslatedMessageOfTheTreeIsInACatalogue();
    void theProgramCarriesBothCatalogues();
};

void TestTranslations::everyMessageIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("the batch tool's and the class file's messages in Russian") << u"ru"_s;
    QTest::newRow("the core's messages in English") << u"en"_s;
}

void TestTranslations::everyMessageIsTranslated()
{
    QFETCH(QString, language);
    const QList<Message> messages = messagesOf(catalogue(language));
    QVERIFY(!messages.isEmpty());
    for (const Message &message : messages) {
        const QString where = message.context + u": "_s + message.source;
        // Any type fails, so an entry that lupdate keeps as vanished or obsolete must be removed,
        // not just left translated.
        QVERIFY2(message.type.isEmpty(), qPrintable(where + u" is "_s + message.type));
        QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(where + u" has no translation"_s));
        // A lost or added %1 would drop a file's name or show "%1".
        QVERIFY2(placeholders(message.translation) == placeholders(message.source),
                 qPrintable(where + u" → "_s + message.translation));
        QCOMPARE(message.translation.endsWith(u'\n'), message.source.endsWith(u'\n'));
    }
}

void TestTranslations::theCataloguesHoldEveryMessageOfTheirSources_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("sourceLanguage");
    QTest::addColumn<QString>("language");
    QTest::newRow("the English messages") << sourcesOf(STELMAR_ENGLISH_MESSAGE_SOURCES) << u"en"_s << u"ru"_s;
    QTest::newRow("the Russian messages") << sourcesOf(STELMAR_RUSSIAN_MESSAGE_SOURCES) << u"ru"_s << u"en"_s;
}

void TestTranslations::theCataloguesHoldEveryMessageOfTheirSources()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, sourceLanguage);
    QFETCH(QString, language);
    if (QStringLiteral(STELMAR_LUPDATE).isEmpty())
        QSKIP("no lupdate this test can run: qt6-l10n-tools is not installed, or this is a cross-built test "
              "that cannot start the build host's");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(u"copy.ts"_s);
    // lupdate merges into the file it is given, so it needs the present entries to start from and
    // must not be handed the catalogue itself.
    QVERIFY(QFile::copy(catalogue(language), copy));

    const QString failed = lupdate(sources, sourceLanguage, language, copy);

    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Nothing new, nothing gone: run the stelmar-update-translations target
    // and translate what it marks unfinished.
    QFile original(catalogue(language));
    QFile updated(copy);
    QVERIFY(original.open(QIODevice::ReadOnly) && updated.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(updated.readAll()), QString::fromUtf8(original.readAll()));
}

void TestTranslations::everyTranslatedMessageOfTheTreeIsInACatalogue()
{
    if (QStringLiteral(STELMAR_LUPDATE).isEmpty())
        QSKIP("no lupdate this test can run: qt6-l10n-tools is not installed, or this is a cross-built test "
              "that cannot start the build host's");
    // A tr() in a file neither catalogue reads would go untranslated.
    // Build trees are left out wherever they are (build*/, a Debian
    // package's obj-*/ and debian/): their generated sources are not ours.
    QStringList folders;
    const QDir root(QStringLiteral(STELMAR_SOURCE_DIR));
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const bool buildTree = folder.startsWith(u"build"_s) || folder == u"debian"_s
            || QFileInfo::exists(root.filePath(folder + u"/CMakeCache.txt"_s));
        // This choice covers only the folders directly below the root; lupdate then searches each
        // chosen one, subfolders included.
        if (folder != u"tests"_s && folder != u"third_party"_s && folder != u"bench"_s && folder != u"fuzz"_s
            && !buildTree && !folder.startsWith(u'.'))
            folders.append(root.filePath(folder));
    }
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString everything = temporary.filePath(u"everything.ts"_s);
    // The designs' texts are the windows' own, in Russian, and need none.
    const QString failed = lupdate(QStringList{u"-extensions"_s, u"h,cpp"_s} + folders, u"en"_s, u"ru"_s, everything);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QSet<QString> known;
    for (const QString &language : {u"ru"_s, u"en"_s}) {
        // Both catalogues go into one set, since a message needs to be in just one of them. The
        // separator keeps context "AB" with source "C" apart from "A" with "BC".
        for (const Message &message : messagesOf(catalogue(language)))
            known.insert(message.context + u'\x1f' + message.source);
    }
    const QList<Message> found = messagesOf(everything);
    QVERIFY(!found.isEmpty());
    for (const Message &message : found)
        QVERIFY2(known.contains(message.context + u'\x1f' + message.source),
                 qPrintable(message.context + u": "_s + message.source));
}

void TestTranslations::theProgramCarriesBothCatalogues()
{
    QTranslator russian;
    // Loaded from the resources built into the program, not from disk. The lookups below need the
    // exact context and source text, so rewording either message means changing it here too.
    QVERIFY(russian.load(u":/translations/stelmar_ru.qm"_s));
    QCOMPARE(russian.translate("BatchCommand", "unknown option '%1'"), u"неизвестный параметр «%1»"_s);
    QTranslator english;
    QVERIFY(english.load(u":/translations/stelmar_en.qm"_s));
    QCOMPARE(english.translate("FileErrorText", "на диске нет места"), u"no space left on the disk"_s);
}

// Makes a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
