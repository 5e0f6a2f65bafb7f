#pragma once

#include "system/audio_display/DockHUDEvent.h"
#include "system/audio_display/DockNoticeKind.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <optional>

namespace morvick {

// The sound, device, keyboard, battery and brightness sources of the status
// HUD, as the dock window drives them. For now they keep the switches they
// are given and pass on the events someone raises; the system listeners come
// with the audio and display work.

class SystemStatusMonitor final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void start() { m_running = true; }
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }
    void setVolume(double level) { m_volume = std::clamp(level, 0.0, 1.0); }
    double volume() const { return m_volume; }

    std::function<void(const DockHUDEvent&)> onEvent;
    std::function<void(const DockHUDEvent&)> onUpdate;
    std::function<void()> onOutputDetailsChanged;
    std::optional<DockHUDEvent> outputNotice;

private:
    bool m_running = false;
    double m_volume = 0.5;
};

class SystemNoticeMonitor final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void configure(const QList<DockNoticeKind>& enabled, int lowBatteryThreshold)
    {
        m_enabled = enabled;
        m_threshold = lowBatteryThreshold;
    }
    const QList<DockNoticeKind>& enabled() const { return m_enabled; }
    int threshold() const { return m_threshold; }

    std::function<void(const DockHUDEvent&)> onEvent;

private:
    QList<DockNoticeKind> m_enabled;
    int m_threshold = 20;
};

class DisplayBrightness final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setBrightness(quint32 display, double level) { m_levels[display] = std::clamp(level, 0.0, 1.0); }
    double brightness(quint32 display) const { return m_levels.value(display, 1.0); }
    void setControlsExternal(bool on) { m_controlsExternal = on; }
    bool controlsExternal() const { return m_controlsExternal; }

    std::function<void(const DockHUDEvent&)> onChange;

private:
    QHash<quint32, double> m_levels;
    bool m_controlsExternal = false;
};

class SystemMediaKeys final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool volume = false;
    bool brightness = false;
    void start() { m_running = true; }
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }

private:
    bool m_running = false;
};

class ExternalDisplayVolume final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};

} // namespace morvick
