#pragma once

#include "platform/PowerSources.h"

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace morvick {

// Caps Lock and the current layout of the X server's core keyboard, read
// through XKB and followed through its events (the lock state, a group
// switch, a new keymap from setxkbmap). It talks to the server over a
// connection of its own, so its XKB event selection never touches Qt's.
// Main thread.
class X11KeyboardState final : public KeyboardState {
    Q_OBJECT
public:
    // None when the display cannot be reached or has no XKB.
    static std::unique_ptr<X11KeyboardState> open();
    ~X11KeyboardState() override;

    bool capsLock() const override { return m_capsLock; }
    QString inputSourceName() const override { return m_inputSource; }

    // What a person reads for one layout: the keymap's own name of the group
    // ("English (US)"); without one, the territory its code names ("fr":
    // "France"), else the code itself in capitals.
    static QString readableLayoutName(const QString& groupName, const QString& layoutCode);

private:
    X11KeyboardState(xcb_connection_t* connection, quint32 root, quint8 firstEvent);
    void readEvents();
    // The keyboard's description changed: its device, keymap or names.
    void reloadKeymap();
    void readState();
    void apply(bool capsLock, quint32 group);
    QString layoutCode(quint32 group) const;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint8 m_firstEvent = 0;
    qint32 m_device = -1;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_capsLock = false;
    QString m_inputSource;
};

} // namespace morvick
