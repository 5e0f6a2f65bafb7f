/*
 * Checks how app actions are carried out against simulated applications, scripts, key events and
 * an accessibility tree. perform starts an action, the scheduler is advanced until it ends, and
 * the outcome is read from messages, errors and busy, which are keyed by the application's
 * identifier. Depending on the action and the application, the work goes through a posted
 * shortcut, a script, a press on a menu item, or several of these. One action runs per application
 * at a time, and none starts while the gate is suspended.
 */
#include "AutomationFixture.h"

#include "model/DockApplication.h"
#include "system/workspace/ApplicationActionService.h"
#include "system/workspace/MenuPresser.h"

using namespace morvick;
using A = ApplicationActionService::Action;
using D = ScriptDescriptor;

namespace {

class ApplicationActionServiceTest : public test::AutomationFixture {
protected:
    // install must have registered the bundle identifier beforehand, because the path is read from
    // the desktop's entry for it. The id is set to the same string, which is why tests can look up
    // results by bundle identifier.
    DockApplication application(const QString& bundleIdentifier)
    {
        const auto* installed = desktop().installedApplication(bundleIdentifier);
        DockApplication app;
        app.url = QUrl::fromLocalFile(installed->path);
        app.bundleIdentifier = bundleIdentifier;
        app.id = bundleIdentifier;
        return app;
    }
    // A menu bar with one menu holding the given items.
    QList<AXElement> menus(int pid, const QString& menuTitle, const QStringList& items)
    {
        const AXElement app = axWorld.hasApplication(pid) ? AXElement::application(pid) : axWorld.addApplication(pid);
        const AXElement bar = axWorld.add(app, QStringLiteral("AXMenuBar"));
        axWorld.set(app, QStringLiteral("AXMenuBar"), bar);
        const AXElement menu = axWorld.add(axWorld.add(bar, QStringLiteral("AXMenuBarItem"), menuTitle),
                                           QStringLiteral("AXMenu"), menuTitle);
        QList<AXElement> elements;
        for (const QString& title : items) {
            elements.append(axWorld.add(menu, QStringLiteral("AXMenuItem"), title));
            // Gives the item a press action, so that pressing it is recorded in performedActions.
            axWorld.setAction(elements.last(), QStringLiteral("AXPress"));
        }
        return elements;
    }
    // Two seconds cover the longest wait here, the repeated search for the Organizer window, which
    // gives up after about one second.
    void settle() { scheduler().advance(2.0); }

    ApplicationActionService service {{platform.workspace(), ax, platform.keyEvents(), host, consent, gate, scheduler()}};
};

} // namespace

TEST_F(ApplicationActionServiceTest, CatalogueOfActions)
{
    const auto& all = ApplicationActionService::allActions();
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.first(), A::build);
    EXPECT_EQ(all.last(), A::privateWindow);
    // Raw values must survive a round trip. They are case sensitive: build is known, but Build,
    // tried at the end, is not.
    for (const A action : all)
        EXPECT_EQ(ApplicationActionService::actionFromRawValue(ApplicationActionService::rawValue(action)), action);
    EXPECT_EQ(ApplicationActionService::rawValue(A::resume), QStringLiteral("resume"));
    EXPECT_EQ(ApplicationActionService::title(A::organizer), QStringLiteral("Open Archives"));
    EXPECT_EQ(ApplicationActionService::symbolName(A::test), QStringLiteral("checkmark.diamond"));
    EXPECT_FALSE(ApplicationActionService::actionFromRawValue(u"Build"));
}

TEST_F(ApplicationActionServiceTest, BrowserShortcutUsesTheLayoutKeyAndFallsBackToTheMenu)
{
    const QString chrome = QStringLiteral("com.google.Chrome");
    const int pid = install(chrome, QStringLiteral("Google Chrome"));
    // The menu item is there from the start, so the first two runs also show that it is left alone
    // while the shortcut can be posted.
    const auto items = menus(pid, QStringLiteral("File"), {QStringLiteral("New Incognito Window")});

    service.perform(A::privateWindow, application(chrome));
    settle();
    EXPECT_EQ(service.messages().value(chrome), QStringLiteral("New Private Window \u2713"));
    const auto posted = platform.simKeyEvents().postedEvents();
    // One press is a key down followed by a key up. Code 45 is where the US layout has the letter
    // n.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0], (SimKeyEvents::PostedEvent {pid, 45, true, KeyModifier::command | KeyModifier::shift}));
    EXPECT_FALSE(posted[1].keyDown);
    EXPECT_TRUE(axWorld.performedActions().isEmpty());

    // A layout where the key sits elsewhere posts that key.
    auto layout = SimKeyEvents::usLayout();
    // The layout is looked up for each action, so changing it between two calls is enough to move
    // the shortcut to key 37.
    layout.insert(QStringLiteral("n"), 37);
    platform.simKeyEvents().setLayout(layout);
    platform.simKeyEvents().clearPostedEvents();
    service.perform(A::privateWindow, application(chrome));
    settle();
    // value(0) gives a default event if nothing was posted, so the check fails instead of reading
    // past the end of the list.
    EXPECT_EQ(platform.simKeyEvents().postedEvents().value(0).keyCode, 37);

    // No key for the letter: the menu item is pressed instead.
    layout.remove(QStringLiteral("n"));
    platform.simKeyEvents().setLayout(layout);
    platform.simKeyEvents().clearPostedEvents();
    service.perform(A::privateWindow, application(chrome));
    settle();
    EXPECT_TRUE(platform.simKeyEvents().postedEvents().isEmpty());
    ASSERT_EQ(axWorld.performedActions().size(), 1);
    // The menu is searched by the browser's own wording, New Incognito Window, while the message
    // keeps the action's title.
    EXPECT_EQ(axWorld.performedActions().first().element, items.first());
    EXPECT_EQ(service.messages().value(chrome), QStringLiteral("New Private Window \u2713"));
    EXPECT_TRUE(service.busy().isEmpty());
}

TEST_F(ApplicationActionServiceTest, XcodeRoadsBusyStateAndFailures)
{
    const QString xcode = QStringLiteral("com.apple.dt.Xcode");
    const int pid = install(xcode, QStringLiteral("Xcode"));
    Result<D> answer = D::text(QStringLiteral("App.xcodeproj"));
    // The handler captures answer by reference, so assigning to it later changes what the next
    // script returns without registering a new handler.
    scripts.respond(xcode, [&answer](const QString&) { return answer; });
    int started = 0;
    service.willPerformAction = [&started] { ++started; };

    // Build goes by script, with or without Accessibility; a second request meanwhile is dropped.
    axWorld.setTrusted(false);
    service.perform(A::build, application(xcode));
    // The build is still pending because the scheduler has not moved, so this request is dropped
    // before willPerformAction is called.
    service.perform(A::run, application(xcode));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(service.busy().contains(xcode));
    settle();
    EXPECT_EQ(service.messages().value(xcode), QStringLiteral("Build requested in App.xcodeproj"));
    EXPECT_TRUE(service.busy().isEmpty());

    // Archive needs Accessibility: refused before Xcode is touched.
    service.perform(A::archive, application(xcode));
    settle();
    EXPECT_EQ(service.errors().value(xcode), QStringLiteral("Allow Accessibility access to use app actions."));
    EXPECT_TRUE(service.accessibilityRequired().contains(xcode));
    // A failure also clears the message left by the earlier build, so success and error never
    // stand side by side.
    EXPECT_FALSE(service.messages().contains(xcode));

    // Automation refused: -1743 also marks the application.
    answer = std::unexpected(ScriptHost::scriptError(-1743, QStringLiteral("Not authorized to send Apple events to Xcode.")));
    service.perform(A::test, application(xcode));
    settle();
    // Each outcome replaces the marks of the one before: the Accessibility mark from the archive
    // attempt goes as the Automation mark is set.
    EXPECT_FALSE(service.accessibilityRequired().contains(xcode));
    EXPECT_TRUE(service.automationRequired().contains(xcode));
    EXPECT_EQ(service.errors().value(xcode), QStringLiteral("Not authorized to send Apple events to Xcode."));

    // With two workspaces, the displayed one's window comes forward first; its
    // text goes in as a literal.
    axWorld.setTrusted(true);
    answer = D::missingValue();
    service.xcodeTarget = [] { return ApplicationActionService::XcodeTarget {QStringLiteral("W\"1\\"), true}; };
    // The title is not the English one, yet the item must still be found, so the search cannot
    // rest on the word Pause alone.
    const auto pauseItem = menus(pid, QStringLiteral("Debug"), {QStringLiteral("Pausar")});
    service.perform(A::pause, application(xcode));
    settle();
    EXPECT_TRUE(scripts.sources().last().contains(
        QStringLiteral("if ((file of document of win) as text) is \"W\\\"1\\\\\" then")));
    EXPECT_EQ(service.messages().value(xcode), QStringLiteral("Pause \u2713"));
    EXPECT_EQ(axWorld.performedActions().last().element, pauseItem.first());

    // Nothing happens while the desktop is inactive.
    gate.setSuspended(true);
    service.perform(A::pause, application(xcode));
    EXPECT_TRUE(service.busy().isEmpty());
    // The four are build, archive, test and the first pause. The refused archive counts, because
    // the callback runs before the Accessibility check; the dropped run and the pause under a
    // suspended gate do not.
    EXPECT_EQ(started, 4);
}

TEST_F(ApplicationActionServiceTest, OrganizerSelectsTheArchivesRow)
{
    const QString xcode = QStringLiteral("com.apple.dt.Xcode");
    const int pid = install(xcode, QStringLiteral("Xcode"));
    menus(pid, QStringLiteral("Window"), {QStringLiteral("Organizer")});
    const AXElement app = AXElement::application(pid);
    const AXElement window = axWorld.add(app, QStringLiteral("AXWindow"), QStringLiteral("Organizer"));
    axWorld.set(window, QStringLiteral("AXIdentifier"), QStringLiteral("IDEOrganizerWindow"));
    axWorld.set(app, QStringLiteral("AXWindows"), QList<AXElement> {window});
    // The label lies deep in the tree: outline, row, cell, static text. The service has to find
    // the text by its AXValue and then act on the row around it.
    const AXElement row = axWorld.add(axWorld.add(window, QStringLiteral("AXOutline")), QStringLiteral("AXRow"));
    const AXElement text = axWorld.add(axWorld.add(row, QStringLiteral("AXCell")), QStringLiteral("AXStaticText"));
    axWorld.set(text, QStringLiteral("AXValue"), QStringLiteral("Archives"));
    axWorld.setSettable(row, QStringLiteral("AXSelected"));
    // The press retitles the window, imitating the Organizer as it switches to its Archives
    // section.
    axWorld.setAction(row, QStringLiteral("AXPress"),
                      [&] { axWorld.set(window, QStringLiteral("AXTitle"), QStringLiteral("Archives")); });
    axWorld.add(window, QStringLiteral("AXButton"), QStringLiteral("Archives")); // not a static text: never pressed

    service.perform(A::organizer, application(xcode));
    settle();
    EXPECT_EQ(service.messages().value(xcode), QStringLiteral("Open Archives \u2713"));
    EXPECT_EQ(axWorld.performedActions().last().element, row);

    // No Organizer window at all: twelve attempts, then the failure.
    axWorld.set(app, QStringLiteral("AXWindows"), QList<AXElement> {});
    service.perform(A::organizer, application(xcode));
    // 0.08 * 11 + 0.05 is 0.93 s, just short of twelve intervals of 0.08 s (0.96 s), so the
    // service must still be trying. An earlier end would mean fewer attempts.
    scheduler().advance(0.08 * 11 + 0.05);
    EXPECT_TRUE(service.busy().contains(xcode));
    settle();
    EXPECT_EQ(service.errors().value(xcode), QStringLiteral("The Archives section is unavailable in Xcode."));
}
