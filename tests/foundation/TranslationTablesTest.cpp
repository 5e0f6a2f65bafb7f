/*
 * Guards the translation tables at three stages: the .ts files in the source tree, the texts found
 * in the code, and the tables in use at run time. readTable() does the checking for the first two,
 * turning XML into a list of problems and a set of the texts it saw. It is itself tested first, on
 * small made-up tables from fixture(). Then the real files are read and compared with each other,
 * and a copy of one is updated from the sources by lupdate to see whether new texts turn up. The
 * last test switches languages and asks Qt for a known text.
 */
#include "foundation/Localization.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The placeholders of a text, sorted: Qt's "%1" … "%99" (also "%L1"), the
// count "%n" (also "%Ln") and "%@"-style ones ("%@", "%1$@").
QStringList placeholders(const QString& text)
{
    // One or two digits are taken greedily, so "%10" is a single placeholder and not "%1" followed
    // by a zero.
    static const QRegularExpression pattern(QStringLiteral("%(?:L?\\d{1,2}|L?n|(?:\\d+\\$)?@)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorting makes word order irrelevant: "%2 — %1" matches "%1: %2". Repeats are kept, so a
    // placeholder used twice differs from one used once.
    found.sort();
    return found;
}

// A message with a problem still has its key in texts, so tables can be compared even when one is
// unfinished.
struct Table {
    QStringList problems;
    QSet<QString> texts; // context, source and comment of every live entry
};

// Reads one translation table (the .ts form) and lists what a user would see
// untranslated or garbled. Entries the sources no longer have are left alone.
Table readTable(const QByteArray& xml)
{
    Table table;
    QXmlStreamReader reader(xml);
    // Set by the name element that opens a context and kept for all messages up to the next one,
    // unlike the variables below, which are cleared at each message.
    QString context;
    QString source;
    QString comment;
    QString type;
    QStringList forms;
    bool numerus = false;
    // atEnd() is also true after a parse error, so broken XML ends the loop and is reported behind
    // it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("message")) {
                source.clear();
                comment.clear();
                type.clear();
                forms.clear();
                numerus = reader.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (name == QLatin1String("name")) {
                // readElementText() reads on to the closing tag of the element, so only the end of
                // a message needs handling of its own.
                context = reader.readElementText();
            } else if (name == QLatin1String("source")) {
                source = reader.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = reader.readElementText();
            } else if (name == QLatin1String("translation")) {
                type = reader.attributes().value(QLatin1String("type")).toString();
                // A count message has numerusform children here, on which readElementText() would
                // raise an error. Leaving them unread lets the loop meet each as a start element
                // and collect it below.
                if (!numerus)
                    forms << reader.readElementText();
            } else if (name == QLatin1String("numerusform")) {
                forms << reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("message")) {
            // Skipped before the insert, so texts holds live entries only and old leftovers in one
            // language do not make the tables differ.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            const QString where = context + QStringLiteral(" / ") + source;
            // The comment is part of the key because the same source text may have separate
            // translations under different comments.
            table.texts.insert(context + QLatin1Char('\n') + source + QLatin1Char('\n') + comment);
            // No forms means the translation element was absent or a count had no numerusform. An
            // empty translation element gives one empty form instead, which the loop below
            // catches.
            bool missing = type == QLatin1String("unfinished") || forms.isEmpty();
            for (const QString& form : std::as_const(forms))
                missing = missing || form.trimmed().isEmpty();
            if (missing) {
                table.problems << where + QStringLiteral(": no finished translation");
                // One report per message is enough: an empty form for "%1" would otherwise be
                // listed again for its placeholders.
                continue;
            }
            for (const QString& form : std::as_const(forms)) {
                // Built anew for each form, since "%n" may be taken out for one and needed for the
                // next. For "%n files in %1" the form "um" leaves "%1" expected and fails, while
                // "um em %1" passes.
                QStringList expected = placeholders(source);
                // A form of a count may leave the number out ("one file").
                if (numerus && !form.contains(QLatin1String("%n")))
                    expected.removeAll(QStringLiteral("%n"));
                if (placeholders(form) != expected)
                    table.problems << where + QStringLiteral(": placeholders differ in \"") + form
                            + QLatin1Char('"');
            }
        }
    }
    // In a table that breaks off inside a message, the end of that message is not reached, so this
    // error is the only sign of it.
    if (reader.hasError())
        table.problems << QStringLiteral("unreadable: ") + reader.errorString();
    return table;
}

// Puts the messages unescaped into a single context named "Demo", so a case can also hand in
// broken XML.
QByteArray fixture(const char* messages)
{
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"pt\">"
               "<context><name>Demo</name>")
        + messages + "</context></TS>";
}

TEST(TranslationTables, EachFaultIsFound)
{
    struct Case {
        const char* name;
        const char* messages;
        int problems;
    };
    // The number is the exact count of problems, so a fault reported twice fails just like one
    // that is missed.
    const Case cases[] = {
        { "finished",
            "<message><source>Could not open %1: %2</source><translation>%2 — %1</translation></message>",
            0 },
        { "unfinished",
            "<message><source>Done</source><translation type=\"unfinished\">OK</translation></message>", 1 },
        { "empty", "<message><source>Done</source><translation></translation></message>", 1 },
        { "placeholder lost", "<message><source>Open %1</source><translation>Abrir</translation></message>",
            1 },
        { "placeholder added", "<message><source>Open</source><translation>Abrir %1</translation></message>",
            1 },
        { "other style",
            "<message><source>%1 requested in %2</source><translation>%@ em %@</translation></message>", 1 },
        { "gone from the sources",
            "<message><source>Old</source><translation type=\"vanished\"></translation></message>", 0 },
        { "count forms",
            "<message numerus=\"yes\"><source>%n files</source><translation><numerusform>um "
            "arquivo</numerusform>"
            "<numerusform>%n arquivos</numerusform></translation></message>",
            0 },
        { "count form empty",
            "<message numerus=\"yes\"><source>%n files in %1</source><translation><numerusform>um em "
            "%1</numerusform>"
            "<numerusform></numerusform></translation></message>",
            1 },
        { "count form without its folder",
            "<message numerus=\"yes\"><source>%n files in "
            "%1</source><translation><numerusform>um</numerusform>"
            "<numerusform>%n em %1</numerusform></translation></message>",
            1 },
        { "broken", "<message><source>Done", 1 },
    };
    for (const Case& c : cases) {
        const Table table = readTable(fixture(c.messages));
        EXPECT_EQ(table.problems.size(), c.problems)
            << c.name << ": " << table.problems.join(u'\n').toStdString();
    }
}

TEST(TranslationTables, EveryTableOfTheSourceTreeIsComplete)
{
    const QDir folder(test::sourceDir() + QStringLiteral("/resources/translations"));
    ASSERT_FALSE(test::sourceDir().isEmpty());
    const QStringList files = folder.entryList({ QStringLiteral("*.ts") }, QDir::Files, QDir::Name);
    // The exact list, sorted by name, makes a lost table fail here, and also a new one until it is
    // added.
    ASSERT_EQ(files,
        (QStringList { QStringLiteral("morvick_es.ts"), QStringLiteral("morvick_fr.ts"),
            QStringLiteral("morvick_pt.ts") }));
    // Empty until the first file has been read; its texts are then the measure for the other two.
    std::optional<QSet<QString>> texts;
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const Table table = readTable(file.readAll());
        EXPECT_TRUE(table.problems.isEmpty()) << name.toStdString() << ":\n"
                                              << table.problems.join(u'\n').toStdString();
        // Without a lower limit, a file in which no message was recognized would pass as free of
        // problems.
        EXPECT_GT(table.texts.size(), 100) << name.toStdString();
        // Every language holds the same texts.
        if (texts)
            EXPECT_EQ(table.texts, *texts) << name.toStdString();
        else
            texts = table.texts;
    }
}

// A text added to the code without updating the tables would pass the check
// above: extract every text of the sources again, into a copy of one table,
// the way the tables are updated, and nothing may come in new.
TEST(TranslationTables, EveryTextOfTheSourcesIsInTheTables)
{
    const QString root = test::sourceDir();
    ASSERT_FALSE(root.isEmpty());
    // lupdate writes into the table it is given, so it works on a copy and the source tree stays
    // as it is.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString copy = scratch.filePath(QStringLiteral("morvick_fr.ts"));
    ASSERT_TRUE(QFile::copy(root + QStringLiteral("/resources/translations/morvick_fr.ts"), copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Texts new to the table are added as "unfinished", which readTable() reports as a problem.
    // With "-no-obsolete" the entries that the sources have dropped are removed from the copy.
    lupdate.start(QStringLiteral(MORVICK_LUPDATE),
        { QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-ui-lines"),
            QStringLiteral("-no-obsolete"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
            QStringLiteral("-I"), root + QStringLiteral("/src"), root + QStringLiteral("/src"),
            QStringLiteral("-ts"), copy });
    // Waits up to two minutes, and is also false when the program could not be started.
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Table table = readTable(file.readAll());
    EXPECT_TRUE(table.problems.isEmpty())
        << "texts of the code without their translations (run the morvick_resources_lupdate target and "
           "translate them):\n"
        << table.problems.join(u'\n').toStdString();
}

TEST(TranslationTables, TheBuiltTablesTranslateAtRunTime)
{
    Translations translations;
    // English comes last on purpose of the check: the French table is in use just before and must
    // no longer answer.
    const struct {
        const char* language;
        const char* title;
    } cases[] = { { "pt", "Redes Wi-Fi" }, { "es", "Redes Wi-Fi" }, { "fr", "Réseaux Wi-Fi" },
        { "en", "Wi-Fi networks" } };
    for (const auto& c : cases) {
        ASSERT_TRUE(translations.setLanguage(QString::fromLatin1(c.language)));
        // Context, text and comment must all match the table's entry; otherwise Qt returns the
        // English text passed in.
        EXPECT_EQ(QCoreApplication::translate(
                      "morvick::NetworkAccessWindow", "Wi-Fi networks", "Location permission window"),
            QString::fromUtf8(c.title))
            << c.language;
    }
}

} // namespace
} // namespace morvick
