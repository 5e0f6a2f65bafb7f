/*
 * Exercises the entry lists behind the menus of dock tiles, shortcuts and the Trash, and their
 * conversion into a real QMenu. The fixture builds a store over a simulated desktop with a few
 * installed and pinned applications; its tests change that world, ask the builder functions for
 * entries, compare titles, then run an entry's action and look for the effect in the store or a
 * service. A list of entries is a snapshot, so the tests build a new one after a change instead of
 * reading the old one again. The closing part needs no fixture: it checks constructors at compile
 * time and popup behaviour on live menus.
 */
#include "dock/interaction/DockTileMenuEntries.h"
#include "dock/interaction/ui/DockMenus.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/files/TrashService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/apps/SimApplications.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <type_traits>

using namespace morvick;
using namespace morvick::test;

namespace {

// Shows a separator as a dash whatever title it carries, so one list comparison checks the order
// of the entries and their grouping together.
QStringList titles(const QList<DockMenuEntry>& entries)
{
    QStringList result;
    for (const DockMenuEntry& entry : entries)
        result << (entry.separator ? QStringLiteral("—") : entry.title);
    return result;
}

// Gives the first entry with that title, or null if there is none. The pointer leads into the
// caller's list, so that list has to be kept in a variable for as long as the entry is used.
const DockMenuEntry* named(const QList<DockMenuEntry>& entries, const QString& title)
{
    for (const DockMenuEntry& entry : entries)
        if (entry.title == title)
            return &entry;
    return nullptr;
}

struct TileMenus : ::testing::Test {
    DockStoreTestWorld world;
    QUrl music, notes, finder, spotify, calendar, terminal;
    // A fixed moment handed to the builders, so that what counts as a meeting due soon does not
    // depend on the clock of the machine running the tests.
    QDateTime now = QDateTime(QDate(2025, 3, 3), QTime(10, 0));

    TileMenus()
    {
        // The order matters: install returns the URLs that pin takes, and the store is made last,
        // over a world that already holds the pins.
        music = world.install(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
        notes = world.install(QStringLiteral("com.example.Plain"), QStringLiteral("Plain"));
        finder = world.install(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
        spotify = world.install(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify"));
        calendar = world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
        world.pin({music, notes, finder, spotify, calendar});
        world.makeStore();
    }

    // Builds the entries afresh from the present state of the world. Without a second argument the
    // callback is an empty function, and then the menu has no "Show Controls".
    QList<DockMenuEntry> menu(const QString& id, std::function<void()> showControls = {})
    {
        return makeApplicationMenuEntries(world.application(id), *world.store, std::move(showControls), now);
    }
};

} // namespace

TEST_F(TileMenus, ARunningMediaApplicationWithWidgetsAndWindows)
{
    // The process id ties the accessibility element below to this launch; without it the window
    // would belong to no running application.
    const int pid = world.desktop.launch(QStringLiteral("com.apple.Music"));
    SimAccessibilityWorld& ax = world.desktop.accessibility();
    const AXElement app = ax.addApplication(pid, QStringLiteral("Music"));
    const AXElement window = ax.add(app, QStringLiteral("AXWindow"), QStringLiteral("Library"));
    ax.set(window, QStringLiteral("AXSubrole"), QStringLiteral("AXStandardWindow"));
    // The window goes into the application's AXWindows list by a call of its own, besides being
    // added under the application element.
    ax.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{window}));
    // The launch happened after the store was made, so the store is told to look again before a
    // menu is built.
    world.store->refreshApplications();
    int shown = 0;
    // The entries keep a callback that refers to the local counter, so the counter is declared
    // first and outlives them.
    const QList<DockMenuEntry> entries = menu(QStringLiteral("com.apple.Music"), [&shown] { ++shown; });
    // The full list pins down the order of the parts: widget, media, windows, then opening and
    // options, then hiding and quitting, with one separator between neighbours.
    EXPECT_EQ(titles(entries),
              (QStringList{"Show Controls", "Widget Type", "Keep widget active when app is closed", "—", "Play or Pause",
                           "Next Track", "Previous Track", "—", "Windows", "Minimize All Windows",
                           "Restore All Windows", "Close All Windows", "Bring All Windows Here", "—", "Open", "Options",
                           "—", "Hide", "Hide Others", "Quit", "Force Quit"}));
    named(entries, "Show Controls")->action();
    EXPECT_EQ(shown, 1);
    const DockMenuEntry* widgets = named(entries, "Widget Type");
    // Stops the test here if there are no children, since front() and the index 1 used further
    // down need them.
    ASSERT_FALSE(widgets->children.isEmpty());
    EXPECT_EQ(widgets->children.front().title, "Icon (Default)");
    EXPECT_TRUE(widgets->children.front().checked) << "no widget chosen";
    EXPECT_EQ(titles(named(entries, "Options")->children),
              (QStringList{"Keep in Dock", "Show in Finder", "—", "Move Backward", "Move Forward"}));
    EXPECT_TRUE(named(entries, "Options")->children.front().checked) << "pinned";
    EXPECT_EQ(titles(named(entries, "Windows")->children), QStringList{"Library"});

    // Choosing a widget kind checks it the next time.
    widgets->children[1].action();
    // The earlier list still shows the old check marks; only a new build reads the choice back
    // from the store.
    const QList<DockMenuEntry> again = menu(QStringLiteral("com.apple.Music"));
    EXPECT_FALSE(named(again, "Widget Type")->children.front().checked);
    EXPECT_TRUE(named(again, "Widget Type")->children[1].checked);
    EXPECT_EQ(titles(again).front(), "Widget Type") << "no Show Controls without its action";

    // Media commands go to the player (followed since its widget shows)
    // through the media service, which waits for it to settle.
    SimApplications players(world.desktop, world.desktop.scripting(), world.desktop.accessibility());
    players.install();
    ASSERT_TRUE(world.store->media().connected().contains(QStringLiteral("com.apple.Music")));
    // The state is read before the command, so the check below holds whether the simulated player
    // starts out playing or paused.
    const bool wasPlaying = players.player(QStringLiteral("com.apple.Music")).playing;
    // This entry was built before the simulated players were installed, so its action has to find
    // the player when it runs, not when the menu was made.
    named(entries, "Play or Pause")->action();
    EXPECT_TRUE(world.store->media().isCommanding(QStringLiteral("com.apple.Music")));
    EXPECT_NE(players.player(QStringLiteral("com.apple.Music")).playing, wasPlaying);
    // The scheduler belongs to the test world and is moved on by hand, so the settle delay passes
    // without any real waiting.
    world.scheduler.advance(MediaPlaybackService::commandSettleDelay);
    EXPECT_FALSE(world.store->media().isCommanding(QStringLiteral("com.apple.Music")));

    // Without Accessibility trust the window part asks for it.
    world.desktop.permissions().accessibilityTrusted = false;
    // Only the permission changed, so a rebuild alone is enough: the entry asking for access
    // stands in place of the "Windows" submenu.
    const QList<DockMenuEntry> untrusted = menu(QStringLiteral("com.apple.Music"));
    EXPECT_TRUE(titles(untrusted).contains("Allow Window Controls"));
    EXPECT_FALSE(titles(untrusted).contains("Windows"));
}

TEST_F(TileMenus, WhatOtherApplicationsGet)
{
    // No widget kinds: no widget part, no separator before the rest.
    EXPECT_EQ(titles(menu(QStringLiteral("com.example.Plain"), [] {})), (QStringList{"Open", "Options"}));
    // Not running: no media entries, no windows, no final part.
    const QStringList music = titles(menu(QStringLiteral("com.apple.Music")));
    // Each test gets its own fixture, so Music is installed and pinned here but was not launched,
    // unlike in the test before.
    EXPECT_FALSE(music.contains("Play or Pause"));
    EXPECT_FALSE(music.contains("Quit"));
    // Finder, running or not, is never hidden or quit from the dock.
    world.desktop.launch(QStringLiteral("com.apple.finder"));
    world.store->refreshApplications();
    const QStringList finderMenu = titles(menu(QStringLiteral("com.apple.finder")));
    // Each title is checked on its own and added to the message, so a failure says which of the
    // four slipped in.
    for (const char* title : {"Hide", "Hide Others", "Quit", "Force Quit"})
        EXPECT_FALSE(finderMenu.contains(title)) << title;

    // "Keep widget active" is on for everything but Spotify; choosing it
    // stores the opposite of what showed.
    const QList<DockMenuEntry> musicEntries = menu(QStringLiteral("com.apple.Music"));
    const DockMenuEntry* keepMusic = named(musicEntries, "Keep widget active when app is closed");
    // named returns null for a missing title, so the test stops here instead of reading through a
    // null pointer.
    ASSERT_TRUE(keepMusic);
    EXPECT_TRUE(keepMusic->checked);
    const QList<DockMenuEntry> spotifyMenu = menu(QStringLiteral("com.spotify.client"));
    const DockMenuEntry* keepSpotify = named(spotifyMenu, "Keep widget active when app is closed");
    ASSERT_TRUE(keepSpotify);
    EXPECT_FALSE(keepSpotify->checked);
    // The entry showed unchecked, so choosing it stores true. The next line dereferences the
    // setting, which relies on the action having given it a value.
    keepSpotify->action();
    EXPECT_TRUE(*world.store->itemConfiguration(world.application(QStringLiteral("com.spotify.client"))).keepActiveWhenClosed);

    // Keep in Dock unpins a pinned application.
    const QList<DockMenuEntry> plain = menu(QStringLiteral("com.example.Plain"));
    // The inner lookup yields a submenu whose children live inside the local list, so the pointer
    // from the outer lookup stays good while the action runs.
    named(named(plain, "Options")->children, "Keep in Dock")->action();
    EXPECT_FALSE(world.store->pinnedURLs().contains(notes));
}

TEST_F(TileMenus, TheCalendarOffersTheMeetingTheCountdownShows)
{
    CalendarEventsService& calendar = world.store->calendar();
    // Makes an event of half an hour, placed in minutes from the fixed time; a negative offset
    // means it has begun. With -5 it runs from 9:55 to 10:25.
    auto event = [this](const QString& title, int startMinutes, std::optional<MeetingLink> link) {
        CalendarEventSummary summary;
        summary.title = title;
        summary.start = now.addSecs(startMinutes * 60);
        summary.end = summary.start.addSecs(1800);
        summary.meeting = std::move(link);
        return summary;
    };
    const MeetingLink link{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};
    // The event has a link and starts in ten minutes, so the only thing keeping it out of the next
    // menu is the missing authorization. Its title is left empty to bring out the substitute name
    // checked below.
    calendar.setEvents({event(QString(), 10, link)});
    // Without calendar access: nothing.
    EXPECT_EQ(titles(menu(QStringLiteral("com.apple.iCal"))).front(), "Widget Type");
    calendar.setAuthorized(true);
    const QList<DockMenuEntry> entries = menu(QStringLiteral("com.apple.iCal"));
    // Two entries are taken so that the separator setting the meeting off from the widget part is
    // checked too.
    EXPECT_EQ(titles(entries).mid(0, 2), (QStringList{QString::fromUtf8("Join “Untitled event”"), "—"}));
    // Only the event the countdown picks counts: the first, without a link.
    calendar.setEvents({event(QStringLiteral("Stand-up"), 2, std::nullopt), event(QStringLiteral("Review"), 12, link)});
    // Both events are near, at 10:02 and 10:12. The earlier one is picked and has no link, so no
    // Join entry appears, even though the later one has one.
    EXPECT_EQ(titles(menu(QStringLiteral("com.apple.iCal"))).front(), "Widget Type");
    // Nothing due within fifteen minutes.
    calendar.setEvents({event(QStringLiteral("Later"), 16, link)});
    // The start is at 10:16, one minute past the limit. The builder is called directly here, so
    // the empty result itself is checked, not just a missing title.
    EXPECT_FALSE(makeMeetingMenuEntry(*world.store, now));
    calendar.setEvents({event(QStringLiteral("Running"), -5, link)});
    EXPECT_TRUE(makeMeetingMenuEntry(*world.store, now)) << "an event in progress";
}

TEST_F(TileMenus, ShortcutMenusOfferFinderOnlyForFiles)
{
    DockStore& store = *world.store;
    const QString file = world.file(QStringLiteral("Notes.txt"));
    store.addShortcuts({QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.com/page"))});
    // The indexes 0 and 1 below rely on both shortcuts having been taken, in the order given.
    ASSERT_EQ(store.shortcuts().size(), 2);
    EXPECT_EQ(titles(makeShortcutMenuEntries(store.shortcuts()[0], store)),
              (QStringList{"Open", "Show in Finder", "—", "Remove from Dock"}));
    const QList<DockMenuEntry> link = makeShortcutMenuEntries(store.shortcuts()[1], store);
    EXPECT_EQ(titles(link), (QStringList{"Open", "—", "Remove from Dock"})) << "a web link has no file to show";
    named(link, "Remove from Dock")->action();
    EXPECT_EQ(store.shortcuts().size(), 1);
}

TEST_F(TileMenus, PopulatedMenusKeepEveryEntrysState)
{
    int chosen = 0;
    // The last two arguments of item are the check mark and whether the entry is enabled: "On" is
    // checked and enabled, "Off" is neither.
    QList<DockMenuEntry> children = {DockMenuEntry::item(QStringLiteral("On"), [&chosen] { ++chosen; }, true),
                                     DockMenuEntry::item(QStringLiteral("Off"), [&chosen] { ++chosen; }, false, false)};
    DockMenuEntry separator = DockMenuEntry::divider();
    separator.title = QStringLiteral("ignored");
    // The actions that must not run add 100 and 1000, while the ordinary ones add 1, so a wrong
    // total tells which of them ran.
    separator.action = [&chosen] { chosen += 100; };
    DockMenuEntry parent = DockMenuEntry::submenu(QStringLiteral("Parent"), children);
    parent.action = [&chosen] { chosen += 1000; };
    QMenu menu;
    populateMenu(&menu, {parent, separator, DockMenuEntry::item(QStringLiteral("Open"), [&chosen] { ++chosen; })});
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_TRUE(menu.actions()[1]->text().isEmpty());
    QMenu* submenu = menu.actions()[0]->menu();
    ASSERT_TRUE(submenu);
    EXPECT_TRUE(submenu->actions()[0]->isChecked());
    EXPECT_FALSE(submenu->actions()[1]->isEnabled()) << "never enabled automatically";
    menu.actions()[0]->trigger();
    menu.actions()[1]->trigger();
    EXPECT_EQ(chosen, 0) << "neither a parent nor a separator runs its action";
    // The entry in the submenu and the plain one add 1 each, which makes the 2 expected below.
    submenu->actions()[0]->trigger();
    menu.actions()[2]->trigger();
    EXPECT_EQ(chosen, 2);
    EXPECT_NE(DockMenuEntry::divider().id, DockMenuEntry::divider().id) << "every build gets fresh ids";
}

TEST_F(TileMenus, TheTrashMenuOffersEmptyingOnlyWhenItMayHelp)
{
    DockStore& store = *world.store;
    TrashService& trash = store.trash();
    // The service knows the Trash only as of its last refresh, so one comes before the first check
    // and another after the file is put there.
    trash.requestRefresh(true);
    ASSERT_TRUE(trash.readable());
    // Builds a new menu at every call, since the enabled state is set while building. The menu
    // gets no parent, so the unique pointer deletes it; emptying is expected as its last action.
    auto emptyEntry = [&trash]() {
        std::unique_ptr<QMenu> menu(makeTrashMenu([] {}, trash, [] {}, nullptr));
        return menu->actions().last()->isEnabled();
    };
    EXPECT_FALSE(emptyEntry()) << "known empty";
    world.file(QStringLiteral(".Trash/old.txt"));
    trash.requestRefresh(true);
    ASSERT_TRUE(trash.isFull());
    EXPECT_TRUE(emptyEntry());

    // Emptying asks first, and erases only when confirmed.
    AlertRequest asked;
    int announced = 0;
    // The first callback answers the question, and false declines. The second is still called
    // once, as the count below shows, so it does not mean that anything was erased.
    trash.confirmAndEmpty([&asked](const AlertRequest& question) { asked = question; return false; },
                          [&announced] { ++announced; });
    EXPECT_EQ(asked.messageText, "Are you sure you want to permanently erase the items in the Trash?");
    EXPECT_EQ(asked.informativeText, QString::fromUtf8("You can\u2019t undo this action."));
    EXPECT_EQ(asked.buttons, (QStringList{"Empty Trash", "Cancel"}));
    // The index counts into the buttons above: 0 is "Empty Trash" and 1 is "Cancel".
    EXPECT_EQ(asked.destructiveButton, 0) << "the first button erases, and says so";
    EXPECT_EQ(asked.iconName, "user-trash-full");
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(trash.isFull());
    // This time the answer is yes and the second callback is left out. The checks follow directly,
    // so the erasing has to be finished when the call returns.
    trash.confirmAndEmpty([](const AlertRequest&) { return true; });
    EXPECT_FALSE(trash.isFull());
    EXPECT_FALSE(trash.emptying());
}

// Construction paths the menus never use do not exist.
static_assert(!std::is_default_constructible_v<ActionMenuItem>);
// A broken rule here stops the build, not a test run. The trait also answers false for a
// constructor that exists but is not accessible.
static_assert(!std::is_constructible_v<ActionMenuItem, QObject*>);
static_assert(!std::is_constructible_v<ActionMenuItem, QString, QObject*>);
static_assert(!std::is_default_constructible_v<TrackingDockMenu>);
static_assert(!std::is_constructible_v<TrackingDockMenu, QString>);
static_assert(!std::is_constructible_v<TrackingDockMenu, QWidget*>);
static_assert(!std::is_default_constructible_v<DockMenuView>);

// A menu without entries never stands as an invisible popup eating the next click.
TEST(DockMenuPopUp, AMenuWithoutEntriesIsNotShown)
{
    // The QPointer turns null when the menu is deleted, which lets the test see that popUpDockMenu
    // disposes of a menu it was given.
    QPointer<QMenu> empty(new QMenu);
    popUpDockMenu(empty, QPoint(100, 100));
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(empty.isNull()) << "it is let go";

    QPointer<QMenu> menu(new QMenu);
    menu->addAction(QStringLiteral("Open"));
    popUpDockMenu(menu, QPoint(100, 100));
    EXPECT_EQ(QApplication::activePopupWidget(), menu.data());
    // Closing does not have to delete the menu at once, so the next line runs the event loop until
    // it is gone.
    menu->close();
    QTRY_VERIFY(menu.isNull());
}
