#pragma once

#include "platform/Screens.h"

#include <QHash>

class QScreen;

namespace morvick {

// The real displays through Qt. Frames are turned into screen coordinates
// (bottom-left origin of the primary screen) by DesktopCoordinates, the same
// mapping the windows, the pointer and the surface anchor use on their way
// back. Display numbers are handed out per key and stay fixed for the process.
class LinuxScreens final : public Screens {
    Q_OBJECT
public:
    explicit LinuxScreens(QObject* parent = nullptr);

    QList<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;
    DesktopCoordinates coordinates() const override;

    // The stable key of a display: serial number with make and model when the
    // display reports one, else its connector name; empty when it has neither
    // (its display number is the key then).
    static QString stableKey(const QScreen* screen);

private:
    void watch(QScreen* screen);
    ScreenInfo describe(const QScreen* screen, const DesktopCoordinates& coordinates) const;

    mutable QHash<QString, quint32> m_numbers;
};

} // namespace morvick
