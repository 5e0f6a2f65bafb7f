#pragma once

#include "platform/KeyEvents.h"

#include <memory>

struct xcb_connection_t;

namespace morvick {

// The key code of a character read from the X server's current keyboard
// layout through libxkbcommon, fresh on every call (the user may switch
// layouts at any time). Input methods type through an X keyboard layout, so
// with one active the answer comes from the layout underneath. Posting goes
// to `poster`: the programs that receive our keystrokes are simulated.
class X11KeyEvents final : public KeyEvents {
public:
    X11KeyEvents(xcb_connection_t* connection, std::unique_ptr<KeyEvents> poster);
    ~X11KeyEvents() override;

    Status postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers) override;
    std::optional<quint16> keyCode(const QString& character) const override;

private:
    xcb_connection_t* m_connection;
    std::unique_ptr<KeyEvents> m_poster;
};

} // namespace morvick
