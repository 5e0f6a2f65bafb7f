#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace morvick {

// For end-to-end tests: tells when this process has handled every event the
// X server had sent it at the time of asking, and the work those events
// queued on the event loop, so a test can read the desktop knowing that
// nothing it did is still on its way through this program. A marker event
// sent to ourselves arrives behind every earlier one; a few turns of the event
// loop after it run what the earlier events queued. Main thread.
class X11EventLoopSync final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // None unless the application runs on Qt's xcb platform.
    static std::unique_ptr<X11EventLoopSync> open();
    ~X11EventLoopSync() override;

    // Calls `done` once caught up.
    void request(std::function<void()> done);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Pending {
        quint32 serial = 0;
        int turnsLeft = 0;
        std::function<void()> done;
    };
    X11EventLoopSync(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t marker);
    void sendMarker(quint32 serial);
    void reached(quint32 serial);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_marker;
    quint32 m_nextSerial = 1;
    QList<Pending> m_pending;
};

} // namespace morvick
