#pragma once

#include "platform/Screens.h"

#include <QHash>
#include <optional>

class QScreen;

namespace morvick {

// The real displays through Qt. Frames are turned into screen coordinates
// (bottom-left origin of the primary screen) by DesktopCoordinates, the same
// mapping the windows, the pointer and the surface anchor use on their way
// back. Display numbers are handed out per key and stay fixed for the process.
class LinuxScreens final : public Screens {
    Q_OBJECT
public:
    // `drmRoot` holds the kernel's display connectors, each with its EDID.
    explicit LinuxScreens(QObject* parent = nullptr, QString drmRoot = QStringLiteral("/sys/class/drm"));

    QList<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;
    DesktopCoordinates coordinates() const override;

    // The stable key of a display: serial number with make and model when the
    // display reports one, else its connector name; empty when it has neither
    // (its display number is the key then).
    static QString stableKey(const QScreen* screen);

    // What the kernel's connector of a desktop output says of its display:
    // the EDID numbers and whether it is a built-in panel. The output is
    // matched by connector name ("HDMI-1" is the connector "card0-HDMI-A-1"),
    // else by the display's model name when exactly one connected display
    // carries it. None when nothing matches.
    struct ConnectorIdentity {
        quint32 vendor = 0;
        quint32 product = 0;
        quint32 serial = 0;
        bool builtIn = false;
        bool operator==(const ConnectorIdentity&) const = default;
    };
    static std::optional<ConnectorIdentity> connectorIdentity(const QString& drmRoot, const QString& output,
                                                              const QString& model);

private:
    void watch(QScreen* screen);
    ScreenInfo describe(const QScreen* screen, const DesktopCoordinates& coordinates) const;

    mutable QHash<QString, quint32> m_numbers;
    QString m_drmRoot;
    // By output name, read again when the displays change.
    mutable QHash<QString, std::optional<ConnectorIdentity>> m_identities;
};

} // namespace morvick
