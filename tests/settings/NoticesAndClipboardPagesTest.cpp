/*
 * Drives the notices and clipboard settings pages against a simulated world and checks that page,
 * store and history stay in step in both directions: a click reaches the preferences or the
 * history, and a change made there comes back to the page. The fixture's tests use one store made
 * by the fixture, while the storage tests build their own worlds because recording is switched on
 * before the store is made. Those tests advance a simulated clock, wait for the worker and process
 * events before they look at the page.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/clipboard/ClipboardHistoryPersistence.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimSecretStore.h"
#include "settings/ui/ClipboardSettingsPage.h"
#include "settings/ui/NoticesSettingsPage.h"
#include "settings/ui/SettingsKit.h"
#include "system/workspace/PermissionsCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The world is declared first because members are initialised in order and makeStore() is called
// on it. GoogleTest builds a new fixture for each test, so a switch clicked in one does not carry
// over.
class NoticesAndClipboardPages : public ::testing::Test {
protected:
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
};

TEST_F(NoticesAndClipboardPages, EveryNoticeSwitchWritesItsKindAndShowsItsDependentRow)
{
    NoticesSettingsPage page(store, true);
    // A child widget reports isVisible() as false until its window is shown, so without this the
    // hidden-row checks below would pass for nothing.
    page.show();
    // A fresh installation: every kind on but Caps Lock and the input source.
    for (DockNoticeKind kind : allDockNoticeKinds) {
        const bool offByDefault = kind == DockNoticeKind::capsLock || kind == DockNoticeKind::inputSource;
        EXPECT_EQ(page.kindRow(kind)->toggle()->isChecked(), !offByDefault) << rawValue(kind).toStdString();
    }
    const struct {
        DockNoticeKind kind;
        QWidget* dependent;
    } cases[] = {
        {DockNoticeKind::volume, page.externalVolumeRow()},
        {DockNoticeKind::brightness, page.externalBrightnessRow()},
        {DockNoticeKind::lowBattery, page.thresholdRow()},
        {DockNoticeKind::devices, nullptr},
        {DockNoticeKind::timer, nullptr},
    };
    for (const auto& entry : cases) {
        // These five kinds start on: the first click turns a kind off and the second turns it on
        // again, which leaves the default for the checks after the loop.
        page.kindRow(entry.kind)->toggle()->click();
        EXPECT_FALSE(store.preferences().showsNotice(entry.kind));
        // The fallback is true, so a missing entry would fail here: the click has to store an
        // explicit false. After the second click the fallback is false, which proves an explicit
        // true in the same way.
        EXPECT_EQ(store.preferences().noticeChoices.value(rawValue(entry.kind), true), false);
        if (entry.dependent)
            EXPECT_FALSE(entry.dependent->isVisible()) << rawValue(entry.kind).toStdString();
        page.kindRow(entry.kind)->toggle()->click();
        // Switched back, the kind keeps an explicit entry.
        EXPECT_TRUE(store.preferences().noticeChoices.value(rawValue(entry.kind)));
        if (entry.dependent)
            EXPECT_TRUE(entry.dependent->isVisible());
    }
    // Hidden, the external-display switch keeps its value.
    page.externalVolumeRow()->toggle()->click();
    EXPECT_FALSE(store.preferences().externalDisplayVolume);
    page.kindRow(DockNoticeKind::volume)->toggle()->click();
    EXPECT_FALSE(store.preferences().externalDisplayVolume);

    QComboBox* threshold = page.thresholdRow()->picker();
    ASSERT_EQ(threshold->count(), 3);
    threshold->setCurrentIndex(2);
    // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the test
    // emits it itself.
    emit threshold->activated(2);
    EXPECT_EQ(store.preferences().lowBatteryThreshold, 30);

    // Notices off: the kinds stay but cannot be changed.
    page.showNoticesRow()->toggle()->click();
    EXPECT_FALSE(store.preferences().showStatusHUD);
    EXPECT_FALSE(page.kindGroups()->isEnabled());
}

TEST_F(NoticesAndClipboardPages, AccessibilityIsAskedForOnlyWhileAKeyNoticeNeedsIt)
{
    using K = DockNoticeKind;
    // Sets each kind explicitly, so the kinds that are on by default cannot affect the answer.
    auto only = [](std::initializer_list<K> on) {
        DockPreferences preferences;
        for (K kind : allDockNoticeKinds)
            preferences.setShowsNotice(kind, std::find(on.begin(), on.end(), kind) != on.end());
        return preferences;
    };
    // With false as the second argument, Caps Lock or volume alone is enough to need the
    // permission. With true, volume and brightness together need none.
    EXPECT_FALSE(NoticesSettingsPage::needsAccessibility(only({K::devices, K::inputSource, K::lowBattery, K::timer}),
                                                         false));
    EXPECT_TRUE(NoticesSettingsPage::needsAccessibility(only({K::capsLock}), false));
    EXPECT_TRUE(NoticesSettingsPage::needsAccessibility(only({K::volume}), false));
    EXPECT_FALSE(NoticesSettingsPage::needsAccessibility(only({K::volume, K::brightness}), true));

    // Without DDC the display switches say why and cannot be moved.
    NoticesSettingsPage page(store, false);
    EXPECT_FALSE(page.externalVolumeRow()->isEnabled());
    EXPECT_FALSE(page.externalBrightnessRow()->isEnabled());
    EXPECT_TRUE(store.preferences().externalDisplayVolume);
}

TEST_F(NoticesAndClipboardPages, ClearingNeedsAnUnpinnedItemAndKeepsThePinnedInOrder)
{
    ClipboardSettingsPage page(store);
    bool asked = false;
    bool answer = false;
    // Answers the page's question in place of a person. It captures answer by reference, so
    // setting that to true later changes the reply.
    page.confirmClear = [&](QWidget*) {
        asked = true;
        return answer;
    };
    EXPECT_FALSE(page.clearButton()->isEnabled());
    ClipboardHistoryService& history = store.clipboard();
    for (const char* text : {"one", "two", "three"})
        history.capture(ClipboardChange{ClipboardChange::Text{QString::fromLatin1(text), {}, {}}});
    ASSERT_EQ(history.items().size(), 3);
    // Pinning the first and last of three leaves "two" as the one item that clearing may take.
    history.togglePin(history.items().at(0));
    history.togglePin(history.items().at(2));
    EXPECT_TRUE(page.clearButton()->isEnabled());

    page.clearButton()->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(history.items().size(), 3) << "cancelled: nothing goes";
    answer = true;
    page.clearButton()->click();
    QStringList kept;
    for (const ClipboardItem& item : history.items())
        kept << item.text.value_or(QString());
    EXPECT_EQ(kept, QStringList({QStringLiteral("three"), QStringLiteral("one")}));
    // Only pinned items left: nothing to clear.
    EXPECT_FALSE(page.clearButton()->isEnabled());
}

TEST_F(NoticesAndClipboardPages, PauseAndPastingFollowTheHistoryAndTheTrust)
{
    world.desktop.permissions().accessibilityTrusted = false;
    ClipboardSettingsPage page(store);
    page.show();
    EXPECT_TRUE(page.allowButton()->isVisible());
    EXPECT_FALSE(page.allowedLabel()->isVisible());
    world.desktop.permissions().accessibilityTrusted = true;
    store.permissions().refreshSystemPermissions();
    EXPECT_TRUE(page.allowedLabel()->isVisible());
    EXPECT_FALSE(page.allowButton()->isVisible());

    page.pauseSwitch()->click();
    EXPECT_TRUE(store.clipboard().paused());
    // Comparing with a filled optional tells a stored true from a missing value, so the pause has
    // to reach the defaults and not just the running history.
    EXPECT_EQ(world.platform.defaults().standard().boolValue(QString::fromLatin1(ClipboardHistoryService::pausedKey)),
              std::optional<bool>(true));
    store.clipboard().setPaused(false);
    EXPECT_FALSE(page.pauseSwitch()->isChecked());
    // A history that records nothing is written nowhere.
    EXPECT_EQ(page.storageRow()->title(), ClipboardSettingsPage::tr("Kept in memory only"));
}

// Where the key is kept is what the history found when it saved.
TEST(ClipboardStoragePage, SaysWhereTheHistoryFoundItsKeyKept)
{
    for (const bool keyring : {true, false}) {
        test::DockStoreTestWorld world;
        // Recording and the keyring are set before the store is made, and the page is built before
        // the history starts, so its row has to follow later changes.
        world.recordsClipboard = true;
        world.platform.simSecrets().setAvailable(keyring);
        DockStore& store = world.makeStore();
        ClipboardSettingsPage page(store);
        store.clipboard().start();
        world.platform.simPasteboard().copyText(QStringLiteral("copied"));
        // The order matters: the poll interval lets the history notice the copy, the save delay
        // lets it start saving, waitForWorker() lets that work end, and processEvents() delivers
        // results queued for this thread.
        world.scheduler.advance(ClipboardHistoryService::pollInterval);
        world.scheduler.advance(ClipboardHistoryService::saveDelay);
        store.clipboard().waitForWorker();
        QCoreApplication::processEvents();
        ASSERT_EQ(store.clipboard().items().size(), 1);
        EXPECT_EQ(store.clipboard().canPersist(), keyring);
        // Without a keyring the history waits in memory for one.
        EXPECT_EQ(page.storageRow()->title() == ClipboardSettingsPage::tr("Kept in memory for now"), !keyring)
            << "keyring " << keyring;
        if (keyring)
            continue;
        world.platform.simSecrets().setAvailable(true);
        // Nothing new is copied here: passing the retry interval has to be enough for the history
        // to find the keyring again.
        world.scheduler.advance(ClipboardHistoryService::keyringRetryInterval);
        store.clipboard().waitForWorker();
        QCoreApplication::processEvents();
        EXPECT_TRUE(store.clipboard().canPersist());
        EXPECT_NE(page.storageRow()->title(), ClipboardSettingsPage::tr("Kept in memory for now"));
    }
}

TEST(ClipboardStoragePage, SaysWhenTheSavedHistoryCouldNotBeOpened)
{
    test::DockStoreTestWorld world;
    world.recordsClipboard = true;
    const QString folder = world.platform.files().applicationSupportFolder();
    QDir().mkpath(folder);
    QFile damaged(QDir(folder).filePath(QString::fromLatin1(ClipboardHistoryPersistence::fileName)));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a sealed history");
    // Closing flushes the text, so the history finds the whole damaged file when it starts.
    damaged.close();
    DockStore& store = world.makeStore();
    ClipboardSettingsPage page(store);
    store.clipboard().start();
    store.clipboard().waitForWorker();
    QCoreApplication::processEvents();
    ASSERT_TRUE(store.clipboard().canReset());
    EXPECT_EQ(page.storageRow()->title(), ClipboardSettingsPage::tr("Kept in memory only"));
    // The title is the same as for a history that records nothing, so the detail has to give the
    // reason. It is matched as plain English, so a loaded translation would break this check.
    EXPECT_TRUE(page.storageRow()->detail().contains(QStringLiteral("could not be opened")));
}

} // namespace
} // namespace morvick
