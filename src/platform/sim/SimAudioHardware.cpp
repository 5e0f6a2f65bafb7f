/*
 * Simulates sound devices in memory, keyed by numeric id. Reads look the device up and give an
 * empty result for an unknown id. Volume and mute writes share one path: hasProperty refuses an
 * element that lacks the control, store applies the change, and levelChanged goes out if the value
 * differs. Changes to the device set and to the default output have signals of their own.
 */
#include "platform/sim/SimAudioHardware.h"

#include <algorithm>
#include <utility>

namespace morvick {

SimAudioHardware::SimAudioHardware(QObject* parent)
    : AudioHardware(parent)
{
    for (const SimAudioDevice& device : standardDevices())
        m_devices.insert(device.id, device);
    // This is the id standardDevices gives the built-in speakers; the two must stay in step.
    m_default = 1;
}

QList<SimAudioDevice> SimAudioHardware::standardDevices()
{
    SimAudioDevice speakers;
    speakers.id = 1;
    speakers.name = QStringLiteral("Built-in Speakers");
    speakers.volumes = {0.5f, 0.5f, 0.5f};

    SimAudioDevice usb;
    usb.id = 2;
    usb.name = QStringLiteral("USB Audio Interface");
    usb.transport = Transport::usb;
    usb.hasVolume = {false, true, true};
    // Element 0 has no volume here, so its 0 is a filler; the channels start at 0.4 and 0.6.
    usb.volumes = {0, 0.4f, 0.6f};
    usb.hasMute = {false, true, true};

    SimAudioDevice hdmi;
    hdmi.id = 3;
    hdmi.name = QStringLiteral("HDMI Display");
    hdmi.transport = Transport::hdmi;
    hdmi.hasVolume = {false, false, false};
    hdmi.hasMute = {false, false, false};

    SimAudioDevice headphones;
    headphones.id = 4;
    headphones.name = QStringLiteral("Bluetooth Headphones");
    headphones.transport = Transport::bluetooth;
    headphones.volumes = {0.3f, 0.3f, 0.3f};
    headphones.uid = QStringLiteral("AC-DE-48-00-11-22:output");

    SimAudioDevice microphone;
    microphone.id = 5;
    microphone.name = QStringLiteral("USB Microphone");
    // With no output channels, hasProperty answers false for this device, whatever the default
    // hasVolume and hasMute say.
    microphone.outputChannels = 0;
    microphone.transport = Transport::usb;
    return {speakers, usb, hdmi, headphones, microphone};
}

void SimAudioHardware::addDevice(const SimAudioDevice& device)
{
    // A device with the same id is replaced, and the signal goes out in that case too.
    m_devices.insert(device.id, device);
    emit devicesChanged();
}

void SimAudioHardware::removeDevice(quint32 id)
{
    if (!m_devices.remove(id))
        return;
    // Emitted before a new default is chosen, so a listener to this signal can still read the
    // removed id as the default.
    emit devicesChanged();
    if (m_default == id) {
        // The system falls back to the first remaining output.
        m_default = 0;
        // The map iterates by ascending id: removing 1 from the standard set selects 2. If no
        // output is left, the default stays 0.
        for (const SimAudioDevice& device : std::as_const(m_devices)) {
            if (device.outputChannels > 0) {
                m_default = device.id;
                break;
            }
        }
        emit defaultOutputChanged();
    }
}

void SimAudioHardware::makeDefault(quint32 id)
{
    // The id is not looked up here; setDefaultOutput does that before it calls this.
    if (m_default == id)
        return;
    m_default = id;
    emit defaultOutputChanged();
}

// Writes through the returned pointer emit no signal. The pointer must not be used after the
// device is removed.
SimAudioDevice* SimAudioHardware::deviceForTesting(quint32 id)
{
    const auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : &*it;
}

void SimAudioHardware::changeVolumeElsewhere(quint32 id, int element, float volume)
{
    setVolume(id, element, volume);
}

const SimAudioDevice* SimAudioHardware::find(quint32 id) const
{
    const auto it = m_devices.constFind(id);
    return it == m_devices.cend() ? nullptr : &*it;
}

std::optional<quint32> SimAudioHardware::defaultOutput() const
{
    // An empty result means the read failed, which differs from 0, the value left when no output
    // remains.
    if (m_defaultUnreadable)
        return std::nullopt;
    return m_default;
}

bool SimAudioHardware::setDefaultOutput(quint32 device)
{
    const SimAudioDevice* found = find(device);
    if (!found || found->outputChannels <= 0)
        return false;
    makeDefault(device);
    return true;
}

std::optional<QString> SimAudioHardware::name(quint32 device) const
{
    const SimAudioDevice* found = find(device);
    return found ? std::optional(found->name) : std::nullopt;
}

std::optional<int> SimAudioHardware::outputChannels(quint32 device) const
{
    const SimAudioDevice* found = find(device);
    return found ? std::optional(found->outputChannels) : std::nullopt;
}

QString SimAudioHardware::uid(quint32 device) const
{
    const SimAudioDevice* found = find(device);
    return found ? found->uid : QString();
}

bool SimAudioHardware::isPlugged(quint32 device) const
{
    const SimAudioDevice* found = find(device);
    return found && found->plugged;
}

std::optional<AudioHardware::Transport> SimAudioHardware::transport(quint32 device) const
{
    const SimAudioDevice* found = find(device);
    return found ? std::optional(found->transport) : std::nullopt;
}

bool SimAudioHardware::hasProperty(quint32 device, Property property, int element) const
{
    const SimAudioDevice* found = find(device);
    // The range check must come before the indexing below, as the arrays hold three elements.
    if (!found || element < 0 || element > 2 || found->outputChannels <= 0)
        return false;
    return property == Property::volume ? found->hasVolume[element] : found->hasMute[element];
}

std::optional<bool> SimAudioHardware::isSettable(quint32 device, Property property, int element) const
{
    if (!hasProperty(device, property, element))
        return std::nullopt;
    return true;
}

std::optional<float> SimAudioHardware::volume(quint32 device, int element) const
{
    if (!hasProperty(device, Property::volume, element))
        return std::nullopt;
    // The lookup cannot fail here, because hasProperty has already found the device.
    return find(device)->volumes[element];
}

bool SimAudioHardware::setVolume(quint32 device, int element, float volume)
{
    // Clamping comes before the comparison: 1.4 is stored as 1.0, and a following 1.2 then counts
    // as no change.
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    return store(device, Property::volume, element, [&](SimAudioDevice& found) {
        // The exchange stores the new value and yields the old one, so the result tells store
        // whether to announce.
        return std::exchange(found.volumes[element], clamped) != clamped;
    });
}

bool SimAudioHardware::store(quint32 device, Property property, int element,
                             const std::function<bool(SimAudioDevice&)>& change)
{
    if (!hasProperty(device, property, element))
        return false;
    // The subscript would insert a missing id, so the check above has to come first. An unchanged
    // value still returns true, since the write was accepted.
    if (change(m_devices[device]))
        emit levelChanged(device);
    return true;
}

std::optional<bool> SimAudioHardware::mute(quint32 device, int element) const
{
    if (!hasProperty(device, Property::mute, element))
        return std::nullopt;
    return find(device)->mutes[element];
}

bool SimAudioHardware::setMute(quint32 device, int element, bool muted)
{
    return store(device, Property::mute, element, [&](SimAudioDevice& found) {
        return std::exchange(found.mutes[element], muted) != muted;
    });
}

} // namespace morvick
