/*
 * Drives the Widgets, Integrations and About settings pages against a simulated desktop, checking
 * both what each page shows and what its controls write back. In the page tests a world supplies
 * the applications, permissions, calendars or defaults; a page or view is built over a store or an
 * update service, its controls are clicked, and the result is read from the model. Changes made
 * outside a page follow the opposite path: the simulated state is set first, then a refresh passes
 * it on. Controls are looked up again through the page after a change, once deferred deletions
 * have been carried out.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "platform/sim/SimCalendarStore.h"
#include "settings/ui/AboutSettingsPage.h"
#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/IntegrationsSettingsPage.h"
#include "settings/ui/SettingsKit.h"
#include "settings/ui/WidgetsSettingsPage.h"
#include "system/workspace/PermissionsCenter.h"
#include "updates/MorvickUpdateService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Picks the entry holding the value as a user would. A value that is not offered fails here, but
// the assertion only leaves this helper, so the calling test runs on.
void choose(SettingsPickerRow* row, const QVariant& value)
{
    const int index = row->picker()->findData(value);
    ASSERT_GE(index, 0) << value.toString().toStdString();
    row->picker()->setCurrentIndex(index);
    // Setting the index from code does not make QComboBox emit activated, which it keeps for the
    // user's own choices, so the signal is sent by hand.
    emit row->picker()->activated(index);
}

// Carries out every pending deleteLater at once, since these tests do not return to an event loop
// between steps. A row pointer fetched before this call may be dangling afterwards, so fetch it
// again from the page.
void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(WidgetsPage, OffersTheKindsEachDockApplicationAllowsAndWritesTheChoice)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    {
        WidgetsSettingsPage empty(store);
        // The note is required only when there is nothing to configure, so a fresh world that
        // already offers applications passes too.
        if (empty.configurableApplications().isEmpty())
            EXPECT_TRUE(empty.emptyNote());
    }
    world.pin({world.install(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")),
               world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar")),
               world.install(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"))});
    // Made after the three applications are pinned; the page and all later checks use this store
    // and not the first one.
    DockStore& pinned = world.makeStore();
    WidgetsSettingsPage page(pinned);
    DockApplication spotify;
    DockApplication settings;
    for (const DockApplication& application : page.configurableApplications()) {
        if (application.bundleIdentifier == QLatin1String("com.spotify.client"))
            spotify = application;
        if (application.bundleIdentifier == QLatin1String("com.apple.systempreferences"))
            settings = application;
    }
    ASSERT_FALSE(spotify.id.isEmpty());
    EXPECT_FALSE(page.emptyNote());

    SettingsPickerRow* picker = page.widgetPicker(spotify.id);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->picker()->itemData(0).toString(), QStringLiteral("icon"));
    const QList<DockWidgetKind> kinds = supportedWidgetKinds(spotify.bundleIdentifier, spotify.name);
    // The plain icon comes first and each supported kind adds one entry, so two kinds would give
    // three entries.
    ASSERT_EQ(picker->picker()->count(), kinds.size() + 1);
    choose(picker, rawValue(kinds.first()));
    EXPECT_EQ(pinned.widgetModes().value(spotify.id), kinds.first());
    settleDeletes();
    choose(page.widgetPicker(spotify.id), QStringLiteral("icon"));
    // Going back to the icon removes the application's entry instead of storing a mode for it.
    EXPECT_FALSE(pinned.widgetModes().contains(spotify.id));
    settleDeletes();

    // Spotify's widget goes back to its icon when it quits, unless asked.
    EXPECT_FALSE(page.keepActiveRow(spotify.id)->toggle()->isChecked());
    page.keepActiveRow(spotify.id)->toggle()->click();
    EXPECT_EQ(pinned.itemConfiguration(spotify).keepActiveWhenClosed, std::optional<bool>(true));
    settleDeletes();

    ASSERT_FALSE(settings.id.isEmpty());
    {
        // One to three quick settings, the last one kept.
        pinned.setSettingsActions(settings, {SystemSettingsAction::wifi});
        settleDeletes();
        // With Wi-Fi as the only action left its switch is disabled, so the list cannot be emptied
        // from the page.
        EXPECT_FALSE(page.quickSettingRow(QStringLiteral("wifi"))->toggle()->isEnabled());
        page.quickSettingRow(QStringLiteral("bluetooth"))->toggle()->click();
        settleDeletes();
        page.quickSettingRow(QStringLiteral("sound"))->toggle()->click();
        settleDeletes();
        // New actions go to the end: from wifi alone, turning on bluetooth and then sound gives
        // wifi, bluetooth, sound. Turning wifi off below leaves the other two in that order.
        EXPECT_EQ(pinned.itemConfiguration(settings).settingsActions,
                  QList({SystemSettingsAction::wifi, SystemSettingsAction::bluetooth, SystemSettingsAction::sound}));
        page.quickSettingRow(QStringLiteral("wifi"))->toggle()->click();
        EXPECT_EQ(pinned.itemConfiguration(settings).settingsActions,
                  QList({SystemSettingsAction::bluetooth, SystemSettingsAction::sound}));
        settleDeletes();
    }

    // The calendar block: a countdown write only when it changes.
    ASSERT_TRUE(page.countdownRow());
    // Counting saves reveals a needless write that comparing values would miss: choosing 60 must
    // leave the count as it was, while 15 must reach the preferences.
    const int saves = world.persistence.saves.value(QStringLiteral("preferences"));
    choose(page.countdownRow(), 60);
    EXPECT_EQ(world.persistence.saves.value(QStringLiteral("preferences")), saves);
    choose(page.countdownRow(), 15);
    EXPECT_EQ(pinned.preferences().calendarCountdownMinutes, 15);
    EXPECT_EQ(WidgetsSettingsPage::countdownLabel(0), WidgetsSettingsPage::tr("Off", "Calendar countdown"));
    settleDeletes();
    page.allDayRow()->toggle()->click();
    EXPECT_TRUE(pinned.preferences().hideAllDayEvents);
}

TEST(WidgetsPage, TheCalendarsAreListedOnceConnectedAndEachSwitchHidesItsCalendar)
{
    test::DockStoreTestWorld world;
    // The pointer form of the cast yields null on a mismatch, so the assertion can stop the test
    // before the reference is taken.
    auto* simulated = dynamic_cast<SimCalendarStore*>(&world.platform.calendarStore());
    ASSERT_TRUE(simulated);
    SimCalendarStore& calendars = *simulated;
    calendars.setAuthorization(CalendarEntity::event, CalendarAuthorization::denied);
    world.pin({world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"))});
    DockStore& store = world.makeStore();
    WidgetsSettingsPage page(store);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.connectCalendarsButton() != nullptr; }));
    // Refused before: the button leads to the settings instead of asking again.
    EXPECT_NE(qobject_cast<QPushButton*>(page.connectCalendarsButton())->text(),
              WidgetsSettingsPage::tr("Connect Calendar"));

    calendars.addCalendar(CalendarEntity::event, {QStringLiteral("work"), QStringLiteral("Work"), QColor(Qt::blue)});
    calendars.setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
    // The new calendar and the access are both in place before the refresh, which is what brings
    // them to the page. The wait then lets events run until the row appears.
    store.calendar().refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.calendarRow(QStringLiteral("work")) != nullptr; }));
    EXPECT_FALSE(page.connectCalendarsButton());
    page.calendarRow(QStringLiteral("work"))->toggle()->click();
    // The preference lists the hidden calendars, so switching one off adds its identifier.
    EXPECT_TRUE(store.preferences().hiddenCalendarIDs.contains(QStringLiteral("work")));
    settleDeletes();
    EXPECT_FALSE(page.calendarRow(QStringLiteral("work"))->toggle()->isChecked()) << "still listed, switched off";
}

TEST(IntegrationsPage, PermissionRowsFollowTheCentreAndPollOnlyWhileShown)
{
    test::DockStoreTestWorld world;
    world.desktop.permissions().accessibilityTrusted = false;
    DockStore& store = world.makeStore();
    store.permissions().refreshSystemPermissions();
    IntegrationPermissionsView view(store, false);
    // Claude Code is always listed; the others only once found, unless asked.
    const QList<IntegrationPermission> found = view.visibleIntegrations();
    EXPECT_TRUE(found.contains(IntegrationPermission::claude));
    // Anything listed besides the one permanent entry must have a located application.
    for (IntegrationPermission integration : found)
        EXPECT_TRUE(integration == IntegrationPermission::claude || store.permissions().appURLs().contains(integration));
    view.showAllRow()->toggle()->click();
    EXPECT_EQ(view.visibleIntegrations().size(), IntegrationPermission::caseCount);
    settleDeletes();

    // The Accessibility row offers the request until the permission is given.
    ASSERT_TRUE(view.systemButton(0));
    world.desktop.permissions().accessibilityTrusted = true;
    store.permissions().refreshSystemPermissions();
    settleDeletes();
    EXPECT_FALSE(view.systemButton(0));

    IntegrationPermissionsView compact(store, true, {IntegrationPermission::jwLibrary});
    // An integration passed as the third argument stays out even when all are asked for.
    compact.setShowAll(true);
    EXPECT_FALSE(compact.visibleIntegrations().contains(IntegrationPermission::jwLibrary));
    // Access was granted above and the centre refreshed, so this second view offers no request
    // either.
    EXPECT_FALSE(compact.systemButton(0));

    EXPECT_FALSE(view.isPolling());
    view.show();
    EXPECT_TRUE(view.isPolling());
    // Turned on explicitly so that the check after hiding proves that hiding resets it.
    view.setShowAll(true);
    view.hide();
    EXPECT_FALSE(view.isPolling());
    EXPECT_FALSE(view.showsAll()) << "shown again, it lists the located applications only";
}

TEST(IntegrationsPage, AnnouncesMinimizingIntoTheDockOnlyWhereItIsNotOffered)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    IntegrationsSettingsPage page(store);
    auto* below = new QWidget;
    page.addSection(below);
    page.resize(800, 900);
    // Positions are settled when the layout runs on showing; before that, comparing the two y
    // values would say nothing about their order.
    page.show();
    ASSERT_TRUE(page.comingSoon());
    EXPECT_GT(page.comingSoon()->y(), below->y()) << "what is still to come stays last";
    auto* badge = page.comingSoon()->findChild<QLabel*>(QStringLiteral("ComingSoonBadge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), IntegrationsSettingsPage::tr("Coming Soon"));
    // The badge is only a label: clicks pass through it and the keyboard never stops on it.
    EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(badge->focusPolicy(), Qt::NoFocus);

    IntegrationsSettingsPage offered(store, true);
    EXPECT_FALSE(offered.comingSoon());
}

TEST(AboutPage, VersionTextAndTheUpdateSwitchWriteOnlyWhenChanged)
{
    using A = AboutSettingsPage;
    // A build equal to the version is left out, so 2.1 with 2.1 reads "Version 2.1", while build
    // 77 is added in brackets. An empty version falls back to 1.0, and an empty build adds
    // nothing.
    EXPECT_EQ(A::versionText(QStringLiteral("2.1"), QStringLiteral("2.1")), A::tr("Version %1", "About version").arg("2.1"));
    EXPECT_EQ(A::versionText(QStringLiteral("2.1"), QStringLiteral("77")),
              A::tr("Version %1 (%2)", "About version").arg("2.1", "77"));
    EXPECT_EQ(A::versionText(QString(), QString()), A::tr("Version %1", "About version").arg("1.0"));
    EXPECT_EQ(A::versionText(QString(), QStringLiteral("9")),
              A::tr("Version %1 (%2)", "About version").arg("1.0", "9"));

    test::DockStoreTestWorld world;
    UserDefaults& defaults = world.platform.defaults().standard();
    MorvickUpdateService updates({defaults, world.gate, {},
                                  [](MorvickUpdateModel&) { return std::unique_ptr<UpdatePanel>(); },
                                  world.platform.installation(), world.scheduler});
    const QString key = QString::fromLatin1(MorvickUpdateService::automaticChecksKey);
    AboutSettingsPage page(&updates);
    EXPECT_TRUE(page.automaticSwitch()->isChecked());
    // The optional tells "never written" from "written as false": the switch shows on by default
    // while the key is still absent, and only the click stores a value.
    EXPECT_FALSE(defaults.boolValue(key).has_value()) << "showing the page writes nothing";
    page.automaticSwitch()->click();
    EXPECT_EQ(defaults.boolValue(key), std::optional<bool>(false));
    EXPECT_FALSE(updates.automaticChecksEnabled());

    // Without an update service the page still builds, but leaves out its updates group.
    AboutSettingsPage without(nullptr);
    EXPECT_FALSE(without.updatesGroup());
}

} // namespace
} // namespace morvick
