#include "platform/sim/apps/SimApplications.h"

#include "platform/ScriptHost.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"

#include <QDir>
#include <QRegularExpression>

namespace morvick {

namespace {

using D = ScriptDescriptor;

const QString musicId = QStringLiteral("com.apple.Music");
const QString spotifyId = QStringLiteral("com.spotify.client");
const QString dockId = QStringLiteral("com.apple.dock");

D stoppedReading()
{
    return D::list({D::text({}), D::text({}), D::text({}), D::text({}), D::boolean(false)});
}

} // namespace

SimApplications::SimApplications(SimDesktop& desktop, SimScriptWorld& scripts, SimAccessibilityWorld& accessibility)
    : m_desktop(desktop)
    , m_scripts(scripts)
    , m_accessibility(accessibility)
{
    m_players.insert(musicId, Player {});
    Player spotify;
    spotify.trackID = QStringLiteral("spotify:track:4uLU6hMCjMI75M1A2tKUQC");
    spotify.title = QStringLiteral("So What");
    spotify.volume = 80;
    m_players.insert(spotifyId, spotify);
}

SimApplications::~SimApplications() = default;

void SimApplications::install()
{
    for (const QString& id : {musicId, spotifyId}) {
        m_scripts.respond(id, [this, id](const QString& source) -> Result<ScriptDescriptor> {
            Player& p = m_players[id];
            if (source.endsWith(QLatin1String(" to playpause"))) {
                p.playing = !p.playing;
                return D::missingValue();
            }
            if (source.endsWith(QLatin1String(" to next track")) || source.endsWith(QLatin1String(" to previous track"))) {
                p.trackIndex += source.endsWith(QLatin1String("next track")) ? 1 : -1;
                p.position = 0;
                return D::missingValue();
            }
            if (source.contains(QLatin1String("player state as string"))) {
                if (!p.playing && p.position == 0)
                    return stoppedReading();
                const bool spotify = id == spotifyId;
                return D::list({D::text(p.trackID), D::text(p.title), D::text(p.artist),
                                D::text(spotify ? QStringLiteral("https://i.scdn.co/image/ab67616d0000b273") : QString()),
                                D::boolean(p.playing), D::text(p.album), D::real(p.duration), D::real(p.position),
                                D::integer(p.volume), D::boolean(p.shuffle), D::boolean(p.repeating),
                                spotify ? D::missingValue() : D::boolean(false)});
            }
            return D::missingValue();
        });
    }

    m_scripts.respond(QStringLiteral("com.apple.finder"), [this](const QString& source) -> Result<ScriptDescriptor> {
        if (source.contains(QLatin1String("count of items in trash")))
            return D::boolean(!QDir(m_desktop.trashFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        return D::missingValue();
    });

    m_scripts.respond(QStringLiteral("com.apple.Notes"), [this](const QString& source) -> Result<ScriptDescriptor> {
        static const QRegularExpression body(QStringLiteral("\\{body:\"((?:[^\"\\\\]|\\\\.)*)\"\\}"));
        const auto match = body.match(source);
        if (!match.hasMatch())
            return morvick::fail(ScriptHost::scriptError(-2741, QStringLiteral("Expected expression.")));
        QString text = match.captured(1);
        text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
        m_notes.append(text);
        return D::missingValue();
    });

    m_scripts.respond(QStringLiteral("com.apple.dt.Xcode"), [](const QString& source) -> Result<ScriptDescriptor> {
        const QString file = QStringLiteral("Macintosh HD:Users:me:Projects:Morvick:Morvick.xcodeproj:");
        if (source.contains(QLatin1String("name of every workspace document"))) {
            return D::list({D::text(file), D::text(QStringLiteral("morvick.scheme")),
                            D::list({D::list({D::text(QStringLiteral("morvick.scheme")), D::text(QStringLiteral("Morvick"))})}),
                            D::boolean(false),
                            D::list({D::list({D::text(file), D::text(QStringLiteral("Morvick.xcodeproj"))})})});
        }
        if (source.contains(QLatin1String("return name of w")))
            return D::text(QStringLiteral("Morvick.xcodeproj"));
        return D::missingValue();
    });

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
            const QString value = source.mid(set + 4 + property.size() + 4).trimmed();
            if (value == QLatin1String("true") || value == QLatin1String("false")) {
                m_dockAutohide = value == QLatin1String("true");
                return D::missingValue();
            }
        }
        return D::missingValue();
    });

    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop, [this] { refreshDockTree(); });
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop, [this] { refreshDockTree(); });
    refreshDockTree();
}

void SimApplications::setBadge(const QString& bundleIdentifier, const QString& label)
{
    if (label.isEmpty())
        m_badges.remove(bundleIdentifier);
    else
        m_badges.insert(bundleIdentifier, label);
    refreshDockTree();
}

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
        if (info.activationPolicy != ActivationPolicy::Regular || info.bundlePath.isEmpty())
            continue;
        const AXElement item = m_accessibility.add(list, QStringLiteral("AXDockItem"), info.localizedName);
        m_accessibility.set(item, QStringLiteral("AXSubrole"), QStringLiteral("AXApplicationDockItem"));
        m_accessibility.set(item, QStringLiteral("AXURL"), QUrl::fromLocalFile(info.bundlePath));
        QString badge = m_badges.value(info.bundleIdentifier);
        // A badge set on the application in the world shows until one is set here.
        if (badge.isEmpty() && !m_badges.contains(info.bundleIdentifier))
            if (const SimInstalledApplication* installed = m_desktop.installedApplication(info.bundleIdentifier))
                badge = installed->badge;
        if (!badge.isEmpty())
            m_accessibility.set(item, QStringLiteral("AXStatusLabel"), badge);
    }
    const AXElement trash = m_accessibility.add(list, QStringLiteral("AXDockItem"), QStringLiteral("Trash"));
    m_accessibility.set(trash, QStringLiteral("AXURL"), QUrl::fromLocalFile(m_desktop.trashFolder()));
}

} // namespace morvick
