#pragma once

#include "platform/MinimizeGestureTap.h"

#include <QObject>
#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace morvick {

class KeyEvents;

// The minimise key on an X11 desktop: Super with the key that types "m" in
// the current layout, grabbed on the root window over a connection of our
// own. The grab is synchronous, so every press is held until the handler
// has decided: a press it swallows goes no further, one it lets pass is
// replayed to the program that has the keyboard. Clicks on the minimise
// buttons the window manager draws cannot be seen from here.
class X11MinimizeGestureTap final : public QObject, public MinimizeGestureTap {
    Q_OBJECT
public:
    explicit X11MinimizeGestureTap(const KeyEvents& keyEvents, QObject* parent = nullptr);
    ~X11MinimizeGestureTap() override;

    bool install(Handler handler) override;
    void remove() override;
    bool isInstalled() const override { return bool(m_handler); }
    void enable() override {}

private:
    void readEvents();
    void ungrab();

    const KeyEvents& m_keyEvents;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    Handler m_handler;
    xcb_keycode_t m_grabbed = 0;
    quint16 m_virtualKey = 0;
};

} // namespace morvick
