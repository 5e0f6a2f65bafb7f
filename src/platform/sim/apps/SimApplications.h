#pragma once

#include "foundation/Error.h"
#include "platform/ScriptHost.h"
#include "platform/sim/apps/SimMail.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>

namespace morvick {

class SimAccessibilityWorld;
class SimCalculatorApp;
class SimChatGPT;
class SimChromeDownloads;
class SimKeyEvents;
class SimXcode;
class SimDesktop;
class SimScriptWorld;

// The scriptable and accessible behaviour of the well-known simulated
// applications: the players, the browsers, Xcode, Finder, Notes, System Events
// and the system Dock's accessibility tree. Each answers the scripts Morvick
// sends as the real application would, from its own small state.
class SimApplications {
public:
    struct Player {
        bool playing = true;
        QString trackID = QStringLiteral("track-1");
        QString title = QStringLiteral("Blue in Green");
        QString artist = QStringLiteral("Miles Davis");
        QString album = QStringLiteral("Kind of Blue");
        double duration = 337;
        double position = 42;
        int volume = 60;
        bool shuffle = false;
        bool repeating = false;
        bool favorite = false;
        int trackIndex = 0;
        // Spotify's artwork address (none by default: no download happens
        // unless a test names one); Music hands over a picture of the track.
        QString artworkURL;
        bool hasArtwork = true;
    };

    SimApplications(SimDesktop& desktop, SimScriptWorld& scripts, SimAccessibilityWorld& accessibility);
    ~SimApplications();

    // Registers every responder. Call once.
    void install();
    // Rebuilds the system Dock's item list from the regular running
    // applications and the badges on their tiles (SimDesktop::setDockTileBadge).
    void refreshDockTree();

    // A player's state; tests change it under the lock the scripts take.
    Player& player(const QString& bundleIdentifier) { return m_players[bundleIdentifier]; }
    // The picture Music hands over for a track (PNG).
    static QByteArray artworkPicture(const QString& trackID);
    QStringList notes() const { return m_notes; }
    SimMail& mail() { return m_mail; }
    SimCalculatorApp& calculator() { return *m_calculator; }
    SimXcode& xcode() { return *m_xcode; }
    // Keys posted to a simulated application reach it (the ChatGPT one types,
    // pastes and sends).
    void receiveKeys(SimKeyEvents& keys);
    // The running ChatGPT application, if any.
    SimChatGPT* chatGPT() const { return m_chatGPT.get(); }
    // The running Chrome's toolbar downloads, if Chrome runs.
    SimChromeDownloads* chromeDownloads() const { return m_chrome.get(); }

private:
    Result<ScriptDescriptor> answerPlayer(const QString& bundleIdentifier, const QString& source);

    SimDesktop& m_desktop;
    SimScriptWorld& m_scripts;
    SimAccessibilityWorld& m_accessibility;
    QMutex m_playersLock; // scripts answer on the runners' workers
    QHash<QString, Player> m_players;
    QStringList m_notes;
    bool m_dockAutohide = false;
    SimMail m_mail;
    std::unique_ptr<SimCalculatorApp> m_calculator;
    std::unique_ptr<SimXcode> m_xcode;
    int m_xcodePid = 0;
    std::unique_ptr<SimChatGPT> m_chatGPT;
    int m_chatGPTPid = 0;
    std::unique_ptr<SimChromeDownloads> m_chrome;
};

} // namespace morvick
