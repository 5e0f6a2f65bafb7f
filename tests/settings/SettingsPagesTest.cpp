/*
 * Builds the appearance and behaviour pages and the tray section on a simulated store, works their
 * controls and compares the result with the store's preferences. Most checks run from control to
 * preference; others change the preferences or permissions directly and expect the open page to
 * follow. Where one setting makes another pointless, the tests expect its row to be disabled or
 * hidden while the stored value stays. Screens come from a list that a test fills before it builds
 * the page.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "platform/Screens.h"
#include "settings/ui/AppearanceSettingsPage.h"
#include "settings/ui/BehaviorSettingsPage.h"
#include "settings/ui/SettingsKit.h"
#include "settings/ui/TraySettingsSection.h"
#include "system/windows/WindowReservationService.h"
#include "system/workspace/PermissionsCenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Reports whatever the test puts in the list, with the first entry as the main screen.
class ListedScreens final : public Screens {
public:
    QList<ScreenInfo> list;
    QList<ScreenInfo> screens() const override { return list; }
    std::optional<ScreenInfo> mainScreen() const override
    {
        // first() must not be called on an empty list, so that case gives no main screen.
        return list.isEmpty() ? std::nullopt : std::optional(list.first());
    }
};

// The frame is the same for each screen, so two of them overlap completely; tests can tell them
// apart by number, uuid and name but not by place.
ScreenInfo screen(quint32 number, const QString& uuid, const QString& name)
{
    ScreenInfo info;
    info.displayNumber = number;
    info.uuid = uuid;
    info.name = name;
    info.frame = QRectF(0, 0, 1920, 1080);
    return info;
}

// Chooses by stored data, not by position, so reordering a picker does not break the tests.
// findData() gives -1 for an unknown value; the assertion then leaves this helper, but the calling
// test goes on. activated() is emitted by hand because setCurrentIndex() does not emit it.
void pick(SettingsPickerRow* row, const QVariant& value)
{
    const int index = row->picker()->findData(value);
    ASSERT_GE(index, 0);
    row->picker()->setCurrentIndex(index);
    emit row->picker()->activated(index);
}

class SettingsPagesTest : public ::testing::Test {
protected:
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    ListedScreens screens;
};

TEST_F(SettingsPagesTest, EveryAppearanceControlWritesItsPreferenceAtOnce)
{
    screens.list = {screen(1, QStringLiteral("A"), QStringLiteral("Built-in")),
                    screen(2, QStringLiteral("B"), QStringLiteral("Monitor"))};
    AppearanceSettingsPage page(store, &screens);

    // The slider counts steps, not points: from the default of 60, three steps of 2 pt give 66.
    // The keyboard test below takes one step and gets 62.
    page.iconSizeRow()->slider()->setValue(page.iconSizeRow()->slider()->value() + 3);
    EXPECT_EQ(store.preferences().iconSize, 66);
    EXPECT_EQ(page.iconSizeRow()->valuePill()->text(), QStringLiteral("66 pt"));

    page.magnificationRow()->toggle()->click();
    EXPECT_FALSE(store.preferences().magnification);
    // The amount is kept and only its slider is disabled.
    EXPECT_FALSE(page.magnificationScaleRow()->isEnabled());
    EXPECT_DOUBLE_EQ(store.preferences().magnificationScale, 1.4);
    page.magnificationRow()->toggle()->click();
    EXPECT_TRUE(page.magnificationScaleRow()->isEnabled());
    page.magnificationScaleRow()->slider()->setValue(90); // 1.1 + 0.90
    EXPECT_NEAR(store.preferences().magnificationScale, 2.0, 1e-9);

    const QString before = page.styleRow()->detail();
    pick(page.styleRow(), int(DockSurfaceStyle::tonal));
    EXPECT_EQ(store.preferences().dockSurfaceStyle, DockSurfaceStyle::tonal);
    EXPECT_NE(page.styleRow()->detail(), before);

    // The page is not shown in this test, so isVisible() would be false either way; isHidden()
    // tells whether the row itself was hidden.
    EXPECT_TRUE(page.customColorRow()->isHidden());
    pick(page.colorRow(), QStringLiteral("custom"));
    EXPECT_EQ(store.preferences().dockColorMode, QStringLiteral("custom"));
    EXPECT_FALSE(page.customColorRow()->isHidden());
    page.setCustomColor(QColor(Qt::red));
    EXPECT_EQ(store.preferences().dockCustomColor, QStringLiteral("FF0000"));
    // Leaving the custom mode hides the row but must not erase the colour, so that choosing custom
    // again can bring it back.
    pick(page.colorRow(), QStringLiteral("system"));
    EXPECT_TRUE(page.customColorRow()->isHidden());
    EXPECT_EQ(store.preferences().dockCustomColor, QStringLiteral("FF0000"));

    page.positionPicker()->segment(DockPosition::left)->click();
    EXPECT_EQ(store.preferences().position, DockPosition::left);

    page.insetRow()->slider()->setValue(page.insetRow()->slider()->maximum());
    EXPECT_EQ(store.preferences().bottomInset, 48);
}

TEST_F(SettingsPagesTest, DisplayRowsEditTheirOwnKeysAndKeepOneDisplayShown)
{
    // The second screen has no uuid, so its settings are expected under its display number, "2",
    // while the first uses its uuid, "A".
    screens.list = {screen(1, QStringLiteral("A"), QStringLiteral("Built-in")),
                    screen(2, QString(), QStringLiteral("Monitor"))};
    AppearanceSettingsPage page(store, &screens);
    ASSERT_EQ(page.displayPositionRows().size(), 2);
    ASSERT_TRUE(page.hasDisplaysGroup());

    pick(page.displayPositionRows().at(1), QStringLiteral("top"));
    EXPECT_EQ(store.preferences().displayPositions.value(QStringLiteral("2")), DockPosition::top);
    // The entry with empty data stands for no position of its own: the key has to be removed, not
    // stored with a default.
    pick(page.displayPositionRows().at(1), QString());
    EXPECT_FALSE(store.preferences().displayPositions.contains(QStringLiteral("2")));

    page.displayShownRows().at(0)->toggle()->click();
    EXPECT_TRUE(store.preferences().hiddenDisplays.contains(QStringLiteral("A")));
    // With the first display hidden, the second is the last one shown, so its switch is locked
    // until the first comes back.
    EXPECT_FALSE(page.displayShownRows().at(1)->toggle()->isEnabled());
    page.displayShownRows().at(0)->toggle()->click();
    EXPECT_TRUE(page.displayShownRows().at(1)->toggle()->isEnabled());
    EXPECT_TRUE(store.preferences().hiddenDisplays.isEmpty());
}

TEST_F(SettingsPagesTest, OneScreenShowsItsRowOnlyWhileItHasAPositionOfItsOwn)
{
    screens.list = {screen(1, QStringLiteral("A"), QStringLiteral("Built-in"))};
    DockPreferences preferences = store.preferences();
    preferences.displayPositions.insert(QStringLiteral("A"), DockPosition::right);
    // Belongs to a display that is not in the list; the edit below must leave it alone.
    preferences.displayPositions.insert(QStringLiteral("gone"), DockPosition::top);
    store.setPreferences(preferences);
    AppearanceSettingsPage page(store, &screens);
    page.show();
    // With one screen there is no group of displays, yet the row stays visible while a stored
    // position exists, so that the user can still remove it.
    EXPECT_FALSE(page.hasDisplaysGroup());
    QWidget* row = page.displayPositionRows().at(0);
    EXPECT_TRUE(row->isVisible());
    pick(page.displayPositionRows().at(0), QString());
    EXPECT_FALSE(row->isVisible());
    // A display that is not connected keeps what it had.
    EXPECT_EQ(store.preferences().displayPositions.value(QStringLiteral("gone")), DockPosition::top);
}

TEST_F(SettingsPagesTest, AppearanceFollowsChangesMadeElsewhereAndFormatsItsPills)
{
    AppearanceSettingsPage page(store, nullptr);
    DockPreferences preferences = store.preferences();
    // The two pills treat fractions differently: 61.9 loses its fraction and reads 61 pt, while
    // 1.415 is 141.5 percent and is rounded up to 142%.
    preferences.iconSize = 61.9;
    preferences.magnificationScale = 1.415;
    preferences.position = DockPosition::top;
    store.setPreferences(preferences);
    EXPECT_EQ(page.iconSizeRow()->valuePill()->text(), QStringLiteral("61 pt"));
    EXPECT_EQ(page.magnificationScaleRow()->valuePill()->text(), QStringLiteral("142%"));
    EXPECT_TRUE(page.positionPicker()->segment(DockPosition::top)->isChecked());
    EXPECT_EQ(AppearanceSettingsPage::percentText(1.4), QStringLiteral("140%"));
    // Worked out per channel: 0.2 × 255 is 51, or 33 in hex; 0.5 × 255 is 127.5, rounded to 128,
    // or 80; 1.0 gives FF.
    EXPECT_EQ(AppearanceSettingsPage::hexColor(QColor::fromRgbF(0.2f, 0.5f, 1.0f)), QStringLiteral("3380FF"));
}

TEST_F(SettingsPagesTest, SlidersAndTheEdgePickerWorkFromTheKeyboard)
{
    AppearanceSettingsPage page(store, nullptr);
    page.show();
    QTest::keyClick(page.iconSizeRow()->slider(), Qt::Key_Right);
    EXPECT_EQ(store.preferences().iconSize, 62);
    QAbstractButton* right = page.positionPicker()->segment(DockPosition::right);
    right->setFocus();
    QTest::keyClick(right, Qt::Key_Space);
    EXPECT_EQ(store.preferences().position, DockPosition::right);
}

TEST_F(SettingsPagesTest, EveryBehaviorSwitchWritesItsPreferenceAtOnce)
{
    BehaviorSettingsPage page(store);
    struct Case {
        SettingsToggleRow* row;
        bool DockPreferences::*field;
    };
    // Pairs a row with the preference it must change, through a pointer to member. The animations
    // row has to come last: once it is off, the opening animation row is disabled, and a disabled
    // button ignores click().
    const Case cases[] = {
        {page.autoHideRow(), &DockPreferences::autoHide},
        {page.indicatorsRow(), &DockPreferences::showIndicators},
        {page.previewsRow(), &DockPreferences::windowPreviews},
        {page.openingAnimationRow(), &DockPreferences::animateOpeningApps},
        {page.animationsRow(), &DockPreferences::animationsEnabled},
    };
    for (const Case& entry : cases) {
        // Read before the click, so the check holds whichever default the preference has.
        const bool before = store.preferences().*entry.field;
        entry.row->toggle()->click();
        EXPECT_EQ(store.preferences().*entry.field, !before) << entry.row->title().toStdString();
        EXPECT_EQ(entry.row->toggle()->isChecked(), !before);
    }
    // The desktop's dock shown: whether to restore it on quit does not apply,
    // and its stored value stays.
    EXPECT_TRUE(page.systemDockRow()->toggle()->isChecked());
    EXPECT_FALSE(page.restoreSystemDockRow()->isEnabled());
    EXPECT_TRUE(store.preferences().restoreSystemDockOnExit);
    // The simulated desktop has no dock to hide: the store gives the switch
    // back, and the page shows what the store holds.
    page.systemDockRow()->toggle()->click();
    EXPECT_EQ(page.systemDockRow()->toggle()->isChecked(), !store.preferences().hideSystemDock);
    EXPECT_EQ(page.restoreSystemDockRow()->isEnabled(), store.preferences().hideSystemDock);
    // Animations are off: the opening bounce is disabled and keeps its value.
    EXPECT_FALSE(page.openingAnimationRow()->isEnabled());
}

TEST_F(SettingsPagesTest, WindowRowsFollowTheOverlapAutoHideAndPermissions)
{
    world.desktop.permissions().screenCaptureAllowed = false;
    store.permissions().refreshSystemPermissions();
    BehaviorSettingsPage page(store);
    page.show();
    EXPECT_FALSE(page.screenRecordingRow()->isVisible());
    page.previewsRow()->toggle()->click();
    EXPECT_TRUE(page.screenRecordingRow()->isVisible());

    // Taken from the store instead of assumed, so the check on the accessibility row holds whether
    // or not the permission is granted.
    const bool accessibility = store.windowSpace().accessibilityGranted();
    pick(page.overlapRow(), int(WindowOverlap::reserve));
    EXPECT_TRUE(page.exclusionsEditor()->isVisible());
    EXPECT_FALSE(page.pausedNote()->isVisible());
    EXPECT_EQ(page.accessibilityRow()->isVisible(), !accessibility);
    // Turning on auto-hide pauses the reserved space: the note appears, and the permission is no
    // longer asked for even if it is missing.
    page.autoHideRow()->toggle()->click();
    EXPECT_TRUE(page.pausedNote()->isVisible());
    EXPECT_FALSE(page.accessibilityRow()->isVisible());

    pick(page.overlapRow(), int(WindowOverlap::hide));
    EXPECT_EQ(store.preferences().windowOverlap, WindowOverlap::hide);
    EXPECT_FALSE(page.exclusionsEditor()->isVisible());
    EXPECT_TRUE(page.pausedNote()->isVisible());

    // Auto-hide is still on here, so the note disappears because of the overlap choice alone.
    pick(page.overlapRow(), int(WindowOverlap::ignore));
    EXPECT_FALSE(page.exclusionsEditor()->isVisible());
    EXPECT_FALSE(page.pausedNote()->isVisible());
    EXPECT_FALSE(page.accessibilityRow()->isVisible());
}

TEST_F(SettingsPagesTest, ExclusionsAppendNewAppsInOneWriteAndRemoveByIdentifier)
{
    BehaviorSettingsPage page(store);
    page.addExclusions({QStringLiteral("org.example.One"), QStringLiteral("org.example.Two")});
    EXPECT_EQ(store.preferences().windowFitExclusions,
              QStringList({QStringLiteral("org.example.One"), QStringLiteral("org.example.Two")}));
    // The count of saves is noted first: adding an app that is already listed must not cause
    // another write, which comparing the lists alone would not reveal.
    const int saves = world.persistence.saves.value(QStringLiteral("preferences"));
    page.addExclusions({QStringLiteral("org.example.Two")});
    EXPECT_EQ(world.persistence.saves.value(QStringLiteral("preferences")), saves);
    ASSERT_EQ(page.exclusionRows().size(), 2);
    // Not installed: shown by its identifier.
    EXPECT_NE(page.exclusionRows().at(0)->findChildren<QLabel*>().size(), 0);
    // The rows are fetched again after the click instead of being kept, since removing an app
    // changes the list of rows.
    page.exclusionRows().at(0)->findChild<QToolButton*>()->click();
    EXPECT_EQ(store.preferences().windowFitExclusions, QStringList{QStringLiteral("org.example.Two")});
    EXPECT_EQ(page.exclusionRows().size(), 1);
}

TEST_F(SettingsPagesTest, TheTraySwitchShowsAndWritesWhetherTheItemIsShown)
{
    TraySettingsSection section(store);
    EXPECT_TRUE(section.toggleRow()->toggle()->isChecked());
    section.toggleRow()->toggle()->click();
    EXPECT_FALSE(store.preferences().showMenuBarIcon);
    // Changes a copy and hands it back through setPreferences(), as another part of the program
    // would; the switch has to follow without a click.
    DockPreferences preferences = store.preferences();
    preferences.showMenuBarIcon = true;
    store.setPreferences(preferences);
    EXPECT_TRUE(section.toggleRow()->toggle()->isChecked());
}

} // namespace
} // namespace morvick
