#pragma once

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

    // The per-display preference key: the UUID when known, else the number.
    QString displayKey() const { return uuid.isEmpty() ? QString::number(displayNumber) : uuid; }
    bool operator==(const ScreenInfo&) const = default;
};

// Converts between screen coordinates (bottom-left origin) and window-server /
// Qt coordinates (top-left origin of the primary screen). `primaryHeight` is the
// primary screen's frame height (its top edge).
QRectF flippedRect(const QRectF& rect, double primaryHeight);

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

signals:
    void changed();
};

} // namespace morvick
