// The status monitor's Bluetooth side: connection notices, the devices of
// Bluetooth LE that leave, and the batteries that follow a connection.
#include "system/audio_display/SystemStatusMonitor.h"

#include "platform/BluetoothDevices.h"
#include "platform/PowerSources.h"
#include "system/audio_display/BluetoothBatteryReader.h"
#include "system/audio_display/ConnectedBluetoothBatteryReader.h"
#include "system/audio_display/DeviceNames.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <tuple>

namespace morvick {

namespace {

// The waits before the four attempts of a battery follow-up.
constexpr double followUpWaits[] = {0, 0.5, 1.0, 1.5};
// The index of the last entry in followUpWaits. runFollowUpAttempt raises the attempt up to this
// number and uses it as the index, so the two must change together. A wait counts from the
// previous attempt's answer, so the fourth attempt starts at least 0.5 + 1.0 + 1.5 = 3.0 after the
// first.
constexpr int lastFollowUpAttempt = 3;

} // namespace

// Goes from the surest sign to the weakest: the icon name, then the bits of the device class, and
// the name, which is left to deviceSymbolName.
QString SystemStatusMonitor::bluetoothDeviceSymbol(const BluetoothDeviceState& device)
{
    // What the system knows of an input device decides first.
    if (device.icon == QLatin1StringView("input-gaming"))
        return QStringLiteral("gamecontroller.fill");
    if (device.icon == QLatin1StringView("input-keyboard"))
        return QStringLiteral("keyboard");
    if (device.icon == QLatin1StringView("input-mouse"))
        return QStringLiteral("computermouse");
    // The major class sits in bits 8 to 12 and the minor class in bits 2 to 7. A class of 0x2540
    // gives major 5 and minor 0x10, so the first of the two flags below is set and the second is
    // not.
    const quint32 major = (device.deviceClass >> 8) & 0x1f;
    const quint32 minor = (device.deviceClass >> 2) & 0x3f;
    // Either sign is enough, so a device that reports no class still counts as audio by its icon.
    const bool audio = major == 4 || device.icon.startsWith(QLatin1StringView("audio-"));
    return deviceSymbolName(device.nameOrAddress(), audio, major == 5 && (minor & 0x10), major == 5 && (minor & 0x20));
}

// Records what is already connected before it listens, so that a notice repeated for such a device
// is not taken for a new connection. Without Bluetooth nothing is set up, and m_connectedReader is
// not made here.
void SystemStatusMonitor::startBluetooth()
{
    BluetoothDevices* bluetooth = m_deps->bluetooth;
    if (!bluetooth)
        return;
    m_connections = {};
    for (const BluetoothDeviceState& device : bluetooth->pairedDevices())
        if (device.connected && !device.address.isEmpty())
            m_connections.connected.insert(device.address);
    // Until this time a connection notice for a recorded device counts as a replay. After it,
    // handleBluetoothConnection takes the same notice as a reconnection.
    m_replayUntil = now() + 2.0;
    // Handed over through the event loop, as the system's own notices are.
    m_listeners << connect(bluetooth, &BluetoothDevices::deviceConnected, this,
                           &SystemStatusMonitor::handleBluetoothConnection, Qt::QueuedConnection);
    m_listeners << connect(bluetooth, &BluetoothDevices::deviceDisconnected, this,
                           &SystemStatusMonitor::handleBluetoothDisconnection, Qt::QueuedConnection);
    m_listeners << connect(bluetooth, &BluetoothDevices::lowEnergyInputsRemoved, this,
                           &SystemStatusMonitor::lowEnergyDevicesRemoved, Qt::QueuedConnection);
    // Made at the first start that has Bluetooth and kept over a stop, since stopBluetooth leaves
    // it in place.
    if (!m_connectedReader)
        m_connectedReader = std::make_unique<ConnectedBluetoothBatteryReader>(*bluetooth, m_deps->scheduler);
}

void SystemStatusMonitor::stopBluetooth()
{
    // The scheduled calls and pool jobs hold their own shared pointers to a follow-up, so clearing
    // the map alone would not end them. Each one is cancelled first.
    for (const std::shared_ptr<BatteryFollowUp>& task : std::as_const(m_batteryTasks))
        task->cancel();
    m_batteryTasks.clear();
    m_connections = {};
}

void SystemStatusMonitor::cancelFollowUp(const QString& address)
{
    // take() removes the entry and hands it over in one step. An address without a follow-up gives
    // a null pointer, and nothing happens.
    if (std::shared_ptr<BatteryFollowUp> task = m_batteryTasks.take(address))
        task->cancel();
}

// Shows a notice at once with whatever level is cached, then starts a follow-up that looks for a
// fresh one. A device known at start gets the follow-up but no notice.
void SystemStatusMonitor::handleBluetoothConnection(const BluetoothDeviceState& device)
{
    // The notices are queued, so one can still arrive after the monitor has stopped.
    if (!m_running || device.address.isEmpty())
        return;
    const QString address = device.address;
    auto [isNew, revision] = m_connections.connect(address);
    // A device recorded at start whose notice comes 1 second later stays "already known". If it
    // comes 10 seconds later, the disconnection was missed, so the record is closed and opened
    // again to get a new revision.
    if (!isNew && now() >= m_replayUntil) {
        // Still marked connected from an earlier connection: this is a new one.
        m_connections.disconnect(address);
        std::tie(isNew, revision) = m_connections.connect(address);
    }
    const QString name = device.nameOrAddress();
    write(QStringLiteral("Bluetooth connected: %1 (%2)")
              .arg(name, isNew ? QStringLiteral("new") : QStringLiteral("already known at start")));
    const QString symbol = bluetoothDeviceSymbol(device);
    // The age limit is 120 here against 3600 when a device leaves: a connected device is about to
    // be asked again, while one that has left cannot be.
    const std::optional<int> battery = cachedBatteryPercent(address, name, 120);
    if (isNew)
        presentDeviceNotice(DockHUDEvent::device(name, symbol, true, battery));
    // A follow-up under another spelling of the same address belongs to an older connection.
    const QString normalized = normalizedDeviceAddress(address);
    // keys() returns a list of its own, so cancelFollowUp may take entries out of the map while
    // this loop runs.
    for (const QString& key : m_batteryTasks.keys())
        if (key != address && normalizedDeviceAddress(key) == normalized)
            cancelFollowUp(key);
    cancelFollowUp(address);
    const int current = revision.value_or(0);
    QPointer<SystemStatusMonitor> self(this);
    // The revision ties the follow-up to this connection: once the device disconnects or connects
    // anew, isCurrent fails and a late answer is dropped. isNew is passed as announce, so a device
    // known at start has its level remembered without an onUpdate call.
    m_batteryTasks.insert(address, followUpBattery(address, name, symbol, [self, address, current] {
        return self && self->m_connections.isCurrent(address, current);
    }, isNew));
}

void SystemStatusMonitor::handleBluetoothDisconnection(const BluetoothDeviceState& device)
{
    if (!m_running || device.address.isEmpty())
        return;
    const QString address = device.address;
    // The connection is closed and its follow-up cancelled before the notice goes out, so no late
    // battery answer can show the device as connected again.
    m_connections.disconnect(address);
    cancelFollowUp(address);
    const QString name = device.nameOrAddress();
    write(QStringLiteral("Bluetooth disconnected: %1").arg(name));
    presentDeviceNotice(
        DockHUDEvent::device(name, bluetoothDeviceSymbol(device), false, cachedBatteryPercent(address, name, 3600)));
}

// Collects the devices that left and waits 1.5 before confirmLowEnergyRemoval looks whether they
// are still gone. Devices without a name are passed over.
void SystemStatusMonitor::lowEnergyDevicesRemoved(const QList<BluetoothDeviceState>& devices)
{
    QMap<QString, LowEnergyLeaver> removed;
    for (const BluetoothDeviceState& device : devices) {
        if (device.name.isEmpty())
            continue;
        std::optional<QString> address;
        if (!device.address.isEmpty())
            address = normalizedDeviceAddress(device.address);
        // The normalized address is the key where there is one, else the folded name. Two entries
        // with the same key become one, and the later one wins.
        const QString key = address.value_or(foldedDeviceName(device.name));
        removed.insert(key, LowEnergyLeaver{device.name, address, bluetoothDeviceSymbol(device)});
    }
    if (!m_running || removed.isEmpty())
        return;
    // One that drops off and is back within a moment is not announced.
    QPointer<SystemStatusMonitor> self(this);
    m_deps->scheduler.after(this, 1.5, [self, removed] {
        if (self)
            self->confirmLowEnergyRemoval(removed);
    });
}

// Looks at the paired devices afresh after the wait. The monitor may have stopped or lost its
// Bluetooth meanwhile, so both are checked again.
void SystemStatusMonitor::confirmLowEnergyRemoval(const QMap<QString, LowEnergyLeaver>& removed)
{
    if (!m_running || !m_deps->bluetooth)
        return;
    // Addresses and folded names share one set. A device that came back under another address is
    // then still recognised by its name.
    QSet<QString> present;
    for (const BluetoothDeviceState& device : m_deps->bluetooth->pairedDevices()) {
        if (!device.connected || !device.lowEnergyInput)
            continue;
        if (!device.address.isEmpty())
            present.insert(normalizedDeviceAddress(device.address));
        if (!device.name.isEmpty())
            present.insert(foldedDeviceName(device.name));
    }
    QMap<QString, LowEnergyLeaver> stillGone;
    // Either match is enough to count the device as back, and it is dropped without a notice.
    for (auto it = removed.cbegin(); it != removed.cend(); ++it)
        if (!present.contains(it.key()) && !present.contains(foldedDeviceName(it->name)))
            stillGone.insert(it.key(), *it);
    lowEnergyDevicesLeft(stillGone);
}

// Announces the devices that stayed away, under the name and address the system has for them now.
// It relies on m_deps->bluetooth being set, which confirmLowEnergyRemoval has checked.
void SystemStatusMonitor::lowEnergyDevicesLeft(const QMap<QString, LowEnergyLeaver>& entries)
{
    // The list is held for the whole method because found points into it.
    const QList<BluetoothDeviceState> paired = m_deps->bluetooth->pairedDevices();
    for (const LowEnergyLeaver& entry : entries) {
        const BluetoothDeviceState* found = nullptr;
        if (entry.address) {
            for (const BluetoothDeviceState& device : paired)
                if (!found && normalizedDeviceAddress(device.address) == *entry.address)
                    found = &device;
        }
        // The name is the fallback, both for an entry without an address and for one whose address
        // is no longer among the paired devices.
        if (!found) {
            const QString folded = foldedDeviceName(entry.name);
            for (const BluetoothDeviceState& device : paired)
                if (!found && foldedDeviceName(device.nameOrAddress()) == folded)
                    found = &device;
        }
        QString name = entry.name;
        std::optional<QString> address;
        if (found) {
            if (!found->nameOrAddress().isEmpty())
                name = found->nameOrAddress();
            // The connection record and the follow-ups are keyed by the address as the device
            // reports it, so the found spelling is used and not the normalized one. Without a
            // match, address stays empty and the battery is looked up by name alone.
            if (!found->address.isEmpty()) {
                address = found->address;
                m_connections.disconnect(found->address);
                cancelFollowUp(found->address);
            }
        }
        write(QStringLiteral("Bluetooth LE device left: %1").arg(name));
        presentDeviceNotice(DockHUDEvent::device(name, entry.symbol, false, cachedBatteryPercent(address, name, 3600)));
    }
}

// Tries the address before the name, since two devices can share a name. An entry that is too old
// under the address does not end the search. The limit is exclusive: with maxAge 120, a level read
// exactly 120 ago is refused.
std::optional<int> SystemStatusMonitor::cachedBatteryPercent(const std::optional<QString>& address,
                                                              const QString& name, double maxAge) const
{
    QStringList keys;
    if (address)
        keys << deviceAddressKey(*address);
    keys << deviceNameKey(name);
    const double time = now();
    for (const QString& key : std::as_const(keys)) {
        const auto found = m_batteryCache.constFind(key);
        if (found != m_batteryCache.cend() && time - found->readAt < maxAge)
            return found->percent;
    }
    return std::nullopt;
}

void SystemStatusMonitor::rememberBattery(int percent, const QString& address, const QString& name)
{
    const double time = now();
    // 3600 is the longest age that cachedBatteryPercent is asked for here, so what is erased could
    // not have been used. erase() returns the next iterator, which keeps the loop valid.
    for (auto it = m_batteryCache.begin(); it != m_batteryCache.end();)
        it = time - it->readAt >= 3600 ? m_batteryCache.erase(it) : std::next(it);
    m_batteryCache.insert(deviceAddressKey(address), CachedBattery{percent, time});
    // Stored under the name as well, so a device that leaves without a known address still finds
    // its level. Devices with the same name share this entry, and the latest reading wins.
    m_batteryCache.insert(deviceNameKey(name), CachedBattery{percent, time});
}

std::optional<int> SystemStatusMonitor::deviceBattery(const QString& address) const
{
    if (!m_deps || !m_deps->bluetooth)
        return std::nullopt;
    const QString normalized = normalizedDeviceAddress(address);
    for (const BluetoothDeviceState& device : m_deps->bluetooth->pairedDevices()) {
        // A level of 0 from the device itself is no level.
        if (device.connected && normalizedDeviceAddress(device.address) == normalized && device.battery
            && *device.battery >= 1 && *device.battery <= 100)
            return device.battery;
    }
    return std::nullopt;
}

// Sets up the follow-up and schedules its first attempt. The caller must put the returned task
// into m_batteryTasks, or it cannot be cancelled by address.
std::shared_ptr<SystemStatusMonitor::BatteryFollowUp>
SystemStatusMonitor::followUpBattery(const QString& address, const QString& name, const QString& symbol,
                                     std::function<bool()> isCurrent, bool announce)
{
    auto task = std::make_shared<BatteryFollowUp>();
    task->address = address;
    task->name = name;
    task->symbol = symbol;
    task->isCurrent = std::move(isCurrent);
    task->announce = announce;
    QPointer<SystemStatusMonitor> self(this);
    task->wait = m_deps->scheduler.after(this, followUpWaits[0], [self, task] {
        if (self)
            self->runFollowUpAttempt(task);
    });
    return task;
}

// Runs one attempt and, if it brings no level, schedules the next. The first three ask the quick
// sources, and the fourth adds the slow ones.
void SystemStatusMonitor::runFollowUpAttempt(const std::shared_ptr<BatteryFollowUp>& task)
{
    if (task->cancelled)
        return;
    QPointer<SystemStatusMonitor> self(this);
    fetchBatteryPercent(task->address, task->name, task->attempt == lastFollowUpAttempt, task,
                        [self, task](std::optional<int> percent) {
        // The answer may come long after the question, so everything that could have ended the
        // follow-up meanwhile is tested again.
        if (task->cancelled || !self || !self->m_running || !task->isCurrent())
            return;
        SystemStatusMonitor& monitor = *self;
        if (!percent) {
            if (task->attempt >= lastFollowUpAttempt) {
                // A newer follow-up may have taken this address, so the entry is removed only if
                // it is still this very task.
                if (monitor.m_batteryTasks.value(task->address) == task)
                    monitor.m_batteryTasks.remove(task->address);
                return;
            }
            // Raised before the wait is chosen: after the first failure the attempt is 1 and the
            // wait 0.5.
            ++task->attempt;
            task->wait = monitor.m_deps->scheduler.after(&monitor, followUpWaits[task->attempt], [self, task] {
                if (self)
                    self->runFollowUpAttempt(task);
            });
            return;
        }
        monitor.rememberBattery(*percent, task->address, task->name);
        // If the output notice on hand is about the same device, it is rebuilt with the level, and
        // its listener is told.
        if (monitor.outputNotice && monitor.outputNotice->kind == DockHUDEvent::Kind::device
            && foldedDeviceName(monitor.outputNotice->name) == foldedDeviceName(task->name)) {
            monitor.outputNotice = DockHUDEvent::device(monitor.outputNotice->name, task->symbol, true, percent);
            if (monitor.onOutputDetailsChanged)
                monitor.onOutputDetailsChanged();
        }
        if (task->announce && monitor.onUpdate)
            monitor.onUpdate(DockHUDEvent::device(task->name, task->symbol, true, percent));
        if (monitor.m_batteryTasks.value(task->address) == task)
            monitor.m_batteryTasks.remove(task->address);
    });
}

// Asks the sources from cheapest to dearest and stops at the first level found. The reply may run
// before this method returns, when the device itself has a level or when there is neither a
// registry nor leave to use the slow sources.
void SystemStatusMonitor::fetchBatteryPercent(const QString& address, const QString& name, bool includeSlowSources,
                                              const std::shared_ptr<BatteryFollowUp>& task,
                                              std::function<void(std::optional<int>)> reply)
{
    if (const std::optional<int> battery = deviceBattery(address)) {
        reply(battery);
        return;
    }
    std::function<QList<RegistryDevice>()> registry = m_deps->power ? m_deps->power->registryReader() : nullptr;
    if (!registry) {
        fetchSlowBatteryPercent(address, name, includeSlowSources, task, std::move(reply));
        return;
    }
    // The registry blocks on the system: read off the main thread, matched
    // and answered back here.
    QPointer<SystemStatusMonitor> self(this);
    QThreadPool::globalInstance()->start([self, registry = std::move(registry), address, name, includeSlowSources,
                                          task, reply = std::move(reply)] {
        // Reading and matching both run on the pool thread, on copies of the address and name. The
        // monitor is first touched in the call posted to the application's thread.
        const std::optional<int> percent = registryBattery(registry(), address, name);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, percent, address, name, includeSlowSources, task, reply] {
                // If the monitor is gone the reply still runs, so its callback must check for the
                // monitor itself.
                if (percent || !self)
                    reply(percent);
                else
                    self->fetchSlowBatteryPercent(address, name, includeSlowSources, task, reply);
            },
            Qt::QueuedConnection);
    });
}

// Reads the system's report first and asks the connected reader only if the report does not list
// the device.
void SystemStatusMonitor::fetchSlowBatteryPercent(const QString& address, const QString& name,
                                                  bool includeSlowSources,
                                                  const std::shared_ptr<BatteryFollowUp>& task,
                                                  std::function<void(std::optional<int>)> reply)
{
    // A null task counts as not cancelled, so the method also works without a follow-up.
    if (!includeSlowSources || (task && task->cancelled)) {
        reply(std::nullopt);
        return;
    }
    // The system's report runs a program: off the main thread, its answer
    // handed back here.
    BluetoothBatteryReader* report = m_deps->report ? m_deps->report : &BluetoothBatteryReader::shared();
    QPointer<SystemStatusMonitor> self(this);
    QThreadPool::globalInstance()->start([self, report, address, name, task, reply = std::move(reply)] {
        const QHash<QString, int> batteries = report->percentages();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, batteries, address, name, task, reply] {
                if (!self) {
                    reply(std::nullopt);
                    return;
                }
                // The address decides before the name, as in cachedBatteryPercent.
                for (const QString& key : {deviceAddressKey(address), deviceNameKey(name)}) {
                    if (batteries.contains(key)) {
                        reply(batteries.value(key));
                        return;
                    }
                }
                // The report takes time, so cancellation is checked once more before the last
                // source is asked.
                if ((task && task->cancelled) || !self->m_connectedReader) {
                    reply(std::nullopt);
                    return;
                }
                self->m_connectedReader->read(name, reply);
            },
            Qt::QueuedConnection);
    });
}

} // namespace morvick
