#pragma once

#include <QPointF>
#include <functional>

namespace morvick {

// One input event as the minimise gestures see it: the press, the release,
// the key, or word that the system switched the tap off.
struct TapEvent {
    enum class Type { leftMouseDown, leftMouseUp, keyDown, keyUp, disabledByTimeout, disabledByUserInput, other };
    Type type = Type::other;
    quint16 keyCode = 0;  // virtual key code, for keys
    quint64 flags = 0;    // modifier flags: Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000
    QPointF location{};   // window-server coordinates, for presses
};

// An active filter on the user's clicks and keys that may take an event away
// from the program it was meant for: the minimise gestures' way in. The
// handler runs on the main thread and answers true to swallow the event.
class MinimizeGestureTap {
public:
    using Handler = std::function<bool(const TapEvent&)>;
    virtual ~MinimizeGestureTap() = default;
    // False when the tap cannot be made (no permission, no server).
    virtual bool install(Handler handler) = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
    // Switches the tap on again after the system switched it off.
    virtual void enable() = 0;
};

// The simulated tap: tests send events and read what was swallowed.
class SimMinimizeGestureTap final : public MinimizeGestureTap {
public:
    bool install(Handler handler) override
    {
        if (m_refuses)
            return false;
        m_handler = std::move(handler);
        m_enabled = true;
        return true;
    }
    void remove() override { m_handler = {}; }
    bool isInstalled() const override { return bool(m_handler); }
    void enable() override { m_enabled = true; }

    void setRefuses(bool refuses) { m_refuses = refuses; }
    void disable() { m_enabled = false; }
    bool isEnabled() const { return m_enabled; }
    // True when the tap swallowed the event.
    bool send(const TapEvent& event) { return m_handler && m_handler(event); }

private:
    Handler m_handler;
    bool m_refuses = false;
    bool m_enabled = false;
};

} // namespace morvick
