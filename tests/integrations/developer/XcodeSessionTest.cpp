/*
 * Follows a simulated Xcode from its toolbar readings and scripts through the session to the tile,
 * its band, badge and buttons, and the target menu. Session tests start a refresh or monitoring,
 * run the due tasks of the manual scheduler and then look at the session; others feed it readings
 * directly with applyReading. The drawing tests paint tiles into small images and measure the ink,
 * with the elapsed time passed in instead of waited for. Session, simulated Xcode and tile
 * feedback share one scheduler, so advancing it moves them together.
 */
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
#include "widgets/framework/DockTileAnimations.h"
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
    // Members are built in this order: the references need the platform, and the simulated Xcode
    // needs both the desktop's accessibility and the scheduler. The session comes last, so it is
    // destroyed before everything it was built on.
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
        // The editor is launched and activated after Xcode, so Xcode is running but not in front
        // when a test begins.
        desktop.activate(desktop.launch(other.bundleIdentifier));
        // The simulated Xcode is tied to a process, so it can be installed only once the launch
        // has given a pid. A test that terminates and relaunches Xcode has to install it again for
        // the new pid.
        xcode.install(pid);
        xcode.installScripts(desktop.scripting());
        session = makeSession();
    }
    // Sessions made here share the platform and its stored defaults but start with their own
    // state. That lets a test begin counting from zero, or check that a later session finds a
    // choice saved by an earlier one.
    std::unique_ptr<XcodeSession> makeSession()
    {
        return std::make_unique<XcodeSession>(XcodeSession::Dependencies{
            platform.defaults().standard(), platform.workspace(), platform.accessibility(), scheduler, gate,
            platform.scriptHost(), platform.automationConsent()});
    }
    // Builds a toolbar reading in one line. The cancelled flag is taken from the text, with case
    // respected: "Build Cancelled" sets it, "build failed" does not. An activity of nullopt means
    // that nothing is being built.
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
    // The action service asks for the target when it performs the action. The second value says
    // whether more than one workspace is open, which is true here with two.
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
    // Announced before the action is performed, so the session shows itself working at once,
    // before a reading confirms it. There is no measured progress yet, hence nullopt rather than
    // zero.
    session->willPerform(XcodeSession::Action::build);
    actions.perform(ApplicationActionService::Action::build, app);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::working);
    EXPECT_EQ(session->progress(), std::nullopt);

    // Twelve steps of half a second sample the first six seconds of the build. Steps without a
    // measured progress are skipped, so the list holds real values alone.
    QList<double> seen;
    for (int i = 0; i < 12; ++i) {
        scheduler.advance(0.5);
        if (session->progress())
            seen.append(*session->progress());
    }
    EXPECT_EQ(xcode.performedCommands(), QStringList{QStringLiteral("build Morvick.xcodeproj")});
    ASSERT_FALSE(seen.isEmpty());
    // The progress may stand still between two samples but must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.last(), 0.3);
    // Six more seconds bring the build to twelve in all, enough for it to end and for its success
    // to be counted.
    scheduler.advance(6);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::idle);
    EXPECT_EQ(session->completionCount(), 1);
    EXPECT_EQ(session->failureCount(), 0);
    // Later polls still see the success text: it is no new outcome.
    scheduler.advance(30);
    EXPECT_EQ(session->completionCount(), 1);
}

// How far the band behind a tile of this content reaches, as a share of its width.
// `at` is the face's timeline entry (wall-clock seconds), `animates` whether it may move.
double bandReach(const XcodeTileContent& content, std::optional<double> at = {}, bool animates = true)
{
    // The image is 200 pixels wide, so one pixel is 0.005 of the width and a tolerance of 0.02
    // allows four pixels.
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::xcode;
    face.accent = QColor(0, 0, 255);
    face.animates = animates;
    // The face takes its time in whole milliseconds, so the seconds are rounded to the nearest one
    // and not cut off.
    if (at)
        face.time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*at * 1000)));
    const XcodeTile tile(content, {});
    tile.paintBackground(painter, QRectF(image.rect()), face);
    painter.end();
    int reach = 0;
    // Walks along the middle row from the left edge to the first pure white pixel. Any tint counts
    // as band, and a gap would end the walk. A band filled to 0.5 ends at pixel 100, which gives
    // 100 / 200 = 0.5.
    while (reach < image.width() && image.pixelColor(reach, 30) != QColor(Qt::white))
        ++reach;
    return double(reach) / image.width();
}

TEST_F(SimulatedXcode, TheTileFillsWithTheBuildAndConfirmsItsOutcome)
{
    // Built before the first reading, so it is there to see the build start and end.
    XcodeTileFeedback feedback(*session, scheduler);
    XcodeToolbarReading building;
    building.activity = XcodeToolbarReading::Activity::building;
    session->applyReading(building);
    // Not yet measurable: the band shimmers.
    XcodeTileContent content = XcodeTileContent::of(*session, feedback, true);
    EXPECT_TRUE(content.band);
    EXPECT_EQ(content.fill, std::nullopt);
    EXPECT_TRUE(XcodeTile(content, {}).timelineInterval().has_value());

    // The same reading is sent again with a progress, which turns the shimmer into a measured
    // fill.
    building.progress = 0.5;
    session->applyReading(building);
    content = XcodeTileContent::of(*session, feedback, true);
    ASSERT_EQ(content.fill, 0.5);
    EXPECT_NEAR(bandReach(content), 0.5, 0.02);
    EXPECT_TRUE(XcodeTile(content, {}).accessibilityValue().endsWith(QStringLiteral("50%")));

    // This reading has no activity, so after the building one it means the build has ended. It
    // carries no progress either: the full width comes from the success itself.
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
    // The outcome is looked at last. This wait alone lasts the whole flash time, so the outcome
    // has to be gone whatever the hold and the fade took before it.
    scheduler.advance(XcodeTileFeedback::successFlashSeconds);
    EXPECT_EQ(feedback.outcome(), std::nullopt);
}

// The band's width glides on its own curve over its own time, whatever the
// face's change has reached; a new value starts from the width then shown.
TEST(XcodeBand, AChangeOfWidthGlidesOnItsOwnCurve)
{
    // A plausible wall-clock time in seconds. The face receives start plus elapsed, and the glide
    // holds the same start, so their difference is the elapsed time.
    constexpr double start = 1.8e9;
    const struct {
        // The expected reach is from + (to - from) × curve. At a quarter of the time the curve
        // stands near 0.33, so growing from 0 reaches 0.33 and shrinking from 1.0 to 0.2 reaches 1
        // - 0.8 × 0.33, about 0.73. The step from 0.5 to 0.501 is 0.2 of a pixel on this image,
        // too small to glide.
        double from, to, seconds, elapsed;
        bool animates;
        double reach;
    } cases[] = {
        {0.0, 1.0, XcodeTile::growSeconds, XcodeTile::growSeconds / 4, true, 0.33}, // a quarter of 1.9 s
        {0.0, 1.0, XcodeTile::growSeconds, XcodeTile::growSeconds / 2, true, 0.74},
        {0.0, 1.0, XcodeTile::growSeconds, XcodeTile::growSeconds * 2, true, 1.0}, // done
        {1.0, 0.2, XcodeTile::shrinkSeconds, XcodeTile::shrinkSeconds / 4, true, 0.73}, // shrinking takes 0.3 s
        {1.0, 0.2, XcodeTile::shrinkSeconds, XcodeTile::shrinkSeconds, true, 0.2},
        {0.0, 1.0, XcodeTile::growSeconds, XcodeTile::growSeconds / 4, false, 1.0}, // no motion: at once
        {0.5, 0.501, XcodeTile::growSeconds, XcodeTile::growSeconds / 4, true, 0.5}, // under half a point: at once
    };
    for (const auto& c : cases) {
        XcodeTileContent content;
        content.band = true;
        content.fill = c.to;
        // The glide is written by hand, without a session or feedback, so the test covers the
        // drawing alone.
        content.glide = {c.from, c.to, start, c.seconds};
        content.gliding = true;
        EXPECT_NEAR(bandReach(content, start + c.elapsed, c.animates), c.reach, 0.02)
            << c.from << " → " << c.to << " after " << c.elapsed << (c.animates ? "" : " without motion");
    }
    // Times outside the glide are held to its ends, so a late frame cannot push the band past its
    // target.
    EXPECT_EQ(XcodeTile::glideCurve(-1), 0);
    EXPECT_EQ(XcodeTile::glideCurve(2), 1);
}

TEST_F(SimulatedXcode, ANewValueDuringAGlideGoesOnFromTheWidthOnScreen)
{
    XcodeTileFeedback feedback(*session, scheduler);
    const Clock& clock = scheduler.clock();
    // Taken afresh on each call, because the content depends on the scheduler's time as well as on
    // the last reading.
    const auto content = [&] { return XcodeTileContent::of(*session, feedback, true); };
    XcodeToolbarReading building;
    building.activity = XcodeToolbarReading::Activity::building;
    building.progress = 0.2;
    session->applyReading(building);
    // The first measured width shows at once: nothing was filled before.
    EXPECT_FALSE(content().gliding);
    EXPECT_NEAR(bandReach(content(), clock.unixSeconds()), 0.2, 0.02);

    building.progress = 0.6;
    session->applyReading(building);
    const XcodeTileContent gliding = content();
    ASSERT_TRUE(gliding.gliding);
    // It moves on the dock's timeline at 30 frames a second, not on every frame.
    EXPECT_EQ(XcodeTile(gliding, {}).timelineInterval(), 1.0 / 30);
    // The same tile as it stood before the glide. No face change is asked for between the two,
    // since the timeline already moves the band and a second animation would run over it.
    XcodeTileContent before = gliding;
    before.fill = 0.2;
    before.glide = {};
    before.gliding = false;
    EXPECT_EQ(XcodeTile(gliding, {}).transitionFrom(XcodeTile(before, {})), std::nullopt);

    // Half way through, Xcode reports more: the band goes on from where it is.
    scheduler.advance(XcodeTile::growSeconds / 2);
    // Half way, the curve stands near 0.74, so the band is at about 0.2 + 0.4 × 0.74 = 0.496 when
    // the next value arrives.
    const double onScreen = bandReach(content(), clock.unixSeconds());
    EXPECT_NEAR(onScreen, 0.2 + 0.4 * XcodeTile::glideCurve(0.5), 0.02);
    building.progress = 0.7;
    session->applyReading(building);
    const XcodeTileContent next = content();
    // The new glide has to start from the width on screen, not from 0.2 or from the old target
    // 0.6, or the band would jump. The value is held to 1e-6 here, and the painted width is
    // compared to within a few pixels below.
    EXPECT_NEAR(next.glide.from, 0.2 + 0.4 * XcodeTile::glideCurve(0.5), 1e-6);
    EXPECT_EQ(next.glide.seconds, XcodeTile::growSeconds);
    EXPECT_NEAR(bandReach(next, clock.unixSeconds()), onScreen, 0.02);
    scheduler.advance(XcodeTile::growSeconds / 4);
    // A quarter into the new glide the band is near 0.496 + 0.204 × 0.33, about 0.56. It is still
    // well short of 0.7 because the glide began again with its full time.
    EXPECT_LT(bandReach(content(), clock.unixSeconds()), 0.7 - 0.02);

    // Once there, the band stands still and stops asking for frames.
    scheduler.advance(XcodeTile::growSeconds);
    EXPECT_FALSE(content().gliding);
    EXPECT_EQ(XcodeTile(content(), {}).timelineInterval(), std::nullopt);
    EXPECT_NEAR(bandReach(content(), clock.unixSeconds()), 0.7, 0.02);

    // The success runs it to the end in 0.35 s.
    XcodeToolbarReading done;
    done.succeeded = true;
    done.outcomeText = QStringLiteral("build succeeded | today at 10:42");
    session->applyReading(done);
    EXPECT_EQ(content().glide.seconds, XcodeTile::confirmSeconds);
    scheduler.advance(XcodeTile::confirmSeconds);
    EXPECT_NEAR(bandReach(content(), clock.unixSeconds()), 1.0, 0.01);
}

// What a tile body paints inside `region`: how wide its ink stands and how
// strong its strongest pixel is.
std::pair<int, int> xcodeInk(const XcodeTile& tile, const QRectF& body, const DockWidgetView::Face& face, const QRectF& region)
{
    // The image starts fully transparent, so a pixel's alpha tells how much was painted there,
    // whatever the colour.
    QImage image(body.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tile.paintBody(painter, body, face);
    painter.end();
    // The start values mean that no ink was found: right stays below left, and the width comes out
    // as 0.
    int left = image.width(), right = -1, strongest = 0;
    // The region is rounded outwards to whole pixels and then cut to the image, so the loops do
    // not read outside it.
    const QRect area = region.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            strongest = std::max(strongest, alpha);
            if (alpha > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // Both edges count, hence the added one: ink in a single column has left equal to right and a
    // width of 1.
    return {right >= left ? right - left + 1 : 0, strongest};
}

DockWidgetView::Face xcodeFace()
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::xcode;
    face.iconSize = 60;
    return face;
}

// The badge's outcome grows in from 0.4 as it fades in, a further outcome of
// the same kind bounces it, and a run state only fades.
TEST(XcodeBadge, AnOutcomeGrowsInAndANewOneBounces)
{
    const QRectF body(0, 0, 240, 80);
    const DockWidgetView::Face face = xcodeFace();
    const auto content = [](std::optional<bool> outcome, int count, XcodeSession::RunState state) {
        XcodeTileContent made;
        made.outcome = outcome;
        made.outcomeCount = count;
        made.state = state;
        made.actions = {XcodeSession::Action::build};
        return made;
    };
    // Measured from a settled badge and widened by four pixels on either side, so that a badge
    // grown by its bounce is still counted whole.
    const QRectF slot = XcodeTile(content(true, 1, {}), {}).layout(body, face).badge.adjusted(-4, 0, 4, 0);
    // The badge `elapsed` seconds into a change from `before`.
    const auto ink = [&](const XcodeTileContent& now, std::optional<XcodeTileContent> before, double elapsed) {
        DockWidgetView::Face drawn = face;
        if (before) {
            DockWidgetView::FaceTransition transition;
            // The earlier tile travels with the transition, so the new one can compare the two and
            // decide which parts move.
            transition.liveFrom = std::make_shared<XcodeTile>(*before, XcodeTile::Controls{});
            transition.elapsed = elapsed;
            transition.progress = 0.99; // each part keeps its own curve
            drawn.transition = transition;
        }
        return xcodeInk(XcodeTile(now, {}), body, drawn, slot);
    };
    using RS = XcodeSession::RunState;
    const auto settled = ink(content(true, 1, RS::idle), std::nullopt, 0);
    ASSERT_GT(settled.first, 0);
    // Early enough that the spring is still on its way, so both the size and the strength differ
    // from the settled badge.
    constexpr double early = 0.04;
    const double sprung = DockTileAnimations::spring(early, XcodeTile::outcomeResponse, XcodeTile::outcomeDamping);
    // The count goes from 0 to 1, so the first outcome bounces too. The bounce is half a sine
    // wave: no lift at the start and at bounceSeconds, the full lift half way. The expected width
    // is therefore the settled width times the spring's size times this factor.
    const double landing = 1 + XcodeTile::bounceLift * std::sin(M_PI * early / XcodeTile::bounceSeconds);
    const auto coming = ink(content(true, 1, RS::idle), content(std::nullopt, 0, RS::idle), early);
    EXPECT_NEAR(coming.first, settled.first * (0.4 + 0.6 * sprung) * landing, 2.5) << "grows from 0.4 on its spring";
    EXPECT_LT(coming.second, settled.second) << "and fades in";
    // Half of bounceSeconds is the top of the bounce, where the mark is widest. Both tiles show a
    // success, so the higher count is all that tells them apart.
    const auto again = ink(content(true, 2, RS::idle), content(true, 1, RS::idle), XcodeTile::bounceSeconds / 2);
    EXPECT_GT(again.first, settled.first) << "a new success bounces the mark";
    const auto running = ink(content(std::nullopt, 0, RS::running), content(std::nullopt, 0, RS::idle), XcodeTile::stateSeconds / 2);
    const auto runningSettled = ink(content(std::nullopt, 0, RS::running), std::nullopt, 0);
    EXPECT_EQ(running.first, runningSettled.first) << "a run state keeps its size";
    EXPECT_LT(running.second, runningSettled.second) << "and fades in";
    // At exactly stateSeconds the fade is complete, so width and strength both have to match the
    // resting badge.
    EXPECT_EQ(ink(content(std::nullopt, 0, RS::running), content(std::nullopt, 0, RS::idle), XcodeTile::stateSeconds), runningSettled);
    // Each change plays as long as its slowest part.
    const double outcomeSeconds = DockTileAnimations::springSettlingDuration(XcodeTile::outcomeResponse, XcodeTile::outcomeDamping);
    const XcodeTile success(content(true, 1, RS::idle), {});
    EXPECT_DOUBLE_EQ(*success.transitionFrom(XcodeTile(content(std::nullopt, 0, RS::idle), {})), outcomeSeconds);
    EXPECT_DOUBLE_EQ(*XcodeTile(content(true, 2, RS::idle), {}).transitionFrom(success), outcomeSeconds);
    EXPECT_EQ(XcodeTile(content(std::nullopt, 0, RS::running), {}).transitionFrom(XcodeTile(content(std::nullopt, 0, RS::idle), {})),
              XcodeTile::stateSeconds);
}

// The buttons of a new run state slide, come and go on their spring: the
// change starts from the earlier buttons as they stood and ends, once the
// spring has settled, as the new ones stand at rest.
TEST(XcodeTileButtons, ANewSetOfButtonsSpringsIntoPlace)
{
    const QRectF body(0, 0, 240, 80);
    XcodeTileContent idle;
    idle.actions = {XcodeSession::Action::build, XcodeSession::Action::archive, XcodeSession::Action::organizer,
                    XcodeSession::Action::run};
    XcodeTileContent running = idle;
    // Build is in both sets and has to move to its new place, while archive, organizer and run
    // give way to stop and pause. The sets also differ in size, four buttons against three.
    running.actions = {XcodeSession::Action::build, XcodeSession::Action::stop, XcodeSession::Action::pause};
    const double seconds = DockTileAnimations::springSettlingDuration(XcodeTile::actionsResponse, XcodeTile::actionsDamping);
    EXPECT_DOUBLE_EQ(*XcodeTile(running, {}).transitionFrom(XcodeTile(idle, {})), seconds);
    EXPECT_NEAR(seconds, 0.32, 0.01);
    const auto picture = [&](const XcodeTileContent& content, std::optional<double> elapsed) {
        DockWidgetView::Face face = xcodeFace();
        // Without an elapsed time the face has no transition and the buttons are drawn at rest.
        // Those pictures are what the moving ones are compared with.
        if (elapsed) {
            DockWidgetView::FaceTransition transition;
            transition.liveFrom = std::make_shared<XcodeTile>(idle, XcodeTile::Controls{});
            transition.elapsed = *elapsed;
            transition.progress = 0.99; // each part keeps its own curve
            face.transition = transition;
        }
        QImage image(body.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        XcodeTile(content, {}).paintBody(painter, body, face);
        return image;
    };
    // At zero seconds the running tile must match the idle one pixel for pixel, or the buttons
    // would jump as the change begins.
    EXPECT_EQ(picture(running, 0.0), picture(idle, std::nullopt)) << "starts where the earlier buttons stood";
    EXPECT_NE(picture(running, seconds / 4), picture(running, std::nullopt)) << "still on its way";
    // Twice the settling time leaves no trace of the spring, so the pictures can be compared
    // exactly.
    EXPECT_EQ(picture(running, 2 * seconds), picture(running, std::nullopt)) << "settled";
}

// A held action button of the tile dims to 65 % and, where the dock moves,
// shrinks to 88 % about its centre; the others stand as they are.
TEST(XcodeTileButtons, AHeldButtonSinks)
{
    const QRectF body(0, 0, 240, 80);
    XcodeTileContent content;
    content.actions = {XcodeSession::Action::run, XcodeSession::Action::organizer};
    const XcodeTile tile(content, {});
    const XcodeTile::Layout parts = tile.layout(body, xcodeFace());
    const auto ink = [&](int button, std::optional<QPointF> held, bool shrinks) {
        DockWidgetView::Face face = xcodeFace();
        // The press is given as a point, and the tile works out which button lies under it. A
        // depth of 1 is a button held all the way down.
        face.pressedControl = held;
        face.pressDepth = 1;
        face.pressShrinks = shrinks;
        return xcodeInk(tile, body, face, parts.buttons[button]);
    };
    const QPointF onRun = parts.buttons[0].center();
    const auto resting = ink(0, std::nullopt, true);
    ASSERT_GT(resting.first, 0);
    const auto shrunk = ink(0, onRun, true);
    // With the scale of 0.88, a mark 20 pixels wide would shrink to 17.6, so the comparison allows
    // for whole pixels. The strength is compared more loosely, in steps of alpha: 255 at 65 % is
    // about 166.
    EXPECT_NEAR(shrunk.first, resting.first * XcodeTile::heldScale, 2);
    EXPECT_NEAR(shrunk.second, resting.second * XcodeTile::heldOpacity, 8);
    const auto dimmed = ink(0, onRun, false);
    EXPECT_EQ(dimmed.first, resting.first) << "without motion it only dims";
    EXPECT_NEAR(dimmed.second, resting.second * XcodeTile::heldOpacity, 8);
    // The press lies on the first button while the second is measured, so nothing about the second
    // may change.
    EXPECT_EQ(ink(1, onRun, true), ink(1, std::nullopt, true)) << "the other button stands";
}

TEST(XcodeTargetPickerLabel, TheChevronIsAHeavyGlyphOfSevenAndAHalfPointsAtTheZoom)
{
    // The chevron's ink: its extent and its stroke down the middle.
    const auto ink = [](double zoom) {
        QImage image(60, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        XcodeTargetPicker::paintChevron(painter, QRectF(image.rect()), zoom, Qt::black);
        painter.end();
        // A null rectangle united with a pixel gives that pixel, so the box grows from the first
        // dark one without a special case.
        QRect box;
        int stroke = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    box |= QRect(x, y, 1, 1);
                    // Adds one for each dark pixel in the middle column, where the chevron's two
                    // strokes meet, so the sum is the height of the ink there.
                    stroke += x == image.width() / 2;
                }
        return std::tuple(box.width(), box.height(), stroke);
    };
    for (const double zoom : {1.0, 2.0, 4.0}) {
        const auto [width, height, stroke] = ink(zoom);
        // At zoom 4 the glyph is 30 points: about 23.4 wide and 15 high, with a stroke of at least
        // floor(4.8) - 1 = 3 pixels.
        const double points = 7.5 * zoom;
        EXPECT_NEAR(width, 0.78 * points, 1.5) << zoom;
        EXPECT_NEAR(height, 0.5 * points, 1.5) << zoom;
        // Heavy: the stroke is about a sixth of the glyph's size.
        EXPECT_GE(stroke, std::floor(0.16 * points) - 1) << zoom;
        EXPECT_NEAR(XcodeTargetPicker::chevronWidth(zoom), 0.78 * points, 1e-9);
    }
}

TEST_F(SimulatedXcode, AnErrorSoonAfterTheUsersActOpensTheCard)
{
    XcodeTileFeedback feedback(*session, scheduler);
    int requests = 0;
    QObject::connect(&feedback, &XcodeTileFeedback::showCardRequested, [&requests] { ++requests; });
    // The second argument asks for a script reading as well. The refresh is carried out by the
    // scheduler, so its result is there only after the due tasks have run.
    session->refresh(false, true);
    scheduler.runDue();
    ASSERT_TRUE(session->connected());

    // The user clicked 10 s before the error: only the tile's error button shows.
    feedback.clicked(XcodeSession::Action::build);
    scheduler.advance(10);
    // With the process gone, the next refresh has no Xcode to read and the session reports an
    // error.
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
    // Marks an act of the user other than a click on one of the action buttons. The error three
    // seconds later counts as its result, where ten seconds were too long.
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
    // Nothing has been read from Xcode yet, so the menu offers to connect and the title asks for a
    // target.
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
    // Index 2 counts every entry of the menu, headings included: 0 is the Project heading, 1 is
    // Morvick and 2 is Tools.
    menu.actions().at(2)->trigger();
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(session->chosenWorkspace(), session->snapshot().workspaces.at(1).id);
    // The choice is recorded at once, but the title needs the scheme of the new project, which is
    // read by the tasks that run here.
    scheduler.runDue();
    EXPECT_EQ(XcodeTargetPicker::title(*session), QStringLiteral("Tools \u203a ToolsCLI"));

    // One known ending is removed, and just from the end: "Odd.xcodeproj.xcworkspace" keeps its
    // inner ".xcodeproj".
    for (const auto& [name, shown] : QList<std::pair<const char*, const char*>>{
             {"Shop.xcodeproj", "Shop"}, {"Tools.xcworkspace", "Tools"}, {"Odd.xcodeproj.xcworkspace", "Odd.xcodeproj"}, {"Plain", "Plain"}})
        EXPECT_EQ(XcodeTargetPicker::displayName(QString::fromLatin1(name)), QString::fromLatin1(shown));
}

TEST_F(SimulatedXcode, OnlyAnOutcomeTextThatChangedWhileBusyCounts)
{
    using A = XcodeToolbarReading::Activity;
    // One step of a case. The action, if there is one, is announced before the reading is applied,
    // as happens when the user clicks a button.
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
    // An outcome counts if its text changed while the session was busy. In the second case the
    // building reading has an empty text, so the same minute's success is a change again and
    // counts. In the run case the old text never goes away, so being busy is not enough. Cancelled
    // builds and ends without a text count as neither success nor failure.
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
        // A session of its own keeps the counts and the last text of one case out of the next.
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
    // Shows the stop at once, before Xcode has carried it out. A reading that still says running
    // is held to be out of date for three seconds, or the button would flicker back.
    session->willPerform(XcodeSession::Action::stop);
    EXPECT_EQ(session->activity(), XcodeSession::Activity::idle);
    session->applyReading(reading({}, {}, {}, true)); // still running: dropped
    EXPECT_EQ(session->state(), XcodeSession::RunState::idle);
    // Moves the clock just past the three seconds without going through the scheduler's own
    // advance. The same reading is believed now, because Xcode evidently did not stop.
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
    // The scripted failure lasts until it is cleared, so the refresh below meets it and its
    // message becomes the session's error.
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

    // With the gate suspended a refresh ends without an error, and monitoring can be switched on
    // but does not poll.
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
    // A copy, because the session's snapshot is read anew once the choice has been made.
    const XcodeWorkspace tools = session->snapshot().workspaces.at(1);
    session->chooseWorkspace(tools);
    scheduler.runDue();
    EXPECT_EQ(session->snapshot().workspace, tools.id);
    EXPECT_EQ(platform.defaults().standard().stringValue(QString::fromLatin1(XcodeSession::chosenWorkspaceKey)), tools.id);
    // A session built later on the same defaults already knows the choice, before it has
    // refreshed.
    EXPECT_EQ(makeSession()->chosenWorkspace(), tools.id);

    // No workspace means following Xcode's active project, so the snapshot goes back to the first
    // one.
    session->chooseWorkspace(std::nullopt);
    scheduler.runDue();
    EXPECT_EQ(session->chosenWorkspace(), std::nullopt);
    EXPECT_EQ(session->snapshot().workspace, session->snapshot().workspaces.at(0).id);

    session->selectScheme({QStringLiteral("morvick.tests"), QStringLiteral("MorvickTests")});
    scheduler.runDue();
    EXPECT_EQ(session->snapshot().activeSchemeID, QStringLiteral("morvick.tests"));
    // The choice has been carried out by now, so the session must no longer report itself as busy.
    EXPECT_FALSE(session->busy());
}

TEST_F(SimulatedXcode, RefreshesRunOnTheirWorkers)
{
    // Stands before the session so that it outlives it. The callback marks the end of the refresh,
    // and the event loop has to keep running until it arrives.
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
        // The argument tells whether the desktop is this machine's own: false is the simulated
        // one, where both kinds have live bodies.
        EXPECT_TRUE(DockWidgetLiveBodies::liveKinds(false).contains(kind));
        EXPECT_FALSE(DockWidgetLiveBodies::liveKinds(true).contains(kind));
    }
    EXPECT_TRUE(DockWidgetLiveBodies::liveKinds(true).contains(DockWidgetKind::terminal));
}

TEST_F(SimulatedXcode, ButtonsFollowTheRunStateAndFeedbackLeadsToTheMissingPermission)
{
    using A = XcodeSession::Action;
    // Tile and card show the same actions in a different order: run comes last on the tile and
    // second on the card. When paused, the tile has three buttons and leaves out the organizer,
    // which the card keeps.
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
    // Each missing permission leads to its own settings pane. Automation stays required when
    // accessibility is added below, and the address then changes, so accessibility goes first when
    // both are missing.
    actions.setAutomationRequired({id});
    EXPECT_EQ(ApplicationActionFeedback::settingsAddress(actions, id), QUrl(pane + QStringLiteral("Automation")));
    actions.setAccessibilityRequired({id});
    EXPECT_EQ(ApplicationActionFeedback::settingsAddress(actions, id), QUrl(pane + QStringLiteral("Accessibility")));
}

} // namespace
} // namespace morvick
