#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace morvick {

class SimAccessibilityWorld;
class SimAudioProcesses;
class SimDesktop;
class SimKeyEvents;

// Calls in the simulated Zoom and Teams. A Zoom call shows the mute item of
// Zoom's Meeting menu (Command-Shift-A, "Mute audio" or "Unmute audio");
// pressing it flips the microphone. A Teams call flips it when its process
// receives Command-Shift-M. Either application records while its microphone
// is live and plays the call's sound throughout. Main thread.
class SimMeetingApps {
public:
    SimMeetingApps(SimAccessibilityWorld& accessibility, SimAudioProcesses& audio);
    ~SimMeetingApps();

    // Zoom, running as `pid`, joins a call; without `withMenu` its menu bar
    // has no mute item (no meeting window in front, say).
    void startZoomCall(int pid, bool muted = false, bool withMenu = true);
    // Teams, running as `pid`, joins a call; its keys arrive through `keys`.
    void startTeamsCall(int pid, SimKeyEvents& keys, bool muted = false);
    // The call ends: the application's sound stops.
    void endCall(int pid);
    // On the simulated desktop: Zoom is in a call, its microphone live and its
    // meeting window open, for as long as it runs there, so its meeting tile
    // and card have a call to show. Like the real client it tells
    // accessibility observers of its application when a window of its opens,
    // closes or is renamed.
    void followZoom(SimDesktop& desktop);

    bool isMuted(int pid) const;
    // The application mutes or unmutes by itself (its own window's button).
    void setMuted(int pid, bool muted);
    // Presses arrive but the microphone does not change.
    void setIgnoresToggles(int pid, bool ignores);
    AXElement zoomMuteItem(int pid) const { return m_zoomItems.value(pid); }

private:
    struct Call {
        quint32 object = 0;
        bool muted = false;
        bool ignores = false;
    };
    void toggle(int pid);
    // Posts the window notifications of the followed Zoom's changes since the last look.
    void announceZoomWindows(const SimDesktop& desktop);

    SimAccessibilityWorld& m_accessibility;
    SimAudioProcesses& m_audio;
    QHash<int, Call> m_calls;
    QHash<int, AXElement> m_zoomItems;
    int m_followedZoom = 0;
    QHash<quint32, QString> m_zoomWindows; // the followed Zoom's windows by number: their titles
    std::unique_ptr<QObject> m_following; // ends the desktop's signals with this
};

} // namespace morvick
