#include "integrations/developer/XcodeSession.h"
#include "integrations/developer/ui/XcodeViews.h"

#include "foundation/Clock.h"
#include "model/DockApplication.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"
#include "platform/sim/apps/SimXcode.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ApplicationActionService.h"
#include "support/TestSupport.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Xcode on the simulated desktop with two projects, and the session that
// follows it.
struct SimulatedXcode : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    SimXcode xcode{desktop.accessibility(), scheduler};
    const QString id = QString::fromLatin1(XcodeSession::bundleIdentifier);
    int pid = 0;
    std::unique_ptr<XcodeSession> session;

    SimulatedXcode()
    {
        SimInstalledApplication application;
        application.bundleIdentifier = id;
        application.name = QStringLiteral("Xcode");
        desktop.addApplication(application);
        SimInstalledApplication other;
        other.bundleIdentifier = QStringLiteral("com.example.editor");
        other.name = QStringLiteral("Editor");
        desktop.addApplication(other);
        pid = desktop.launch(id);
        desktop.activate(desktop.launch(other.bundleIdentifier));
        xcode.install(pid);
        xcode.installScripts(desktop.scripting());
        session = makeSession();
    }
    std::unique_ptr<XcodeSession> makeSession()
    {
        return std::make_unique<XcodeSession>(XcodeSession::Dependencies{
            platform.defaults().standard(), platform.workspace(), platform.accessibility(), scheduler, gate,
            platform.scriptHost(), platform.automationConsent()});
    }
    XcodeToolbarReading reading(std::optional<XcodeToolbarReading::Activity> activity, QString text = {},
                                std::optional<bool> succeeded = std::nullopt, bool running = false)
    {
        XcodeToolbarReading r;
        r.activity = activity;
        r.outcomeText = text;
        r.succeeded = succeeded;
        r.cancelled = text.contains(QLatin1String("Cancel"));
        r.running = running;
        return r;
    }
};

TEST_F(SimulatedXcode, ABuildFillsItsProgressAndItsSuccessCountsOnce)
{
    ApplicationActionService actions({platform.workspace(), platform.accessibility(), platform.keyEvents(),
                                      platform.scriptHost(), platform.automationConsent(), gate, scheduler});
    actions.xcodeTarget = [this] {
        return ApplicationActionService::XcodeTarget{session->displayedWorkspace(), session->snapshot().workspaces.size() > 1};
    };
    session->setMonitoring(true);
    scheduler.runDue();
    ASSERT_TRUE(session->connected());
    EXPECT_EQ(session->snapshot().workspaces.size(), 2);
    EXPECT_EQ(session->snapshot().activeSchemeID, QStringLiteral("morvick.app"));

    DockApplication app;
    app.id = id;
    app.bundleIdentifier = id;
    session->willPerform(XcodeSession::Action::build);
    actions.perform(ApplicationActionService::Action::build, app);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::working);
    EXPECT_EQ(session->progress(), std::nullopt);

    QList<double> seen;
    for (int i = 0; i < 12; ++i) {
        scheduler.advance(0.5);
        if (session->progress())
            seen.append(*session->progress());
    }
    EXPECT_EQ(xcode.performedCommands(), QStringList{QStringLiteral("build Morvick.xcodeproj")});
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.last(), 0.3);
    scheduler.advance(6);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::idle);
    EXPECT_EQ(session->completionCount(), 1);
    EXPECT_EQ(session->failureCount(), 0);
    // Later polls still see the success text: it is no new outcome.
    scheduler.advance(30);
    EXPECT_EQ(session->completionCount(), 1);
}

// How far the band behind a tile of this content reaches, as a share of its width.
double bandReach(const XcodeTileContent& content, std::optional<DockWidgetView::FaceTransition> transition = {})
{
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::xcode;
    face.accent = QColor(0, 0, 255);
    face.transition = std::move(transition);
    const XcodeTile tile(content, {});
    tile.paintBackground(painter, QRectF(image.rect()), face);
    painter.end();
    int reach = 0;
    while (reach < image.width() && image.pixelColor(reach, 30) != QColor(Qt::white))
        ++reach;
    return double(reach) / image.width();
}

TEST_F(SimulatedXcode, TheTileFillsWithTheBuildAndConfirmsItsOutcome)
{
    XcodeTileFeedback feedback(*session, scheduler);
    XcodeToolbarReading building;
    building.activity = XcodeToolbarReading::Activity::building;
    session->applyReading(building);
    // Not yet measurable: the band shimmers.
    XcodeTileContent content = XcodeTileContent::of(*session, feedback, true);
    EXPECT_TRUE(content.band);
    EXPECT_EQ(content.fill, std::nullopt);
    EXPECT_TRUE(XcodeTile(content, {}).timelineInterval().has_value());

    building.progress = 0.5;
    session->applyReading(building);
    content = XcodeTileContent::of(*session, feedback, true);
    ASSERT_EQ(content.fill, 0.5);
    EXPECT_NEAR(bandReach(content), 0.5, 0.02);
    EXPECT_TRUE(XcodeTile(content, {}).accessibilityValue().endsWith(QStringLiteral("50%")));

    XcodeToolbarReading done;
    done.succeeded = true;
    done.outcomeText = QStringLiteral("build succeeded | today at 10:42");
    session->applyReading(done);
    content = XcodeTileContent::of(*session, feedback, true);
    EXPECT_TRUE(content.completing);
    EXPECT_EQ(content.fill, 1.0);
    EXPECT_EQ(content.outcome, true);
    EXPECT_EQ(XcodeTile::badgeSymbol(content)->first, QStringLiteral("checkmark.circle.fill"));
    EXPECT_NEAR(bandReach(content), 1.0, 0.01);
    // The confirmation holds, fades, then goes.
    scheduler.advance(XcodeTileFeedback::successHoldSeconds + 0.01);
    EXPECT_TRUE(XcodeTileContent::of(*session, feedback, true).fading);
    scheduler.advance(XcodeTileFeedback::removeSeconds);
    EXPECT_FALSE(XcodeTileContent::of(*session, feedback, true).band);
    scheduler.advance(XcodeTileFeedback::successFlashSeconds);
    EXPECT_EQ(feedback.outcome(), std::nullopt);
}

// The band's width glides on its own curve over its own time, whatever the
// face's change has reached; a new value starts from the width then shown.
TEST(XcodeBand, AChangeOfWidthGlidesOnItsOwnCurve)
{
    const auto band = [](double fill) {
        XcodeTileContent content;
        content.band = true;
        content.fill = fill;
        return content;
    };
    const struct {
        double from, to, elapsed, reach;
    } cases[] = {
        {0.0, 1.0, XcodeTile::growSeconds / 4, 0.33},   // growing: a quarter of 1.9 s
        {0.0, 1.0, XcodeTile::growSeconds / 2, 0.74},
        {0.0, 1.0, XcodeTile::growSeconds * 2, 1.0},    // done
        {1.0, 0.2, XcodeTile::shrinkSeconds / 4, 0.73}, // shrinking takes 0.3 s
        {1.0, 0.2, XcodeTile::shrinkSeconds, 0.2},
    };
    for (const auto& c : cases) {
        DockWidgetView::FaceTransition transition;
        transition.liveFrom = std::make_shared<XcodeTile>(band(c.from), XcodeTile::Controls{});
        transition.elapsed = c.elapsed;
        transition.progress = 0.9; // the face's own easing does not move the band
        EXPECT_NEAR(bandReach(band(c.to), transition), c.reach, 0.02) << c.from << " → " << c.to << " after " << c.elapsed;
    }
    EXPECT_EQ(XcodeTile::glideCurve(-1), 0);
    EXPECT_EQ(XcodeTile::glideCurve(2), 1);
}

TEST_F(SimulatedXcode, AnErrorSoonAfterTheUsersActOpensTheCard)
{
    XcodeTileFeedback feedback(*session, scheduler);
    int requests = 0;
    QObject::connect(&feedback, &XcodeTileFeedback::showCardRequested, [&requests] { ++requests; });
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_TRUE(session->connected());

    // The user clicked 10 s before the error: only the tile's error button shows.
    feedback.clicked(XcodeSession::Action::build);
    scheduler.advance(10);
    desktop.terminate(pid);
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_TRUE(session->error().has_value());
    EXPECT_EQ(requests, 0);

    // Xcode is back; a target choice 3 s before a new error opens the card once.
    pid = desktop.launch(id);
    xcode.install(pid);
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_FALSE(session->error().has_value());
    feedback.acted();
    scheduler.advance(3);
    desktop.terminate(pid);
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_TRUE(session->error().has_value());
    EXPECT_EQ(requests, 1);
    // The same error read again is no new error.
    session->refresh(false, true);
    scheduler.runDue();
    EXPECT_EQ(requests, 1);
}

TEST_F(SimulatedXcode, ThePickerNamesTheTargetAndOffersTheChoices)
{
    QMenu before;
    XcodeTargetPicker::fill(before, *session, {});
    EXPECT_EQ(XcodeTargetPicker::title(*session), QStringLiteral("Select Target"));
    EXPECT_EQ(before.actions().first()->text(), QStringLiteral("Connect Xcode"));

    session->refresh(false, true);
    scheduler.runDue();
    // The project and scheme share a name: it is said once.
    EXPECT_EQ(XcodeTargetPicker::title(*session), QStringLiteral("Morvick"));
    QMenu menu;
    int acted = 0;
    XcodeTargetPicker::fill(menu, *session, [&acted] { ++acted; });
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() || !action->text().isEmpty())
            texts.append(action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Project"), QStringLiteral("Morvick ✓"), QStringLiteral("Tools"),
                                  QStringLiteral("Follow Xcode's active project ✓"), QStringLiteral("Scheme"),
                                  QStringLiteral("Morvick ✓"), QStringLiteral("MorvickTests"), QStringLiteral("Refresh")}));
    menu.actions().at(2)->trigger();
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(session->chosenWorkspace(), session->snapshot().workspaces.at(1).id);
    scheduler.runDue();
    EXPECT_EQ(XcodeTargetPicker::title(*session), QStringLiteral("Tools \u203a ToolsCLI"));

    for (const auto& [name, shown] : QList<std::pair<const char*, const char*>>{
             {"Shop.xcodeproj", "Shop"}, {"Tools.xcworkspace", "Tools"}, {"Odd.xcodeproj.xcworkspace", "Odd.xcodeproj"}, {"Plain", "Plain"}})
        EXPECT_EQ(XcodeTargetPicker::displayName(QString::fromLatin1(name)), QString::fromLatin1(shown));
}

TEST_F(SimulatedXcode, OnlyAnOutcomeTextThatChangedWhileBusyCounts)
{
    using A = XcodeToolbarReading::Activity;
    struct Step {
        std::optional<XcodeSession::Action> action;
        XcodeToolbarReading reading;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        int completions, failures;
    };
    const QString done = QStringLiteral("build succeeded | today at 10:42");
    const QList<Case> cases = {
        {"a build that ends with a new text", {{{}, reading({}, done, true)}, {{}, reading(A::building)},
                                               {{}, reading({}, QStringLiteral("build succeeded | today at 10:50"), true)}}, 1, 0},
        {"the same minute's text after a building text", {{{}, reading({}, done, true)}, {{}, reading(A::building)},
                                                          {{}, reading({}, done, true)}}, 1, 0},
        {"run while an old success text stays", {{{}, reading({}, done, true)}, {XcodeSession::Action::run, reading({}, done, true, true)}}, 0, 0},
        {"a failed build", {{{}, reading(A::building)}, {{}, reading({}, QStringLiteral("build failed"), false)}}, 0, 1},
        {"a cancelled build", {{{}, reading(A::building)}, {{}, reading({}, QStringLiteral("Build Cancelled"))}}, 0, 0},
        {"an end without a text", {{{}, reading(A::building)}, {{}, reading({})}}, 0, 0},
    };
    for (const Case& c : cases) {
        auto fresh = makeSession();
        for (const Step& step : c.steps) {
            if (step.action)
                fresh->willPerform(*step.action);
            fresh->applyReading(step.reading);
        }
        EXPECT_EQ(fresh->completionCount(), c.completions) << c.name;
        EXPECT_EQ(fresh->failureCount(), c.failures) << c.name;
    }
}

TEST_F(SimulatedXcode, OptimisticStatesHoldAgainstStaleReadingsForThreeSeconds)
{
    session->applyReading(reading({}, {}, {}, true));
    ASSERT_EQ(session->state(), XcodeSession::RunState::running);
    session->willPerform(XcodeSession::Action::stop);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::idle);
    session->applyReading(reading({}, {}, {}, true)); // still running: dropped
    EXPECT_EQ(session->state(), XcodeSession::RunState::idle);
    scheduler.manualClock().advance(3.1);
    session->applyReading(reading({}, {}, {}, true));
    EXPECT_EQ(session->state(), XcodeSession::RunState::running);
    EXPECT_EQ(session->runAction(), XcodeSession::Action::pause);
}

TEST_F(SimulatedXcode, ErrorsStayUntilAScriptReadingSucceedsAndCancellationsAreNoErrors)
{
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_TRUE(session->connected());
    desktop.scripting().fail(id, -1728, QStringLiteral("Xcode got an error: Can't get workspace document."));
    session->refresh(false, true);
    scheduler.runDue();
    EXPECT_EQ(session->error(), QStringLiteral("Xcode got an error: Can't get workspace document."));
    // A light refresh reads no script: it knows nothing new about that error.
    desktop.scripting().clearFailure(id);
    session->refresh(false, false);
    scheduler.runDue();
    EXPECT_TRUE(session->error().has_value());
    session->refresh(false, true);
    scheduler.runDue();
    EXPECT_EQ(session->error(), std::nullopt);

    gate.setSuspended(true);
    session->refresh(false, true);
    scheduler.runDue();
    EXPECT_EQ(session->error(), std::nullopt);
    session->setMonitoring(true);
    EXPECT_FALSE(session->isPolling());
}

TEST_F(SimulatedXcode, WorkspaceAndSchemeChoicesGoToXcodeAndAreRemembered)
{
    session->refresh(false, true);
    scheduler.runDue();
    const XcodeWorkspace tools = session->snapshot().workspaces.at(1);
    session->chooseWorkspace(tools);
    scheduler.runDue();
    EXPECT_EQ(session->snapshot().workspace, tools.id);
    EXPECT_EQ(platform.defaults().standard().stringValue(QString::fromLatin1(XcodeSession::chosenWorkspaceKey)), tools.id);
    EXPECT_EQ(makeSession()->chosenWorkspace(), tools.id);

    session->chooseWorkspace(std::nullopt);
    scheduler.runDue();
    EXPECT_EQ(session->chosenWorkspace(), std::nullopt);
    EXPECT_EQ(session->snapshot().workspace, session->snapshot().workspaces.at(0).id);

    session->selectScheme({QStringLiteral("morvick.tests"), QStringLiteral("MorvickTests")});
    scheduler.runDue();
    EXPECT_EQ(session->snapshot().activeSchemeID, QStringLiteral("morvick.tests"));
    EXPECT_FALSE(session->busy());
}

TEST_F(SimulatedXcode, RefreshesRunOnTheirWorkers)
{
    test::ThreadedWorkers threaded;
    auto threadedSession = makeSession();
    bool done = false;
    threadedSession->refresh(false, true, [&done] { done = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_TRUE(threadedSession->connected());
    EXPECT_EQ(threadedSession->snapshot().workspaces.size(), 2);
}

TEST(XcodeWidget, IsOfferedWhereXcodeCanBeRead)
{
    // This machine's own desktop has no Xcode or ChatGPT window to read:
    // their applications keep plain tiles there.
    for (const DockWidgetKind kind : {DockWidgetKind::xcode, DockWidgetKind::chatGPT}) {
        EXPECT_TRUE(DockWidgetLiveBodies::liveKinds(false).contains(kind));
        EXPECT_FALSE(DockWidgetLiveBodies::liveKinds(true).contains(kind));
    }
    EXPECT_TRUE(DockWidgetLiveBodies::liveKinds(true).contains(DockWidgetKind::terminal));
}

TEST_F(SimulatedXcode, ButtonsFollowTheRunStateAndFeedbackLeadsToTheMissingPermission)
{
    using A = XcodeSession::Action;
    EXPECT_EQ(tileActions(*session), (QList<A>{A::build, A::archive, A::organizer, A::run}));
    EXPECT_EQ(cardActions(*session), (QList<A>{A::build, A::run, A::archive, A::organizer}));
    XcodeToolbarReading paused;
    paused.paused = true;
    session->applyReading(paused);
    EXPECT_EQ(tileActions(*session), (QList<A>{A::build, A::stop, A::resume}));
    EXPECT_EQ(cardActions(*session), (QList<A>{A::build, A::resume, A::stop, A::organizer}));

    ApplicationActionService actions({platform.workspace(), platform.accessibility(), platform.keyEvents(),
                                      platform.scriptHost(), platform.automationConsent(), gate, scheduler});
    const QString pane = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_");
    EXPECT_EQ(ApplicationActionFeedback::settingsAddress(actions, id), std::nullopt);
    actions.setAutomationRequired({id});
    EXPECT_EQ(ApplicationActionFeedback::settingsAddress(actions, id), QUrl(pane + QStringLiteral("Automation")));
    actions.setAccessibilityRequired({id});
    EXPECT_EQ(ApplicationActionFeedback::settingsAddress(actions, id), QUrl(pane + QStringLiteral("Accessibility")));
}

} // namespace
} // namespace morvick
