#include "platform/linux/LinuxScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace morvick {

LinuxScreens::LinuxScreens(QObject* parent) : Screens(parent)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &Screens::changed);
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
    auto number = m_numbers.constFind(numberKey);
    if (number == m_numbers.constEnd())
        number = m_numbers.insert(numberKey, quint32(m_numbers.size() + 1));
    info.displayNumber = *number;
    info.name = screen->name();
    info.frame = coordinates.toScreen(QRectF(screen->geometry())).toQRectF();
    info.visibleFrame = coordinates.toScreen(QRectF(screen->availableGeometry())).toQRectF();
    info.backingScaleFactor = screen->devicePixelRatio();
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
