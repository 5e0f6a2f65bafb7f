#pragma once

#include "platform/KeyEvents.h"

#include <QFlags>
#include <functional>

namespace morvick {

// One press or release of a media key, by the auxiliary control code the
// media keys are known under: 0 sound up, 1 sound down, 2 brightness up,
// 3 brightness down, 7 mute.
struct MediaKeyEvent {
    int key = 0;
    bool down = false;
    bool repeat = false; // an auto-repeated press of a held key
    KeyModifiers modifiers{};
};

// An active filter on the keyboard's volume, mute and brightness keys that
// may take a press away from the rest of the desktop. The handler runs on the
// main thread and answers true to swallow the event; what it lets pass goes
// on as if nobody had looked.
class MediaKeyTap {
public:
    enum class KeyGroup { volume = 0x1, brightness = 0x2 };
    Q_DECLARE_FLAGS(KeyGroups, KeyGroup)
    using Handler = std::function<bool(const MediaKeyEvent&)>;

    virtual ~MediaKeyTap() = default;
    // Takes the keys of `groups` (replacing what was taken before); false when
    // none of them could be had.
    virtual bool install(KeyGroups groups, Handler handler) = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
    virtual KeyGroups groups() const = 0;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(MediaKeyTap::KeyGroups)

// The simulated tap: tests press keys and read what was swallowed.
class SimMediaKeyTap final : public MediaKeyTap {
public:
    bool install(KeyGroups groups, Handler handler) override
    {
        if (m_refuses || !groups)
            return false;
        m_groups = groups;
        m_handler = std::move(handler);
        return true;
    }
    void remove() override
    {
        m_handler = {};
        m_groups = {};
    }
    bool isInstalled() const override { return bool(m_handler); }
    KeyGroups groups() const override { return m_groups; }

    void setRefuses(bool refuses) { m_refuses = refuses; }
    // True when the tap swallowed the event; keys not taken always pass.
    bool send(const MediaKeyEvent& event)
    {
        const KeyGroup group = (event.key == 2 || event.key == 3) ? KeyGroup::brightness : KeyGroup::volume;
        return m_handler && m_groups.testFlag(group) && m_handler(event);
    }

private:
    Handler m_handler;
    KeyGroups m_groups{};
    bool m_refuses = false;
};

} // namespace morvick
