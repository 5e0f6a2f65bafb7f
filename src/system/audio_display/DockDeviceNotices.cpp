/*
 * Filters repeated device notices and outdated connection results, with state kept per device key
 * in plain hashes.
 */
#include "system/audio_display/DockDeviceNotices.h"

#include "system/audio_display/DeviceNames.h"

namespace morvick {

bool DockDeviceNoticeHistory::shouldShow(const DockHUDEvent& event, double now)
{
    if (event.kind != DockHUDEvent::Kind::device)
        return true;
    const QString key = foldedDeviceName(event.name);
    // Connecting at 10.0 and disconnecting at 11.0 both show, since the state differs; connecting
    // at 10.0 and again at 11.0 shows once.
    const auto it = notices.constFind(key);
    // Measured from the last notice shown, not from a suppressed repeat.
    if (it != notices.cend() && it->connected == event.connected && now - it->time < 2.0)
        return false;
    notices.insert(key, Entry{event.connected, now});
    return true;
}

std::pair<bool, std::optional<int>> DockDeviceConnectionRevision::connect(const QString& key)
{
    const bool isNew = !connected.contains(key);
    connected.insert(key);
    if (isNew)
        revisions[key] += 1;
    const auto it = revisions.constFind(key);
    return {isNew, it == revisions.cend() ? std::nullopt : std::optional<int>(*it)};
}

void DockDeviceConnectionRevision::disconnect(const QString& key)
{
    connected.remove(key);
    revisions[key] += 1;
}

bool DockDeviceConnectionRevision::isCurrent(const QString& key, int revision) const
{
    // Connect, disconnect and reconnect raise a new key to 1, 2 and 3, so work begun under 1 fails
    // here although the device is connected.
    return connected.contains(key) && revisions.value(key, 0) == revision;
}

} // namespace morvick
