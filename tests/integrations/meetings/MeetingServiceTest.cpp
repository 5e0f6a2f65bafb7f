/*
 * Checks how Zoom and Teams calls are noticed, how their microphone state is read or estimated,
 * and how a mute toggle is sent and then confirmed, assumed or failed. The first tests call
 * MeetingService's pure rules for titles, identifiers and window classes. The fixture's tests run
 * the whole service on a simulated platform: they launch a client, have it monitored, change its
 * sound, menu or windows, and read the outcome from calls(). Time there moves only through
 * advance(), so delays can be tested just before and just after they end. The last test uses
 * worker threads and therefore has to wait for results.
 */
#include "integrations/meetings/MeetingService.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "model/DockApplication.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimAudioProcesses.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimProcessWorld.h"
#include "platform/sim/SimWindowAccessibility.h"
#include "platform/sim/apps/SimMeetingApps.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// The service keys its calls, failures and monitored set by these identifiers.
const QString zoomID = QStringLiteral("us.zoom.xos");
const QString teamsID = QStringLiteral("com.microsoft.teams2");

// The title names what a click would do, so the state is its opposite: "Mute audio" means the
// microphone is live, hence false. Some unmuting words lie close to muting ones: "unmute" contains
// "mute", and "Desativar" contains "ativar". nullopt means that the title says nothing about the
// microphone.
TEST(MeetingMuteTitle, ReadsTheStateInEveryLanguageZoomSpeaks)
{
    const struct {
        const char* title;
        std::optional<bool> muted;
    } cases[] = {
        {"Mute audio", false},
        {"Unmute audio", true},
        {"Audio: unmute now", true}, // anywhere in the title
        {"Réactiver le son", true},
        {"Désactiver le son", false},
        {"Couper le son", false},
        {"Desativar áudio", false}, // not the unmute "ativar"
        {"Ativar áudio", true},
        {"Reanudar audio", true},
        {"Silenciar audio", false},
        {"Stummschaltung aufheben", true},
        {"Stummschalten", false},
        {"Start video", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingService::parseMuteTitle(QString::fromUtf8(c.title)), c.muted) << c.title;
}

// Identifiers must match in full. A helper's identifier such as us.zoom.xos.helper has no kind of
// its own, although a helper's sound can still count towards its client's call, as a later test
// shows.
TEST(MeetingKinds, KnowsZoomAndTeamsOfBothDesktopsOnly)
{
    using K = MeetingService::Kind;
    EXPECT_EQ(MeetingService::kindForBundleIdentifier(zoomID), K::zoom);
    EXPECT_EQ(MeetingService::kindForBundleIdentifier(QStringLiteral("com.microsoft.teams")), K::teams);
    EXPECT_EQ(MeetingService::kindForBundleIdentifier(QStringLiteral("teams-for-linux")), K::teams);
    EXPECT_EQ(MeetingService::kindForBundleIdentifier(QStringLiteral("us.zoom.Zoom")), K::zoom);
    EXPECT_EQ(MeetingService::kindForBundleIdentifier(QStringLiteral("us.zoom.xos.helper")), std::nullopt);
    EXPECT_EQ(MeetingService::kindForBundleIdentifier({}), std::nullopt);
}

// Three fields feed the text: a pending target goes before the known state, and the requested
// state is used when neither is there, marked as estimated.
TEST(MeetingMicrophoneDetail, TellsKnownPendingAndEstimatedStates)
{
    MeetingService::Call call;
    EXPECT_EQ(call.microphoneDetail(), std::nullopt);
    call.muted = false;
    EXPECT_EQ(call.microphoneDetail(), QStringLiteral("Mic on"));
    call.pending = true; // a toggle in flight shows its target
    EXPECT_EQ(call.microphoneDetail(), QStringLiteral("Muted"));
    // Clears muted and pending, which would otherwise hide the requested state.
    call = {};
    call.requested = true;
    EXPECT_EQ(call.microphoneDetail(), QStringLiteral("Muted (estimated)"));
    EXPECT_TRUE(call.estimated());
    call.requested = false;
    EXPECT_EQ(call.microphoneDetail(), QStringLiteral("Mic on (estimated)"));
}

// A title has three outcomes, not two: unrecognised keeps a title in an unknown language from
// being taken as proof that no meeting is open.
TEST(MeetingWindows, TellTheClientsMeetingWindowsFromTheirOthers)
{
    using K = MeetingService::Kind;
    using T = MeetingService::WindowTitle;
    // Case and repeated spaces do not matter, as "zoom  webinar" shows, but words must match
    // whole: "Zoom Meetings" is not "Zoom Meeting". For Teams, "Call with" marks a call while
    // "Calls" is a view, and a later part such as "Meeting notes" does not turn a chat into a
    // meeting.
    const struct {
        K kind;
        const char* title;
        T says;
    } titles[] = {
        {K::zoom, "Zoom Meeting", T::meeting},
        {K::zoom, "Zoom Meeting 40-Minutes", T::meeting},
        {K::zoom, "zoom  webinar", T::meeting},
        {K::zoom, "zoom_linux_float_video_window", T::meeting}, // the meeting minimised
        {K::zoom, "as_toolbar", T::meeting},                    // a screen shared
        {K::zoom, "Zoom Workplace", T::noMeeting},              // the main window
        {K::zoom, "Zoom - Pro Account", T::noMeeting},
        {K::zoom, "Zoom Cloud Meetings", T::noMeeting},
        {K::zoom, "Settings", T::noMeeting},
        {K::zoom, "Paramètres", T::noMeeting},
        {K::zoom, "Zoom Meetings", T::unrecognised},
        {K::zoom, "Réunion Zoom", T::unrecognised}, // a language not known here
        {K::teams, "Meeting with Ana | Microsoft Teams", T::meeting},
        {K::teams, "Call with Bruno | Microsoft Teams", T::meeting},
        {K::teams, "Calls | Microsoft Teams", T::noMeeting},
        {K::teams, "Calendar | Microsoft Teams", T::noMeeting},
        {K::teams, "Chat | Meeting notes | Microsoft Teams", T::noMeeting},
    };
    for (const auto& c : titles)
        EXPECT_EQ(MeetingService::windowTitle(c.kind, QString::fromUtf8(c.title)), c.says) << c.title;

    // A class that merely begins like a client's is refused, as zoomit is, while a trailing space
    // or a capital is accepted. An empty class belongs to no client.
    const struct {
        K kind;
        const char* windowClass;
        bool client;
    } classes[] = {
        {K::zoom, "zoom", true},
        {K::zoom, "zoom ", true},
        {K::zoom, "Zoom", true},
        {K::zoom, "zoomit", false},
        {K::zoom, "teams-for-linux", false},
        {K::teams, "teams-for-linux", true},
        {K::teams, "Microsoft Teams - Preview", true},
        {K::teams, "", false},
    };
    for (const auto& c : classes)
        EXPECT_EQ(MeetingService::isClientWindowClass(c.kind, QString::fromUtf8(c.windowClass)), c.client)
            << c.windowClass;
}

// Runs one service against a simulated desktop. The tests cause events through desktop(), audio()
// and apps, and read the result through call().
class MeetingCalls : public ::testing::Test {
protected:
    // Only makes the two applications known. Neither runs until a test launches it, which gives
    // the process number used for its sound and windows.
    void SetUp() override
    {
        desktop().addApplication({zoomID, QStringLiteral("zoom.us")});
        desktop().addApplication({teamsID, QStringLiteral("Microsoft Teams")});
    }
    SimDesktop& desktop() const { return platform.desktop(); }
    SimAudioProcesses& audio() const { return platform.simAudioProcesses(); }
    // Confirmation checks, the ending of calls and the fading of failures wait for this; without
    // it they stay due and do not happen.
    void advance(double seconds) { platform.manualScheduler().advance(seconds); }
    // Gives a copy, or nullopt when there is no call, so a test has to ask again after each
    // change. Dereferencing it needs a call, which is why the tests assert one first.
    std::optional<MeetingService::Call> call(const QString& id) const
    {
        const auto found = service.calls().constFind(id);
        return found == service.calls().cend() ? std::nullopt : std::optional(*found);
    }
    static DockApplication application(const QString& id, const QString& name)
    {
        DockApplication app;
        app.bundleIdentifier = id;
        app.name = name;
        return app;
    }

    SimPlatform platform;
    DesktopActivityGate gate;
    // Built on the same accessibility world and audio processes that the service gets, so what the
    // simulated clients do is what the service observes.
    SimMeetingApps apps{platform.desktop().accessibility(), platform.simAudioProcesses()};
    // Declared last because it is given the objects above: members are built in this order and
    // destroyed in reverse, so the service goes first.
    MeetingService service{MeetingService::Dependencies{platform.workspace(), platform.simAudioProcesses(),
        platform.accessibility(), platform.keyEvents(), platform.scheduler(), gate, &platform.processTable(),
        &platform.windowList()}};
};

// Follows one toggle from the menu press to its confirmation. The simulated Zoom is muted at once,
// yet the service keeps the change pending until it has read the new title itself.
TEST_F(MeetingCalls, AZoomCallIsSeenReadAndToggledThroughItsMenu)
{
    const int zoom = desktop().launch(zoomID);
    // Safari is no meeting client, so it is left out of the monitored set.
    service.setMonitoredApplications({zoomID, QStringLiteral("com.apple.Safari")});
    EXPECT_EQ(service.monitored(), QSet<QString>{zoomID});
    apps.startZoomCall(zoom);
    ASSERT_TRUE(call(zoomID));
    const QDateTime since = call(zoomID)->since;
    EXPECT_EQ(call(zoomID)->muted, false); // read from the menu item's title

    service.toggleMute(application(zoomID, QStringLiteral("zoom.us")));
    // Pressed at once; the first check reads the new title and ends the toggle.
    EXPECT_TRUE(apps.isMuted(zoom));
    EXPECT_EQ(call(zoomID)->pending, true);
    advance(MeetingService::firstConfirmation);
    EXPECT_EQ(call(zoomID)->muted, true);
    EXPECT_EQ(call(zoomID)->pending, std::nullopt);
    // Goes past the 1.5 seconds after which an unconfirmed toggle fails, to show that no leftover
    // check reports a failure later.
    advance(2);
    EXPECT_FALSE(call(zoomID)->failed);
    // Muted Zoom still plays the call: the record and its start stay.
    EXPECT_EQ(call(zoomID)->since, since);

    // The press went to the mute item, never to the system menu's look-alike.
    const QList<SimAccessibilityWorld::PerformedAction> presses = desktop().accessibility().performedActions();
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses.first().element, apps.zoomMuteItem(zoom));
}

TEST_F(MeetingCalls, ACallOutlivesShortGapsAndEndsTwoSecondsAfterItsSoundStops)
{
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    apps.startZoomCall(zoom);
    // Safe to dereference only after startZoomCall, which gives the process its audio object.
    const quint32 object = *audio().objectOf(zoom);
    const QDateTime since = call(zoomID)->since;
    // Input and output both have to stop, since either one alone keeps the call.
    audio().setRunsInput(object, false);
    audio().setRunsOutput(object, false);
    advance(1.5);
    audio().setRunsInput(object, true);
    // Now 2.5 seconds after the first silence: an ending that the returning input had not
    // cancelled would have dropped the call by here.
    advance(1);
    ASSERT_TRUE(call(zoomID));
    EXPECT_EQ(call(zoomID)->since, since);

    audio().setRunsInput(object, false);
    audio().setRunsOutput(object, false);
    // 1.9 and then 2.1 seconds of silence enclose the two-second limit.
    advance(1.9);
    EXPECT_TRUE(call(zoomID));
    advance(0.2);
    EXPECT_FALSE(call(zoomID));
}

// Sound counts only if it can be traced to a running monitored client, either by a related
// identifier or by the process it descends from.
TEST_F(MeetingCalls, OnlyRunningMonitoredApplicationsAndTheirHelpersCount)
{
    service.setMonitoredApplications({zoomID});
    // A Zoom helper plays and records while Zoom itself is not running.
    const quint32 helper = audio().add(9001, QStringLiteral("us.zoom.CptHost"));
    audio().setRunsInput(helper, true);
    EXPECT_TRUE(service.calls().isEmpty());

    const int zoom = desktop().launch(zoomID);
    // Removed so that the call below can come only from the helper added after the launch.
    audio().remove(helper);
    const quint32 named = audio().add(9002, QStringLiteral("us.zoom.CptHost"));
    audio().setRunsInput(named, true);
    EXPECT_TRUE(call(zoomID)); // its family
    audio().setRunsInput(named, false);
    // Longer than the two seconds of grace, so the next part starts without a call.
    advance(3);
    EXPECT_FALSE(call(zoomID));

    // A nameless child process of Zoom's.
    desktop().processes().addProcess({9003, zoom, 9003, 0, QStringLiteral("zoom-audio")});
    // Without an identifier, only the process table can tie this sound to Zoom, the parent given
    // above.
    const quint32 child = audio().add(9003);
    audio().setRunsInput(child, true);
    EXPECT_TRUE(call(zoomID));

    // Leaving the monitored set drops the call at once; an empty set stops everything.
    service.setMonitoredApplications({teamsID});
    // No time has passed and the child is still recording, so leaving the set bypasses the usual
    // grace.
    EXPECT_FALSE(call(zoomID));
    service.setMonitoredApplications({});
    EXPECT_FALSE(service.isListening());
}

// For Teams the state is drawn from its streams. No input proves that it is muted; an open input
// proves nothing, as a muted client may keep it open.
TEST_F(MeetingCalls, TeamsFollowsItsStreamsAndItsEngineAloneStartsACall)
{
    const int teams = desktop().launch(teamsID);
    service.setMonitoredApplications({teamsID});
    const quint32 engine = audio().add(9100, QStringLiteral("com.microsoft.teams2.modulehost"));
    audio().setRunsOutput(engine, true);
    ASSERT_TRUE(call(teamsID));
    EXPECT_EQ(call(teamsID)->muted, true); // nothing records

    // A second audio object, this time of the Teams process itself; the engine keeps playing
    // beside it.
    const quint32 own = audio().add(teams, teamsID);
    audio().setRunsInput(own, true);
    EXPECT_EQ(call(teamsID)->muted, std::nullopt); // open, but never known as live
}

// Covers both ends of a toggle that no menu can confirm: muting shows in the closed stream,
// unmuting can only be assumed.
TEST_F(MeetingCalls, ATeamsToggleGoesFrontSendsItsShortcutAndIsConfirmedOrAssumed)
{
    const int teams = desktop().launch(teamsID);
    desktop().launch(zoomID); // in front afterwards
    service.setMonitoredApplications({teamsID});
    // Takes the simulated keyboard so that this Teams can react to the shortcut the service posts.
    apps.startTeamsCall(teams, platform.simKeyEvents());
    EXPECT_EQ(call(teamsID)->muted, std::nullopt);

    service.toggleMute(application(teamsID, QStringLiteral("Microsoft Teams")));
    // The state was unknown, and from there a toggle aims at muted.
    EXPECT_EQ(call(teamsID)->pending, true);
    // The shortcut goes out only after a pause that follows the switch to the front; the extra
    // 0.01 steps just past it.
    advance(MeetingService::shortcutPause + 0.01);
    EXPECT_TRUE(apps.isMuted(teams));
    EXPECT_EQ(call(teamsID)->muted, true); // the stream closed: confirmed
    EXPECT_EQ(call(teamsID)->pending, std::nullopt);

    // Unmuting opens the stream again, which says nothing: after 1.5 s the state is assumed.
    service.toggleMute(application(teamsID, QStringLiteral("Microsoft Teams")));
    EXPECT_EQ(call(teamsID)->pending, false);
    advance(2);
    EXPECT_EQ(call(teamsID)->pending, std::nullopt);
    // What was asked for is kept as the estimate. Lack of proof is no failure here, since an open
    // stream could never have given any.
    EXPECT_EQ(call(teamsID)->requested, false);
    EXPECT_FALSE(call(teamsID)->failed);
    EXPECT_EQ(call(teamsID)->microphoneDetail(), QStringLiteral("Mic on (estimated)"));
}

// A failure has two parts with different lives: the failed flag, which clears after failureFlash,
// and the text in failures(), which stays.
TEST_F(MeetingCalls, FailuresFlashForThreeSecondsAndTellWhatWentWrong)
{
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    apps.startZoomCall(zoom, false, false); // no mute item in the menu
    const DockApplication app = application(zoomID, QStringLiteral("zoom.us"));

    service.toggleMute(app);
    // Already set without any advance(): a missing menu item is known at once, so the toggle never
    // stays pending.
    EXPECT_EQ(service.failures().value(zoomID),
        QStringLiteral("Zoom's microphone control was not found. Is a meeting open?"));
    EXPECT_TRUE(call(zoomID)->failed);
    EXPECT_EQ(call(zoomID)->pending, std::nullopt);
    advance(MeetingService::failureFlash);
    EXPECT_FALSE(call(zoomID)->failed);
    EXPECT_TRUE(service.failures().contains(zoomID)); // the text stays until the next click

    desktop().permissions().accessibilityTrusted = false;
    // Counted beforehand, so that the test asks for exactly one more prompt whatever came earlier.
    const int prompts = desktop().accessibility().promptCount();
    service.toggleMute(app);
    EXPECT_EQ(desktop().accessibility().promptCount(), prompts + 1);
    // The new reason has replaced the text left by the first click.
    EXPECT_EQ(service.failures().value(zoomID),
        QStringLiteral("Allow Morvick in Accessibility to control the microphone in Zoom."));
    EXPECT_TRUE(call(zoomID)->failed);
}

// The menu stays readable and still says that the microphone is live. That contradicts the
// request, so the toggle fails instead of leaving an estimate as it does for Teams.
TEST_F(MeetingCalls, AToggleThatDoesNotTakeFlashesAFailureAfterOneAndAHalfSeconds)
{
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    apps.startZoomCall(zoom);
    apps.setIgnoresToggles(zoom, true);
    service.toggleMute(application(zoomID, QStringLiteral("zoom.us")));
    // 1.4 and then 1.6 seconds enclose the limit of 1.5.
    advance(1.4);
    EXPECT_EQ(call(zoomID)->pending, true);
    advance(0.2);
    EXPECT_EQ(call(zoomID)->pending, std::nullopt);
    EXPECT_EQ(call(zoomID)->muted, false);
    EXPECT_TRUE(call(zoomID)->failed);
    // This case only flashes; no text is recorded for it.
    EXPECT_FALSE(service.failures().contains(zoomID));
}

// The watch catches mutes made in Zoom itself. It needs a shown widget, not just a call, and goes
// on until the last widget is hidden.
TEST_F(MeetingCalls, TheZoomWatchRunsWhileAWidgetShowsAndSkipsASuspendedDesktop)
{
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    apps.startZoomCall(zoom);
    EXPECT_FALSE(service.muteWatchRunning());
    // Widgets are told apart by their ids, so hiding one must not stop the watch for the other.
    const QUuid tile = QUuid::createUuid();
    const QUuid card = QUuid::createUuid();
    service.setWidgetShown(tile, true);
    service.setWidgetShown(card, true);
    EXPECT_TRUE(service.muteWatchRunning());

    // Zoom's own button mutes: the watch sees it within its period.
    apps.setMuted(zoom, true);
    // Period plus tolerance is the latest moment at which the next reading may come.
    advance(MeetingService::muteWatchPeriod + MeetingService::muteWatchTolerance);
    EXPECT_EQ(call(zoomID)->muted, true);

    gate.setSuspended(true);
    apps.setMuted(zoom, false);
    advance(5);
    // Out of date on purpose: Zoom is live again, but a suspended desktop is not read, even over
    // five seconds.
    EXPECT_EQ(call(zoomID)->muted, true);
    gate.setSuspended(false);

    service.setWidgetShown(tile, false);
    EXPECT_TRUE(service.muteWatchRunning());
    service.setWidgetShown(card, false);
    EXPECT_FALSE(service.muteWatchRunning());
}

// Without a menu Zoom is treated like Teams: the state comes from its stream, and the toggle is a
// posted shortcut.
TEST_F(MeetingCalls, ZoomWithoutReadableMenusFollowsItsStreamAndGetsItsShortcut)
{
    // Zoom runs but shows the desktop no menus at all.
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    // Added directly instead of through startZoomCall, which would also give Zoom its menu.
    const quint32 object = audio().add(zoom, zoomID);
    audio().setRunsOutput(object, true);
    audio().setRunsInput(object, true);
    ASSERT_TRUE(call(zoomID));
    EXPECT_EQ(call(zoomID)->muted, std::nullopt);

    service.toggleMute(application(zoomID, QStringLiteral("zoom.us")));
    advance(MeetingService::shortcutPause + 0.01);
    const QList<SimKeyEvents::PostedEvent> keys = platform.simKeyEvents().postedEvents();
    // One shortcut arrives as two posted events; the checks below look at the first.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.first().pid, zoom);
    EXPECT_EQ(keys.first().modifiers, KeyModifiers(KeyModifier::option));
    // The code is asked of the platform by letter, so the test does not depend on a fixed number.
    EXPECT_EQ(keys.first().keyCode, *platform.keyEvents().keyCode(QStringLiteral("a")));
    // Zoom closes its stream: muted, confirmed from the stream.
    audio().setRunsInput(object, false);
    advance(MeetingService::firstConfirmation);
    EXPECT_EQ(call(zoomID)->muted, true);
    EXPECT_EQ(call(zoomID)->pending, std::nullopt);
}

// For Zoom a known window title outweighs the sound in both directions: the main window alone
// turns recording into a microphone test, and a meeting window keeps a silent call alive.
TEST_F(MeetingCalls, ZoomsWindowsTellAMicrophoneTestFromACall)
{
    SimWindowAccessibility windows{desktop()}; // tells the service of window changes
    const int zoom = desktop().launch(zoomID);
    desktop().addWindow(zoom, SimWindow{.title = QStringLiteral("Zoom Workplace")});
    service.setMonitoredApplications({zoomID});
    // Testing its microphone in its settings: Zoom records, no meeting is open.
    const quint32 object = audio().add(zoom, zoomID);
    audio().setRunsInput(object, true);
    EXPECT_EQ(service.windowEvidence(zoomID), MeetingService::WindowEvidence::elsewhere);
    EXPECT_FALSE(call(zoomID));

    // Joining opens the meeting window while the microphone already records.
    const quint32 meeting = desktop().addWindow(zoom, SimWindow{.title = QStringLiteral("Zoom Meeting")});
    ASSERT_TRUE(call(zoomID));
    const QDateTime since = call(zoomID)->since;
    // Muted and silent, the meeting window alone keeps the call.
    audio().setRunsInput(object, false);
    advance(MeetingService::callEndingDelay + 1);
    ASSERT_TRUE(call(zoomID));
    EXPECT_EQ(call(zoomID)->since, since);

    // Leaving closes it: the call ends after the usual grace, however the sound goes.
    audio().setRunsInput(object, true);
    desktop().removeWindow(meeting);
    advance(MeetingService::callEndingDelay - 0.1);
    EXPECT_TRUE(call(zoomID));
    advance(0.2);
    EXPECT_FALSE(call(zoomID));
}

TEST_F(MeetingCalls, TheSimulatedDesktopsZoomTellsOfItsWindowsAsTheyChange)
{
    // No window mirror here: what the service hears of windows comes from
    // the client itself, as on the simulated desktop.
    service.setMonitoredApplications({zoomID});
    // Set up before the launch, so that the simulated Zoom takes up its part when it starts.
    apps.followZoom(desktop());
    const int zoom = desktop().launch(zoomID);
    QCoreApplication::processEvents(); // the launch is taken in after its news went round
    ASSERT_TRUE(call(zoomID));
    // If Zoom were muted, the calls below could end for want of sound and would prove nothing
    // about titles.
    ASSERT_FALSE(apps.isMuted(zoom)) << "it records throughout";

    // value(0) gives a default window if there is none, which the title check then catches.
    SimWindow meeting = desktop().windows(zoom).value(0);
    ASSERT_EQ(meeting.title, QStringLiteral("Zoom Meeting"));
    meeting.title = QStringLiteral("Zoom Workplace");
    desktop().updateWindow(meeting);
    advance(MeetingService::callEndingDelay + 0.1);
    EXPECT_FALSE(call(zoomID)) << "recording under its main window alone is a microphone test";
    meeting.title = QStringLiteral("Zoom Meeting");
    desktop().updateWindow(meeting);
    // No time is advanced: a call begins at once, and only its end is delayed.
    EXPECT_TRUE(call(zoomID));
    desktop().removeWindow(meeting.number);
    desktop().addWindow(zoom, SimWindow{.title = QStringLiteral("Zoom Workplace")});
    advance(MeetingService::callEndingDelay + 0.1);
    EXPECT_FALSE(call(zoomID));
}

// Window evidence is unknown when titles cannot be read or understood, and then sound decides.
TEST_F(MeetingCalls, TitlesWithheldOrUnknownLeaveItToTheSoundAndTeamsTitlesOnlyConfirm)
{
    // Titles withheld: Zoom's windows say nothing, its recording is a call.
    desktop().permissions().screenCaptureAllowed = false;
    const int zoom = desktop().launch(zoomID);
    desktop().addWindow(zoom, SimWindow{.title = QStringLiteral("Zoom Workplace")});
    service.setMonitoredApplications({zoomID, teamsID});
    audio().setRunsInput(audio().add(zoom, zoomID), true);
    EXPECT_EQ(service.windowEvidence(zoomID), MeetingService::WindowEvidence::unknown);
    EXPECT_TRUE(call(zoomID));
    desktop().permissions().screenCaptureAllowed = true;
    // So does a window whose title is not known either way.
    desktop().addWindow(zoom, SimWindow{.title = QStringLiteral("Réunion Zoom")});
    audio().setRunsOutput(audio().add(zoom + 1000, zoomID), true); // a helper: the windows are read again
    EXPECT_EQ(service.windowEvidence(zoomID), MeetingService::WindowEvidence::unknown);
    EXPECT_TRUE(call(zoomID));

    // Teams titles its call windows; one opening is a call before any sound.
    SimWindowAccessibility windows{desktop()};
    const int teams = desktop().launch(teamsID);
    QCoreApplication::processEvents(); // the launch is taken in after its news went round
    desktop().addWindow(teams, SimWindow{.title = QStringLiteral("Chat | Microsoft Teams")});
    EXPECT_FALSE(call(teamsID));
    desktop().addWindow(teams, SimWindow{.title = QStringLiteral("Call with Ana | Microsoft Teams")});
    ASSERT_TRUE(call(teamsID));
    EXPECT_EQ(call(teamsID)->muted, true); // nothing records
    desktop().terminate(teams);
    QCoreApplication::processEvents();
    advance(MeetingService::callEndingDelay + 0.1);
    EXPECT_FALSE(call(teamsID));

    // Its other views' titles never rule a recording call out.
    const int again = desktop().launch(teamsID);
    desktop().addWindow(again, SimWindow{.title = QStringLiteral("Calendar | Microsoft Teams")});
    // The same situation under Zoom's main window would be a microphone test. Teams' view titles
    // do not carry that weight, so recording makes a call.
    audio().setRunsInput(audio().add(again, teamsID), true);
    EXPECT_TRUE(call(teamsID));
}

// The window's process is neither Zoom nor known as its child, so the class has to link them.
TEST_F(MeetingCalls, ASandboxedClientsMeetingWindowIsKnownByItsClass)
{
    // The window names a process of the client's sandbox, not the client.
    const int zoom = desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    // Named zoom, a text that isClientWindowClass accepts for Zoom, although the identifier is
    // foreign.
    desktop().addApplication({QStringLiteral("org.example.sandbox"), QStringLiteral("zoom")});
    const int sandboxed = desktop().launch(QStringLiteral("org.example.sandbox"));
    desktop().addWindow(sandboxed, SimWindow{.title = QStringLiteral("Zoom Meeting")});
    // Heard at the client's next change of sound.
    audio().setRunsOutput(audio().add(zoom, zoomID), true);
    EXPECT_EQ(service.windowEvidence(zoomID), MeetingService::WindowEvidence::meeting);
    EXPECT_TRUE(call(zoomID));
}

// Repeats the menu toggle with real workers, where reading and pressing finish at some later
// moment.
TEST(MeetingCallsThreaded, ZoomsMenuIsReadAndPressedOnAWorkerThread)
{
    // Declared first, so that it is in force before the platform and the service exist and
    // outlives them both.
    test::ThreadedWorkers threaded;
    SimPlatform platform;
    DesktopActivityGate gate;
    platform.desktop().addApplication({zoomID, QStringLiteral("zoom.us")});
    SimMeetingApps apps{platform.desktop().accessibility(), platform.simAudioProcesses()};
    // The window list is left out here, so windows play no part in this test.
    MeetingService service{MeetingService::Dependencies{platform.workspace(), platform.simAudioProcesses(),
        platform.accessibility(), platform.keyEvents(), platform.scheduler(), gate, &platform.processTable()}};
    const int zoom = platform.desktop().launch(zoomID);
    service.setMonitoredApplications({zoomID});
    apps.startZoomCall(zoom);
    // A missing call yields a default one whose muted is empty, so the wait cannot end before the
    // menu has been read.
    ASSERT_TRUE(test::waitUntil([&] { return service.calls().value(zoomID).muted == false; }));

    DockApplication app;
    app.bundleIdentifier = zoomID;
    service.toggleMute(app);
    // The press must have landed before the clock moves, or the first check could still read the
    // old title.
    ASSERT_TRUE(test::waitUntil([&] { return apps.isMuted(zoom); }));
    platform.manualScheduler().advance(MeetingService::firstConfirmation);
    // The clock only starts the check; its reading again comes back from a worker, hence another
    // wait.
    ASSERT_TRUE(test::waitUntil([&] { return service.calls().value(zoomID).muted == true; }));
    EXPECT_EQ(service.calls().value(zoomID).pending, std::nullopt);
}

} // namespace
} // namespace morvick
