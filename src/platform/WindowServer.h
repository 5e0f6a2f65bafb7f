#pragma once

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <optional>

namespace morvick {

// The window server's record of the system Dock's screen area.
struct DockArea {
    QRectF rect{};         // window-server coordinates (top-left origin), whole points
    int reason = 0;
    int orientation = 0; // left 3, bottom 2, right 4, top 1; 0 when unknown
    bool operator==(const DockArea&) const = default;
};

// How a write of the Dock's area went.
enum class DockAreaWrite {
    accepted, // written; whether it is held, a read tells
    // This area cannot be carried now, for reasons of this request alone (it
    // lies where the desktop reserves nothing, or no dock stands on it yet);
    // another area, or the same one later, may be.
    notNow,
    refused, // the window server does not take the area at all
};

// The window server's private calls for the Dock's area. They may be missing
// altogether, or only in their older form that carries a reason, not an edge.
class WindowServer : public QObject {
    Q_OBJECT
public:
    enum class DockRectCalls {
        None,        // nothing to call: every operation is off
        Orientation, // get/set with orientation
        Reason,      // the fallback pair: reads answer orientation 0
    };
    static constexpr int dockRectChangedEvent = 1201;

    using QObject::QObject;

    virtual DockRectCalls dockRectCalls() const = 0;
    // Whether notification callbacks can be registered at all.
    virtual bool canRegisterNotifications() const = 0;

    // The current area; none when the read reports a nonzero status.
    virtual std::optional<DockArea> dockArea() const = 0;
    // Writes the area.
    virtual DockAreaWrite setDockArea(const DockArea& area) = 0;
    // Registers for an event type; `notified` then carries its payloads.
    virtual bool registerNotification(int eventType) = 0;

    // Whether the dock may reserve its strip only once the system Dock is
    // hidden, because both would claim the same area. A desktop without a
    // system Dock reserves whenever asked.
    virtual bool reservingNeedsSystemDockHidden() const { return true; }

    // Whether screen capture (window thumbnails) is already granted, without asking.
    virtual bool preflightScreenCaptureAccess() const = 0;

signals:
    // On the main thread; `payload` is the raw event data (may be short or empty).
    void notified(int eventType, const QByteArray& payload);
};

} // namespace morvick
