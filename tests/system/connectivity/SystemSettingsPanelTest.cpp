/*
 * Tests the settings panels, the tile that opens them and the card that chooses its icons, as
 * widgets over simulated radios and a hand-set sound source. PanelWorld supplies the services and
 * a store with the settings application pinned; a test builds a panel, shows it, clicks or moves
 * time on, and looks at both the widgets and the radios. Panels replace rows with deferred
 * deletion, so the tests flush those deletions before they search for a widget. The panel's work
 * depends on it being shown and, inside a dock card, on the card being ready. Several tests hold
 * widgets through QPointer to notice whether a refresh replaced them.
 */
#include "foundation/DesktopWords.h"
#include "dock/model/DockStoreTestWorld.h"

#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include "platform/Images.h"
#include "platform/sim/SimConnectivity.h"
#include "system/connectivity/SoundOutputSource.h"
#include "system/connectivity/SystemSettingsControls.h"
#include "system/connectivity/SystemSettingsPaneIcons.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/connectivity/ui/SystemSettingsControlPanel.h"
#include "system/connectivity/ui/SystemSettingsTileFace.h"
#include "widgets/framework/DockWidgetMetrics.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::test;

namespace {

// A sound source a test sets by hand.
class HandSoundOutput final : public SoundOutputSource {
public:
    double level = 0.5;
    bool available = true;
    QString name = QStringLiteral("Desk Speakers");
    QList<SoundOutputDevice> devices{{1, QStringLiteral("Desk Speakers")}, {2, QStringLiteral("Headphones")}};
    quint32 current = 1;
    // Follows start and stop, so a test can see that the panel listens only between being shown
    // and being hidden.
    bool started = false;
    double volume() const override { return level; }
    bool isAvailable() const override { return available; }
    QString deviceName() const override { return name; }
    QList<SoundOutputDevice> outputDevices() const override { return devices; }
    std::optional<quint32> device() const override { return current; }
    // Holds the levels that came in through setVolume. Changes from outside are not added, so an
    // entry that appears after one of them means the panel echoed it back.
    QList<double> volumesSet;
    void start() override { started = true; }
    void stop() override { started = false; }
    // Changes the id alone and leaves name as it was; a test that needs another name has to set
    // it.
    void selectOutputDevice(quint32 id) override
    {
        current = id;
        emit changed();
    }
    // As a real service: the new level is told back to whoever listens.
    void setVolume(double volume) override
    {
        level = volume;
        volumesSet.append(volume);
        emit changed();
    }
    // The volume keys, or another program.
    void changeFromOutside(double volume)
    {
        level = volume;
        emit changed();
    }
};

// Services hold pointers to members of this world, so a test declares the world before the panels
// that use it.
struct PanelWorld : DockStoreTestWorld {
    SystemSettingsServices services;
    SimWiFi& wifi = platform.simWiFi();
    SimBluetooth& bluetooth = platform.simBluetooth();
    QUrl settingsApp;

    PanelWorld()
    {
        // The last-good snapshot is static and outlives a test. Without this a panel could open
        // with the networks of the test before.
        SystemSettingsControls::clearSnapshotCacheForTesting();
        // Three kinds of network: Home is secured, saved and current, the one with markup in its
        // name is open, and Office is secured with no saved password. The markup shows whether a
        // label treats a name as rich text.
        wifi.setNetworksInRange({{QStringLiteral("Home"), -50, QStringLiteral("right-password")},
                                 {QStringLiteral("<b>Free</b> & Open"), -60, {}},
                                 {QStringLiteral("Office"), -70, QStringLiteral("office-secret")}});
        wifi.saveNetwork(QStringLiteral("Home"), QStringLiteral("right-password"));
        wifi.setCurrentNetwork(QStringLiteral("Home"));
        bluetooth.setPairedDevices({{QStringLiteral("AA-01"), QStringLiteral("<i>Headphones</i>"), true},
                                    {QStringLiteral("AA-02"), QStringLiteral("Keyboard"), false}});
        services = {&wifi, &bluetooth, &platform.simLocation(), &gate, &scheduler, &platform.workspace(),
                    &platform.images(), &platform.appearance(), {}, [] { return false; }};
        // With this application installed its URL scheme has a handler, and pinned it is the first
        // application in the store, which the tile tests rely on. It is pinned before makeStore so
        // that the store finds it when it is built.
        SimInstalledApplication settings;
        settings.bundleIdentifier = QStringLiteral("com.apple.systempreferences");
        settings.name = QStringLiteral("System Settings");
        settings.urlSchemes = {QStringLiteral("x-apple.systempreferences")};
        settingsApp = QUrl::fromLocalFile(desktop.addApplication(settings).path);
        pin({settingsApp});
        makeStore();
    }
};

// Lists hidden labels too, so finding a text here does not prove it is visible.
QStringList labelTexts(QWidget& root)
{
    // Rows that were replaced stay children of the panel until their deferred deletion runs, and
    // their old texts would be listed as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Finds the row by the network's id and not by its text, and gives null when there is none. The
// next rebuild of the list can delete the row, so callers look it up again and do not keep it.
QPushButton* networkRow(QWidget& panel, const QString& id)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPushButton* row : panel.findChildren<QPushButton*>(QStringLiteral("network")))
        if (row->property("networkID").toString() == id)
            return row;
    return nullptr;
}

// A card for the panel, anchored to an icon on the dock at the top of the screen.
DockCardAnchor::Dependencies panelCard(DockInteractionState& interaction, Scheduler& scheduler)
{
    // The icon covers x 900 to 942 and y 10 to 52, with the pointer at (930, 40) inside it. The
    // usable screen starts at y 70, below the icon, so the card has room to open downwards.
    DockCardAnchor::Dependencies dependencies;
    dependencies.interaction = &interaction;
    dependencies.scheduler = &scheduler;
    dependencies.frameClocks = [] { return std::make_unique<ManualFrameClock>(); };
    dependencies.coordinates = [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); };
    dependencies.pointer = [] { return Point {930, 40}; };
    dependencies.anchorRect = [] { return std::optional(Rect {900, 10, 42, 42}); };
    dependencies.usableScreen = [](const Rect&) { return std::optional(Rect {0, 70, 1920, 1010}); };
    return dependencies;
}

} // namespace

TEST(SystemSettingsPanel, WiFiListsNetworksAsPlainTextAndJoinsWithATypedPassword)
{
    PanelWorld world;
    SystemSettingsControlPanel panel(SystemSettingsAction::wifi, world.store.get(), world.services);
    // The panel has not been shown yet, so it has loaded nothing and holds just the status row.
    EXPECT_TRUE(labelTexts(panel).contains("Checking status…"));
    panel.show();
    QStringList texts = labelTexts(panel);
    EXPECT_TRUE(texts.contains("<b>Free</b> & Open")) << texts.join('|').toStdString();
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    ASSERT_TRUE(networkRow(panel, "Home"));
    EXPECT_EQ(networkRow(panel, "Home")->toolTip(), "Disconnect");
    EXPECT_EQ(networkRow(panel, "Office")->accessibleName(), "Office — Connect");

    // A secured network the system has no secret for: the form, no join.
    networkRow(panel, "Office")->click();
    ASSERT_EQ(panel.selectedNetwork()->id, "Office");
    // Clears away the widgets from before the form, so that the search below finds the form's own
    // button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPushButton* join = panel.findChild<QPushButton*>("join");
    ASSERT_TRUE(join);
    // No password has been typed, so there is nothing to join with yet.
    EXPECT_FALSE(join->isEnabled());
    panel.setPassword("wrong");
    panel.joinSelected();
    // A failed join has to do two things: show the error and keep the form open, so that the user
    // can correct the password instead of choosing the network again.
    EXPECT_EQ(panel.controls()->error(), QString("Could not join this network. Check the password and try again."));
    EXPECT_TRUE(labelTexts(panel).contains("Could not join this network. Check the password and try again."));
    EXPECT_TRUE(panel.selectedNetwork()) << "the form stays with the typed text";
    panel.setPassword("office-secret");
    panel.joinSelected();
    // Success closes the form, which is the opposite of the failed attempt above.
    EXPECT_FALSE(panel.selectedNetwork());
    EXPECT_EQ(world.wifi.currentNetworkName(), QString("Office"));
    // The error label still exists after success and is hidden, so its visibility is checked, not
    // its presence.
    EXPECT_FALSE(panel.findChild<QLabel*>("error")->isVisible());

    // The connected row leaves; an open one joins at once.
    networkRow(panel, "Office")->click();
    EXPECT_FALSE(world.wifi.currentNetworkName());
    // This network has no password, so one click joins it and no form appears.
    networkRow(panel, "<b>Free</b> & Open")->click();
    EXPECT_EQ(world.wifi.currentNetworkName(), QString("<b>Free</b> & Open"));

    // The switch turns the radio off; nothing is listed then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows replaced are gone
    panel.findChild<QCheckBox*>("wifiSwitch")->click();
    EXPECT_FALSE(world.wifi.isPoweredOn());
    EXPECT_TRUE(labelTexts(panel).contains("Wi-Fi is off"));
    // Rows of the earlier list must be gone once the radio is off. The lookup runs the deferred
    // deletions first, so a row that is merely waiting to be deleted does not count.
    EXPECT_FALSE(networkRow(panel, "Home"));
}

TEST(SystemSettingsPanel, WiFiPollsEveryTwentySecondsWhileShownAndAsksForLocationFirst)
{
    PanelWorld world;
    auto panel = std::make_unique<SystemSettingsControlPanel>(SystemSettingsAction::wifi, world.store.get(),
                                                              world.services);
    panel->show();
    EXPECT_EQ(world.wifi.scanCount(), 1);
    // One scan came with showing the panel; the poll after 20 s makes the second.
    world.scheduler.advance(20);
    EXPECT_EQ(world.wifi.scanCount(), 2);
    panel->hide();
    // Long enough for three polls. The count stays at two because hiding the panel stopped them.
    world.scheduler.advance(60);
    EXPECT_EQ(world.wifi.scanCount(), 2);

    world.platform.simLocation().setStatus(LocationAuthorization::notDetermined);
    // Work due for the old panel runs before the shared cache is emptied. The new panel then has
    // no earlier list to draw and must show the request for access.
    world.scheduler.runDue();
    SystemSettingsControls::clearSnapshotCacheForTesting();
    panel = std::make_unique<SystemSettingsControlPanel>(SystemSettingsAction::wifi, world.store.get(), world.services);
    panel->show();
    const QStringList texts = labelTexts(*panel);
    EXPECT_TRUE(texts.contains("Allow location access to see nearby Wi-Fi networks."));
    EXPECT_TRUE(panel->findChild<QPushButton*>("networkAccess"));
    EXPECT_FALSE(networkRow(*panel, "Home"));
}

TEST(SystemSettingsPanel, ACardStillOpeningLoadsNothingUntilItIsReady)
{
    PanelWorld world;
    DockInteractionState interaction;
    DockCardAnchor anchor(panelCard(interaction, world.scheduler));
    anchor.setEnvironment({DockSurfaceStyle::system, QColor(0x20, 0x90, 0x40), false});
    // The card owns the panel and may delete it, so the test keeps a pointer that turns null in
    // that case.
    QPointer<SystemSettingsControlPanel> panel;
    anchor.content = [&] {
        return panel = new SystemSettingsControlPanel(SystemSettingsAction::wifi, world.store.get(),
                                                      world.services);
    };
    anchor.setPresented(true);
    // Depends on whether the card is still opening at this moment; a card that is ready at once
    // has no such state to check.
    if (anchor.isOpen() && !anchor.presentation()->ready()) {
        // On screen but not ready: the status row, and nothing asked of the radio.
        EXPECT_EQ(world.wifi.scanCount(), 0);
        EXPECT_TRUE(labelTexts(*panel).contains("Checking status…"));
    }
    // Takes the card to its ready state, which is the signal for the panel to load.
    world.scheduler.runDue();
    ASSERT_TRUE(anchor.isOpen());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(anchor.presentation()->ready());
    EXPECT_EQ(world.wifi.scanCount(), 1) << "loaded once the card is ready";
    EXPECT_TRUE(networkRow(*panel, "Office"));
    // Its switches take the dock's accent.
    EXPECT_EQ(panel->palette().color(QPalette::Highlight), QColor(0x20, 0x90, 0x40));
    // Closes the card and runs what that schedules while the interaction state and the world still
    // exist.
    anchor.setPresented(false);
    world.scheduler.runDue();
}

TEST(SystemSettingsPanel, BluetoothRowsConnectAndDisconnectAndTheSettingsRowOpensThePane)
{
    PanelWorld world;
    SystemSettingsControlPanel panel(SystemSettingsAction::bluetooth, world.store.get(), world.services);
    panel.show();
    EXPECT_TRUE(labelTexts(panel).contains("Bluetooth is on"));
    EXPECT_TRUE(labelTexts(panel).contains("<i>Headphones</i>"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPushButton*> rows = panel.findChildren<QPushButton*>("device");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->accessibleName(), "Disconnect <i>Headphones</i>");
    // A tooltip can be read as rich text, so the name is escaped inside a qt element. The
    // accessible name one line up is plain and keeps the characters as they are.
    EXPECT_EQ(rows[0]->toolTip(), "<qt>Disconnect &lt;i&gt;Headphones&lt;/i&gt;</qt>");
    rows[1]->click();
    // Asks the simulated radio itself, so the click is shown to have reached it and not just
    // changed the row.
    EXPECT_TRUE(world.bluetooth.pairedDevices()[1].connected);

    world.bluetooth.setPoweredOn(false);
    // Bluetooth is polled every 3 s, and the poll is what notices that the radio went off.
    world.scheduler.advance(3);
    EXPECT_TRUE(labelTexts(panel).contains("Bluetooth is off"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The paired devices stay listed with the radio off, but their rows cannot be clicked.
    for (QPushButton* row : panel.findChildren<QPushButton*>("device"))
        EXPECT_FALSE(row->isEnabled());

    panel.findChild<QPushButton*>("settingsRow")->click();
    // Opening the pane is scheduled by the click, so the address is not among the opened ones
    // until this runs.
    world.scheduler.runDue();
    ASSERT_FALSE(world.desktop.openedURLs().isEmpty());
    EXPECT_EQ(world.desktop.openedURLs().last().urls,
              QList<QUrl>{QUrl("x-apple.systempreferences:com.apple.BluetoothSettings")});
}

TEST(SystemSettingsPanel, SoundChoosesTheOutputAndTheVolume)
{
    PanelWorld world;
    // The panel owns the source. This pointer is taken before ownership passes on and is good for
    // as long as the panel lives.
    HandSoundOutput* sound = nullptr;
    world.services.makeSoundOutput = [&sound] {
        auto made = std::make_unique<HandSoundOutput>();
        sound = made.get();
        return made;
    };
    SystemSettingsControlPanel panel(SystemSettingsAction::sound, world.store.get(), world.services);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->started);
    panel.show();
    EXPECT_TRUE(sound->started);
    QSlider* slider = panel.findChild<QSlider*>("volume");
    // The slider counts in thousandths: 1000 is full volume, 1.0, and 250 would be 0.25.
    slider->setValue(1000);
    EXPECT_EQ(sound->level, 1.0);
    // A click on the track puts the level where it was clicked.
    slider->setValue(0);
    const QPoint quarter(slider->width() / 4, slider->height() / 2);
    // Both halves of the click are sent, so the slider is let go again. On release no button is
    // held any more, hence NoButton in the buttons state.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, quarter, slider->mapToGlobal(quarter), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &click);
    }
    // The handle takes up part of the track, so a quarter of the widget's width need not be
    // exactly a quarter of the range.
    EXPECT_NEAR(sound->level, 0.25, 0.06);
    auto* menu = panel.findChild<QToolButton*>("outputMenu");
    ASSERT_TRUE(menu && menu->menu());
    // The second entry is Headphones, whose id is 2.
    menu->menu()->actions()[1]->trigger();
    EXPECT_EQ(sound->current, 2u);
    panel.hide();
    EXPECT_FALSE(sound->started);

    // Without an output service: the system default, a disabled slider.
    world.services.makeSoundOutput = {};
    // The first panel was hidden but keeps its source; the changed factory affects only panels
    // built from here on.
    SystemSettingsControlPanel bare(SystemSettingsAction::sound, world.store.get(), world.services);
    EXPECT_TRUE(labelTexts(bare).contains("System Default"));
    EXPECT_TRUE(labelTexts(bare).contains("Volume controlled by device"));
    EXPECT_FALSE(bare.findChild<QSlider*>("volume")->isEnabled());
}

TEST(SystemSettingsTile, IconsCentreInTheBodyAndAClickFindsItsSetting)
{
    const DockWidgetMetrics metrics; // unscaled
    const QRectF body(0, 0, 200, 60);
    const QList<QRectF> one = SystemSettingsTileFace::iconRects(body, 1, metrics);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].center(), body.center());
    const QList<SystemSettingsAction> actions{SystemSettingsAction::sound, SystemSettingsAction::wifi};
    const QList<QRectF> two = SystemSettingsTileFace::iconRects(body, 2, metrics);
    // Six pixels separate the icons at this unscaled size, and the pair as a whole is centred in
    // the body, as the next check shows.
    EXPECT_DOUBLE_EQ(two[1].left() - two[0].right(), 6);
    EXPECT_DOUBLE_EQ((two[0].left() + two[1].right()) / 2, body.center().x());
    EXPECT_EQ(SystemSettingsTileFace::actionAt(body, actions, metrics, two[1].center()), SystemSettingsAction::wifi);
    // A point beside the icons belongs to no setting, so the result is empty and not the nearest
    // icon.
    EXPECT_FALSE(SystemSettingsTileFace::actionAt(body, actions, metrics, QPointF(2, 2)));
    // The separator depends on the locale, so the expected text is built with the same locale
    // call.
    EXPECT_EQ(SystemSettingsTileFace::accessibilityValue(actions), QLocale().createSeparatedList({"Sound", "Wi-Fi"}));
}

TEST(SystemSettingsTile, IconsComingAndGoingScaleAndFadeAndThoseStayingSlide)
{
    const DockWidgetMetrics metrics;
    const QRectF body(0, 0, 200, 60);
    using A = SystemSettingsAction;
    const QList<A> before{A::wifi, A::bluetooth};
    const QList<A> after{A::bluetooth, A::sound};
    // Both lists have two icons, so old and new places are the same rectangles. What changes is
    // who sits where: Bluetooth goes from index 1 to index 0, Wi-Fi leaves index 0 and Sound
    // arrives at index 1.
    const QList<QRectF> oldRects = SystemSettingsTileFace::iconRects(body, 2, metrics);
    const QList<QRectF> newRects = SystemSettingsTileFace::iconRects(body, 2, metrics);
    auto pose = [&](double progress, A action) {
        SystemSettingsTileFace::Motion motion;
        motion.from = before;
        motion.progress = progress;
        for (const auto& p : SystemSettingsTileFace::poses(body, after, metrics, motion))
            if (p.action == action)
                return p;
        // An icon that is not drawn gives -1 for scale and opacity, which matches no expected
        // value, so a missing icon fails the check.
        return SystemSettingsTileFace::IconPose{action, {}, -1, -1};
    };
    struct Case {
        double progress;
        A action;
        double scale;
        double opacity;
    };
    // An arriving icon grows from 0.86 to 1 while its opacity rises from 0 to 1, so halfway it is
    // at 0.86 + 0.14 × 0.5 = 0.93 and 0.5. A leaving icon goes the other way and meets the same
    // values halfway. One that stays keeps both at 1.
    const Case cases[] = {
        {0, A::sound, 0.86, 0},   {0.5, A::sound, 0.93, 0.5}, {1, A::sound, 1, 1},
        {0, A::wifi, 1, 1},       {0.5, A::wifi, 0.93, 0.5},  {0, A::bluetooth, 1, 1},
    };
    for (const Case& c : cases) {
        const auto p = pose(c.progress, c.action);
        EXPECT_NEAR(p.scale, c.scale, 1e-9) << rawValue(c.action).toStdString() << " at " << c.progress;
        EXPECT_NEAR(p.opacity, c.opacity, 1e-9) << rawValue(c.action).toStdString() << " at " << c.progress;
    }
    // Bluetooth slides from the second place to the first.
    EXPECT_EQ(pose(0, A::bluetooth).rect, oldRects[1]);
    EXPECT_EQ(pose(1, A::bluetooth).rect, newRects[0]);
    // Halfway the centre is the mean of both ends, so the slide is even and has no easing of its
    // own; progress is expected to carry any easing.
    EXPECT_EQ(pose(0.5, A::bluetooth).rect.center(), (oldRects[1].center() + newRects[0].center()) / 2);
    // Once settled the removed icon is gone.
    SystemSettingsTileFace::Motion settled;
    // A default Motion has no old list to come from, so just the two icons of the new list are
    // placed.
    EXPECT_EQ(SystemSettingsTileFace::poses(body, after, metrics, settled).size(), 2);

    // Held down: dims to 65 %, and with motion shrinks to 0.88.
    SystemSettingsTileFace::Motion pressed;
    // The index of the held icon, here the first, with pressDepth 1 for fully pressed. Dimming
    // follows from these two alone; shrinking needs pressShrinks as well, which is why the scale
    // is checked before and after setting it.
    pressed.pressed = 0;
    pressed.pressDepth = 1;
    auto held = SystemSettingsTileFace::poses(body, after, metrics, pressed).first();
    EXPECT_NEAR(held.opacity, 0.65, 1e-9);
    EXPECT_NEAR(held.scale, 1, 1e-9);
    pressed.pressShrinks = true;
    held = SystemSettingsTileFace::poses(body, after, metrics, pressed).first();
    EXPECT_NEAR(held.scale, 0.88, 1e-9);
}

TEST(SystemSettingsTile, AnIconsTooltipIsItsSettingsTitle)
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::systemSettings;
    face.iconSize = 60;
    face.settingsActions = {SystemSettingsAction::wifi, SystemSettingsAction::sound};
    const QRectF rect(0, 0, 240, 80);
    // The icon places are worked out with the view's own body and metrics, so the points tested
    // are the ones it uses for the same face.
    const QRectF body = DockWidgetView::bodyRect(rect, face);
    const QList<QRectF> icons = SystemSettingsTileFace::iconRects(body, 2, DockWidgetView::metrics(face));
    EXPECT_EQ(DockWidgetView::toolTipAt(rect, face, icons[0].center()), "Wi-Fi");
    EXPECT_EQ(DockWidgetView::toolTipAt(rect, face, icons[1].center()), "Sound");
    EXPECT_EQ(DockWidgetView::toolTipAt(rect, face, QPointF(1, 1)), "");
}

TEST(SystemSettingsTile, TheCardChoosesOneToThreeIconsAndAClickedIconOpensItsPanel)
{
    PanelWorld world;
    const DockApplication app = world.store->applications().first();
    world.store->setSettingsActions(app, {SystemSettingsAction::sound});
    SystemSettingsActionsCard card(app, *world.store);
    EXPECT_TRUE(labelTexts(card).contains("More settings coming soon."));
    auto* wifi = card.findChild<QCheckBox*>("wifi");
    auto* sound = card.findChild<QCheckBox*>("sound");
    EXPECT_TRUE(sound->isChecked());
    // The last chosen setting cannot be unticked, so the tile keeps at least one icon.
    EXPECT_FALSE(sound->isEnabled()) << "never none";
    EXPECT_TRUE(wifi->isEnabled());
    // A new choice goes to the end of the list, so the order is that of choosing: Sound, then
    // Bluetooth, then Wi-Fi.
    card.setChosen(SystemSettingsAction::bluetooth, true);
    card.setChosen(SystemSettingsAction::wifi, true);
    EXPECT_EQ(world.store->itemConfiguration(app).settingsActions,
              (QList<SystemSettingsAction>{SystemSettingsAction::sound, SystemSettingsAction::bluetooth,
                                           SystemSettingsAction::wifi}));
    // Taking Sound out and putting it back moves it from the front to the end. Its old place is
    // not remembered.
    card.setChosen(SystemSettingsAction::sound, false);
    card.setChosen(SystemSettingsAction::sound, true);
    EXPECT_EQ(world.store->itemConfiguration(app).settingsActions,
              (QList<SystemSettingsAction>{SystemSettingsAction::bluetooth, SystemSettingsAction::wifi,
                                           SystemSettingsAction::sound}));

    // The tile's card is the quick-settings card; a setting's panel is a card of its own.
    SystemSettingsServices::shared() = world.services;
    std::unique_ptr<QWidget> content(makeSystemSettingsCardContent(app, *world.store, nullptr));
    EXPECT_TRUE(qobject_cast<SystemSettingsActionsCard*>(content.get()));
    content.reset(makeSystemSettingsPanel(SystemSettingsAction::wifi, *world.store, nullptr));
    auto* panel = qobject_cast<SystemSettingsControlPanel*>(content.get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->action(), SystemSettingsAction::wifi);
    // Not while nobody can see the desktop.
    world.gate.setSuspended(true);
    // With the gate suspended the function gives null and no panel, so a caller has to expect
    // that.
    content.reset(makeSystemSettingsPanel(SystemSettingsAction::wifi, *world.store, nullptr));
    EXPECT_FALSE(content);
    // The shared services point into this test's world. They are emptied before it is destroyed,
    // so that a later test does not find dangling pointers.
    SystemSettingsServices::shared() = {};
}

TEST(SystemSettingsTile, PaneIconsAreFoundOncePerPane)
{
    // The icon cache is static, so it is emptied before the test to make the first lookup real,
    // and after it to leave no fallback tile for other tests.
    SystemSettingsPaneIcons::clearCacheForTesting();
    const Images empty(QStringList{}, QStringList{QStringLiteral("/nonexistent")});
    const QImage first = SystemSettingsPaneIcons::paneIcon(SystemSettingsAction::battery, empty);
    EXPECT_FALSE(first.isNull()) << "a neutral tile when no theme knows the pane";
    const Images themes;
    // The second call passes other themes, yet the cache key is the same. The image found first is
    // kept for the pane, even when it was the neutral tile.
    EXPECT_EQ(SystemSettingsPaneIcons::paneIcon(SystemSettingsAction::battery, themes).cacheKey(), first.cacheKey());
    // The general settings icon is the last name tried, after those that are specific to the pane.
    EXPECT_EQ(SystemSettingsPaneIcons::themeNames(SystemSettingsAction::wifi).last(), "preferences-system");
    SystemSettingsPaneIcons::clearCacheForTesting();
}

TEST(SystemSettingsTile, Picture)
{
    // The tile and its card as the user sees them; kept when asked for.
    PanelWorld world;
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::systemSettings;
    face.applicationName = "System Settings";
    face.iconSize = 60;
    face.settingsActions = {SystemSettingsAction::wifi, SystemSettingsAction::bluetooth, SystemSettingsAction::sound};
    // For three icons this is 60 × (1.37 + 2.4) = 226.2. The image is 226 + 20 = 246 wide, which
    // leaves a margin of about 10 on either side of the tile.
    const double width = 60 * (1.37 + 0.8 * 3);
    QImage tile(int(width) + 20, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before anything is painted on it.
    tile.fill(QColor(70, 90, 120));
    {
        // The inner scope ends the painter before the image is used again.
        QPainter painter(&tile);
        DockWidgetView::paint(painter, QRectF(10, 10, width, 60), face);
    }
    const DockApplication app = world.store->applications().first();
    SystemSettingsActionsCard card(app, *world.store);
    card.setFixedWidth(330);
    card.adjustSize();
    QImage cardImage = card.grab().toImage();
    SystemSettingsControlPanel panel(SystemSettingsAction::wifi, world.store.get(), world.services);
    panel.show();
    panel.adjustSize();
    QImage panelImage = panel.grab().toImage();
    EXPECT_GT(cardImage.height(), 150);
    // Files are written only when the variable names a folder. Otherwise the test still paints
    // everything and checks the height of the card.
    if (const QByteArray folder = qgetenv("MORVICK_PICTURE_DIR"); !folder.isEmpty()) {
        tile.save(QString::fromLocal8Bit(folder) + "/system-settings-tile.png");
        cardImage.save(QString::fromLocal8Bit(folder) + "/system-settings-card.png");
        panelImage.save(QString::fromLocal8Bit(folder) + "/system-settings-wifi-panel.png");
    }
}

// Each desktop in its own words: this machine's has no other system's Dock
// and calls its settings program Settings.
TEST(SystemSettingsPanel, SettingsWithoutControlsShowTheirStateRows)
{
    struct Row {
        DesktopWords words;
        const char* dockRow;
        const char* settingsButton;
    };
    const Row rows[] = {
        {DesktopWords::simulated, "macOS Dock position", "Open System Settings"},
        {DesktopWords::thisDesktop, "Dock position", "Open Settings"},
    };
    // The words are a setting for the whole process. The destructor puts them back however the
    // test ends, so later tests read the usual texts.
    struct Restore {
        ~Restore() { setDesktopWords(DesktopWords::simulated); }
    } restore;
    for (const Row& row : rows) {
        // Set before the world and the panel are built, so that each text they create uses the
        // words of this row.
        setDesktopWords(row.words);
        PanelWorld world;
        // Preferences are the one overview source given here. No Dock position is stored in them,
        // so the row falls back to Bottom.
        world.services.overview.defaults = &world.platform.defaults();
        SystemSettingsControlPanel panel(SystemSettingsAction::desktop, world.store.get(), world.services);
        EXPECT_FALSE(labelTexts(panel).contains(row.dockRow)) << "nothing until shown";
        panel.show();
        const QStringList texts = labelTexts(panel);
        EXPECT_TRUE(texts.contains(row.dockRow)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains("Bottom"));
        EXPECT_FALSE(texts.contains("Checking status…"));
        EXPECT_TRUE(texts.contains(row.settingsButton)) << texts.join(u'|').toStdString();
    }
}

TEST(SystemSettingsPanel, TheVolumeSliderAndTheOutputMenuStayWhileTheVolumeChanges)
{
    PanelWorld world;
    HandSoundOutput* sound = nullptr;
    world.services.makeSoundOutput = [&sound] {
        auto made = std::make_unique<HandSoundOutput>();
        sound = made.get();
        return made;
    };
    SystemSettingsControlPanel panel(SystemSettingsAction::sound, world.store.get(), world.services);
    panel.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Turns null if the panel deletes the slider and makes a new one, which is what the rest of
    // the test watches for.
    QPointer<QSlider> slider = panel.findChild<QSlider*>("volume");
    ASSERT_TRUE(slider);

    // Dragged through several values: one slider throughout, each value set.
    slider->setSliderDown(true);
    for (int value : {600, 650, 700, 720})
        slider->setValue(value);
    sound->changeFromOutside(0.1); // a step of the volume keys mid-drag does not pull the knob away
    slider->setValue(740);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(slider) << "the held slider was replaced";
    EXPECT_EQ(slider->value(), 740);
    // Five positions give five levels in thousandths, 600 being 0.6. The 0.1 from outside is
    // missing, so it was neither taken over nor sent back.
    EXPECT_EQ(sound->volumesSet, (QList<double>{0.6, 0.65, 0.7, 0.72, 0.74}));
    slider->setSliderDown(false);

    // Arrow keys step the same slider again and again.
    slider->setFocus();
    const int before = slider->value();
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(slider);
    // Both steps count from where the slider stood, so the first step's change notice did not
    // reset it or replace it.
    EXPECT_EQ(slider->value(), before + 2 * slider->singleStep());

    // Let go, the slider follows the volume set elsewhere, without echoing it back.
    const qsizetype told = sound->volumesSet.size();
    sound->changeFromOutside(0.25);
    EXPECT_EQ(slider->value(), 250);
    EXPECT_EQ(sound->volumesSet.size(), told);

    // The output menu stays open across a change of the volume and the output's availability.
    auto* button = panel.findChild<QToolButton*>("outputMenu");
    ASSERT_TRUE(button && button->menu());
    QPointer<QMenu> menu = button->menu();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(menu->isVisible());
    sound->changeFromOutside(0.3);
    sound->available = false;
    // The level stays at 0.3, so what is new in this notice is the availability. The panel has to
    // disable the slider and show the note without rebuilding the menu that is open.
    sound->changeFromOutside(0.3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(slider->isEnabled());
    // Stays false if the label is missing as well as if it is hidden, so the check below covers
    // both.
    bool noteShown = false;
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->text() == "Volume controlled by device")
            noteShown = label->isVisible();
    EXPECT_TRUE(noteShown);
    // The check mark follows the chosen output in place.
    menu->actions()[1]->trigger();
    // The same menu object now has its mark on the second entry and not on the first, so the
    // entries were updated and not made again.
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->hide();
}

TEST(SystemSettingsPanel, APollWithUnchangedRowsKeepsTheListAndWhereItIsScrolled)
{
    struct Case {
        SystemSettingsAction action;
        double interval;
    };
    for (const Case& c : {Case{SystemSettingsAction::bluetooth, 3}, Case{SystemSettingsAction::wifi, 20}}) {
        SCOPED_TRACE(rawValue(c.action).toStdString());
        PanelWorld world;
        QList<SimWiFiNetwork> networks;
        QList<PairedBluetoothDevice> devices;
        // Sixteen rows are more than the list shows at once, which the scrolls() check below makes
        // sure of. Signal strength falls from -40 to -55, and the padded numbers keep the device
        // ids the same length.
        for (int i = 0; i < 16; ++i) {
            networks.append({QStringLiteral("Network %1").arg(i), -40 - i, {}});
            devices.append({QStringLiteral("AA-%1").arg(i, 2, 10, QChar('0')), QStringLiteral("Device %1").arg(i),
                            false});
        }
        world.wifi.setNetworksInRange(networks);
        world.bluetooth.setPairedDevices(devices);
        SystemSettingsControlPanel panel(c.action, world.store.get(), world.services);
        panel.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<ContentSizedScrollView> list = panel.findChild<ContentSizedScrollView*>();
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->scrolls());
        // Brings the layout up to date first, so that the scroll range is final and half of its
        // maximum is a real position.
        panel.layout()->activate();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        const int scrolled = list->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        // One guarded pointer for each row: after the polls a null among them would mean that the
        // row was deleted and made again.
        QList<QPointer<QPushButton>> rows;
        for (QPushButton* row : list->findChildren<QPushButton*>())
            rows.append(row);

        // The scan count exists for Wi-Fi alone, so the proof that polls ran is made for that case
        // only.
        const int refreshes = world.wifi.scanCount();
        world.scheduler.advance(c.interval);
        world.scheduler.advance(c.interval);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.action == SystemSettingsAction::wifi)
            EXPECT_GT(world.wifi.scanCount(), refreshes) << "the polls ran";
        ASSERT_TRUE(list) << "the list was made anew";
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
        for (const QPointer<QPushButton>& row : rows)
            EXPECT_TRUE(row);

        // A row that changes rebuilds the list, still where it was scrolled to.
        if (c.action == SystemSettingsAction::bluetooth) {
            // The last row changes, while the number of rows and so the scroll range stay the
            // same.
            devices[15].name = QStringLiteral("Renamed");
            world.bluetooth.setPairedDevices(devices);
        } else {
            networks[15].name = QStringLiteral("Renamed");
            world.wifi.setNetworksInRange(networks);
            world.scheduler.advance(c.interval); // past the reuse of the last scan
        }
        world.scheduler.advance(c.interval);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Lets posted layout work finish before the scroll position of the new list is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(labelTexts(panel).contains("Renamed"));
        // Looked up again, since a changed row may bring a new list object; what must carry over
        // is the position.
        auto* rebuilt = panel.findChild<ContentSizedScrollView*>();
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->verticalScrollBar()->value(), scrolled);
    }
}

TEST(SystemSettingsPanel, TheWiFiSwitchShowsTheRadioAfterAClickThatChangedNothing)
{
    PanelWorld world;
    bool option = false;
    world.services.optionHeld = [&option] { return option; };
    SystemSettingsControlPanel panel(SystemSettingsAction::wifi, world.store.get(), world.services);
    panel.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Guarded, because the panel may replace the switch when its state changes.
    QPointer<QCheckBox> power = panel.findChild<QCheckBox*>("wifiSwitch");
    ASSERT_TRUE(power && power->isChecked());
    option = true;
    // A click flips the check box by itself, but with Option held the controls refuse the action.
    // The radio did not change, so no new state will correct the box and the panel has to set it
    // back.
    power->click();
    EXPECT_TRUE(world.wifi.isPoweredOn());
    ASSERT_TRUE(power);
    EXPECT_TRUE(power->isChecked()) << "back to the radio's state at once";
    option = false;
    // The same click with Option released does turn the radio off, so the refusal above came from
    // the key.
    power->click();
    EXPECT_FALSE(world.wifi.isPoweredOn());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searched for again after the deletions, since the earlier pointer may be to a switch that
    // has been replaced.
    EXPECT_FALSE(panel.findChild<QCheckBox*>("wifiSwitch")->isChecked());
}

TEST(SystemSettingsPanel, TheWorkFollowsTheCardsReadyStateAndActivationWaitsForIt)
{
    PanelWorld world;
    DockInteractionState interaction;
    DockCardAnchor anchor(panelCard(interaction, world.scheduler));
    QPointer<SystemSettingsControlPanel> panel;
    anchor.content = [&] {
        return panel = new SystemSettingsControlPanel(SystemSettingsAction::wifi, world.store.get(),
                                                      world.services);
    };
    anchor.setPresented(true);
    world.scheduler.runDue();
    ASSERT_TRUE(panel && anchor.presentation()->ready());
    // Counts the moments when refreshing turns from false to true, because changed can be sent
    // several times during one refresh. The load made when the card became ready came before this
    // connection, so the count starts at one.
    int refreshes = 1; // the load's
    bool wasRefreshing = false;
    // With the panel as context the connection ends with it, so the references to the test's
    // locals are not used after the panel is gone.
    QObject::connect(panel->controls(), &Observable::changed, panel,
                     [&refreshes, &wasRefreshing, controls = panel->controls()] {
                         if (controls->refreshing() && !wasRefreshing)
                             ++refreshes;
                         wasRefreshing = controls->refreshing();
                     });
    // Sends the application's own signal by hand, as if the user had just come back to it.
    auto activate = [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); };

    // Activation refreshes a ready Wi-Fi panel at once.
    activate();
    EXPECT_EQ(refreshes, 2);

    // No longer ready: no polls, and activation leaves the radio alone.
    anchor.presentation()->setReady(false);
    // Long enough for three polls, and repeated after the activation, so neither an old poll nor
    // one restarted by activation goes unnoticed.
    world.scheduler.advance(60);
    activate();
    world.scheduler.advance(60);
    EXPECT_EQ(refreshes, 2);

    // Ready again: a fresh load, then one poll every 20 s.
    anchor.presentation()->setReady(true);
    // The load happens inside setReady, with no scheduler step in between.
    EXPECT_EQ(refreshes, 3);
    world.scheduler.advance(20);
    EXPECT_EQ(refreshes, 4);
    world.scheduler.advance(20);
    // If the chain from before were still running beside the new one, each 20 s would add two
    // refreshes instead of one.
    EXPECT_EQ(refreshes, 5) << "one poll chain, not two";
    // Closes the card and runs what is left to do while the world and the interaction state are
    // still alive.
    anchor.setPresented(false);
    world.scheduler.runDue();
}
