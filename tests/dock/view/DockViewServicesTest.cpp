/*
 * Checks the dock against the services around it, on a simulated desktop. A service's failure
 * travels to the store's message, tile frames travel from the view to the window minimiser, and an
 * application's windows travel through the preview service to a hover card. In the fixture tests
 * that need a minimiser or preview service, its address goes into the fixture's pointer before
 * makeView() is called. Hover delays pass by advancing the simulated scheduler, so no test waits
 * in real time. Two plain tests drive the minimiser and the preview service alone, without a dock
 * view.
 */
#include "DockViewFixture.h"
#include "integrations/files/TrashService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowPreviewService.h"
#include "widgets/framework/DockCardHoverIntent.h"

using namespace morvick;
using namespace morvick::test;

// The window, trash and media services each hand a failure to the store's one
// message and forget it, so the same failure later is news again.
TEST_F(DockViewFixture, ServiceFailuresBecomeTheStoresMessage)
{
    populate();
    makeView();
    DockStore& store = *world.store;
    struct Case {
        const char* name;
        std::function<void(const QString&)> report;
        std::function<std::optional<QString>()> held;
    };
    // Each row pairs the setter and getter of one service, so the loop below puts all three
    // through the same checks; the name only labels a failed expectation.
    const Case cases[] = {
        { "windows", [&](const QString& m) { store.windows().setErrorMessage(m); },
            [&] { return store.windows().errorMessage(); } },
        { "trash", [&](const QString& m) { store.trash().setErrorMessage(m); },
            [&] { return store.trash().errorMessage(); } },
        { "media", [&](const QString& m) { store.media().setErrorMessage(m); },
            [&] { return store.media().errorMessage(); } },
    };
    for (const Case& c : cases) {
        // The second round reports the very same text. Had the service kept the first message, an
        // equal value could pass for no change and the store would stay empty.
        for (int time = 0; time < 2; ++time) {
            // Clearing the store first keeps the second round from passing on the message left by
            // the first.
            store.setErrorMessage(std::nullopt);
            c.report(QStringLiteral("It went wrong"));
            EXPECT_EQ(store.errorMessage(), QStringLiteral("It went wrong")) << c.name << " report " << time;
            EXPECT_FALSE(c.held()) << c.name;
        }
    }

    // A file the Trash cannot take is reported by name.
    store.setErrorMessage(std::nullopt);
    // The message is read straight after this call with no scheduler run between, so the failure
    // has to reach the store before recycle() returns.
    store.trash().recycle(
        { QUrl::fromLocalFile(world.desktop.homeFolder() + QStringLiteral("/missing.txt")) });
    // An assertion, not an expectation: the next line dereferences the optional.
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->contains(QStringLiteral("missing.txt"))) << store.errorMessage()->toStdString();
}

// While minimising into the dock is on, every application tile tells the
// minimiser where its windows go; tiles that leave the dock lose their target.
TEST_F(DockViewFixture, TileFramesReachTheMinimiserWhileItIsEnabled)
{
    // The display's id, 1, is the key under which the targets are looked up below.
    world.desktop.addScreen(
        { 1, {}, QStringLiteral("Main"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050), 2 });
    DockWindowMinimizer windowMinimizer(DockWindowMinimizer::Dependencies {
        world.platform.defaults().standard(), world.platform.accessibility(), world.platform.windowServer(),
        world.gate, world.scheduler, &world.platform.screens() });
    minimizer = &windowMinimizer;
    populate();
    DockView& dock = makeView();
    dock.show();
    settle();
    EXPECT_TRUE(windowMinimizer.targets().isEmpty()) << "nothing is reported while it is off";

    // The tiles were laid out while the minimiser was off and no settle() follows, so switching it
    // on must itself bring in the frames of tiles already standing.
    windowMinimizer.setEnabled(true);
    const DockApplication mail = world.application(QStringLiteral("com.apple.mail"));
    ASSERT_TRUE(windowMinimizer.targets().contains(QStringLiteral("com.apple.mail")));
    // Targets are nested: bundle identifier first, then display id, then the tile's frame. One
    // screen gives each tile a single entry, under 1.
    const auto targets = windowMinimizer.targets().value(QStringLiteral("com.apple.mail"));
    ASSERT_EQ(targets.keys(), QList<quint32> { 1 });
    EXPECT_EQ(targets.value(1), *dock.minimizerFrame(mail));
    EXPECT_EQ(targets.value(1).height, 60) << "the tile less its 8-point margin at the edge";
    EXPECT_TRUE(windowMinimizer.animationsEnabled());

    // Notes leaves the dock: its target goes with it.
    ASSERT_TRUE(windowMinimizer.targets().contains(QStringLiteral("com.apple.Notes")));
    // Again nothing is settled or run afterwards: the target must go during the removal. Mail is
    // checked too, so that dropping every target would not pass.
    world.store->removeItem(notes);
    EXPECT_FALSE(windowMinimizer.targets().contains(QStringLiteral("com.apple.Notes")));
    EXPECT_TRUE(windowMinimizer.targets().contains(QStringLiteral("com.apple.mail")));

    // With animations off the minimiser does not animate either.
    DockPreferences preferences = world.store->preferences();
    // This changes a copy; the minimiser hears of it only once setPreferences() hands the copy
    // back to the store.
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    EXPECT_FALSE(windowMinimizer.animationsEnabled());
}

// Frames are filed by application and then by the display that holds the frame's centre. With
// displays spanning 0 to 1000 and 1000 to 2000, the frame at 900 has its centre at 930 and goes to
// display 7, while the one at 1500 has its centre at 1530 and goes to display 9. Frames that
// cannot be placed leave no entry, and forgetting a display removes its frames from every
// application.
TEST(DockWindowMinimizer, FilesTileFramesUnderTheirDisplay)
{
    SimPlatform platform;
    DesktopActivityGate gate;
    platform.desktop().addScreen(
        { 7, {}, QStringLiteral("Left"), QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800), 1 });
    platform.desktop().addScreen(
        { 9, {}, QStringLiteral("Right"), QRectF(1000, 0, 1000, 800), QRectF(1000, 0, 1000, 800), 1 });
    DockWindowMinimizer minimizer(
        DockWindowMinimizer::Dependencies { platform.defaults().standard(), platform.accessibility(),
            platform.windowServer(), gate, platform.manualScheduler(), &platform.screens() });
    const Rect left { 900, 10, 60, 60 }, straddling { 980, 10, 60, 60 }, right { 1500, 10, 60, 60 };
    minimizer.setTileFrame(QStringLiteral("a"), left);
    // The same application on a second display adds a frame beside the first and does not replace
    // it.
    minimizer.setTileFrame(QStringLiteral("a"), right);
    minimizer.setTileFrame(QStringLiteral("b"), straddling); // centre 1010: the right display
    minimizer.setTileFrame(std::nullopt, left); // no bundle identifier, no target
    minimizer.setTileFrame(QStringLiteral("c"), Rect { 2500, 10, 60, 60 }); // centre on no screen
    // Its centre, 900, does lie on display 7, so only the zero width can rule it out.
    minimizer.setTileFrame(QStringLiteral("c"), Rect { 900, 10, 0, 60 }); // empty
    EXPECT_EQ(minimizer.targets().value("a").value(7), left);
    EXPECT_EQ(minimizer.targets().value("a").value(9), right);
    EXPECT_EQ(minimizer.targets().value("b").keys(), QList<quint32> { 9 });
    // Just "a" and "b": neither the frame without an identifier nor the two tries for "c" left
    // even an empty entry.
    EXPECT_EQ(minimizer.targets().size(), 2);

    // Takes one of the two frames of "a" but the only frame of "b".
    minimizer.forgetDisplay(9);
    EXPECT_EQ(minimizer.targets().value("a").keys(), QList<quint32> { 7 });
    EXPECT_FALSE(minimizer.targets().contains("b")) << "an application with no target left goes";
    minimizer.forgetDisplay(std::nullopt);
    // Until these last two calls "a" still had its frame on display 7.
    minimizer.keepTargets({});
    EXPECT_TRUE(minimizer.targets().isEmpty());
}

// Reads an application's windows into a list of previews and reports whether there are any. Of
// five windows on the desktop only one qualifies: the others are off screen, too small, on another
// layer or owned by another process. Ending a session or suspending the desktop empties the list.
TEST(WindowPreviewService, OffersTheApplicationsOwnOrdinaryWindows)
{
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    WindowPreviewService previews(WindowPreviewService::Dependencies {
        platform.workspace(), platform.windowList(), platform.windowServer(), gate });
    const QString path
        = desktop.addApplication({ QStringLiteral("com.apple.Safari"), QStringLiteral("Safari") }).path;
    desktop.addApplication({ QStringLiteral("com.apple.mail"), QStringLiteral("Mail") });
    DockApplication safari { QStringLiteral("com.apple.Safari"), QUrl::fromLocalFile(path),
        QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), {} };
    EXPECT_FALSE(previews.refresh(safari)) << "not running: no windows";

    const int pid = desktop.launch(QStringLiteral("com.apple.Safari"));
    const int other = desktop.launch(QStringLiteral("com.apple.mail"));
    desktop.addWindow(pid, { .title = QStringLiteral("Start"), .bounds = QRectF(0, 30, 800, 600) });
    desktop.addWindow(
        pid, { .title = QStringLiteral("Hidden"), .bounds = QRectF(0, 30, 700, 500), .onscreen = false });
    // On screen and on the default layer like "Start", but only 20 points high.
    desktop.addWindow(pid, { .title = QStringLiteral("Sliver"), .bounds = QRectF(0, 30, 800, 20) });
    // On screen and 300 points each way; layer 3 is what sets it apart.
    desktop.addWindow(
        pid, { .title = QStringLiteral("Panel"), .bounds = QRectF(0, 30, 300, 300), .layer = 3 });
    // Matches "Start" in all but its owner, so it shows that windows are picked by process.
    desktop.addWindow(other, { .title = QStringLiteral("Inbox"), .bounds = QRectF(0, 30, 800, 600) });
    EXPECT_TRUE(previews.refresh(safari));
    QStringList titles;
    for (const WindowPreview& preview : previews.previews())
        titles << preview.title;
    titles.sort();
    // A window off screen that is not minimised (its application hid it) has
    // nothing to show.
    EXPECT_EQ(titles, (QStringList { "Start" }));
    EXPECT_EQ(previews.applicationID(), safari.id);

    previews.end();
    EXPECT_TRUE(previews.previews().isEmpty());
    previews.load(safari);
    EXPECT_EQ(previews.previews().size(), 1) << "loading an empty list reads it first";

    // The list still holds one preview here, so the refresh must drop it as well as return false.
    gate.setSuspended(true);
    EXPECT_FALSE(previews.refresh(safari)) << "nothing while the desktop is inactive";
    EXPECT_TRUE(previews.previews().isEmpty());
}

// Resting on a running application's icon opens its window previews when the
// user wants them, screen capture is granted and it has a window.
TEST_F(DockViewFixture, HoverOpensWindowPreviewsOfARunningApplication)
{
    WindowPreviewService service(WindowPreviewService::Dependencies {
        world.platform.workspace(), world.platform.windowList(), world.platform.windowServer(), world.gate });
    previews = &service;
    populate();
    DockView& dock = makeView();
    dock.show();
    DockStore& store = *world.store;
    const int safariIndex = at("app:com.apple.Safari").slot.index;
    EXPECT_FALSE(dock.hoverCardTarget(safariIndex)) << "previews are off by default";

    DockPreferences preferences = store.preferences();
    preferences.windowPreviews = true;
    store.setPreferences(preferences);
    // Safari has no window yet: the target depends on the preference, the running state and the
    // capture permission, while windows are looked for only when the card is about to open.
    EXPECT_EQ(dock.hoverCardTarget(safariIndex), QStringLiteral("preview:com.apple.Safari"));
    EXPECT_FALSE(dock.hoverCardTarget(at("app:com.apple.Notes").slot.index)) << "Notes is not running";
    world.desktop.permissions().screenCaptureAllowed = false;
    EXPECT_FALSE(dock.hoverCardTarget(safariIndex)) << "never without screen capture";
    world.desktop.permissions().screenCaptureAllowed = true;

    // Without a window nothing opens, and nothing else instead.
    const QPointF over = centre("app:com.apple.Safari");
    // The pointer's vertical axis runs opposite to the view's, over a height of 1080: a y of 30 in
    // the view is 1050 here.
    mouse = { over.x(), 1080 - over.y() };
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    // Exactly the hover delay, so the card's moment has come and only the lack of a window keeps
    // it shut.
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    EXPECT_FALSE(dock.previewApplicationID());
    EXPECT_FALSE(dock.selectedApplicationID());
    hover.send(HoverPhase::ended());

    int pid = 0;
    // The fixture started Safari, so its pid has to be looked up before a window can be given to
    // it.
    for (const RunningApplicationInfo& running : world.platform.workspace().runningApplications())
        if (running.bundleIdentifier == QLatin1String("com.apple.Safari"))
            pid = running.pid;
    world.desktop.addWindow(pid, { .title = QStringLiteral("Start"), .bounds = QRectF(0, 30, 800, 600) });
    mouse = { over.x() + 1, 1080 - over.y() };
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    EXPECT_EQ(dock.previewApplicationID(), QStringLiteral("com.apple.Safari"));
    // The depth counts open popovers and must return to 0 on closing, whichever way the card is
    // left.
    EXPECT_EQ(interaction.popoverDepth(), 1);
    EXPECT_EQ(service.previews().size(), 1);

    // Leaving the tile closes the previews and forgets the windows.
    dock.leaveHoverCard(Point::fromQPointF(centre("trash")), false);
    // Runs what is already due without moving time on, so leaving for another tile closes the card
    // with no 0.35 s wait.
    world.scheduler.runDue();
    EXPECT_FALSE(dock.previewApplicationID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
    EXPECT_TRUE(service.previews().isEmpty());

    // Open again, the previews close once the pointer has left tile and card
    // for 0.35 s, even when it leaves the dock altogether.
    hover.send(HoverPhase::ended());
    world.scheduler.advance(1.1);
    mouse = { over.x() + 2, 1080 - over.y() };
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    ASSERT_EQ(dock.previewApplicationID(), QStringLiteral("com.apple.Safari"));
    mouse = { 3, 3 };
    hover.send(HoverPhase::ended());
    // 0.2 s is short of the 0.35 s grace; the second step makes 0.4 s and passes it.
    world.scheduler.advance(0.2);
    EXPECT_EQ(dock.previewApplicationID(), QStringLiteral("com.apple.Safari")) << "not before 0.35 s";
    world.scheduler.advance(0.2);
    EXPECT_FALSE(dock.previewApplicationID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
}
