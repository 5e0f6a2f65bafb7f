/*
 * Keeps the simulated calls by process id and ties each to an audio object, whose input runs while
 * the microphone is live. A press on Zoom's menu item and the Teams shortcut both arrive at
 * toggle(), which goes through setMuted() so that the stored state, the menu title and the audio
 * input change together. followZoom() starts and ends a Zoom call as the desktop's Zoom comes and
 * goes, and compares the window list with the last one seen to tell accessibility observers what
 * changed.
 */
#include "platform/sim/apps/SimMeetingApps.h"

#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimAudioProcesses.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEvents.h"

#include <QMetaObject>

namespace morvick {

namespace {

// The title names what a press will do, not the present state: a muted call shows "Unmute audio".
QString zoomMuteTitle(bool muted)
{
    return muted ? QStringLiteral("Unmute audio") : QStringLiteral("Mute audio");
}

} // namespace

SimMeetingApps::SimMeetingApps(SimAccessibilityWorld& accessibility, SimAudioProcesses& audio)
    : m_accessibility(accessibility)
    , m_audio(audio)
{
}

SimMeetingApps::~SimMeetingApps() = default;

void SimMeetingApps::startZoomCall(int pid, bool muted, bool withMenu)
{
    // The application may already be known to the accessibility world, so it is added only when
    // missing.
    if (!m_accessibility.hasApplication(pid))
        m_accessibility.addApplication(pid, QStringLiteral("zoom.us"));
    const AXElement application = AXElement::application(pid);
    const AXElement bar = m_accessibility.add(application, QStringLiteral("AXMenuBar"));
    m_accessibility.set(application, QString::fromLatin1(ax::menuBar), bar);
    // The system's own menu comes first and holds an item with the same keys.
    const AXElement systemItem = m_accessibility.add(bar, QStringLiteral("AXMenuBarItem"), QStringLiteral("Apple"));
    const AXElement systemMenu = m_accessibility.add(systemItem, QStringLiteral("AXMenu"));
    // This item has the title and keys of the real one but no action, so pressing it does not
    // reach toggle(). Code that looks for the mute item has to pass it by and go on to the Meeting
    // menu.
    const AXElement decoy = m_accessibility.add(systemMenu, QStringLiteral("AXMenuItem"), QStringLiteral("Mute audio"));
    m_accessibility.set(decoy, QString::fromLatin1(ax::menuItemCmdChar), QStringLiteral("A"));
    m_accessibility.set(decoy, QString::fromLatin1(ax::menuItemCmdModifiers), 1);
    const AXElement meetingItem = m_accessibility.add(bar, QStringLiteral("AXMenuBarItem"), QStringLiteral("Meeting"));
    const AXElement meetingMenu = m_accessibility.add(meetingItem, QStringLiteral("AXMenu"));
    // Command-A and Command-Option-Shift-A sit beside the mute item.
    const AXElement selectAll = m_accessibility.add(meetingMenu, QStringLiteral("AXMenuItem"), QStringLiteral("Select All"));
    m_accessibility.set(selectAll, QString::fromLatin1(ax::menuItemCmdChar), QStringLiteral("a"));
    m_accessibility.set(selectAll, QString::fromLatin1(ax::menuItemCmdModifiers), 0);
    const AXElement other = m_accessibility.add(meetingMenu, QStringLiteral("AXMenuItem"), QStringLiteral("Mute all"));
    m_accessibility.set(other, QString::fromLatin1(ax::menuItemCmdChar), QStringLiteral("A"));
    m_accessibility.set(other, QString::fromLatin1(ax::menuItemCmdModifiers), 3);
    Call call;
    call.muted = muted;
    call.object = m_audio.add(pid, QStringLiteral("us.zoom.xos"));
    m_calls.insert(pid, call);
    // Without the mute item the rest of the menu is still there, and setMuted() simply finds no
    // title to change.
    if (withMenu) {
        const AXElement item = m_accessibility.add(meetingMenu, QStringLiteral("AXMenuItem"), zoomMuteTitle(muted));
        m_accessibility.set(item, QString::fromLatin1(ax::menuItemCmdChar), QStringLiteral("A"));
        m_accessibility.set(item, QString::fromLatin1(ax::menuItemCmdModifiers), 1);
        // Presses come from any thread; Zoom acts on its own (main) thread.
        m_accessibility.setAction(item, QString::fromLatin1(ax::press), [this, pid] {
            // This class is no QObject, so the audio object lends its thread: a press from that
            // thread toggles at once, one from another thread is queued there.
            QMetaObject::invokeMethod(&m_audio, [this, pid] { toggle(pid); }, Qt::AutoConnection);
        });
        m_zoomItems.insert(pid, item);
    }
    // Output runs for the whole call, muted or not; only the input follows the microphone.
    m_audio.setRunsOutput(call.object, true);
    m_audio.setRunsInput(call.object, !muted);
}

void SimMeetingApps::startTeamsCall(int pid, SimKeyEvents& keys, bool muted)
{
    Call call;
    call.muted = muted;
    call.object = m_audio.add(pid, QStringLiteral("com.microsoft.teams2"));
    m_calls.insert(pid, call);
    // Only the key-down counts, so one press with its release flips the microphone once. The
    // modifiers must match exactly: with Option held as well, the event is ignored.
    keys.setReceiver([this, pid](const SimKeyEvents::PostedEvent& event) {
        const KeyModifiers shortcut = KeyModifier::command | KeyModifier::shift;
        // "m" in the US layout.
        if (event.pid == pid && event.keyDown && event.keyCode == 46 && event.modifiers == shortcut)
            toggle(pid);
    });
    m_audio.setRunsOutput(call.object, true);
    m_audio.setRunsInput(call.object, !muted);
}

void SimMeetingApps::endCall(int pid)
{
    const auto found = m_calls.constFind(pid);
    if (found == m_calls.cend())
        return;
    // The audio object's number is read from the entry, so the entry must go last. The menu item
    // and the accessibility application stay; followZoom() removes those itself.
    m_audio.remove(found->object);
    m_calls.remove(pid);
}

void SimMeetingApps::followZoom(SimDesktop& desktop)
{
    // All connections below hang on this object. A second call replaces it, which drops the
    // earlier connections, so no signal is handled twice.
    m_following = std::make_unique<QObject>();
    const auto follow = [this, &desktop] {
        const auto* zoom = desktop.applicationByBundleId(QStringLiteral("us.zoom.xos"));
        const int pid = zoom ? zoom->info.pid : 0;
        // The signals also come for other applications; as long as Zoom's process id is the same
        // there is nothing to do.
        if (pid == m_followedZoom)
            return;
        // When Zoom comes back under another process id, the old call is cleared away completely
        // before the new one starts.
        if (m_followedZoom != 0) {
            endCall(m_followedZoom);
            m_zoomItems.remove(m_followedZoom);
            if (m_accessibility.hasApplication(m_followedZoom))
                m_accessibility.removeApplication(m_followedZoom);
        }
        m_followedZoom = pid;
        m_zoomWindows.clear();
        if (pid == 0)
            return;
        // The call's own window, as the real client opens one for each meeting.
        SimWindow meeting;
        meeting.title = QStringLiteral("Zoom Meeting");
        meeting.bounds = QRectF(160, 120, 960, 600);
        desktop.addWindow(pid, meeting);
        startZoomCall(pid);
        // This has to follow startZoomCall(), since nothing is announced until the application is
        // in the accessibility world. The window record was cleared above, so the meeting window
        // counts as new.
        announceZoomWindows(desktop);
    };
    QObject::connect(&desktop, &SimDesktop::applicationLaunched, m_following.get(), follow);
    QObject::connect(&desktop, &SimDesktop::applicationTerminated, m_following.get(), follow);
    QObject::connect(&desktop, &SimDesktop::windowsChanged, m_following.get(),
                     [this, &desktop] { announceZoomWindows(desktop); });
    // The signals tell only of later changes, so a Zoom that already runs is picked up here.
    follow();
}

// Windows are matched by number. If 7 was "Zoom Meeting" and now 7 is "Chat" and 8 is new, one
// title change and one creation are posted; a number that is gone posts a destruction.
void SimMeetingApps::announceZoomWindows(const SimDesktop& desktop)
{
    if (m_followedZoom == 0 || !m_accessibility.hasApplication(m_followedZoom))
        return;
    QHash<quint32, QString> now;
    for (const SimWindow& window : desktop.windows(m_followedZoom))
        now.insert(window.number, window.title);
    QStringList notifications;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = m_zoomWindows.constFind(it.key());
        if (before == m_zoomWindows.cend())
            notifications << QString::fromLatin1(ax::windowCreated);
        else if (*before != *it)
            notifications << QString::fromLatin1(ax::titleChanged);
    }
    for (auto it = m_zoomWindows.cbegin(); it != m_zoomWindows.cend(); ++it)
        if (!now.contains(it.key()))
            notifications << QString::fromLatin1(ax::elementDestroyed);
    // The record is updated before anything is posted, so a window change made by an observer is
    // compared with the present state. Duplicates are then dropped: two windows opened together
    // give one notification.
    m_zoomWindows = now;
    // Observers registered on the application hear of each of its windows.
    notifications.removeDuplicates();
    const AXElement application = AXElement::application(m_followedZoom);
    for (const QString& notification : std::as_const(notifications))
        m_accessibility.post(application, notification);
}

// A process without a call reads as not muted.
bool SimMeetingApps::isMuted(int pid) const { return m_calls.value(pid).muted; }

// Sets the state directly, even for a call that ignores toggles. A Teams call has no menu item, so
// only its state and audio input change.
void SimMeetingApps::setMuted(int pid, bool muted)
{
    auto found = m_calls.find(pid);
    if (found == m_calls.end())
        return;
    found->muted = muted;
    if (const auto item = m_zoomItems.constFind(pid); item != m_zoomItems.cend())
        m_accessibility.set(*item, QString::fromLatin1(ax::title), zoomMuteTitle(muted));
    m_audio.setRunsInput(found->object, !muted);
}

// Needs a call to be running already; a call started later under the same process id begins with
// toggles working again.
void SimMeetingApps::setIgnoresToggles(int pid, bool ignores)
{
    if (auto found = m_calls.find(pid); found != m_calls.end())
        found->ignores = ignores;
}

void SimMeetingApps::toggle(int pid)
{
    const auto found = m_calls.constFind(pid);
    if (found == m_calls.cend() || found->ignores)
        return;
    setMuted(pid, !found->muted);
}

} // namespace morvick
