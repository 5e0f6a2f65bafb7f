/*
 * Checks what the meeting widgets say, draw and do, from plain text helpers up to tiles and cards
 * driven by a simulated desktop. The early tests pass fixed times and hand-built calls straight
 * in, so their results do not depend on the clock. The later ones build a store over the simulated
 * desktop, let simulated Zoom or Teams start a call or change its mute state, and read the outcome
 * back through the widgets and the meeting service. A tile is a snapshot, so a test makes a new
 * one from the same live state after a change, while a card is kept and follows the call by
 * itself. Confirmations and call endings arrive when a test advances the scheduler.
 */
#include "integrations/meetings/ui/MeetingCard.h"
#include "integrations/meetings/ui/MeetingControls.h"
#include "integrations/meetings/ui/MeetingTile.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/meetings/MeetingService.h"
#include "platform/sim/SimAudioProcesses.h"
#include "platform/sim/apps/SimMeetingApps.h"
#include "support/TestSupport.h"
#include "widgets/framework/DockInteractionState.h"

#include <QAccessible>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Both identifiers serve as keys: the desktop launches by them, the service follows applications
// and files calls under them, and a tile's face uses them to choose which calendar meetings it
// shows.
const QString zoomBundle = QStringLiteral("us.zoom.xos");
const QString teamsBundle = QStringLiteral("com.microsoft.teams2");

// The badge is trimmed and read as a number. Zero and blank give no line, one takes the singular,
// and a text that gives no usable number still announces messages, without a count.
TEST(MeetingMessagesLine, FollowsTheBadge)
{
    // A missing text means no line at all, which is not the same as an empty line. For example, "
    // 1 " loses its spaces and gives the singular, while "+12" loses its sign.
    const struct {
        std::optional<QString> badge;
        std::optional<QString> text;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("0"), std::nullopt},
        {QStringLiteral(" \t "), std::nullopt},
        {QStringLiteral(" 1 "), QStringLiteral("1 new message")},
        {QStringLiteral("3"), QStringLiteral("3 new messages")},
        {QStringLiteral("+12"), QStringLiteral("12 new messages")},
        {QStringLiteral("99999999999999999999"), QStringLiteral("New messages")}, // beyond 64 bits
        {QStringLiteral("•"), QStringLiteral("New messages")},
    };
    // The rows carry no names, so a failure prints the badge, with "(none)" telling a missing
    // badge from a blank one.
    for (const auto& c : cases)
        EXPECT_EQ(meetingMessagesText(c.badge), c.text) << c.badge.value_or(QStringLiteral("(none)")).toStdString();
}

// Minutes are rounded down and counted from the moment the call began, and a time before the start
// reads as just started.
TEST(MeetingDurationLabel, CountsWholeMinutesFromTheCallsStart)
{
    // The start is 20 seconds past the minute on purpose. After 59 seconds the clock reads
    // 9:01:19, a new minute on the wall, yet the call is still under a minute old.
    const QDateTime since(QDate(2026, 3, 2), QTime(9, 0, 20), QTimeZone::utc());
    // 3660 + 59 seconds are 61 whole minutes, hence "1 hr, 1 min", and the odd 59 seconds are
    // dropped. A full hour leaves out its zero minutes, and 26 hours stay hours instead of turning
    // into a day.
    const struct {
        const char* locale;
        int seconds;
        const char* text;
    } cases[] = {{"en_US", 0, "Just started"}, {"en_US", 59, "Just started"}, {"en_US", -30, "Just started"},
        {"en_US", 60, "1 min"}, {"en_US", 3599, "59 min"}, {"en_US", 3600, "1 hr"}, {"en_US", 3660 + 59, "1 hr, 1 min"},
        {"en_US", 26 * 3600 + 120, "26 hr, 2 min"},
        // The locale's own short words and list, and its spaces (French keeps its
        // numbers and units together).
        {"pt_BR", 3900, "1 h e 5 min"}, {"es_ES", 3900, "1 h y 5 min"}, {"fr_FR", 3900, "1\u202Fh et 5\u00A0min"},
        {"fr_FR", 300, "5\u00A0min"}};
    // The expected texts go through UTF-8 because the French ones hold no-break spaces, which must
    // match exactly.
    for (const auto& c : cases)
        EXPECT_EQ(meetingDurationText(since, since.addSecs(c.seconds), std::nullopt, QLocale(QString::fromLatin1(c.locale))),
            QString::fromUtf8(c.text))
            << c.locale << " " << c.seconds;
    // 61 seconds round down to one minute, and the microphone's text follows after a middle dot.
    // The next change then falls at 120 seconds, which is 9:02:20 and not the wall clock's
    // 9:02:00.
    EXPECT_EQ(meetingDurationText(since, since.addSecs(61), QStringLiteral("Muted"), QLocale(QStringLiteral("en_US"))),
        QStringLiteral("1 min · Muted"));
    // The label changes on the call's own minutes.
    EXPECT_EQ(meetingDurationNextChange(since, since.addSecs(61)), since.addSecs(120));
}

// The look is worked out from the call and from whether motion is allowed, with no widget
// involved. A pending call already shows the state it is heading for.
TEST(MeetingMicrophoneButtonLook, ShowsKnownPendingAndEstimatedStates)
{
    using Call = MeetingService::Call;
    // No field is set, so the state is unknown: the help offers both directions and the
    // accessibility value stays empty.
    Call nothing;
    // The microphone is known to be on and a toggle is under way, so the button shows the target:
    // slashed, red and read out as "Muted".
    Call muting;
    muting.muted = false;
    muting.pending = true;
    // Here muting was requested but the real state is unknown. The symbol is slashed but neither
    // filled nor red, and no value is read out, so a guess is not passed off as fact.
    Call assumed;
    assumed.requested = true;
    // After a failed toggle the button keeps the known state, here on, and adds a badge.
    Call failed;
    failed.muted = false;
    failed.failed = true;
    // The two rows for the muting call differ in one input. With motion the pending state is a
    // ring, and without it the button is dimmed instead, so it can be told from a settled one
    // either way.
    const struct {
        Call call;
        bool animates;
        const char* symbol;
        bool red, ring, dimmed, badge;
        const char* help;
        const char* value;
    } cases[] = {
        {nothing, true, "mic", false, false, false, false, "Mute or unmute", ""},
        {muting, true, "mic.slash.fill", true, true, false, false, "Unmute", "Muted"},
        {muting, false, "mic.slash.fill", true, false, true, false, "Unmute", "Muted"},
        {assumed, true, "mic.slash", false, false, false, false, "Unmute", ""},
        {failed, true, "mic.fill", false, false, false, true, "Mute", "On"},
    };
    for (const auto& c : cases) {
        const MeetingMicrophoneLook look = MeetingMicrophoneLook::of(c.call, c.animates);
        EXPECT_EQ(look.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(look.red, c.red) << c.symbol;
        EXPECT_EQ(look.ring, c.ring) << c.symbol;
        EXPECT_EQ(look.dimmed, c.dimmed) << c.symbol;
        EXPECT_EQ(look.badge, c.badge) << c.symbol;
        EXPECT_EQ(look.help, QString::fromLatin1(c.help));
        EXPECT_EQ(look.accessibilityValue, QString::fromLatin1(c.value));
    }
}

// A change of look animates when motion is allowed and the look really differs. Setting the same
// look again must start nothing, or repeated updates would keep the button fading.
TEST(MeetingMicrophoneButtonMotion, ANewLookFadesInOnlyWithMotion)
{
    MeetingService::Call live;
    live.muted = false;
    MeetingService::Call muting = live;
    muting.pending = true;
    MeetingMicrophoneButton button(44, 16);
    button.show();
    button.setCall(live, true);
    // The first call may itself change the look of the new button. Waiting for that to settle
    // makes sure the next check measures the repeated call alone.
    ASSERT_TRUE(test::waitUntil([&] { return !button.lookChanging(); }, 30000));
    button.setCall(live, true);
    EXPECT_FALSE(button.lookChanging()) << "the same look";
    button.setCall(muting, true);
    EXPECT_TRUE(button.lookChanging()) << "red, slashed and ringed";
    EXPECT_TRUE(button.ringTurning());
    // This comes while the fade to the muted look is still running, so it also shows that a change
    // without motion ends a fade and a ring already under way.
    button.setCall(live, false);
    EXPECT_FALSE(button.lookChanging()) << "without motion it changes at once";
    EXPECT_FALSE(button.ringTurning());
}

// Makes a calendar event with a meeting link, lasting the given minutes from its start. The
// service in the link decides which application's tile may show it.
CalendarEventSummary meetingEvent(const QString& title, const QDateTime& start, int minutes, MeetingLink::Service service)
{
    CalendarEventSummary event;
    // The id joins title and start, so two events with the same title at different times stay
    // distinct.
    event.id = title + start.toString();
    event.title = title;
    event.start = start;
    event.end = start.addSecs(minutes * 60);
    event.tint = CalendarTint{0.2, 0.4, 0.9};
    event.meeting = MeetingLink{service, QUrl(QStringLiteral("https://example.com/j/1"))};
    return event;
}

// With no call shown, the tile offers a meeting of its own service. These checks fix which
// meetings count, when the join button appears and how the countdown reads before and during a
// meeting.
TEST(MeetingTileFace, ShowsTheNextMeetingOfItsOwnServiceWithinTwelveHours)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    using S = MeetingLink::Service;
    // The current time is passed in rather than read from the clock, which keeps the countdowns
    // exact. The fourth argument is the badge, left out here and given in the last check below.
    const auto face = [&](const QString& bundle, const QList<CalendarEventSummary>& events) {
        return MeetingTile::content(std::nullopt, bundle, events, std::nullopt, now);
    };
    // Zoom ignores a Teams meeting, and a meeting more than 12 hours ahead.
    EXPECT_FALSE(face(zoomBundle, {meetingEvent(QStringLiteral("Standup"), now.addSecs(600), 30, S::teams)}).meeting);
    EXPECT_FALSE(face(zoomBundle, {meetingEvent(QStringLiteral("Late"), now.addSecs(13 * 3600), 30, S::zoom)}).meeting);

    // At 15 minutes ahead the meeting shows without a join button, and at 10 minutes the button is
    // there, so the limit lies between the two.
    const auto soon = face(zoomBundle, {meetingEvent(QStringLiteral("Review"), now.addSecs(15 * 60), 30, S::zoom)});
    ASSERT_TRUE(soon.meeting);
    EXPECT_EQ(soon.meeting->title, QStringLiteral("Review"));
    // The clock time is shown in local time, so the expected text is built with the same
    // formatter. A fixed string would fail on a machine with another time zone or locale.
    EXPECT_EQ(soon.meeting->countdown, QStringLiteral("in 15 min · ")
            + calendarTimeOfDay(now.addSecs(15 * 60).toLocalTime().time()));
    EXPECT_FALSE(soon.meeting->join);
    // This event has an empty title as well, so it checks the replacement title together with the
    // join button.
    const auto close = face(zoomBundle, {meetingEvent(QString(), now.addSecs(10 * 60), 30, S::zoom)});
    EXPECT_TRUE(close.meeting->join);
    EXPECT_EQ(close.meeting->title, QStringLiteral("Untitled event"));

    // Teams' tile and a meeting that runs: minutes left, and the join button.
    const auto running = face(teamsBundle, {meetingEvent(QStringLiteral("Sync"), now.addSecs(-20 * 60), 45, S::teams)});
    ASSERT_TRUE(running.meeting);
    EXPECT_EQ(running.meeting->countdown, QStringLiteral("25 min left"));
    EXPECT_TRUE(running.meeting->join);

    // Only the messages line: the empty texts go.
    const auto messages = MeetingTile::content(std::nullopt, zoomBundle, {}, QStringLiteral("2"), now);
    EXPECT_FALSE(messages.meeting);
    EXPECT_EQ(messages.messages, QStringLiteral("2 new messages"));
}

// Holds a store over a simulated desktop on which Zoom and Teams are installed but not yet
// running. Each test launches, follows and starts calls in the order it needs.
class MeetingWidgets : public ::testing::Test {
protected:
    // The applications are added to the desktop before the store is made, so the store finds them
    // there from its start.
    void SetUp() override
    {
        world.desktop.addApplication({zoomBundle, QStringLiteral("zoom.us")});
        world.desktop.addApplication({teamsBundle, QStringLiteral("Microsoft Teams")});
        world.makeStore();
    }
    // The bundle identifier may be missing, as for an application that does not have one. The
    // item's id is not filled in here, so a test that compares ids must set it.
    static DockApplication application(const std::optional<QString>& bundle, const QString& name)
    {
        DockApplication app;
        app.bundleIdentifier = bundle;
        app.name = name;
        return app;
    }
    MeetingService& service() { return world.store->meetings(); }
    // Zoom runs, is followed and is in a call; its tile's face as made now.
    int zoomInACall()
    {
        // The launch comes first because the simulated call is started for a process id. That id
        // is returned so that a test can ask the simulated Zoom about its mute state.
        const int pid = world.desktop.launch(zoomBundle);
        service().setMonitoredApplications({zoomBundle});
        apps.startZoomCall(pid);
        return pid;
    }
    // Makes a new tile from the store as it stands now, while the passed state carries over from
    // one tile to the next. The result is null if the made body is not a meeting tile.
    std::shared_ptr<const MeetingTile> zoomTile(const std::shared_ptr<DockWidgetView::LiveState>& state)
    {
        return std::dynamic_pointer_cast<const MeetingTile>(
            MeetingTile::make(*world.store, application(zoomBundle, QStringLiteral("zoom.us")), state));
    }

    // The world must stay declared before the simulated applications, which are built on parts of
    // it. Members are constructed in order of declaration and destroyed in reverse, so those parts
    // exist for the whole life of the applications.
    test::DockStoreTestWorld world;
    SimMeetingApps apps{world.platform.desktop().accessibility(), world.platform.simAudioProcesses()};
};

// A meeting tile's body as drawn on white in 220 by 60 points.
QImage meetingTilePicture(const MeetingTile& tile, const DockWidgetView::Face& face)
{
    // The opaque white ground gives half-transparent parts a definite colour, so whole pictures
    // can be compared and single pixels read.
    QImage image(220, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    tile.paintBody(painter, QRectF(0, 0, 220, 60), face);
    return image;
}

// The change from one face to the next is drawn from a progress value, so the test paints chosen
// moments of it instead of waiting for an animation.
TEST(MeetingTileFace, ACallComingFadesTheFaceOverAndGrowsItsMicrophoneFromFourFifths)
{
    MeetingTile::Content idle;
    MeetingTile::Content calling;
    calling.call = MeetingService::Call{};
    calling.call->muted = true; // a red button, easy to find
    calling.duration = QStringLiteral("Just started · Muted");
    // The old face sits in a shared pointer because the transition keeps it as the face to fade
    // from.
    const auto before = std::make_shared<const MeetingTile>(idle, nullptr, nullptr);
    const MeetingTile after(calling, {}, {});
    const QRectF bodyRect(0, 0, 220, 60);
    // Without a progress value the face gets no transition and is drawn settled. With one, it is
    // drawn at that point between the old face and the given tile.
    const auto picture = [&](const MeetingTile& tile, std::optional<double> progress) {
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::meeting;
        if (progress) {
            DockWidgetView::FaceTransition transition;
            transition.liveFrom = before;
            transition.progress = *progress;
            face.transition = transition;
        }
        return meetingTilePicture(tile, face);
    };
    const QImage settled = picture(after, std::nullopt);
    EXPECT_EQ(picture(after, 0.0), picture(*before, std::nullopt)) << "it starts from the face before";
    const QImage halfway = picture(after, 0.5);
    EXPECT_NE(halfway, settled);

    // Halfway the button is 0.9 of its size: the edge of its circle is not reached yet.
    const QRectF circle = after.microphoneRect(bodyRect, DockWidgetView::Face{});
    const QPoint rim = (circle.center() + QPointF(0.95 * circle.width() / 2, 0)).toPoint();
    // Red alone would not do, since white has full red too. Red minus green is 0 on white and
    // large on the button.
    const auto redness = [&](const QImage& image) { return image.pixelColor(rim).red() - image.pixelColor(rim).green(); };
    EXPECT_GT(redness(settled), 100);
    EXPECT_LT(redness(halfway), 20);
}

// Goes through the card's texts without a call, in a call whose microphone state is unknown, and
// once that state is known. It ends with the same button as assistive tools see it.
TEST_F(MeetingWidgets, TheCardTellsTheCallAndHowItsMicrophoneWorks)
{
    // With no bundle identifier there is no known application to name, so the footer falls back on
    // the item's own name.
    MeetingCard nameless(application(std::nullopt, QStringLiteral("Meet Anywhere")), *world.store);
    EXPECT_EQ(nameless.statusText(), QStringLiteral("No meeting right now"));
    EXPECT_EQ(nameless.subtitleText(), QStringLiteral("The microphone brings Teams forward and uses its ⌘⇧M shortcut."));
    EXPECT_EQ(nameless.footerTitle(), QStringLiteral("Open Meet Anywhere"));
    // For a known application the footer and the detail say "Zoom", although the item itself is
    // named "zoom.us".
    MeetingCard zoomCard(application(zoomBundle, QStringLiteral("zoom.us")), *world.store);
    EXPECT_EQ(zoomCard.footerTitle(), QStringLiteral("Open Zoom"));
    EXPECT_EQ(zoomCard.detailText(), QStringLiteral("Join a call in Zoom and its controls show up here."));

    const int teams = world.desktop.launch(teamsBundle);
    service().setMonitoredApplications({teamsBundle});
    // The card is made before the call begins and is not made again, so the texts below also show
    // that it follows the service by itself.
    MeetingCard card(application(teamsBundle, QStringLiteral("Microsoft Teams")), *world.store);
    apps.startTeamsCall(teams, world.platform.simKeyEvents());
    // Starting the call tells nothing about the microphone yet, so the subtitle ends with a
    // sentence saying that the state cannot be seen.
    EXPECT_EQ(card.statusText(), QStringLiteral("On a call"));
    EXPECT_EQ(card.footerTitle(), QStringLiteral("Show Meeting"));
    EXPECT_EQ(card.subtitleText(), QStringLiteral("The microphone brings Teams forward and uses its ⌘⇧M shortcut. "
                                                  "Morvick can’t see whether Teams is muted."));
    EXPECT_TRUE(card.detailText().startsWith(QStringLiteral("Just started")));
    // The mute comes from the side of Teams, not from the card. Once the microphone's change has
    // been seen, the sentence about not seeing it gives way and the detail gains the state.
    apps.setMuted(teams, true);
    EXPECT_EQ(card.subtitleText(),
        QStringLiteral("Morvick sees when Teams opens or closes the microphone, as it does when muting."));
    EXPECT_EQ(card.detailText(), QStringLiteral("Just started · Muted"));

    // Assistive tools read the microphone's known state and press it.
    QAccessibleInterface* microphone = QAccessible::queryAccessibleInterface(card.microphoneButton());
    // Both pointers are used below without further checks, so the test stops here if either is
    // missing.
    ASSERT_TRUE(microphone && microphone->actionInterface());
    EXPECT_EQ(microphone->text(QAccessible::Name), QStringLiteral("Microphone"));
    EXPECT_EQ(microphone->text(QAccessible::Description), QStringLiteral("Mutes or unmutes the call"));
    EXPECT_EQ(microphone->text(QAccessible::Value), QStringLiteral("Muted"));
    EXPECT_EQ(microphone->text(QAccessible::Help), QStringLiteral("Unmute"));
    // The scheduler is not advanced after the press, so the value read next is what the toggle
    // aims for and not yet a confirmed state.
    microphone->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(microphone->text(QAccessible::Value), QStringLiteral("On")) << "the toggle's target";
}

// A call that begins moves the panel, while passing minutes do not. With animations off the
// content still changes, but at once.
TEST_F(MeetingWidgets, TheCardsPanelMovesOnCallChangesOnlyWithMotion)
{
    const int teams = world.desktop.launch(teamsBundle);
    service().setMonitoredApplications({teamsBundle});
    MeetingCard card(application(teamsBundle, QStringLiteral("Microsoft Teams")), *world.store);
    card.resize(320, 240);
    card.show();
    // Showing the card must not count as a change, or the check after the call begins would prove
    // nothing.
    EXPECT_FALSE(card.panelChanging());
    apps.startTeamsCall(teams, world.platform.simKeyEvents());
    EXPECT_TRUE(card.panelChanging()) << "a call begins";
    ASSERT_TRUE(test::waitUntil([&] { return !card.panelChanging(); }, 30000));
    // The minutes passing change its text, not its record.
    world.scheduler.advance(61);
    EXPECT_FALSE(card.panelChanging());

    // The preferences are copied, changed and set as a whole, so the others keep their values.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    apps.setMuted(teams, true);
    EXPECT_TRUE(card.detailText().endsWith(QStringLiteral(" · Muted")));
    EXPECT_FALSE(card.panelChanging()) << "animations off";
}

// Tile states and cards put a token in the service's set of shown widgets and take it out when
// they hide or are destroyed. A token left behind would go on counting as a widget on screen.
TEST_F(MeetingWidgets, TilesAndCardsCountAsShownWhileTheyShow)
{
    DockInteractionState interaction;
    {
        // The state keeps to the dock's visibility through the interaction object, which is
        // declared outside the block and so outlives it.
        MeetingTileState tile(*world.store, &interaction);
        EXPECT_TRUE(service().shownWidgets().contains(tile.token()));
        // The dock slides away and back: the same tile leaves the set and returns.
        interaction.setDockVisible(false);
        EXPECT_FALSE(service().shownWidgets().contains(tile.token()));
        interaction.setDockVisible(true);
        EXPECT_TRUE(service().shownWidgets().contains(tile.token()));

        MeetingCard card(application(zoomBundle, QStringLiteral("zoom.us")), *world.store);
        card.show();
        EXPECT_TRUE(service().shownWidgets().contains(card.token()));
        card.hide();
        EXPECT_FALSE(service().shownWidgets().contains(card.token()));
        // With the card hidden, the tile's token is the one that remains.
        EXPECT_EQ(service().shownWidgets().size(), 1);
    }
    // The tile was still shown when the block ended, so this checks that its destruction removes
    // the token.
    EXPECT_TRUE(service().shownWidgets().isEmpty());
}

// Follows one click through the whole chain: the tile's control, the simulated Zoom, the service's
// confirmation and the next tile made from the same state.
TEST_F(MeetingWidgets, TheTilesMicrophoneTogglesALiveSimulatedCall)
{
    const int zoom = zoomInACall();
    auto state = MeetingTile::makeState(*world.store, nullptr);
    auto body = zoomTile(state);
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->content().call);
    EXPECT_EQ(body->content().duration, QStringLiteral("Just started · Mic on"));
    EXPECT_TRUE(body->highlighted());

    DockWidgetView::Face face;
    face.kind = DockWidgetKind::meeting;
    const QRectF bodyRect(0, 0, 220, 60);
    // The lookup returns the action under a point, or an empty function where there is none. It is
    // kept and run further down, so the hover checks still see the call unmuted.
    const std::function<void()> press = body->controlAt(bodyRect, face, body->microphoneRect(bodyRect, face).center());
    ASSERT_TRUE(press);
    EXPECT_FALSE(body->controlAt(bodyRect, face, QPointF(10, 30))); // the rest opens the card

    // The pointer resting on the microphone brightens its fill.
    EXPECT_TRUE(body->hoversAt(bodyRect, face, body->microphoneRect(bodyRect, face).center()));
    EXPECT_FALSE(body->hoversAt(bodyRect, face, QPointF(10, 30)));
    // Draws the tile at a given strength of hover and reads a pixel 3 points above the lower edge
    // of the microphone's circle, on its fill and away from the symbol in the middle.
    const auto fillAt = [&](double hover) {
        DockWidgetView::Face resting = face;
        resting.hoveredControl = QStringLiteral("microphone");
        resting.controlHover = hover;
        const QImage image = meetingTilePicture(*body, resting);
        const QRectF mic = body->microphoneRect(bodyRect, face);
        return image.pixelColor((mic.center() + QPointF(0, mic.height() / 2 - 3)).toPoint());
    };
    // On this white ground the hovered fill measures darker than the resting one, so the check is
    // that lightness goes down.
    EXPECT_LT(fillAt(1).lightness(), fillAt(0).lightness());
    press();
    EXPECT_TRUE(apps.isMuted(zoom));
    world.scheduler.advance(MeetingService::firstConfirmation);
    // The value is optional, so the comparison with true fails for an unknown state as well as for
    // an open microphone.
    EXPECT_EQ(service().calls().value(zoomBundle).muted, true);
    // The click is remembered by the state and not by the tile, because tiles are replaced
    // whenever a new face is made.
    EXPECT_TRUE(std::dynamic_pointer_cast<MeetingTileState>(state)->lastClick());
    body = zoomTile(state);
    EXPECT_EQ(body->content().duration, QStringLiteral("Just started · Muted"));
    EXPECT_EQ(body->actions().value(0).name, QStringLiteral("toggleMicrophone"));

    // The face draws the call beside a red microphone.
    const QImage image = meetingTilePicture(*body, face);
    const QPointF mic = body->microphoneRect(bodyRect, face).center();
    const QColor centre = image.pixelColor(mic.toPoint() + QPoint(0, int(body->microphoneRect(bodyRect, face).height() / 2) - 3));
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 100);
}

// While a toggle is pending the tile asks for fast redraws and its ring moves. With reduced motion
// it has to show the same state without either.
TEST_F(MeetingWidgets, ThePendingRingTurnsOnTheTileUnlessMotionIsReduced)
{
    zoomInACall();
    auto state = MeetingTile::makeState(*world.store, nullptr);
    // Each use makes a new tile, so it reads the call and the time as they are at that moment.
    const auto tile = [&] { return zoomTile(state); };
    const QRectF bodyRect(0, 0, 220, 60);
    const auto picture = [&](const MeetingTile& body, bool reduceMotion) {
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::meeting;
        face.reduceMotion = reduceMotion;
        return meetingTilePicture(body, face);
    };
    EXPECT_EQ(tile()->timelineInterval(), 1.0); // a settled call: its duration alone

    // A toggle in flight: the ring turns between frames, redrawn 30 times a second.
    tile()->controlAt(bodyRect, DockWidgetView::Face{}, tile()->microphoneRect(bodyRect, DockWidgetView::Face{}).center())();
    const auto first = tile();
    ASSERT_TRUE(first->content().call && first->content().call->pending);
    EXPECT_EQ(first->timelineInterval(), MeetingTile::ringFrameSeconds);
    // The step is long enough to move the ring and short enough to leave the toggle pending, which
    // the check on the still tile below relies on.
    world.scheduler.advance(0.2);
    const auto later = tile();
    EXPECT_FALSE(later->sameAs(*first));
    EXPECT_NE(picture(*first, false), picture(*later, false));
    // Reduced motion: the still, dimmed form, the same at every frame.
    EXPECT_EQ(picture(*first, true), picture(*later, true));
    EXPECT_NE(picture(*first, true), picture(*first, false));
    // A dock whose system asks for less motion makes no face 30 times a second for it.
    DockInteractionState interaction;
    interaction.setReduceMotion(true);
    // This state belongs to a dock with reduced motion, while the call and its pending toggle are
    // the same. The interaction is declared first, so it outlives the state that points to it.
    auto still = MeetingTile::makeState(*world.store, &interaction);
    const auto stillTile = zoomTile(still);
    ASSERT_TRUE(stillTile->content().call && stillTile->content().call->pending);
    EXPECT_EQ(stillTile->timelineInterval(), 1.0);
    EXPECT_EQ(picture(*stillTile, true), picture(*first, true));

    // Settled: no ring, no fast redraws.
    world.scheduler.advance(MeetingService::firstConfirmation);
    EXPECT_FALSE(tile()->content().call->pending);
    EXPECT_EQ(tile()->timelineInterval(), 1.0);
}

TEST_F(MeetingWidgets, TheSimulatedDesktopsZoomIsInACallWhileItRuns)
{
    // Zoom is followed before it runs, so the empty list of calls is down to the application not
    // running.
    service().setMonitoredApplications({zoomBundle});
    apps.followZoom(world.desktop);
    EXPECT_TRUE(service().calls().isEmpty());
    const int zoom = world.desktop.launch(zoomBundle);
    ASSERT_TRUE(service().calls().contains(zoomBundle));
    EXPECT_FALSE(apps.isMuted(zoom));
    // Its microphone answers the meeting controls.
    service().toggleMute(application(zoomBundle, QStringLiteral("zoom.us")));
    world.scheduler.advance(MeetingService::firstConfirmation);
    EXPECT_EQ(service().calls().value(zoomBundle).muted, true);
    world.desktop.terminate(zoom);
    // A call is not dropped the moment its application ends. The service waits for this delay
    // first, so the test must pass it before it looks.
    world.scheduler.advance(MeetingService::callEndingDelay);
    EXPECT_TRUE(service().calls().isEmpty());
    // Launched again, it is in a call again.
    world.desktop.launch(zoomBundle);
    EXPECT_TRUE(service().calls().contains(zoomBundle));
}

// A failed toggle asks for the application's card if the tile itself was clicked shortly before. A
// failure from another source must not open a card out of nowhere.
TEST_F(MeetingWidgets, AFailureSoonAfterTheTilesOwnClickOpensTheCard)
{
    const int zoom = world.desktop.launch(zoomBundle);
    service().setMonitoredApplications({zoomBundle});
    apps.startZoomCall(zoom, false, false); // no mute item: every toggle fails
    DockApplication app = application(zoomBundle, QStringLiteral("zoom.us"));
    // The request names the dock item by its id, so this test needs one that it can recognise.
    app.id = QStringLiteral("zoom-item");
    QStringList requested;
    QObject::connect(world.store.get(), &DockStore::applicationCardRequested,
        [&](const QString& id) { requested << id; });
    auto state = MeetingTile::makeState(*world.store, nullptr);
    auto body = MeetingTile::make(*world.store, app, state);
    ASSERT_FALSE(body->actions().isEmpty());
    body->actions().first().run();
    // The whole list is compared, here and below, so a second request would show even though it
    // carried the same id.
    EXPECT_EQ(requested, QStringList{app.id});

    // The same failure from elsewhere, six seconds after the click, opens nothing.
    world.scheduler.advance(6);
    service().toggleMute(app);
    EXPECT_EQ(requested, QStringList{app.id});
}

} // namespace
} // namespace morvick
