#pragma once

#include "foundation/Scheduler.h"
#include "model/DockNoticeKind.h"
#include "system/audio_display/DockHUDEvent.h"
#include "system/audio_display/LowBatteryTracker.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class KeyboardState;
class PowerSources;
struct AccessoryBattery;

// The notices that do not come from sound devices: Caps Lock, the input
// source and low batteries (this computer's and connected accessories').
// Each watcher runs only while its notice kind is on. Main thread.
class SystemNoticeMonitor final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        PowerSources* power = nullptr;
        KeyboardState* keyboard = nullptr;
        Scheduler* scheduler = nullptr; // the accessory check every 300 s
        const DesktopActivityGate* gate = nullptr;
    };
    explicit SystemNoticeMonitor(QObject* parent = nullptr);
    explicit SystemNoticeMonitor(Dependencies dependencies, QObject* parent = nullptr);
    ~SystemNoticeMonitor() override;

    void configure(const QList<DockNoticeKind>& enabled, int lowBatteryThreshold);
    const QList<DockNoticeKind>& enabled() const { return m_kinds; }
    int threshold() const { return m_threshold; }
    const LowBatteryTracker& batteries() const { return m_batteries; }

    // Checks now (the power-source notice and the timer call these).
    void checkThisComputer();
    void checkAccessories();

    std::function<void(const DockHUDEvent&)> onEvent;

    static constexpr double accessoryInterval = 300;

private:
    void startCapsLock();
    void stopCapsLock();
    void startInputSource();
    void stopInputSource();
    void startLowBattery();
    void stopLowBattery();
    void send(const DockHUDEvent& event);
    void evaluateAccessories(const QList<AccessoryBattery>& accessories);

    Dependencies m_deps;
    QList<DockNoticeKind> m_kinds;
    int m_threshold = 20;
    QMetaObject::Connection m_capsMonitor;
    bool m_capsLock = false;
    QMetaObject::Connection m_inputObserver;
    QString m_inputSource;
    QMetaObject::Connection m_powerSource;
    ScopedTask m_accessoryTimer;
    quint64 m_accessoryChecks = 0; // raised when the watcher stops
    LowBatteryTracker m_batteries{20};
};

} // namespace morvick
