/*
 * Turns Caps Lock, input source and battery changes into HUD events, which leave through send. A
 * call to configure compares the new notice kinds with the old ones and starts or stops just the
 * watchers whose kind changed. The two keyboard watchers first record the present state, so that
 * only a later difference is announced. Readings of this computer's battery and of the
 * accessories' go through one shared tracker, which decides whether a warning is due. Accessory
 * readings come back later, so a counter ties each reply to the run of the watcher that asked for
 * it.
 */
#include "system/audio_display/SystemNoticeMonitor.h"
#include "foundation/DesktopWords.h"

#include "platform/PowerSources.h"
#include "system/audio_display/DeviceNames.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>

namespace morvick {

SystemNoticeMonitor::SystemNoticeMonitor(QObject* parent) : QObject(parent) {}

SystemNoticeMonitor::SystemNoticeMonitor(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(dependencies)
{
}

SystemNoticeMonitor::~SystemNoticeMonitor()
{
    // Stopping a watcher that never started does no harm: disconnecting an empty connection has no
    // effect.
    stopCapsLock();
    stopInputSource();
    stopLowBattery();
}

void SystemNoticeMonitor::send(const DockHUDEvent& event)
{
    if (onEvent)
        onEvent(event);
}

void SystemNoticeMonitor::configure(const QList<DockNoticeKind>& enabled, int lowBatteryThreshold)
{
    // The new kinds and threshold are stored before a watcher starts, because startLowBattery
    // builds its tracker from m_threshold and the reply to checkAccessories looks its kind up in
    // m_kinds.
    const QList<DockNoticeKind> old = m_kinds;
    m_kinds = enabled;
    if (lowBatteryThreshold != m_threshold) {
        m_threshold = lowBatteryThreshold;
        m_batteries.threshold = lowBatteryThreshold; // warnings already given stay
    }
    // Compares membership only, so reordered or repeated kinds restart nothing.
    auto changed = [&](DockNoticeKind kind) { return old.contains(kind) != enabled.contains(kind); };
    if (changed(DockNoticeKind::capsLock)) {
        if (enabled.contains(DockNoticeKind::capsLock))
            startCapsLock();
        else
            stopCapsLock();
    }
    if (changed(DockNoticeKind::inputSource)) {
        if (enabled.contains(DockNoticeKind::inputSource))
            startInputSource();
        else
            stopInputSource();
    }
    if (changed(DockNoticeKind::lowBattery)) {
        if (enabled.contains(DockNoticeKind::lowBattery))
            startLowBattery();
        else
            stopLowBattery();
    }
}

void SystemNoticeMonitor::startCapsLock()
{
    KeyboardState* keyboard = m_deps.keyboard;
    if (!keyboard)
        return;
    m_capsLock = keyboard->capsLock(); // the state found now is not announced
    m_capsMonitor = connect(keyboard, &KeyboardState::capsLockChanged, this, [this, keyboard] {
        const bool on = keyboard->capsLock();
        // The signal may come without a real change; comparing with the stored state keeps a
        // notice from appearing twice.
        if (on == m_capsLock)
            return;
        m_capsLock = on;
        send(DockHUDEvent::capsLock(on));
    });
}

void SystemNoticeMonitor::stopCapsLock() { disconnect(m_capsMonitor); }

void SystemNoticeMonitor::startInputSource()
{
    KeyboardState* keyboard = m_deps.keyboard;
    if (!keyboard)
        return;
    m_inputSource = keyboard->inputSourceName();
    m_inputObserver = connect(keyboard, &KeyboardState::inputSourceChanged, this, [this, keyboard] {
        const QString name = keyboard->inputSourceName();
        // An empty name is skipped without being stored, so going from one source to an empty name
        // and back to the same source announces nothing.
        if (name.isEmpty() || name == m_inputSource)
            return;
        m_inputSource = name;
        send(DockHUDEvent::inputSource(name));
    });
}

void SystemNoticeMonitor::stopInputSource() { disconnect(m_inputObserver); }

void SystemNoticeMonitor::startLowBattery()
{
    m_batteries = LowBatteryTracker(m_threshold); // every battery is new again
    if (m_deps.power)
        m_powerSource = connect(m_deps.power, &PowerSources::changed, this, &SystemNoticeMonitor::checkThisComputer);
    // Both checks also run right at the start, so a battery that is already low need not wait for
    // a change or the timer.
    checkThisComputer();
    if (m_deps.scheduler)
        m_accessoryTimer.replace(m_deps.scheduler->every(this, accessoryInterval, [this] { checkAccessories(); }, 60));
    checkAccessories();
}

void SystemNoticeMonitor::stopLowBattery()
{
    disconnect(m_powerSource);
    m_accessoryTimer.cancel();
    ++m_accessoryChecks; // a reading under way no longer counts
}

void SystemNoticeMonitor::checkThisComputer()
{
    if (!m_deps.power)
        return;
    const std::optional<InternalBattery> battery = m_deps.power->internalBattery();
    if (!battery)
        return; // a desktop computer
    // The tracker holds this computer under a fixed id, next to the accessories, which use their
    // own ids.
    if (const std::optional<LowBatteryTracker::Warning> warning =
            m_batteries.evaluate(QStringLiteral("mac"), battery->percent, battery->charging))
        send(DockHUDEvent::lowBattery(desktopText("SystemNoticeMonitor", QT_TRANSLATE_NOOP("SystemNoticeMonitor", "This Mac"),
                                                  QT_TRANSLATE_NOOP("SystemNoticeMonitor", "This computer")),
                                      QStringLiteral("laptopcomputer"), battery->percent,
                                      *warning == LowBatteryTracker::Warning::critical));
}

void SystemNoticeMonitor::checkAccessories()
{
    // A check that falls into a suspended period is skipped, not made up for; the next timer run
    // tries again.
    if (!m_deps.power || (m_deps.gate && m_deps.gate->suspended()))
        return;
    // The reading comes back later; one that outlived the low-battery
    // watcher it was asked for is dropped.
    const quint64 asked = m_accessoryChecks;
    // If a reading is asked for at count 0 and the watcher stops, the count becomes 1; even after
    // a restart the late reply still carries 0 and is dropped.
    m_deps.power->readAccessoryBatteries(this, [this, asked](const QList<AccessoryBattery>& accessories) {
        if (asked == m_accessoryChecks && m_kinds.contains(DockNoticeKind::lowBattery))
            evaluateAccessories(accessories);
    });
}

void SystemNoticeMonitor::evaluateAccessories(const QList<AccessoryBattery>& accessories)
{
    for (const AccessoryBattery& accessory : accessories) {
        // Accessories are always passed as not charging, since only their percentage is used here.
        if (!m_batteries.evaluate(accessory.id, accessory.percent, false))
            continue;
        const QString& icon = accessory.icon;
        const QString symbol = deviceSymbolName(accessory.name, icon.startsWith(QLatin1StringView("audio")),
                                                icon == QLatin1StringView("input-keyboard"),
                                                icon == QLatin1StringView("input-mouse")
                                                    || icon == QLatin1StringView("input-tablet"));
        // Whether the notice is critical follows from the percentage, not from the tracker's
        // answer: 5 is critical, 6 is not.
        send(DockHUDEvent::lowBattery(accessory.name, symbol, accessory.percent, accessory.percent < 6));
    }
}

} // namespace morvick
