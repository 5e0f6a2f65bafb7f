/*
 * Runs the menu search, the press and the cached state queries against a simulated accessibility
 * tree with a manual clock. The tests build an application element with a menu bar, then search it
 * directly, press through a process id, or ask for an item's state through a bundle identifier.
 * The found items and the search times live in static caches of MenuPresser, so they outlast a
 * single call and are shared by the tests. Time moves only when a test advances the scheduler,
 * which makes the search interval exact.
 */
#include "AutomationFixture.h"

#include "system/workspace/ApplicationActionService.h"
#include "system/workspace/MenuPresser.h"

using namespace morvick;

namespace {

// The caches are emptied on both sides of a test: before, so that counts start at zero, and after,
// so that elements of a simulated world that is gone do not reach the next user of MenuPresser.
class MenuPresserTest : public test::AutomationFixture {
protected:
    void SetUp() override { MenuPresser::resetCaches(); }
    void TearDown() override { MenuPresser::resetCaches(); }

    // An application with a menu bar: menus of items, optionally nested.
    AXElement menuBar(int pid)
    {
        const AXElement app = axWorld.addApplication(pid, QStringLiteral("App"));
        const AXElement bar = axWorld.add(app, QStringLiteral("AXMenuBar"));
        // The bar is linked twice, as a child of the application and as its AXMenuBar attribute,
        // the way a macOS application exposes it.
        axWorld.set(app, QStringLiteral("AXMenuBar"), bar);
        return bar;
    }
    // Builds the two levels of a real menu, a bar item and the menu under it, both with the same
    // title. An item added to the result therefore sits three levels below the bar.
    AXElement menu(const AXElement& bar, const QString& title)
    {
        const AXElement barItem = axWorld.add(bar, QStringLiteral("AXMenuBarItem"), title);
        return axWorld.add(barItem, QStringLiteral("AXMenu"), title);
    }
    AXElement item(const AXElement& parent, const QString& title)
    {
        const AXElement element = axWorld.add(parent, QStringLiteral("AXMenuItem"), title);
        axWorld.setAction(element, QStringLiteral("AXPress"));
        return element;
    }
    // Searches from depth 0 with a deadline 0.2 seconds ahead. The budget is a copy here, so what
    // the search uses up does not reach the caller; a test that wants to see the rest calls
    // findMenuItem itself.
    std::optional<AXElement> find(const AXElement& start, const QString& title, int budget = 600)
    {
        return MenuPresser::findMenuItem(ax, scheduler().clock(), start, {title}, 0, budget,
                                         scheduler().clock().uptimeSeconds() + 0.2);
    }
    int pressedCount()
    {
        int count = 0;
        for (const auto& action : axWorld.performedActions())
            count += action.action == QLatin1String("AXPress");
        return count;
    }
};

} // namespace

TEST_F(MenuPresserTest, SearchHonoursRoleOrderDepthAndBudget)
{
    const AXElement bar = menuBar(500);
    const AXElement product = menu(bar, QStringLiteral("Build")); // a menu titled like the item
    const AXElement first = item(product, QStringLiteral("Build"));
    item(menu(bar, QStringLiteral("Other")), QStringLiteral("Build"));
    // The bar item and the menu titled Build come before the item but have other roles, so they do
    // not match. Of the two real items the one in the earlier menu wins.
    EXPECT_EQ(find(bar, QStringLiteral("Build")), first);

    // Seven levels below the start are searched, eight are not.
    AXElement parent = bar;
    // Six groups go in at depths 1 to 6, so Deep lands at depth 7 and is found. The extra group
    // takes depth 7 as well, which puts Deeper at depth 8, out of reach.
    for (int depth = 1; depth < 7; ++depth)
        parent = axWorld.add(parent, QStringLiteral("AXGroup"));
    const AXElement deep = item(parent, QStringLiteral("Deep"));
    EXPECT_EQ(find(bar, QStringLiteral("Deep")), deep);
    const AXElement deeper = axWorld.add(parent, QStringLiteral("AXGroup"));
    item(deeper, QStringLiteral("Deeper"));
    EXPECT_FALSE(find(bar, QStringLiteral("Deeper")));

    // The budget counts every element examined and is shared by the whole search.
    int budget = 5;
    // Five elements are used up before Deep is reached, so the search gives up although the item
    // exists. The count is passed by reference and ends at exactly 0, not below.
    EXPECT_FALSE(MenuPresser::findMenuItem(ax, scheduler().clock(), bar, {QStringLiteral("Deep")}, 0, budget,
                                           scheduler().clock().uptimeSeconds() + 0.2));
    EXPECT_EQ(budget, 0);
    // A deadline already passed finds nothing.
    budget = 600;
    // The deadline equals the current time, and that already counts as passed. The same title was
    // found above with time left, so only the deadline can be the cause.
    EXPECT_FALSE(MenuPresser::findMenuItem(ax, scheduler().clock(), bar, {QStringLiteral("Build")}, 0, budget,
                                           scheduler().clock().uptimeSeconds()));
}

// Each failure has its own message: the item is there but disabled, no item has the title, the
// item is found but will not take the press, or the application has no menu bar at all.
TEST_F(MenuPresserTest, PressReportsEachFailure)
{
    const AXElement bar = menuBar(501);
    const AXElement window = menu(bar, QStringLiteral("Janela"));
    const AXElement organizer = item(window, QStringLiteral("Organizer"));
    const AXElement disabled = item(menu(bar, QStringLiteral("Product")), QStringLiteral("Archive"));
    axWorld.set(disabled, QStringLiteral("AXEnabled"), false);
    const AXElement broken = axWorld.add(menu(bar, QStringLiteral("File")), QStringLiteral("AXMenuItem"), QStringLiteral("Test"));
    axWorld.setAction(broken, QStringLiteral("AXOther")); // offers no press
    const auto& clock = scheduler().clock();

    ASSERT_TRUE(MenuPresser::press(ax, clock, 501, {QStringLiteral("Organizer")}, true));
    EXPECT_EQ(axWorld.performedActions().last(), (SimAccessibilityWorld::PerformedAction {organizer, QStringLiteral("AXPress")}));
    // Gives an empty text on success, so a press that wrongly succeeds fails the comparison with
    // the expected message.
    const auto message = [&](const QString& title) {
        const auto result = MenuPresser::press(ax, clock, 501, {title}, false);
        return result ? QString() : result.error().message;
    };
    EXPECT_EQ(message(QStringLiteral("Archive")), QStringLiteral("This action is disabled in the current app window."));
    EXPECT_EQ(message(QStringLiteral("Missing")), QStringLiteral("This action is unavailable in the current app window."));
    EXPECT_EQ(message(QStringLiteral("Test")), QStringLiteral("The app could not perform this action."));
    axWorld.addApplication(502);
    const auto noMenu = MenuPresser::press(ax, clock, 502, {QStringLiteral("Build")}, false);
    EXPECT_EQ(noMenu.error(), (Error {QStringLiteral("Morvick.AppActions"), 1, QStringLiteral("The app menu is unavailable.")}));
}

// Follows one item through its life: absent, found by a search, answered from the cache, then
// gone. A missing answer (nullopt) is kept apart from false, which means the item was found and is
// disabled.
TEST_F(MenuPresserTest, StateQueriesUseTheCacheAndSearchAtMostEveryThirtySeconds)
{
    const int pid = install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
    const AXElement bar = menuBar(pid);
    const AXElement debug = menu(bar, QStringLiteral("Debug"));
    const auto state = [&](ApplicationActionService::Action action) {
        return ApplicationActionService::menuItemState(ax, platform.workspace(), scheduler().clock(), action,
                                                       QStringLiteral("com.apple.dt.Xcode"));
    };
    using A = ApplicationActionService::Action;

    // Nothing found: no answer, and no new search for 30 seconds.
    EXPECT_EQ(state(A::pause), std::nullopt);
    // The item exists from here on, but the failed search at 0 seconds holds back the next one. At
    // 29 seconds there is still no answer; at exactly 30 the search runs and finds the item
    // disabled.
    const AXElement pause = item(debug, QStringLiteral("Pause"));
    axWorld.set(pause, QStringLiteral("AXEnabled"), false);
    scheduler().advance(29);
    EXPECT_EQ(state(A::pause), std::nullopt);
    scheduler().advance(1);
    EXPECT_EQ(state(A::pause), false);
    EXPECT_EQ(MenuPresser::cachedMenuItems(pid), QList<AXElement> {pause});

    // Cached items answer at once, without a search.
    axWorld.set(pause, QStringLiteral("AXEnabled"), true);
    // The limit of three accessibility calls shows that the tree was not walked again, while the
    // new answer shows that the enabled state is read live and only the element is cached.
    const int calls = axWorld.callCount();
    EXPECT_EQ(state(A::pause), true);
    EXPECT_LE(axWorld.callCount() - calls, 3);

    // An item that went away is dropped from the cache.
    axWorld.remove(pause);
    EXPECT_EQ(state(A::pause), std::nullopt);
    EXPECT_TRUE(MenuPresser::cachedMenuItems(pid).isEmpty());
    EXPECT_EQ(state(A::resume), std::nullopt); // Continue is not in the menu: no answer
    EXPECT_EQ(ApplicationActionService::menuItemState(ax, platform.workspace(), scheduler().clock(), A::pause,
                                                      QStringLiteral("com.example.notRunning")),
              std::nullopt);

    QList<AXElement> many;
    for (int i = 0; i < 12; ++i)
        many.append(AXElement::node(99, quint64(i)));
    MenuPresser::storeMenuItems(many, 99);
    // A list keeps its last eight elements: of 0 to 11, the items 4 to 11 remain.
    EXPECT_EQ(MenuPresser::cachedMenuItems(99), many.mid(4));
}

TEST_F(MenuPresserTest, TheCachesEmptyExactlyWhenTheyWouldPassTheirLimits)
{
    // Sixteen processes fit; storing for one of them again keeps them all; a
    // seventeenth empties the element cache before its own list goes in.
    for (int p = 1; p <= MenuPresser::cachedProcessLimit; ++p)
        MenuPresser::storeMenuItems({ AXElement::node(p, 1) }, p);
    // A second store for process 1 leaves one element in its list, not two, and does not count as
    // a further process.
    MenuPresser::storeMenuItems({ AXElement::node(1, 2) }, 1);
    for (int p = 1; p <= MenuPresser::cachedProcessLimit; ++p)
        EXPECT_EQ(MenuPresser::cachedMenuItems(p).size(), 1) << p;
    MenuPresser::storeMenuItems({ AXElement::node(17, 1) }, 17);
    EXPECT_TRUE(MenuPresser::cachedMenuItems(1).isEmpty());
    EXPECT_TRUE(MenuPresser::cachedMenuItems(16).isEmpty());
    EXPECT_EQ(MenuPresser::cachedMenuItems(17).size(), 1);

    // Search times: sixty-four keys fit, a search again under a known key keeps
    // them, the sixty-fifth key empties them before it is recorded.
    const int pid = install(QStringLiteral("com.example.menus"), QStringLiteral("Menus"));
    const AXElement app = axWorld.addApplication(pid, QStringLiteral("Menus"));
    // The menu bar is empty, so no search finds an item and each new key leaves just its search
    // time behind.
    axWorld.set(app, QStringLiteral("AXMenuBar"), axWorld.add(app, QStringLiteral("AXMenuBar")));
    const auto search = [&](int key) {
        return MenuPresser::menuItemState(ax, platform.workspace(), scheduler().clock(),
            QStringLiteral("k%1").arg(key), { QStringLiteral("Missing") },
            QStringLiteral("com.example.menus"));
    };
    for (int key = 1; key <= MenuPresser::searchTimeKeyLimit; ++key)
        EXPECT_EQ(search(key), std::nullopt);
    EXPECT_EQ(MenuPresser::searchTimeCount(), 64);
    // Without this step the query for key 1 would fall inside its interval and not search, so it
    // would prove nothing about recording a known key again.
    scheduler().advance(MenuPresser::stateSearchInterval);
    search(1);
    EXPECT_EQ(MenuPresser::searchTimeCount(), 64);
    search(65);
    EXPECT_EQ(MenuPresser::searchTimeCount(), 1);
}
