#include "foundation/Localization.h"

#include <QCoreApplication>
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
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

TEST(Translations, PicksTheBestSupportedLanguage)
{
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
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("pt-BR")));
    EXPECT_EQ(events.count, eventsBefore);

    ASSERT_TRUE(translations.setLanguage(QStringLiteral("klingon")));
    EXPECT_EQ(translations.language(), QStringLiteral("en"));
    EXPECT_EQ(announced, QStringList({ QStringLiteral("pt"), QStringLiteral("en") }));
    EXPECT_EQ(translations.revision(), 2u);
}

} // namespace
} // namespace morvick
