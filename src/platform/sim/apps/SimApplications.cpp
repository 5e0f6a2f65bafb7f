/*
 * Answers scripts and builds accessibility trees for a set of applications on the simulated
 * desktop. install() registers the responders by bundle identifier, and a responder recognises a
 * script by fragments of its text instead of parsing it. The windows of Xcode, ChatGPT and Chrome
 * follow the desktop's launch and terminate signals and are tied to a process id, while the Dock's
 * item list is rebuilt on those signals and on policy and badge changes. The players' state sits
 * in one map guarded by m_playersLock, because scripts answer on worker threads. Nothing is
 * answered or shown until install() has run.
 */
#include "platform/sim/apps/SimApplications.h"

#include "platform/ScriptHost.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/apps/SimCalculatorApp.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/apps/SimChatGPT.h"
#include "platform/sim/apps/SimChromeDownloads.h"
#include "platform/sim/apps/SimXcode.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace morvick {

namespace {

using D = ScriptDescriptor;

const QString musicId = QStringLiteral("com.apple.Music");
const QString spotifyId = QStringLiteral("com.spotify.client");
const QString dockId = QStringLiteral("com.apple.dock");

// Has the same first five fields as the full player reading in answerPlayer, with the texts empty
// and playing false, so a caller can read both shapes from the front and tell a stopped player by
// its empty track id.
D stoppedReading()
{
    return D::list({D::text({}), D::text({}), D::text({}), D::text({}), D::boolean(false)});
}

// The strings are read back with QString::fromLatin1, so new entries must keep to Latin-1
// characters.
struct Track {
    const char* id;
    const char* title;
    const char* artist;
    const char* album;
    double duration;
};

// What the players step through with next and previous.
const Track playlist[] = {
    {"track-1", "Blue in Green", "Miles Davis", "Kind of Blue", 337},
    {"track-2", "So What", "Miles Davis", "Kind of Blue", 562},
    {"track-3", "Naima", "John Coltrane", "Giant Steps", 261},
};

// The value after " to " in a setting script's one line.
std::optional<QString> settingValue(const QString& source, const QString& head)
{
    // The head must carry its own " to " at the end. With the head " to set sound volume to ", a
    // script ending in "to set sound volume to 45" gives "45".
    const qsizetype at = source.indexOf(head);
    if (at < 0)
        return std::nullopt;
    // Everything up to the end of the script counts as the value, so this works only for scripts
    // whose setting comes last.
    return source.mid(at + head.size()).trimmed();
}

} // namespace

// Only seeds the state; nothing is registered with the script world or connected to the desktop
// before install().
SimApplications::SimApplications(SimDesktop& desktop, SimScriptWorld& scripts, SimAccessibilityWorld& accessibility)
    : m_desktop(desktop)
    , m_scripts(scripts)
    , m_accessibility(accessibility)
    , m_calculator(std::make_unique<SimCalculatorApp>(desktop, accessibility))
    , m_xcode(std::make_unique<SimXcode>(accessibility, QtScheduler::shared()))
{
    // Music starts with the defaults of Player. Spotify overrides the id, title and volume and
    // keeps the other defaults, including trackIndex 0, so its first "next track" goes to playlist
    // entry 1.
    m_players.insert(musicId, Player {});
    Player spotify;
    spotify.trackID = QStringLiteral("spotify:track:4uLU6hMCjMI75M1A2tKUQC");
    spotify.title = QStringLiteral("So What");
    spotify.volume = 80;
    m_players.insert(spotifyId, spotify);
}

// Defined here because the header only forward-declares the classes behind the unique_ptr members,
// and deleting them needs their full types.
SimApplications::~SimApplications() = default;

// The connections made here use the desktop as their context and capture this object, so they end
// with the desktop and not with this object. This object must therefore stay alive for as long as
// the desktop can emit these signals.
void SimApplications::install()
{
    m_mail.setAccounts(SimMail::sampleAccounts());
    m_mail.install(m_scripts);

    for (const QString& id : {musicId, spotifyId}) {
        m_scripts.respond(id, [this, id](const QString& source) -> Result<ScriptDescriptor> {
            return answerPlayer(id, source);
        });
    }

    m_scripts.respond(QStringLiteral("com.apple.finder"), [this](const QString& source) -> Result<ScriptDescriptor> {
        // Despite the word "count", the answer is a boolean: true as soon as the trash folder
        // holds one entry, hidden files included.
        if (source.contains(QLatin1String("count of items in trash")))
            return D::boolean(!QDir(m_desktop.trashFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        return D::missingValue();
    });

    m_scripts.respond(QStringLiteral("com.apple.Notes"), [this](const QString& source) -> Result<ScriptDescriptor> {
        // Captures the literal in {body:"..."}, letting an escaped quote pass without ending it. A
        // script without such a literal fails with a syntax error and stores no note.
        static const QRegularExpression body(QStringLiteral("\\{body:\"((?:[^\"\\\\]|\\\\.)*)\"\\}"));
        const auto match = body.match(source);
        if (!match.hasMatch())
            return morvick::fail(ScriptHost::scriptError(-2741, QStringLiteral("Expected expression.")));
        QString text = match.captured(1);
        // Undoes the escaping of the script literal, so a body written as Say \"hi\" is stored as
        // Say "hi". Other escapes, such as \n, stay as they were written.
        text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
        m_notes.append(text);
        return D::missingValue();
    });

    // Xcode answers its scripts and shows its builds while it runs.
    m_xcode->installScripts(m_scripts);
    const auto followXcode = [this] {
        const auto* xcode = m_desktop.applicationByBundleId(QString::fromLatin1(SimXcode::bundleIdentifier));
        // Comparing process ids makes this harmless to run on signals about other applications. A
        // restart gives a new pid, so the old tree is taken down before the new one is put up;
        // when Xcode is gone the pid goes back to 0, which marks it as not installed.
        if (xcode && m_xcodePid != xcode->info.pid) {
            m_xcode->uninstall();
            m_xcodePid = xcode->info.pid;
            m_xcode->install(m_xcodePid);
        } else if (!xcode && m_xcodePid != 0) {
            m_xcode->uninstall();
            m_xcodePid = 0;
        }
    };
    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop, followXcode);
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop, followXcode);
    // Xcode may already be running when install() is called, and then no launch signal will come
    // for it. The ChatGPT, Chrome and Dock handlers below are run once by hand for the same
    // reason.
    followXcode();

    // The ChatGPT application shows its window with a few conversations while it runs.
    const auto followChatGPT = [this] {
        const auto* chat = m_desktop.applicationByBundleId(QStringLiteral("com.openai.chat"));
        const int pid = chat ? chat->info.pid : 0;
        if (pid == m_chatGPTPid)
            return;
        // The old process's tree is removed while m_chatGPTPid still names it; after the
        // assignment below its pid would be lost. The check covers a tree that has already been
        // taken away.
        if (m_chatGPTPid != 0 && m_accessibility.hasApplication(m_chatGPTPid))
            m_accessibility.removeApplication(m_chatGPTPid);
        m_chatGPT.reset();
        m_chatGPTPid = pid;
        if (pid == 0)
            return;
        m_chatGPT = std::make_unique<SimChatGPT>(m_accessibility, QtScheduler::shared());
        m_chatGPT->install(pid);
        // The clipboard is read when the paste happens, not now, so a paste gets whatever was
        // copied last.
        m_chatGPT->setPasteSource([] { return QGuiApplication::clipboard()->text(); });
        // The first conversation is opened at once, so the window starts on "Trip to Lisbon"; the
        // other two are only added.
        m_chatGPT->open(m_chatGPT->addConversation(QStringLiteral("Trip to Lisbon")));
        m_chatGPT->addConversation(QStringLiteral("Weekly report draft"));
        m_chatGPT->addConversation(QStringLiteral("SQL index question"));
    };
    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop, followChatGPT);
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop, followChatGPT);
    followChatGPT();

    // Chrome shows its window and toolbar, where its downloads appear.
    const auto followChrome = [this] {
        const auto* chrome = m_desktop.applicationByBundleId(QStringLiteral("com.google.Chrome"));
        const int pid = chrome ? chrome->info.pid : 0;
        // The pid on show comes from the object itself, so no separate field has to be kept in
        // step with it as for ChatGPT.
        const int shown = m_chrome ? m_chrome->pid() : 0;
        if (pid == shown)
            return;
        if (shown != 0 && m_accessibility.hasApplication(shown))
            m_accessibility.removeApplication(shown);
        m_chrome.reset();
        if (pid == 0)
            return;
        m_chrome = std::make_unique<SimChromeDownloads>(m_accessibility);
        m_chrome->install(pid);
    };
    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop, followChrome);
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop, followChrome);
    followChrome();

    // Browsers: one tab per window of the running browser.
    for (const QString& id : {QStringLiteral("com.apple.Safari"), QStringLiteral("com.google.Chrome"),
                              QStringLiteral("com.brave.Browser"), QStringLiteral("com.microsoft.edgemac"),
                              QStringLiteral("company.thebrowser.Browser")}) {
        m_scripts.respond(id, [this, id](const QString& source) -> Result<ScriptDescriptor> {
            if (source.contains(QLatin1String("set tabList to {}"))) {
                QList<D> rows;
                const auto* app = m_desktop.applicationByBundleId(id);
                int index = 0;
                for (const SimWindow& window : app ? m_desktop.windows(app->info.pid) : QList<SimWindow> {}) {
                    ++index;
                    rows.append(D::list({D::text(window.title), D::text(QStringLiteral("https://example.com/%1").arg(index)),
                                         D::integer(window.number), D::integer(1), D::integer(index * 10)}));
                }
                return D::list(rows);
            }
            // The pages here have no media. The three fields are the media count, playing and
            // muted, in the form SimBrowsers also uses.
            if (source.contains(QLatin1String("javascript")) || source.contains(QLatin1String("do JavaScript")))
                return D::text(QStringLiteral("0|0|0"));
            return D::missingValue();
        });
    }

    // System Events answers for the system Dock's auto-hide setting.
    m_scripts.respond(QStringLiteral("com.apple.systemevents"), [this](const QString& source) -> Result<ScriptDescriptor> {
        static const QString property = QStringLiteral("autohide of dock preferences");
        if (source.contains(QLatin1String("get ") + property))
            return D::boolean(m_dockAutohide);
        const qsizetype set = source.indexOf(QLatin1String("set ") + property + QLatin1String(" to "));
        if (set >= 0) {
            // Skips "set " (4 characters), the property and " to " (4 more), leaving just the
            // value. Anything other than exactly true or false leaves the setting unchanged.
            const QString value = source.mid(set + 4 + property.size() + 4).trimmed();
            if (value == QLatin1String("true") || value == QLatin1String("false")) {
                m_dockAutohide = value == QLatin1String("true");
                return D::missingValue();
            }
        }
        return D::missingValue();
    });

    // The Dock's items follow the regular applications and their badges.
    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop, [this] { refreshDockTree(); });
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop, [this] { refreshDockTree(); });
    QObject::connect(
        &m_desktop, &SimDesktop::activationPolicyChanged, &m_desktop, [this] { refreshDockTree(); });
    QObject::connect(
        &m_desktop, &SimDesktop::dockTileBadgesChanged, &m_desktop, [this] { refreshDockTree(); });
    refreshDockTree();
    m_calculator->install();
}

// Passes on key events whose pid is that of the running ChatGPT and drops the rest. Events may
// arrive on another thread, so the key is queued to the application's thread.
void SimApplications::receiveKeys(SimKeyEvents& keys)
{
    keys.setReceiver([this](const SimKeyEvents::PostedEvent& event) {
        if (!m_chatGPT || event.pid != m_chatGPTPid)
            return;
        // The application handles its keys on its own (the main) thread.
        QPointer<SimChatGPT> app(m_chatGPT.get());
        // By the time the queued call runs the application may have quit and been deleted. The
        // QPointer is then null and the key is dropped.
        QMetaObject::invokeMethod(app, [app, event] {
            if (app)
                app->keyPressed(event.keyCode, event.keyDown, event.modifiers.testFlag(KeyModifier::command));
        });
    });
}

QByteArray SimApplications::artworkPicture(const QString& trackID)
{
    // A square in a colour of the track's own, with a lighter disc.
    const size_t seed = qHash(trackID);
    // The colours come from the hash of the id, so one track keeps its picture while the program
    // runs. A hash of 1000 gives hue 1000 % 360 = 280 for the square and 1000 / 7 = 142 for the
    // disc.
    QImage image(320, 320, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(int(seed % 360), 190, 170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(int((seed / 7) % 360), 120, 240));
    painter.drawEllipse(QRectF(70, 70, 180, 180));
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Tests the script for one known command after another and acts on the first that matches, so the
// order of the tests matters. A script that matches none changes nothing and gets a missing value.
// The lock is held throughout, because p refers into the shared map.
Result<ScriptDescriptor> SimApplications::answerPlayer(const QString& id, const QString& source)
{
    const bool spotify = id == spotifyId;
    QMutexLocker lock(&m_playersLock);
    Player& p = m_players[id];
    // Called for play/pause and track changes only; volume, position, shuffle, repeat and
    // favourite are changed without a notification. It runs with m_playersLock held.
    const auto changed = [this, id, spotify](const Player& player) {
        // The players say so themselves, as the real ones do.
        QVariantMap info {{QStringLiteral("Name"), player.title},
                          {QStringLiteral("Player State"), player.playing ? QStringLiteral("Playing") : QStringLiteral("Paused")}};
        m_desktop.postDistributedNotification(
            spotify ? QStringLiteral("com.spotify.client.PlaybackStateChanged") : QStringLiteral("com.apple.Music.playerInfo"),
            info);
    };
    if (source.endsWith(QLatin1String(" to playpause"))) {
        p.playing = !p.playing;
        changed(p);
        return D::missingValue();
    }
    if (source.endsWith(QLatin1String(" to next track")) || source.endsWith(QLatin1String(" to previous track"))) {
        const int count = int(std::size(playlist));
        // Adding count before the second remainder keeps the index from going negative: previous
        // from 0 gives -1 % 3 = -1, then 2. Next from 2 gives 3 % 3 = 0, so the list wraps both
        // ways.
        p.trackIndex = ((p.trackIndex + (source.endsWith(QLatin1String("next track")) ? 1 : -1)) % count + count) % count;
        const Track& track = playlist[p.trackIndex];
        p.trackID = spotify ? QStringLiteral("spotify:track:") + QString::fromLatin1(track.id) : QString::fromLatin1(track.id);
        p.title = QString::fromLatin1(track.title);
        p.artist = QString::fromLatin1(track.artist);
        p.album = QString::fromLatin1(track.album);
        p.duration = track.duration;
        // Position and favourite belong to the track that was left, so they start afresh; playing,
        // volume, shuffle and repeat carry over.
        p.position = 0;
        p.favorite = false;
        changed(p);
        return D::missingValue();
    }
    if (source.contains(QLatin1String("raw data of artwork 1 of current track"))) {
        // Spotify never hands over picture data; its reading carries artworkURL instead.
        if (spotify || !p.hasArtwork || p.trackID.isEmpty())
            return morvick::fail(ScriptHost::scriptError(ScriptHost::objectNotFound, QStringLiteral("Can't get artwork 1.")));
        return D::data(artworkPicture(p.trackID), QStringLiteral("PNGf"));
    }
    if (source.contains(QLatin1String("player state as string"))) {
        if (p.trackID.isEmpty())
            return morvick::fail(ScriptHost::scriptError(ScriptHost::objectNotFound, QStringLiteral("Can't get current track.")));
        // Paused at position 0 counts as stopped. A paused player that steps to another track
        // therefore reads as stopped until it plays or its position is moved.
        if (!p.playing && p.position == 0)
            return stoppedReading();
        // The order of these twelve fields is what the reader relies on. Music leaves the artwork
        // address empty, and Spotify gives a missing value for the favourite.
        return D::list({D::text(p.trackID), D::text(p.title), D::text(p.artist), D::text(spotify ? p.artworkURL : QString()),
                        D::boolean(p.playing), D::text(p.album), D::real(p.duration), D::real(p.position),
                        D::integer(p.volume), D::boolean(p.shuffle), D::boolean(p.repeating),
                        spotify ? D::missingValue() : D::boolean(p.favorite)});
    }
    // Repeat may be given as a word, so "all" counts as on; "off", "one" and anything else count
    // as off.
    const auto on = [](const QString& value) { return value == QLatin1String("true") || value == QLatin1String("all"); };
    if (auto value = settingValue(source, spotify ? QStringLiteral(" to set shuffling to ") : QStringLiteral(" to set shuffle enabled to "))) {
        p.shuffle = on(*value);
        return D::missingValue();
    }
    if (auto value = settingValue(source, spotify ? QStringLiteral(" to set repeating to ") : QStringLiteral(" to set song repeat to "))) {
        p.repeating = on(*value);
        return D::missingValue();
    }
    if (auto value = settingValue(source, QStringLiteral(" to set sound volume to "))) {
        // A value that is not a whole number converts to 0 and so mutes the player; 150 becomes
        // 100.
        p.volume = std::clamp(value->toInt(), 0, 100);
        return D::missingValue();
    }
    if (auto value = settingValue(source, QStringLiteral(" to set player position to "))) {
        // Kept within the current track: with a duration of 337, a request for 900 ends at 337 and
        // a negative one at 0.
        p.position = std::clamp(value->toDouble(), 0.0, p.duration);
        return D::missingValue();
    }
    if (auto value = settingValue(source, QStringLiteral(" to set favorited of current track to "))) {
        p.favorite = on(*value);
        return D::missingValue();
    }
    return D::missingValue();
}

// Takes down the Dock's whole tree and builds it again, so elements obtained before a refresh must
// not be kept. Without a running Dock it does nothing.
void SimApplications::refreshDockTree()
{
    const auto* dock = m_desktop.applicationByBundleId(dockId);
    if (!dock)
        return;
    const int pid = dock->info.pid;
    // The Dock shows its items in one list; rebuilding it gives new elements,
    // as a real Dock does after its items change.
    m_accessibility.removeApplication(pid);
    const AXElement application = m_accessibility.addApplication(pid, QStringLiteral("Dock"));
    const AXElement list = m_accessibility.add(application, QStringLiteral("AXList"));
    for (const RunningApplicationInfo& info : m_desktop.runningApplications()) {
        // Accessory and background applications have no tile, and one without a bundle path could
        // not be given the AXURL below.
        if (info.activationPolicy != ActivationPolicy::Regular || info.bundlePath.isEmpty())
            continue;
        const AXElement item = m_accessibility.add(list, QStringLiteral("AXDockItem"), info.localizedName);
        // Tells application items apart from the Trash, which gets no subrole.
        m_accessibility.set(item, QStringLiteral("AXSubrole"), QStringLiteral("AXApplicationDockItem"));
        m_accessibility.set(item, QStringLiteral("AXURL"), QUrl::fromLocalFile(info.bundlePath));
        const QHash<QString, QString>& badges = m_desktop.dockTileBadges();
        // An item without a badge has no AXStatusLabel at all, rather than an empty one.
        if (const auto badge = badges.constFind(info.bundleIdentifier); badge != badges.constEnd())
            m_accessibility.set(item, QStringLiteral("AXStatusLabel"), *badge);
    }
    // Added after the loop so that the Trash stays last in the list.
    const AXElement trash = m_accessibility.add(list, QStringLiteral("AXDockItem"), QStringLiteral("Trash"));
    m_accessibility.set(trash, QStringLiteral("AXURL"), QUrl::fromLocalFile(m_desktop.trashFolder()));
}

} // namespace morvick
