/*
 * Builds the simulated world, store, magnifier and dock view that the dock view tests share, and
 * lets each test move time by hand. A test prepares the world, through populate or its own pins,
 * then calls makeView, which hands the view references to the fixture's members and callbacks into
 * them. Three kinds of progress are separate: settle runs Qt's event queue, tick drives the frame
 * clocks, and the world's scheduler is advanced by the tests themselves. An animated change may
 * need all three before its result can be checked.
 */
#pragma once

#include "dock/interaction/DockMagnifier.h"
#include "dock/model/DockStoreTestWorld.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "foundation/FrameClock.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "system/workspace/DockNotificationService.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace morvick::test {

// Lets posted paints and queued calls run.
inline void settle()
{
    // Handling one event can post another, such as a queued call that asks for a repaint, so the
    // queue is run three times.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A dock view over a simulated store: Mail (running, with a badge) and Notes
// pinned with a small spacer between them, Safari running, Xcode recent, one
// app folder, a pinned folder and file, the clipboard entry and the trash.
class DockViewFixture : public ::testing::Test {
protected:
    // Applications are only installed here; nothing is pinned or running and no store is
    // requested, so a test can choose its own pins first.
    DockViewFixture()
    {
        notes = world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
        mail = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        safari = world.install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        xcode = world.install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
        calendar = world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    }

    // Pins, recent applications and launches are set up before makeStore, while the shortcuts and
    // the app folder are added through the store itself.
    void populate()
    {
        world.pin({mail, QUrl(QStringLiteral("morvick-spacer://small/S1")), notes});
        world.defaultsPersistence.saveRecentApplications({xcode});
        world.desktop.launch(QStringLiteral("com.apple.mail"));
        world.desktop.launch(QStringLiteral("com.apple.Safari"));
        folderPath = world.desktop.homeFolder() + QStringLiteral("/Projects");
        filePath = world.file(QStringLiteral("Notes.txt"), "hello");
        QDir().mkpath(folderPath);
        DockStore& store = world.makeStore();
        // This is a copy: the changed field reaches the store only through setPreferences.
        DockPreferences preferences = store.preferences();
        preferences.showRecentApps = true;
        store.setPreferences(preferences);
        store.addShortcuts({QUrl::fromLocalFile(folderPath), QUrl::fromLocalFile(filePath)});
        folder = store.createAppFolder(QStringLiteral("Work"), {safari});
    }

    // The system Dock shows a badge on Mail; the badge service mirrors it.
    void badgeMail(const QString& label)
    {
        // Needs a store already made, by makeStore, populate or makeView, because the last step
        // refreshes that store's badge service. The item is matched to Mail by its URL, not by a
        // title.
        const int pid = world.desktop.launch(QStringLiteral("com.apple.dock"));
        SimAccessibilityWorld& ax = world.desktop.accessibility();
        const AXElement app = ax.addApplication(pid, QStringLiteral("Dock"));
        const AXElement list = ax.add(app, QStringLiteral("AXList"));
        const AXElement item = ax.add(list, QStringLiteral("AXDockItem"));
        ax.set(item, QStringLiteral("AXURL"), mail);
        ax.set(item, QStringLiteral("AXStatusLabel"), label);
        world.store->notificationBadges().refresh();
    }

    // Each call destroys the previous view, so a reference returned earlier must not be used
    // afterwards.
    DockView& makeView(DockPosition position = DockPosition::bottom, QSize panel = QSize(1400, 200),
                       double iconSize = 60, double displayScale = 2)
    {
        // A view made before goes first: it still holds the old magnifier.
        view.reset();
        // An existing store is kept, so preferences and widgets set before this call show in the
        // new view.
        if (!world.store)
            world.makeStore();
        world.desktop.addApplication({QStringLiteral("com.apple.dock"), QStringLiteral("Dock"),
                                      QStringLiteral("System/Library/CoreServices/Dock.app")});
        magnifier = std::make_unique<DockMagnifier>(clock());
        // Both settings callbacks raise the same counter, so settingsShown tells how often
        // settings were asked for, not by which route.
        DockView::Services services{*world.store,
                                    interaction,
                                    *magnifier,
                                    hover,
                                    world.scheduler,
                                    world.platform.images(),
                                    &world.platform.appearance(),
                                    [this] { return clock(); },
                                    [this] { ++settingsShown; },
                                    [this] { return mouse; },
                                    [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); },
                                    [this] { ++settingsShown; }};
        services.cardScreen = cardScreen;
        services.minimizer = minimizer;
        services.cardEvents = cardEvents;
        services.previews = previews;
        // An empty factory is not passed on, which leaves the services' own initial value in
        // place.
        if (dragSessions)
            services.dragSessions = dragSessions;
        view = std::make_unique<DockView>(std::move(services));
        view->resize(panel);
        DockPanelContent content;
        content.iconSize = iconSize;
        content.position = position;
        content.displayScale = displayScale;
        content.fittingScale = 1;
        content.restingSize = Size{100, 100};
        view->setContent(content);
        return *view;
    }

    // The caller owns the clock; the list only watches it, and its entry turns null once the clock
    // is destroyed.
    std::unique_ptr<FrameClock> clock()
    {
        auto made = std::make_unique<ManualFrameClock>();
        clocks << QPointer<ManualFrameClock>(made.get());
        return made;
    }
    void tick(int frames = 1, double dt = 1.0 / 60)
    {
        // All live clocks take one frame before any takes the next, so they stay in step. With the
        // default dt, tick(60) plays one second.
        for (int i = 0; i < frames; ++i)
            for (const auto& c : std::as_const(clocks))
                if (c)
                    c->tick(dt);
    }
    bool anyClockRunning() const
    {
        for (const auto& c : clocks)
            if (c && c->isRunning())
                return true;
        return false;
    }
    QStringList keys() const
    {
        QStringList result;
        for (const auto& node : view->nodes())
            result << node->key;
        return result;
    }
    // The key must name a tile of the current view, for example "app:com.apple.mail".
    const DockTileNode& at(const QString& key) const
    {
        const DockTileNode* node = view->node(key);
        EXPECT_TRUE(node) << key.toStdString();
        return *node;
    }
    QPointF centre(const QString& key) const { return at(key).frame.center(); }

    // Members are destroyed in reverse order, so the view goes before the magnifier, hover router,
    // interaction state and world it was given.
    DockStoreTestWorld world;
    DockInteractionState interaction;
    DockHoverRouter hover;
    std::unique_ptr<DockMagnifier> magnifier;
    std::unique_ptr<DockView> view;
    QList<QPointer<ManualFrameClock>> clocks;
    // Measured up from the bottom of the 1080-high desktop: a test turns a y of 100 from the top
    // into 1080 - 100 = 980. The view reads it through a callback, so a new value counts without
    // another makeView.
    Point mouse;
    // Where cards may stand; none: Qt's screens.
    std::function<std::optional<Rect>(const Rect&)> cardScreen;
    int settingsShown = 0;
    // Window services handed to the view when set before makeView.
    DockWindowMinimizer* minimizer = nullptr;
    DockCardEvents* cardEvents = nullptr;
    WindowPreviewService* previews = nullptr;
    DockDragSessionFactory dragSessions;
    QUrl notes, mail, safari, xcode, calendar;
    // Empty until populate runs, as is the folder below.
    QString folderPath, filePath;
    std::optional<DockAppFolder> folder;
};

} // namespace morvick::test
