/*
 * Drives the menu bar item and its popover from outside, through a simulated desktop, and checks
 * what reaches the preference store, the status item and accessibility. Input enters as clicks on
 * the simulated item, clicks on tiles or synthetic keys; results are read back from the store, the
 * view or the item. Preference edits and screen changes are followed by a run of the simulated
 * scheduler before the view is examined. The cases cover opening and closing, commands, scope by
 * display, animation, colours, languages, keyboard use and tear-down.
 */
#include "ShellTestWorld.h"

#include "app/MorvickMenuBarController.h"
#include "app/ShellArtwork.h"
#include "app/ui/MorvickMenuView.h"
#include "dock/model/DockStore.h"
#include "onboarding/WelcomeState.h"
#include "platform/Images.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAppearance.h"
#include "settings/SettingsNavigation.h"
#include "settings/ui/SettingsWindowController.h"
#include "system/shell/AppLocalization.h"
#include "system/windows/WindowObserverHub.h"
#include "widgets/framework/DockColors.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::ShellTestWorld;

// Launches the program in a fresh simulated world for each test, with the welcome already
// completed. The world is a member, so it outlives the test body, and the delegate pointer refers
// to the program that world.launch() returned. The accessors dereference without a check and are
// valid only after SetUp.
struct MenuWorld : ::testing::Test {
    ShellTestWorld world;
    AppDelegate* delegate = nullptr;

    void SetUp() override
    {
        // Must come before launch(), so that the flag is already stored when the program starts.
        world.platform.defaults().standard().set(WelcomeState::completedKey, PlistValue(true));
        delegate = &world.launch();
        world.scheduler.runDue();
    }
    MorvickMenuBarController& menu() { return *delegate->menuBarController(); }
    // Tests also call this without having opened the popover, so asking for the content is enough
    // to obtain the view. A test that cares whether the view exists yet has to ask hasContent()
    // first.
    MorvickMenuView& view() { return *qobject_cast<MorvickMenuView*>(menu().content()); }
    DockStore& store() { return delegate->store(); }
    // Edits a copy and hands the whole set back, so several fields changed in one edit reach the
    // store together. The scheduler then runs what is due, which lets a test check the result on
    // the next line.
    void change(const std::function<void(DockPreferences&)>& edit)
    {
        DockPreferences preferences = store().preferences();
        edit(preferences);
        store().setPreferences(preferences);
        world.scheduler.runDue();
    }
    // Puts a 1920 by 1080 screen directly to the right of x = 1440. The id passed in is 0; the
    // returned one is what screen() and removeScreen() take. Callers run the scheduler themselves
    // before they look at the view.
    quint32 addSecondScreen()
    {
        return world.desktop.addScreen(ScreenInfo{0, QStringLiteral("B"), QStringLiteral("Side"),
                                                  QRectF(1440, 0, 1920, 1080), {}, 1});
    }
};

TEST_F(MenuWorld, TheItemFollowsItsPreferenceAndClosesAnOpenPopover)
{
    SimStatusItem& item = world.statusItem();
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(item.isTemplateImage());
    EXPECT_EQ(item.toolTip(), QStringLiteral("Morvick"));
    item.click();
    ASSERT_TRUE(item.isPopoverShown());
    // Done while the popover is open on purpose: hiding the item must also close what hangs from
    // it.
    change([](DockPreferences& p) { p.showMenuBarIcon = false; });
    EXPECT_FALSE(item.isVisible());
    EXPECT_FALSE(item.isPopoverShown());
    change([](DockPreferences& p) { p.showMenuBarIcon = true; });
    EXPECT_TRUE(item.isVisible());
}

TEST_F(MenuWorld, ClicksToggleThePopoverButNothingOpensWhileLocked)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    EXPECT_TRUE(item.isPopoverShown());
    EXPECT_TRUE(item.lastShowAnimated());
    item.click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_FALSE(item.lastCloseAnimated());

    AppearanceSettings appearance = world.desktop.appearance();
    appearance.reduceMotion = true;
    // No scheduler run follows, so the very next opening must already respect reduced motion.
    world.desktop.setAppearance(appearance);
    item.click();
    EXPECT_FALSE(item.lastShowAnimated());
    item.clickElsewhere();
    EXPECT_FALSE(item.isPopoverShown());

    world.desktop.lock();
    item.click();
    EXPECT_FALSE(item.isPopoverShown());
}

TEST_F(MenuWorld, CommandsCloseThePopoverFirstAndDoNothingWhileInactive)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    world.gate.setSuspended(true); // the gate only: the popover stays open
    view().settingsRow()->click();
    EXPECT_TRUE(item.isPopoverShown());
    // The controller is null until settings are first opened, which makes it the proof that the
    // row did nothing while the gate was suspended.
    EXPECT_FALSE(delegate->settingsController());
    view().closeButton()->click(); // closing still works
    EXPECT_FALSE(item.isPopoverShown());
    // The gate has to be lifted here, otherwise the three commands below would be ignored like the
    // one above.
    world.gate.setSuspended(false);

    item.click();
    view().settingsRow()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->settingsController());

    item.click();
    view().updatesRow()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->updates().wantsPresentation()); // this build's configuration error

    item.click();
    view().quitButton()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->terminating());
}

TEST_F(MenuWorld, StyleAndBehaviorTilesWriteThePreferences)
{
    // These read what assistive technology would be told, not the tile's own fields, so a tile
    // that looks right but reports a stale state still fails.
    auto heardChecked = [](QWidget* tile) { return QAccessible::queryAccessibleInterface(tile)->state().checked; };
    auto heardSelected = [](QWidget* tile) { return QAccessible::queryAccessibleInterface(tile)->state().selected; };
    // Tiles are indexed in the order of allDockSurfaceStyles; index 2 is tonal.
    view().styleTile(2)->click();
    EXPECT_EQ(store().preferences().dockSurfaceStyle, DockSurfaceStyle::tonal);
    EXPECT_TRUE(view().styleTile(2)->selected());
    EXPECT_TRUE(heardSelected(view().styleTile(2)));
    EXPECT_FALSE(heardSelected(view().styleTile(1)));
    view().styleTile(2)->click(); // again: the same style, still chosen
    EXPECT_TRUE(heardSelected(view().styleTile(2)));

    // The clicks below toggle, so their expected results hold only if magnification starts on.
    ASSERT_TRUE(store().preferences().magnification);
    EXPECT_TRUE(view().magnificationRow()->isVisibleTo(&view()));
    view().magnificationTile()->click();
    EXPECT_FALSE(store().preferences().magnification);
    EXPECT_FALSE(view().magnificationRow()->isVisibleTo(&view()));
    view().magnificationTile()->click();
    // The slider counts in hundredths of the scale: 220 is stored as 2.2.
    view().magnificationSlider()->setValue(220);
    EXPECT_DOUBLE_EQ(store().preferences().magnificationScale, 2.2);

    EXPECT_EQ(view().noticesTile()->accessibleDescription(), QStringLiteral("On"));
    EXPECT_TRUE(heardChecked(view().noticesTile()));
    view().noticesTile()->click();
    EXPECT_FALSE(store().preferences().showStatusHUD);
    EXPECT_EQ(view().noticesTile()->accessibleDescription(), QStringLiteral("Off"));
    EXPECT_FALSE(heardChecked(view().noticesTile()));
}

// Steps a hand-driven clock through the amount row's collapse and growth, comparing heights at the
// start, midway and at rest. Three heights order the test: fullHeight is greater than midway, and
// midway is greater than the height without the row.
TEST_F(MenuWorld, TheAmountRowFadesWithTheSectionsSpringOnlyWhileAnimationsAreOn)
{
    ManualFrameClock* clock = nullptr;
    // Declared before the view, so it is destroyed after it; the fitted callback keeps a reference
    // to this list.
    QList<QSize> fitted;
    MenuCommands commands;
    commands.fitted = [&fitted](const QSize& size) { fitted << size; };
    // A separate view on the same store, so change() reaches it as it reaches the program's own
    // popover. Only this one gets the manual clock, and nothing moves in it until the test ticks.
    MorvickMenuView shown(MorvickMenuView::Dependencies{store(), world.platform.screens(), world.platform.appearance(),
                                                        world.platform.images(), world.gate,
                                                        [&clock] {
                                                            auto made = std::make_unique<ManualFrameClock>();
                                                            // Keeps a plain pointer while ownership passes to
                                                            // the view, so the clock may be used only as long as
                                                            // the view lives.
                                                            clock = made.get();
                                                            return made;
                                                        }},
                          commands);
    shown.show();
    ASSERT_TRUE(clock);
    QWidget* row = shown.magnificationRow();
    const int fullHeight = shown.fittingSize().height();
    auto opacity = [row] { return static_cast<QGraphicsOpacityEffect*>(row->graphicsEffect()); };

    // Off: the row stays while it shrinks and fades, then goes.
    change([](DockPreferences& p) { p.magnification = false; });
    EXPECT_TRUE(row->isVisibleTo(&shown));
    EXPECT_TRUE(clock->isRunning());
    // Six frames are enough to start the motion but not to finish it; the strict bounds on opacity
    // below depend on that.
    for (int frame = 0; frame < 6; ++frame)
        clock->tick();
    EXPECT_TRUE(row->isVisibleTo(&shown));
    EXPECT_GT(opacity()->opacity(), 0.0);
    EXPECT_LT(opacity()->opacity(), 1.0);
    const int midway = shown.fittingSize().height();
    EXPECT_LT(midway, fullHeight);
    // Sixty more frames let the spring settle. Only then is the row hidden and the clock stopped,
    // so no frames are spent on a view at rest.
    for (int frame = 0; frame < 60; ++frame)
        clock->tick();
    EXPECT_FALSE(row->isVisibleTo(&shown));
    EXPECT_FALSE(clock->isRunning());
    const int without = shown.fittingSize().height();
    EXPECT_LT(without, midway);
    EXPECT_EQ(fitted.last().height(), without) << "the popover follows the section down";

    // Turned back on before it settles, it grows from where it stands.
    change([](DockPreferences& p) { p.magnification = true; });
    clock->tick();
    clock->tick();
    EXPECT_TRUE(row->isVisibleTo(&shown));
    EXPECT_LT(shown.fittingSize().height(), fullHeight);
    // Two reversals with no tick between them: the last request has to win, and the row must still
    // come to rest at its full height.
    change([](DockPreferences& p) { p.magnification = false; });
    change([](DockPreferences& p) { p.magnification = true; });
    for (int frame = 0; frame < 60; ++frame)
        clock->tick();
    EXPECT_EQ(shown.fittingSize().height(), fullHeight);
    // At rest the effect is switched off and the height limit is back at Qt's maximum. A limit
    // left over from the animation would keep the row from growing with its content.
    EXPECT_FALSE(opacity()->isEnabled());
    EXPECT_EQ(row->maximumHeight(), QWIDGETSIZE_MAX);

    // With animations off the row goes and comes at once.
    change([](DockPreferences& p) {
        p.animationsEnabled = false;
        p.magnification = false;
    });
    EXPECT_FALSE(row->isVisibleTo(&shown));
    EXPECT_FALSE(clock->isRunning());
    EXPECT_EQ(shown.fittingSize().height(), without);
    change([](DockPreferences& p) { p.magnification = true; });
    EXPECT_TRUE(row->isVisibleTo(&shown));
    EXPECT_EQ(shown.fittingSize().height(), fullHeight);
}

TEST_F(MenuWorld, PositionActsOnAllDisplaysOrOnTheChosenOne)
{
    EXPECT_FALSE(view().displayMenuButton()->isVisibleTo(&view())); // one screen: no menu
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    EXPECT_TRUE(view().displayMenuButton()->isVisibleTo(&view()));
    // Positions are stored under this key and not under the numeric screen id, so the key is what
    // chooseDisplay() and displayPositions work with.
    const QString sideKey = world.platform.screens().screen(side)->displayKey();

    // Gives the side screen its own entry first. A click with no display chosen must then clear
    // that entry as well as set the shared position, or the side screen would stay on the left.
    change([&](DockPreferences& p) { p.displayPositions.insert(sideKey, DockPosition::left); });
    view().positionTile(DockPosition::right)->click();
    EXPECT_EQ(store().preferences().position, DockPosition::right);
    EXPECT_TRUE(store().preferences().displayPositions.isEmpty());

    view().chooseDisplay(sideKey);
    EXPECT_EQ(view().displayMenuButton()->text(), QStringLiteral("Side"));
    // Without an entry the tile shows the shared position, here right, as the one in effect.
    EXPECT_TRUE(view().positionTile(DockPosition::right)->selected()); // no entry of its own yet
    view().positionTile(DockPosition::top)->click();
    // The shared position stays right; only the side screen's entry becomes top, and the tiles now
    // show that entry.
    EXPECT_EQ(store().preferences().position, DockPosition::right);
    EXPECT_EQ(store().preferences().displayPositions.value(sideKey), DockPosition::top);
    EXPECT_TRUE(view().positionTile(DockPosition::top)->selected());
}

// Follows a chosen display through removal and return. The choice is remembered but suspended
// while the screen is absent: scopedDisplay() is empty, a note appears, and clicks write the
// shared position.
TEST_F(MenuWorld, AChosenDisplayThatIsGoneActsOnTheDisplaysThatExistAndSaysSo)
{
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    const QString sideKey = world.platform.screens().screen(side)->displayKey();
    view().chooseDisplay(sideKey);
    EXPECT_TRUE(view().scopeNote().isEmpty());

    world.desktop.removeScreen(side);
    world.scheduler.runDue();
    EXPECT_FALSE(view().scopedDisplay());
    EXPECT_FALSE(view().scopeNote().isEmpty());
    view().positionTile(DockPosition::left)->click();
    EXPECT_EQ(store().preferences().position, DockPosition::left);
    // The click must not leave an entry behind for the absent screen, which would take effect
    // unseen when it returns.
    EXPECT_FALSE(store().preferences().displayPositions.contains(sideKey));

    // Uses the same id and description as before, so the returning screen has the key that was
    // chosen.
    world.desktop.addScreen(ScreenInfo{side, QStringLiteral("B"), QStringLiteral("Side"),
                                       QRectF(1440, 0, 1920, 1080), {}, 1});
    world.scheduler.runDue();
    EXPECT_EQ(view().scopedDisplay(), std::optional<QString>(sideKey)); // the choice comes back with it
    EXPECT_TRUE(view().scopeNote().isEmpty());
}

TEST_F(MenuWorld, AChosenDisplayStaysChosenWhileItIsConnectedAlone)
{
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    const QString mainKey = world.platform.screens().screens().first().displayKey();
    const QString sideKey = world.platform.screens().screen(side)->displayKey();
    change([&](DockPreferences& p) { p.displayPositions.insert(sideKey, DockPosition::left); });
    // Chooses the main display explicitly. With one screen left this still differs from choosing
    // none: a click has to write the main display's entry and leave the shared position alone.
    view().chooseDisplay(mainKey);

    world.desktop.removeScreen(side);
    world.scheduler.runDue();
    EXPECT_FALSE(view().displayMenuButton()->isVisibleTo(&view())); // one screen: no menu
    EXPECT_EQ(view().scopedDisplay(), std::optional<QString>(mainKey));
    EXPECT_TRUE(view().scopeNote().isEmpty());

    view().positionTile(DockPosition::top)->click();
    // The shared position is still the one from the start, because top went to the main display's
    // own entry.
    EXPECT_EQ(store().preferences().position, DockPosition::bottom);
    EXPECT_EQ(store().preferences().displayPositions.value(mainKey), DockPosition::top);
    EXPECT_EQ(store().preferences().displayPositions.value(sideKey), DockPosition::left); // kept
    EXPECT_TRUE(view().positionTile(DockPosition::top)->selected());
}

TEST_F(MenuWorld, ThePopoverAndItsSwatchesWearTheDocksColours)
{
    // Each style is tried in the light and in the dark appearance, since the expected colours
    // depend on both.
    for (const bool dark : {false, true}) {
        AppearanceSettings appearance = world.desktop.appearance();
        appearance.dark = dark;
        world.desktop.setAppearance(appearance);
        world.scheduler.runDue();
        for (size_t i = 0; i < allDockSurfaceStyles.size(); ++i) {
            const DockSurfaceStyle style = allDockSurfaceStyles.at(i);
            change([&](DockPreferences& p) { p.dockSurfaceStyle = style; });
            const QImage shot = view().grab().toImage();
            EXPECT_EQ(shot.pixelColor(4, 4), DockColors::surfaceFill(dark, style)) << int(style) << dark;

            // The swatch: the style's surface with a tile in its middle.
            const QImage swatch = view().styleTile(int(i))->picture();
            // The sample points are in logical units while pixelColor() counts device pixels. At a
            // ratio of 2, the point (17, 9) is read at (34, 18).
            const double scale = swatch.devicePixelRatio();
            const QColor tile = swatch.pixelColor(int(17 * scale), int(9 * scale));
            const QColor expectedTile = DockColors::widgetTileFill(dark, false, style);
            if (style == DockSurfaceStyle::system) {
                EXPECT_NEAR(tile.alphaF(), 0.0, 1.0); // drawn over a translucent gradient
                continue;
            }
            // QColor::rgb() reports full opacity whatever the colour's alpha, so this compares hue
            // and brightness only.
            EXPECT_EQ(tile.rgb(), expectedTile.rgb()) << int(style) << dark;
            EXPECT_EQ(swatch.pixelColor(int(4 * scale), int(9 * scale)).rgb(), DockColors::surfaceFill(dark, style).rgb())
                << int(style) << dark;
        }
    }
}

TEST_F(MenuWorld, ThePopoverIsAsTallAsItsContentAndFollowsIt)
{
    change([](DockPreferences& p) { p.animationsEnabled = false; }); // the row's motion has its own test
    SimStatusItem& item = world.statusItem();
    // Built and measured when it first opens, not at the start.
    EXPECT_FALSE(menu().hasContent());
    item.click();
    ASSERT_TRUE(menu().hasContent());
    const QSize open = item.popoverContentSize();
    EXPECT_EQ(open.width(), MorvickMenuBarController::popoverWidth);
    EXPECT_EQ(open, view().fittingSize());
    // Shows that the height was measured from the content and is not the provisional one.
    EXPECT_NE(open.height(), MorvickMenuBarController::initialPopoverHeight);

    // Taken while the row is still shown. The popover must shrink by exactly this amount, so a gap
    // left where the row was would fail the comparison below.
    const int amountRow = view().magnificationRow()->sizeHint().height();
    view().magnificationTile()->click(); // off: the amount row goes
    EXPECT_EQ(item.popoverContentSize(), QSize(open.width(), open.height() - amountRow));
    view().magnificationTile()->click();
    EXPECT_EQ(item.popoverContentSize(), open);

    // A chosen display that goes away adds its note.
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    view().chooseDisplay(world.platform.screens().screen(side)->displayKey());
    world.desktop.removeScreen(side);
    world.scheduler.runDue();
    // Only the growth is checked, as the note's height depends on its text and font.
    EXPECT_GT(item.popoverContentSize().height(), open.height());
}

// Assistive technology tells a chosen edge or style (selected, one of a set)
// from a switch that is on (a check box, checked, "On"), hears nothing of the
// brand picture, and the version is secondary text.
TEST_F(MenuWorld, AssistiveTechnologyTellsChoicesFromSwitches)
{
    // Sets every state the table relies on, so that choices and switches each appear once on and
    // once off, whatever the defaults are.
    change([](DockPreferences& p) {
        p.position = DockPosition::bottom;
        p.dockSurfaceStyle = DockSurfaceStyle::tonal;
        p.magnification = true;
        p.showStatusHUD = false;
    });
    // One row for each tile, with what it must report. Choices use selected and have an empty
    // value; switches use checked and say On or Off. No tile may use both ways.
    const struct {
        MenuTile* tile;
        QAccessible::Role role;
        bool checkable;
        bool checked;
        bool selected;
        const char* value;
    } cases[] = {
        {view().positionTile(DockPosition::bottom), QAccessible::Button, false, false, true, ""},
        {view().positionTile(DockPosition::left), QAccessible::Button, false, false, false, ""},
        {view().styleTile(2), QAccessible::Button, false, false, true, ""},
        {view().styleTile(0), QAccessible::Button, false, false, false, ""},
        {view().magnificationTile(), QAccessible::CheckBox, true, true, false, "On"},
        {view().noticesTile(), QAccessible::CheckBox, true, false, false, "Off"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(c.tile);
        ASSERT_TRUE(heard);
        const QString name = c.tile->text();
        EXPECT_EQ(heard->role(), c.role) << name.toStdString();
        EXPECT_EQ(heard->text(QAccessible::Name), name);
        // The state's members are one-bit fields of a wide integer; bool() brings them to the type
        // used in the table.
        EXPECT_EQ(bool(heard->state().checkable), c.checkable) << name.toStdString();
        EXPECT_EQ(bool(heard->state().checked), c.checked) << name.toStdString();
        EXPECT_EQ(bool(heard->state().selected), c.selected) << name.toStdString();
        EXPECT_EQ(heard->text(QAccessible::Value), QString::fromLatin1(c.value)) << name.toStdString();
    }
    // Pressed through assistive technology, a switch flips.
    QAccessibleInterface* notices = QAccessible::queryAccessibleInterface(view().noticesTile());
    ASSERT_TRUE(notices->actionInterface());
    // The switch starts off, so one toggle must turn it on in the store too, just as a click
    // would.
    notices->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(store().preferences().showStatusHUD);
    EXPECT_TRUE(notices->state().checked);

    // The header speaks of its title and its close button only.
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(view().header());
    ASSERT_TRUE(header);
    QList<QAccessible::Role> roles;
    for (int i = 0; i < header->childCount(); ++i)
        roles << header->child(i)->role();
    // Compares the complete list, so a brand picture that became audible would add a third role
    // and fail.
    EXPECT_EQ(roles, (QList<QAccessible::Role>{QAccessible::StaticText, QAccessible::Button}));

    const QColor text = view().palette().color(QPalette::WindowText);
    const QColor version = view().versionLabel()->palette().color(QPalette::WindowText);
    // Secondary text is the normal text colour made translucent: the same RGB, with alpha below
    // 0.7.
    EXPECT_EQ(version.rgb(), text.rgb());
    EXPECT_LT(version.alphaF(), 0.7);
}

// A symbol drawn from nothing: the outlined square that stands in for a name
// neither the theme nor the program can draw.
bool isPlaceholderSymbol(const QImage& picture, const QColor& color)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        == Images::placeholderSymbol(picture.size(), color);
}

// The popover in each language: the content spans the whole 352-point
// window, no title or caption is cut, and every position and command shows
// its picture. MORVICK_SCREENSHOT_DIR keeps a picture of each.
TEST_F(MenuWorld, ThePopoverShowsWholeTitlesAndItsSymbolsInEveryLanguage)
{
    const struct {
        AppLanguage language;
        const char* updates;
        const char* file;
    } cases[] = {{AppLanguage::en, "Check for Updates…", "menu-bar-popover-en.png"},
                 {AppLanguage::fr, "Rechercher des mises à jour…", "menu-bar-popover-fr.png"}};
    SimStatusItem& item = world.statusItem();
    item.click();
    for (const auto& c : cases) {
        // Switches while the popover stays open, so the existing view has to retitle and resize
        // itself.
        delegate->localization().select(c.language);
        // Delivers the events posted by the switch before sizes are read.
        QCoreApplication::processEvents();
        view().show();
        ASSERT_EQ(view().width(), MorvickMenuBarController::popoverWidth);
        EXPECT_EQ(view().size(), item.popoverContentSize());
        MenuCommandRow* updates = view().updatesRow();
        EXPECT_EQ(updates->text(), QString::fromUtf8(c.updates));
        for (MenuCommandRow* row : {view().settingsRow(), updates}) {
            // The rows keep 18 points free on either side: 352 - 36 = 316.
            EXPECT_EQ(row->width(), MorvickMenuBarController::popoverWidth - 2 * 18) << c.file;
            // The shown title is what is left after fitting, so it equals the full text only when
            // nothing was cut.
            EXPECT_EQ(row->shownTitle(), row->text()) << c.file;
        }
        QList<MenuTile*> tiles = {view().magnificationTile(), view().noticesTile()};
        for (DockPosition position : {DockPosition::left, DockPosition::bottom, DockPosition::right, DockPosition::top})
            tiles << view().positionTile(position);
        for (int i = 0; i < 4; ++i)
            tiles << view().styleTile(i);
        for (MenuTile* tile : tiles)
            EXPECT_EQ(tile->shownCaption(), tile->text()) << c.file;

        const QColor ink = view().palette().color(QPalette::WindowText);
        QList<QImage> positionPictures;
        for (DockPosition position : {DockPosition::left, DockPosition::bottom, DockPosition::right, DockPosition::top}) {
            MenuTile* tile = view().positionTile(position);
            // A selected tile draws its symbol in the brand ink, so the placeholder must be
            // compared in that colour.
            EXPECT_FALSE(isPlaceholderSymbol(tile->picture(), tile->selected() ? brandInk : ink)) << int(position);
            EXPECT_FALSE(positionPictures.contains(tile->picture())) << "each edge has its own picture";
            positionPictures << tile->picture();
        }
        EXPECT_FALSE(isPlaceholderSymbol(updates->symbol(), ink));

        // With the variable unset or empty no file is written; once it is set, a failed save fails
        // the test.
        if (const QByteArray folder = qgetenv("MORVICK_SCREENSHOT_DIR"); !folder.isEmpty()) {
            EXPECT_TRUE(view().grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(c.file))));
        }
        view().hide();
    }
    // Ends in English, the language in which the other tests' expected texts are written.
    delegate->localization().select(AppLanguage::en);
}

TEST_F(MenuWorld, TheKeysOfThePopoverActAtOnce)
{
    EXPECT_EQ(view().quitButton()->text(), QStringLiteral("Quit Morvick"));
    // The hint is compared in the platform's own notation, so no fixed spelling such as Ctrl+Q is
    // assumed.
    EXPECT_EQ(view().quitButton()->hint(), QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText));
    SimStatusItem& item = world.statusItem();
    // The popover in front and key.
    auto openInFront = [&] {
        item.click();
        view().show();
        QApplication::setActiveWindow(&view());
        ASSERT_TRUE(item.isPopoverShown());
    };
    openInFront();
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_FALSE(item.isPopoverShown());
    openInFront();
    // Quitting closes the popover before the program begins to terminate, so both are checked.
    QTest::keyClick(&view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->terminating());
    view().hide();
}

TEST_F(MenuWorld, TheKeyboardReachesThePopoverTilesInReadingOrder)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    view().show();
    QApplication::setActiveWindow(&view());
    ASSERT_TRUE(item.isPopoverShown());
    // Opening gives the keyboard to the first control: the close button.
    EXPECT_EQ(QApplication::focusWidget(), view().closeButton());
    // Left, bottom, right, top is the order on screen, and the first style tile follows the last
    // position.
    const QList<QWidget*> expected = {view().positionTile(DockPosition::left), view().positionTile(DockPosition::bottom),
                                      view().positionTile(DockPosition::right), view().positionTile(DockPosition::top),
                                      view().styleTile(0)};
    for (QWidget* next : expected) {
        // Each Tab goes to the widget that has the focus now, so one wrong stop breaks the walk at
        // that point.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Focus stands on the first style tile; one step back is the top position, and Space presses
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(store().preferences().position, DockPosition::top);
    view().hide();
}

TEST_F(MenuWorld, SettingsShortcutInThePopoverOpensSettingsWhileTheWindowIsOpen)
{
    // Opens at a particular section, so that the check further down can tell whether the shortcut
    // changed it.
    delegate->openSettings(SettingsSection::about);
    ASSERT_TRUE(delegate->settingsController()->isWindowVisible());
    SimStatusItem& item = world.statusItem();
    item.click();
    // The popover in front and key, the settings window open behind it.
    view().show();
    QApplication::setActiveWindow(&view());
    ASSERT_TRUE(item.isPopoverShown());

    QTest::keyClick(&view(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_FALSE(item.isPopoverShown());
    // The shortcut brings the settings window forward and leaves the section the user was in.
    EXPECT_EQ(delegate->settingsNavigation().selection(), SettingsSection::about);
    QCoreApplication::processEvents(); // the window system's activation
    EXPECT_EQ(QApplication::activeWindow(), delegate->settingsController()->window());
    view().hide();
}

// Does not use the fixture, whose SetUp launches the program at once: here the item has to be
// unavailable before launch().
TEST(MenuBar, TheItemAppearsWhenATrayArrivesAfterTheStart)
{
    ShellTestWorld world;
    world.platform.defaults().standard().set(WelcomeState::completedKey, PlistValue(true));
    SimStatusItem& item = world.statusItem();
    item.setAvailable(false); // the panel starts after the program
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    item.click();
    EXPECT_FALSE(item.isPopoverShown());

    item.setAvailable(true);
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(item.isTemplateImage());
    EXPECT_EQ(item.accessibilityLabel(), QStringLiteral("Morvick"));
    item.click();
    EXPECT_TRUE(item.isPopoverShown());

    // The panel goes away: nothing is left open without its item.
    item.setAvailable(false);
    EXPECT_FALSE(item.isPopoverShown());
    // Goes straight to the controller, past the item's click, and must still open nothing without
    // a tray.
    delegate.menuBarController()->toggle();
    EXPECT_FALSE(item.isPopoverShown());
}

// Covers a press outside that also arrives as a click on the item. That click must not reopen the
// popover, while a later one must.
TEST_F(MenuWorld, APressInAnotherProgramClosesThePopoverOnce)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    ASSERT_TRUE(menu().hasOutsideClickMonitor());
    world.desktop.pressInOtherWindow(true);
    world.scheduler.runDue();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_FALSE(item.lastCloseAnimated());
    EXPECT_FALSE(menu().hasOutsideClickMonitor());
    // A tray drawn by another program reports that press as a click on the item too.
    item.click();
    EXPECT_FALSE(item.isPopoverShown());
    // Once time has moved on, a click is a new request and opens the popover again.
    world.scheduler.advance(1);
    item.click();
    ASSERT_TRUE(item.isPopoverShown());

    // Closed some other way, the popover stops listening to presses elsewhere.
    item.clickElsewhere();
    EXPECT_FALSE(menu().hasOutsideClickMonitor());
    // With the monitor gone this press must leave no trace. If it were still taken for a closing
    // press, the click below, made without advancing the time, would be swallowed.
    world.desktop.pressInOtherWindow(false);
    world.scheduler.runDue();
    item.click();
    EXPECT_TRUE(item.isPopoverShown());
}

// The controller stays reachable through the delegate after tearDown(), which is why a store
// change and a query can follow. The popover is open beforehand, so tear-down has to close it as
// well as remove the item.
TEST_F(MenuWorld, TearDownRemovesTheItemAndStopsFollowingTheStore)
{
    world.statusItem().click();
    menu().tearDown();
    EXPECT_TRUE(world.statusItem().isRemoved());
    EXPECT_FALSE(world.statusItem().isPopoverShown());
    change([](DockPreferences& p) { p.showMenuBarIcon = false; });
    EXPECT_FALSE(menu().active());
}

} // namespace
} // namespace morvick
