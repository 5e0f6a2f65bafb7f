#pragma once

#include "foundation/Geometry.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <optional>

namespace morvick {

// One display as the desktop arranges it. Frames are in screen coordinates:
// origin at the bottom left of the primary screen, y growing upwards.
struct ScreenInfo {
    quint32 displayNumber = 0;
    QString uuid{};  // empty when the display has no stable identifier
    QString name{};
    QRectF frame{};
    QRectF visibleFrame{}; // the frame less the menu bar and reserved strips
    double backingScaleFactor = 1.0;
    // The maker's numbers from the display's EDID; 0 where it gives none.
    quint32 vendor = 0;
    quint32 product = 0;
    quint32 serial = 0;
    bool builtIn = false; // a laptop's own panel

    // The per-display preference key: the UUID when known, else the number.
    QString displayKey() const { return uuid.isEmpty() ? QString::number(displayNumber) : uuid; }
    bool operator==(const ScreenInfo&) const = default;
};

// Converts between screen coordinates (bottom-left origin) and window-server /
// Qt coordinates (top-left origin of the primary screen). `primaryHeight` is the
// primary screen's frame height (its top edge).
QRectF flippedRect(const QRectF& rect, double primaryHeight);

// The one conversion between Qt's global coordinates (origin at the top left of
// the whole virtual desktop, y downwards) and screen coordinates (origin at the
// bottom left of the primary screen, y upwards). Both directions shift by the
// primary screen's bottom-left corner as Qt places it, so they are each other's
// inverse whichever way the monitors are arranged. Window-server coordinates
// (origin at the top left of the primary screen, y downwards) are Qt's shifted
// by the primary screen's top-left corner.
struct DesktopCoordinates {
    QPointF primaryBottomLeft{}; // in Qt's coordinates

    // From the primary screen's geometry as Qt reports it.
    static DesktopCoordinates forPrimary(const QRectF& primaryQtGeometry)
    {
        return {QPointF(primaryQtGeometry.x(), primaryQtGeometry.y() + primaryQtGeometry.height())};
    }

    Rect toScreen(const QRectF& qt) const
    {
        return {qt.x() - primaryBottomLeft.x(), primaryBottomLeft.y() - (qt.y() + qt.height()), qt.width(),
                qt.height()};
    }
    QRectF toQt(const Rect& screen) const
    {
        return {screen.x + primaryBottomLeft.x(), primaryBottomLeft.y() - screen.maxY(), screen.width, screen.height};
    }
    Point toScreen(const QPointF& qt) const
    {
        return {qt.x() - primaryBottomLeft.x(), primaryBottomLeft.y() - qt.y()};
    }
    QPointF toQt(const Point& screen) const
    {
        return {screen.x + primaryBottomLeft.x(), primaryBottomLeft.y() - screen.y};
    }
    bool operator==(const DesktopCoordinates&) const = default;
};

// The displays, primary first. `changed` fires after any add, remove, move,
// resize or scale change.
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Screens() override;

    virtual QList<ScreenInfo> screens() const = 0;
    // The screen with the focused window (falls back to the primary screen).
    virtual std::optional<ScreenInfo> mainScreen() const = 0;

    std::optional<ScreenInfo> screen(quint32 displayNumber) const;
    // The primary screen's frame height, 0 when there is no screen.
    double primaryHeight() const;
    // How Qt's global coordinates map onto these screens. Without real
    // displays behind them, Qt's coordinates are the screen coordinates
    // flipped about the primary screen's top edge.
    virtual DesktopCoordinates coordinates() const { return {QPointF(0, primaryHeight())}; }

signals:
    void changed();
};

} // namespace morvick
