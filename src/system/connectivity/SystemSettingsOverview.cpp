/*
 * Builds the label-and-value rows for one setting. load() ends the previous connection monitoring,
 * gathers rows from the sources that are present and publishes them as one list; wifi, bluetooth
 * and sound give an empty list. The rows are a single reading and change only with another load(),
 * except for network: there applyNetworkPath replaces the placeholder row and keeps following
 * changes until the next load() or cancelMonitor(). A missing source leads to a fallback value or
 * to no row, not to an error.
 */
#include "system/connectivity/SystemSettingsOverview.h"

#include "foundation/DesktopWords.h"
#include "platform/Accessibility.h"
#include "platform/LocationAuthorization.h"
#include "platform/NetworkPath.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>

namespace morvick {

namespace {

// Looks the text up at each call, so it follows the translators installed at that time. Since the
// argument is a variable, the literals are wrapped in QT_TRANSLATE_NOOP for the extraction tool to
// find them; its context must equal the one used here.
QString overviewText(const char* text) { return QCoreApplication::translate("SystemSettingsOverview", text); }
QString onOff(bool on) { return on ? overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "On")) : overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Off")); }
QString allowed(bool yes) { return yes ? overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Allowed")) : overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Not allowed")); }

// The Dock position word, capitalised word by word, then looked up.
QString dockPositionWord(const QString& orientation)
{
    // The known words are compared in lower case and spelled out as literals so that they can be
    // extracted for translation.
    if (orientation == QLatin1String("left"))
        return overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Left"));
    if (orientation == QLatin1String("right"))
        return overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Right"));
    if (orientation == QLatin1String("bottom"))
        return overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Bottom"));
    if (orientation == QLatin1String("top"))
        return overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Top"));
    // Any other text is rebuilt word by word: "top left" becomes "Top Left". Empty pieces, from
    // empty text or double spaces, are skipped because front() needs at least one character.
    // Without a translation, translate returns the capitalised text itself.
    QStringList words = orientation.split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.front().toUpper() + word.mid(1).toLower();
    const QString capitalised = words.join(QLatin1Char(' '));
    return QCoreApplication::translate("SystemSettingsOverview", capitalised.toUtf8().constData());
}

} // namespace

SystemSettingsOverview::SystemSettingsOverview(Sources sources, QObject* parent)
    : Observable(parent), m_sources(std::move(sources))
{
}

// Integer percentage, rounded down: 4200 of 5000 gives 84, and 2 of 3 gives 66. A missing maximum
// counts as 100, so `current` is then taken as the percentage; a maximum below 2 becomes 1, which
// rules out division by zero. A missing current value gives 0.
qint64 SystemSettingsOverview::batteryPercent(std::optional<qint64> current, std::optional<qint64> maximum)
{
    const qint64 max = !maximum ? 100 : (*maximum < 2 ? 1 : *maximum);
    return current.value_or(0) * 100 / max;
}

// The emptied handle also serves as a flag: the first update queued by load() tests it and does
// nothing once monitoring has ended.
void SystemSettingsOverview::cancelMonitor()
{
    if (m_monitor)
        disconnect(m_monitor);
    m_monitor = {};
}

void SystemSettingsOverview::load(SystemSettingsAction action)
{
    // Comes first, so that a later network change cannot overwrite the rows of another setting.
    cancelMonitor();
    QList<SystemSettingsDetail> rows;
    const Sources& s = m_sources;
    switch (action) {
    case SystemSettingsAction::wifi:
    case SystemSettingsAction::bluetooth:
    case SystemSettingsAction::sound: break;
    case SystemSettingsAction::displays:
        if (s.screens) {
            for (const ScreenInfo& screen : s.screens->screens()) {
                // The display mode's pixels.
                const qint64 width = qint64(screen.frame.width() * screen.backingScaleFactor);
                // Points times scale, with any fraction cut off: a 1440 by 900 frame at scale 2 is
                // shown as 2880 × 1800.
                const qint64 height = qint64(screen.frame.height() * screen.backingScaleFactor);
                rows.append({screen.name, QStringLiteral("%1 × %2").arg(width).arg(height)});
            }
        }
        break;
    case SystemSettingsAction::battery: {
        // A missing source and a source without a battery are treated alike: the machine is shown
        // as running from the power adapter.
        const std::optional<PowerSourceReading> battery = s.battery ? s.battery() : std::nullopt;
        if (!battery) {
            rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Power source")), overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Power adapter"))});
            break;
        }
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Battery")),
                     QString::number(batteryPercent(battery->currentCapacity, battery->maxCapacity)) + QLatin1Char('%')});
        // Charging is tested first. A full battery on the adapter is not charging but reports "AC
        // Power", so it shows the adapter; any other state counts as battery power.
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Power source")), battery->isCharging ? overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Charging"))
                                                   : battery->powerSourceState == QLatin1String("AC Power")
                                                       ? overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Power adapter"))
                                                       : overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Battery power"))});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Low Power Mode")), onOff(battery->lowPowerMode)});
        break;
    }
    case SystemSettingsAction::network:
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Connection")), overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Checking connection…"))});
        // Without a path source the placeholder row stays.
        if (s.networkPath) {
            // The handle is stored before the first update is queued, because that call checks it.
            // If another setting is loaded in between, the check fails and that setting's rows
            // stay.
            m_monitor = connect(s.networkPath, &NetworkPath::changed, this, &SystemSettingsOverview::applyNetworkPath);
            // The first path update comes on the next turn, as a monitor's does.
            QMetaObject::invokeMethod(
                this, [this] { if (m_monitor) applyNetworkPath(); }, Qt::QueuedConnection);
        }
        break;
    case SystemSettingsAction::keyboard: {
        const QString source = s.inputSource ? s.inputSource() : QString();
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Input source")), source.isEmpty() ? QStringLiteral("—") : source});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Caps Lock")), onOff(s.capsLock && s.capsLock())});
        break;
    }
    case SystemSettingsAction::trackpad: {
        // The desktop's own touchpad settings where it keeps them; each
        // one it lacks falls back to the preference domains.
        const TrackpadReading desktop = s.trackpad ? s.trackpad() : TrackpadReading{};
        // The two values are resolved separately: if the desktop reports only tap to click,
        // natural scrolling alone is looked up in the preferences.
        std::optional<bool> tap = desktop.tapToClick;
        std::optional<bool> natural = desktop.naturalScrolling;
        if (s.defaults && !tap)
            tap = s.defaults->domain(QStringLiteral("com.apple.AppleMultitouchTrackpad"))
                      .persistentValue(QStringLiteral("Clicking"))
                      .toBool();
        if (s.defaults && !natural)
            natural = s.defaults->global().persistentValue(QStringLiteral("com.apple.swipescrolldirection")).toBool();
        // With no value from either place, tap to click counts as off and natural scrolling as on.
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Tap to click")), onOff(tap.value_or(false))});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Natural scrolling")), onOff(natural.value_or(true))});
        break;
    }
    case SystemSettingsAction::desktop: {
        std::optional<QString> orientation;
        std::optional<bool> autohide;
        std::optional<bool> magnification;
        // A dock reading takes the place of the preference domain as a whole; the two are not
        // mixed.
        if (const std::optional<DockReading> dock = s.dock ? s.dock() : std::nullopt) {
            // This program is the desktop's dock: its own settings.
            orientation = dock->orientation;
            autohide = dock->autohide;
            magnification = dock->magnification;
        } else if (s.defaults) {
            UserDefaults& dock = s.defaults->domain(QStringLiteral("com.apple.dock"));
            orientation = dock.persistentValue(QStringLiteral("orientation")).toString();
            autohide = dock.persistentValue(QStringLiteral("autohide")).toBool();
            magnification = dock.persistentValue(QStringLiteral("magnification")).toBool();
        }
        // Values still unset are shown as a bottom Dock with hiding and magnification off.
        rows.append({desktopText("SystemSettingsOverview", QT_TRANSLATE_NOOP("SystemSettingsOverview", "macOS Dock position"),
                                QT_TRANSLATE_NOOP("SystemSettingsOverview", "Dock position")),
                    dockPositionWord(orientation.value_or(QStringLiteral("bottom")))});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Automatically hide Dock")), onOff(autohide.value_or(false))});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Magnification")), onOff(magnification.value_or(false))});
        break;
    }
    case SystemSettingsAction::privacy:
        // For each of these rows a missing source reads as not allowed, the same as a refusal.
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Accessibility")), allowed(s.accessibility && s.accessibility->isProcessTrusted(false))});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Screen Recording")), allowed(s.screenRecordingAllowed && s.screenRecordingAllowed())});
        rows.append({overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Location")),
                     allowed(s.location && s.location->status() == LocationAuthorization::authorized)});
        break;
    }
    set(m_details, rows);
}

// Needs a network path source. Both ways in ensure it: the signal comes from that object, and the
// queued call runs only while the monitor handle is set, which load() does only with a source
// present.
void SystemSettingsOverview::applyNetworkPath()
{
    const NetworkPathStatus path = m_sources.networkPath->current();
    // Any status other than Satisfied is shown as not connected.
    const bool connected = path.status == NetworkPathStatus::Status::Satisfied;
    // Several interfaces share one row: "en0" and "en1" become "en0, en1", and an empty list
    // becomes a dash.
    const QString interfaces = path.interfaces.join(QStringLiteral(", "));
    set(m_details, QList<SystemSettingsDetail>{
                       {overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Connection")), connected ? overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Connected")) : overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Not connected"))},
                       {overviewText(QT_TRANSLATE_NOOP("SystemSettingsOverview", "Interface")),
                        interfaces.isEmpty() ? QStringLiteral("—") : interfaces}});
}

} // namespace morvick
