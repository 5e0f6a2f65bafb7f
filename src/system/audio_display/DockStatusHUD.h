#pragma once

#include "system/audio_display/DockHUDAnchor.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

struct DockPreferences;

// The HUD panel beside the dock. For now it keeps what it was asked to show;
// the panel itself comes with the audio and display work.
class DockStatusHUD final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct Shown {
        DockHUDEvent event;
        DockHUDAnchor anchor;
        std::optional<DockHUDEvent> detail;
        bool operator==(const Shown&) const = default;
    };

    void show(const DockHUDEvent& event, const DockHUDAnchor& anchor, const DockPreferences&,
              const std::optional<DockHUDEvent>& detail)
    {
        m_shown = Shown{event, anchor, detail};
        ++m_showCount;
    }
    void hide(bool animated)
    {
        Q_UNUSED(animated);
        m_shown.reset();
        ++m_hideCount;
    }
    void updateShownVolume(const std::optional<DockHUDEvent>& detail)
    {
        if (m_shown && m_shown->event.kind == DockHUDEvent::Kind::volume)
            m_shown->detail = detail;
    }
    void refreshDeviceNotice(const DockHUDEvent& event, const DockPreferences&)
    {
        if (m_shown && m_shown->event.kind == DockHUDEvent::Kind::device && m_shown->event.name == event.name)
            m_shown->event = event;
    }

    // The user moved the HUD's slider.
    std::function<void(const DockHUDEvent&, double level)> setLevel;

    const std::optional<Shown>& shown() const { return m_shown; }
    int showCount() const { return m_showCount; }
    int hideCount() const { return m_hideCount; }

private:
    std::optional<Shown> m_shown;
    int m_showCount = 0;
    int m_hideCount = 0;
};

} // namespace morvick
