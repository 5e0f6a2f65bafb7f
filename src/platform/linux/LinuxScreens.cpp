/*
 * Describes the desktop's displays by joining what Qt reports with the identity the kernel keeps
 * for each connector. Screen signals from Qt are passed on as one change signal, after which
 * listeners are expected to ask for the list again. Building the list fills two caches: display
 * numbers, which are kept for the life of the object, and connector identities, which are dropped
 * when a screen comes or goes. The primary screen anchors the coordinates and comes first in the
 * list.
 */
#include "platform/linux/LinuxScreens.h"

#include "platform/linux/LinuxDDCBus.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace morvick {

namespace {

// One spelling for the kernel's and the X server's names of a connector:
// "HDMI-A-1" and "HDMI-1", "DisplayPort-1" and "DP-1" meet.
QString connectorNameKey(QString name)
{
    // Upper case comes first because the replacements below match capitals only. "card0-HDMI-A-1"
    // becomes "CARD0-HDMI-A-1", then "HDMI-A-1", then "HDMI-1".
    name = name.toUpper();
    name.replace(QRegularExpression(QStringLiteral("^CARD\\d+-")), QString());
    name.replace(QStringLiteral("HDMI-A-"), QStringLiteral("HDMI-"));
    name.replace(QStringLiteral("DISPLAYPORT-"), QStringLiteral("DP-"));
    return name;
}

// Built-in panels are known by connector type alone: "card1-eDP-1" becomes "EDP-1" and matches.
bool isPanelConnector(const QString& name)
{
    const QString key = connectorNameKey(name);
    return key.startsWith(QLatin1StringView("EDP")) || key.startsWith(QLatin1StringView("LVDS"))
        || key.startsWith(QLatin1StringView("DSI"));
}

} // namespace

// Looks through the connected connectors for the output's name and returns the first match at
// once. The model name is only a fallback for outputs whose name matches none.
std::optional<LinuxScreens::ConnectorIdentity> LinuxScreens::connectorIdentity(const QString& drmRoot,
                                                                               const QString& output,
                                                                               const QString& model)
{
    const QString wanted = connectorNameKey(output);
    std::optional<ConnectorIdentity> byModel;
    int modelMatches = 0;
    const QFileInfoList connectors = QDir(drmRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& connector : connectors) {
        const QString name = connector.fileName();
        // Keeps entries such as "card0-DP-1" and passes over the card itself, "card0", which has
        // no hyphen.
        if (!name.startsWith(QLatin1StringView("card")) || !name.contains(QLatin1Char('-')))
            continue;
        QFile status(connector.absoluteFilePath() + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly) || status.readAll().trimmed() != "connected")
            continue;
        QFile edidFile(connector.absoluteFilePath() + QStringLiteral("/edid"));
        // A missing or unreadable EDID does not rule the connector out: a match by name still
        // tells whether the panel is built in.
        const std::optional<LinuxDDCBus::Edid> edid =
            edidFile.open(QIODevice::ReadOnly) ? LinuxDDCBus::parseEdid(edidFile.readAll()) : std::nullopt;
        ConnectorIdentity identity;
        identity.builtIn = isPanelConnector(name);
        if (edid) {
            identity.vendor = quint32(edid->vendor);
            identity.product = quint32(edid->product);
            identity.serial = quint32(edid->serial);
        }
        if (connectorNameKey(name) == wanted)
            return identity;
        if (edid && !model.isEmpty() && edid->name == model) {
            byModel = identity;
            ++modelMatches;
        }
    }
    // Two displays of the same model cannot be told apart this way, so the fallback counts only
    // when exactly one matched.
    if (modelMatches == 1)
        return byModel;
    return std::nullopt;
}

LinuxScreens::LinuxScreens(QObject* parent, QString drmRoot) : Screens(parent), m_drmRoot(std::move(drmRoot))
{
    // Without a GUI application there are no screens to follow, and screens() returns an empty
    // list for the same reason.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // Another display may now sit behind a known connector name. The cache is emptied before
        // the signal so that listeners who ask at once do not get the old identity.
        m_identities.clear();
        watch(screen);
        emit changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] {
        m_identities.clear();
        emit changed();
    });
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Screens::changed);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

void LinuxScreens::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &Screens::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &Screens::changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Screens::changed);
}

// With a serial number the key follows the display from port to port; without one it is the
// connector name and stays with the port.
QString LinuxScreens::stableKey(const QScreen* screen)
{
    const QString serial = screen->serialNumber().trimmed();
    if (!serial.isEmpty())
        return QStringLiteral("%1-%2-%3").arg(screen->manufacturer().trimmed(), screen->model().trimmed(), serial);
    return screen->name();
}

ScreenInfo LinuxScreens::describe(const QScreen* screen, const DesktopCoordinates& coordinates) const
{
    ScreenInfo info;
    info.uuid = stableKey(screen);
    // A display without any name is only known by its place in the list.
    const QString numberKey = info.uuid.isEmpty()
                                  ? QStringLiteral("#%1").arg(QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen)))
                                  : info.uuid;
    // Numbers start at 1 in the order displays are first seen. Entries are not removed here, so a
    // display that returns under the same key gets its old number and no number is given twice.
    auto number = m_numbers.constFind(numberKey);
    if (number == m_numbers.constEnd())
        number = m_numbers.insert(numberKey, quint32(m_numbers.size() + 1));
    info.displayNumber = *number;
    info.name = screen->name();
    info.frame = coordinates.toScreen(QRectF(screen->geometry())).toQRectF();
    info.visibleFrame = coordinates.toScreen(QRectF(screen->availableGeometry())).toQRectF();
    info.backingScaleFactor = screen->devicePixelRatio();
    // A lookup that found nothing is cached as well, so the kernel's files are not read again
    // until the set of screens changes.
    auto identity = m_identities.constFind(info.name);
    if (identity == m_identities.cend())
        identity = m_identities.insert(info.name, connectorIdentity(m_drmRoot, info.name, screen->model().trimmed()));
    if (*identity) {
        info.vendor = (*identity)->vendor;
        info.product = (*identity)->product;
        info.serial = (*identity)->serial;
        info.builtIn = (*identity)->builtIn;
    }
    return info;
}

QList<ScreenInfo> LinuxScreens::screens() const
{
    QList<ScreenInfo> list;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return list;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return list;
    // One mapping, taken from the primary screen, serves the whole list, so all frames share the
    // same origin.
    const DesktopCoordinates mapping = DesktopCoordinates::forPrimary(QRectF(primary->geometry()));
    list.append(describe(primary, mapping));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            list.append(describe(screen, mapping));
    }
    return list;
}

DesktopCoordinates LinuxScreens::coordinates() const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return {};
    return DesktopCoordinates::forPrimary(QRectF(QGuiApplication::primaryScreen()->geometry()));
}

// Prefers the screen holding the focused window, matched by its key; with no focused window or no
// match it falls back to the first entry, the primary screen.
std::optional<ScreenInfo> LinuxScreens::mainScreen() const
{
    const QList<ScreenInfo> all = screens();
    if (all.isEmpty())
        return std::nullopt;
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->screen()) {
        const QString key = stableKey(focus->screen());
        for (const ScreenInfo& info : all) {
            if (info.uuid == key)
                return info;
        }
    }
    return all.first();
}

} // namespace morvick
