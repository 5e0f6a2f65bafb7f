/*
 * Checks how a list of preferred language codes is narrowed to a supported one, and what a
 * language switch does to the running application. The switching tests share the global qApp: an
 * event filter counts the LanguageChange events it gets, while QCoreApplication::translate shows
 * which texts are in use. Since the count only grows, a test notes it before a later call and
 * compares afterwards.
 */
#include "foundation/Localization.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QEvent>
#include <gtest/gtest.h>

namespace morvick {
namespace {

class LanguageChangeCounter : public QObject {
public:
    LanguageChangeCounter() { qApp->installEventFilter(this); }
    ~LanguageChangeCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object also sees events bound for other objects of the main
        // thread, so the receiver is compared too.
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event travel on to its receiver; true would swallow it.
        return false;
    }
};

TEST(Translations, PicksTheBestSupportedLanguage)
{
    // Preferences are tried in order and by language part: "de-DE" has no match, so "fr-CA" gives
    // "fr" before "es" is looked at. With no match at all the result is "en".
    const struct {
        QStringList preferred;
        const char* expected;
    } cases[] = {
        { { "pt-BR", "en-US" }, "pt" },
        { { "de-DE", "fr-CA", "es" }, "fr" },
        { { "ES" }, "es" },
        { { "pt_PT" }, "pt" },
        { { "de" }, "en" },
        { {}, "en" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translations::bestMatch(c.preferred), QString::fromLatin1(c.expected)) << c.expected;

    EXPECT_EQ(Translations::resolve(QStringLiteral("klingon")), QStringLiteral("en"));
    EXPECT_TRUE(
        Translations::supportedLanguages().contains(Translations::resolve(Translations::systemCode())));
}

TEST(Translations, SwitchingInstallsATranslatorAndNotifiesOnce)
{
    LanguageChangeCounter events;
    Translations translations;
    QStringList announced;
    QObject::connect(&translations, &Translations::languageChanged,
        [&](const QString& language) { announced << language; });

    ASSERT_TRUE(translations.setLanguage(QStringLiteral("pt")));
    EXPECT_EQ(translations.language(), QStringLiteral("pt"));
    EXPECT_GE(events.count, 1);

    const int eventsBefore = events.count;
    // "pt-BR" resolves to "pt", which is already in use, so the call succeeds without an event.
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("pt-BR")));
    EXPECT_EQ(events.count, eventsBefore);

    ASSERT_TRUE(translations.setLanguage(QStringLiteral("klingon")));
    EXPECT_EQ(translations.language(), QStringLiteral("en"));
    EXPECT_EQ(announced, QStringList({ QStringLiteral("pt"), QStringLiteral("en") }));
    // Two real switches, to "pt" and to "en"; the "pt-BR" call adds nothing.
    EXPECT_EQ(translations.revision(), 2u);
}

// A language whose table is missing shows the plain English texts, never
// the texts of the language that was in use.
TEST(Translations, AMissingTableFallsBackToEnglish)
{
    test::TempFolder tables;
    // Only the Portuguese table is put in the folder, so "fr" is a supported language whose table
    // cannot be found.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/i18n/morvick_pt.qm"), tables.file(QStringLiteral("morvick_pt.qm"))));
    LanguageChangeCounter events;
    Translations translations;
    translations.setTableFolder(tables.path());
    const auto title = [] {
        return QCoreApplication::translate("morvick::NetworkAccessWindow", "Wi-Fi networks", "Location permission window");
    };
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("pt")));
    ASSERT_EQ(title(), QStringLiteral("Redes Wi-Fi"));

    const int eventsBefore = events.count;
    const Status missing = translations.setLanguage(QStringLiteral("fr"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 1);
    EXPECT_EQ(title(), QStringLiteral("Wi-Fi networks"));
    EXPECT_EQ(translations.language(), QStringLiteral("en"));
    EXPECT_GT(events.count, eventsBefore);

    // Asked again, nothing changes and nothing is announced.
    const int eventsAfter = events.count;
    EXPECT_FALSE(translations.setLanguage(QStringLiteral("fr")));
    EXPECT_EQ(events.count, eventsAfter);
    EXPECT_EQ(title(), QStringLiteral("Wi-Fi networks"));
}

} // namespace
} // namespace morvick
