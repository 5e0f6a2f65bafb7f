/*
 * Works out whether the desktop is dark from two sources, the portal's setting and the
 * application's palette, and announces only real switches. The portal's answer arrives later, by
 * reply or by signal, and is kept in m_portalScheme; palette events come through an event filter
 * on the application. Each path ends in refresh(), which decides anew and compares with m_dark.
 * The remaining settings pass through from the wrapped Appearance.
 */
#include "platform/linux/LinuxAppearance.h"

#include <QColor>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace morvick {

namespace {

constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto settingsInterface = "org.freedesktop.portal.Settings";
constexpr auto appearanceGroup = "org.freedesktop.appearance";
constexpr auto colorSchemeKey = "color-scheme";

// Older portals wrap the value in one variant more.
std::optional<uint> schemeValue(QVariant value)
{
    // Unwraps to any depth, so a plain number and one inside two variants read alike.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional(scheme) : std::nullopt;
}

} // namespace

// The palette gives the first answer, so current() is usable before the portal replies. `settings`
// is held by reference and must outlive this object.
LinuxAppearance::LinuxAppearance(Appearance& settings, std::function<void()> themeChanged, QObject* parent)
    : Appearance(parent), m_settings(settings), m_themeChanged(std::move(themeChanged)), m_dark(paletteIsDark())
{
    // Changes of the wrapped settings are passed on as this object's own, so listeners need to
    // watch only one.
    connect(&settings, &Appearance::changed, this, &Appearance::changed);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Subscribed before the first read is sent, so a switch made between the two is not
        // missed.
        bus.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                    QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
        readPortal();
    }
}

LinuxAppearance::~LinuxAppearance()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool LinuxAppearance::isDark(std::optional<uint> portalScheme, bool paletteDark)
{
    // An empty optional equals neither value, so no answer, 0 (no preference) and unknown numbers
    // all leave it to the palette: 0 with a dark palette gives true.
    if (portalScheme == uint(ColorScheme::dark))
        return true;
    if (portalScheme == uint(ColorScheme::light))
        return false;
    return paletteDark;
}

bool LinuxAppearance::paletteIsDark()
{
    // Without a GUI application there is no palette to ask, and the answer is light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Dark means the background is darker than its text: lightness 40 under 220 is dark, while
    // equal values count as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

AppearanceSettings LinuxAppearance::current() const
{
    AppearanceSettings settings = m_settings.current();
    settings.dark = m_dark;
    return settings;
}

void LinuxAppearance::readPortal()
{
    // Asked without waiting: a portal that starts slowly never holds up the dock.
    QDBusMessage read = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                                      QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    read << QString::fromLatin1(appearanceGroup) << QString::fromLatin1(colorSchemeKey);
    // Owned by this object, so destroying it drops the pending call and the lambda cannot run on a
    // dead `this`.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        call->deleteLater();
        // With no portal or no such setting, m_portalScheme stays as it was and the palette goes
        // on deciding if it was empty.
        if (reply.isError())
            return;
        m_portalScheme = schemeValue(reply.value());
        refresh();
    });
}

void LinuxAppearance::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The portal sends this signal for its other settings too.
    if (group != QLatin1String(appearanceGroup) || key != QLatin1String(colorSchemeKey))
        return;
    m_portalScheme = schemeValue(value.variant());
    refresh();
}

bool LinuxAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance()
        && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        refresh();
    // Only observes: the event still reaches the application.
    return false;
}

void LinuxAppearance::refresh()
{
    const bool dark = isDark(m_portalScheme, paletteIsDark());
    // One theme switch may arrive both as a portal signal and as palette events; the later ones
    // end here.
    if (dark == m_dark)
        return;
    // Set before anyone is told, so a listener calling current() sees the new value, and a palette
    // event raised from m_themeChanged finds nothing left to change.
    m_dark = dark;
    emit changed();
    if (m_themeChanged)
        m_themeChanged();
}

} // namespace morvick
