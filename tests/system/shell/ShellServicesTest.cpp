/*
 * Checks two small services: one that picks the application's language and one that starts it at
 * login. The language choice lives as a list in the application's own defaults, and the system's
 * list in the global defaults decides when no choice is stored. Selecting writes the list, raises
 * a revision and tells listeners and windows. The login service compares the wanted state with the
 * stored status first, and calls the login item when they differ, keeping the error if that call
 * fails.
 */
#include "system/shell/AppLocalization.h"
#include "system/shell/LoginItemService.h"
#include "foundation/Scheduler.h"
#include "platform/LoginItem.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(AppLocalization, TheStoredChoiceAndTheSystemsLanguagesDecideTheLanguage)
{
    SimPlatform platform;
    UserDefaults& own = platform.defaults().standard();
    // The region is ignored: es-419 gives es and pt-BR gives pt. A language that isn't offered, an
    // empty list, a bare string and a null value all mean that no choice was made.
    const struct {
        PlistValue stored;
        AppLanguage expected;
    } stored[] = {
        {PlistValue(PlistArray{PlistValue("es-419")}), AppLanguage::es},
        {PlistValue(PlistArray{PlistValue("pt-BR"), PlistValue("en")}), AppLanguage::pt},
        {PlistValue(PlistArray{PlistValue("de")}), AppLanguage::system},
        {PlistValue(PlistArray{}), AppLanguage::system},
        {PlistValue("fr"), AppLanguage::system}, // not a list
        {PlistValue(), AppLanguage::system},
    };
    for (const auto& c : stored) {
        own.set(AppLocalization::languagesKey, c.stored);
        EXPECT_EQ(AppLocalization::storedLanguage(own), c.expected);
    }

    UserDefaults& global = platform.defaults().global();
    // The list is searched in order for a language that is offered: de is passed over for fr, de
    // alone ends in en, and pt-PT wins over the es behind it.
    const struct {
        QStringList preferred;
        const char* code;
    } system[] = {{{"de", "fr"}, "fr"}, {{"de"}, "en"}, {{"pt-PT", "es"}, "pt"}};
    for (const auto& c : system) {
        PlistArray list;
        for (const QString& language : c.preferred)
            list << PlistValue(language);
        global.set(AppLocalization::languagesKey, PlistValue(list));
        EXPECT_EQ(AppLocalization::effectiveLocalization(AppLanguage::system, global), QString::fromLatin1(c.code));
    }
    // The global list still holds pt-PT and es from the last row and would give pt, so es here
    // shows that an explicit choice goes before the system's list.
    EXPECT_EQ(AppLocalization::effectiveLocalization(AppLanguage::es, global), QStringLiteral("es"));
}

TEST(AppLocalization, SelectingStoresTheChoiceAndCountsRealChangesOnly)
{
    SimPlatform platform;
    UserDefaults& own = platform.defaults().standard();
    AppLocalization localization(own, platform.defaults().global());
    int notices = 0;
    QObject::connect(&localization, &AppLocalization::changed, [&] { ++notices; });

    localization.select(AppLanguage::fr);
    // A choice is stored as a list of one, under the same key and in the same form that
    // storedLanguage() reads.
    EXPECT_EQ(own.stringListValue(AppLocalization::languagesKey), std::optional(QStringList{"fr"}));
    EXPECT_EQ(localization.effectiveCode(), QStringLiteral("fr"));
    EXPECT_EQ(localization.revision(), 1);
    localization.select(AppLanguage::fr);
    EXPECT_EQ(localization.revision(), 1);
    EXPECT_EQ(notices, 1);

    localization.select(AppLanguage::system);
    // Going back to the system's language removes the key and leaves no value behind. The
    // application's own domain is looked at directly, so a list in the global defaults can't
    // affect the answer.
    EXPECT_FALSE(own.persistentDomain().contains(AppLocalization::languagesKey));
    EXPECT_EQ(localization.revision(), 2);
    EXPECT_EQ(label(AppLanguage::pt), QStringLiteral("Português"));
}

// Choosing by name the language the system already gave still rebuilds the
// windows, as every change of revision does.
TEST(AppLocalization, ChoosingTheLanguageInEffectStillRebuildsTheWindows)
{
    struct LanguageChanges : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter on the application object also sees events bound for other objects in its
            // thread, so without the first test a window's own language change would be counted as
            // well. Returning false lets the events go on.
            if (watched == qApp && event->type() == QEvent::LanguageChange)
                ++count;
            return false;
        }
    } changes;
    SimPlatform platform;
    platform.defaults().global().set(AppLocalization::languagesKey, PlistValue(PlistArray{PlistValue(QStringLiteral("fr"))}));
    AppLocalization localization(platform.defaults().standard(), platform.defaults().global());
    ASSERT_EQ(localization.effectiveCode(), QStringLiteral("fr"));
    // The filter goes in after the localization is built, so the count covers the two selections
    // alone. No event loop runs in between, so the event has to arrive before select() returns.
    qApp->installEventFilter(&changes);

    localization.select(AppLanguage::fr);
    EXPECT_EQ(localization.revision(), 1);
    EXPECT_EQ(changes.count, 1);
    // The code in effect stays fr, now from the global list again. The revision still rises
    // because the choice changed, from a named language to the system's.
    localization.select(AppLanguage::system);
    EXPECT_EQ(localization.revision(), 2);
    EXPECT_EQ(changes.count, 2);
    qApp->removeEventFilter(&changes);
}

TEST(LoginItemService, RegistersOnlyWhenTheStoredStatusCallsForIt)
{
    using S = LoginItem::Status;
    // A failure armed in a row without an expected error is a probe: had the service called the
    // item, the error would show. A login item waiting for approval is left alone when enabling
    // but is unregistered when disabling, so the two directions don't treat that status alike.
    const struct {
        S before;
        bool enable;
        bool fails;
        S after;
        bool error;
    } cases[] = {
        {S::NotRegistered, true, false, S::Enabled, false},
        {S::Enabled, true, true, S::Enabled, false},           // no call: cannot fail
        {S::RequiresApproval, true, true, S::RequiresApproval, false},
        {S::RequiresApproval, false, false, S::NotRegistered, false},
        {S::NotFound, false, true, S::NotFound, false},         // no call
        {S::NotRegistered, true, true, S::NotRegistered, true},
    };
    for (const auto& c : cases) {
        SimLoginItem item;
        item.setStatus(c.before);
        LoginItemService service(item);
        if (c.fails)
            item.setFailure(Error{QStringLiteral("Morvick.LoginItem"), 3, QStringLiteral("no")});
        service.setEnabled(c.enable);
        EXPECT_EQ(service.status(), c.after);
        EXPECT_EQ(service.error().has_value(), c.error);
        if (c.error) {
            // Just the last row gets here. Its status is still NotRegistered, so enabling makes a
            // real call, and this time it can succeed.
            item.setFailure(std::nullopt);
            service.setEnabled(true);
            EXPECT_FALSE(service.error()); // the next success clears it
        }
    }
}

} // namespace
} // namespace morvick
