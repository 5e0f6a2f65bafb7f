/*
 * Turns the hardware's per-element volumes into one number and routes volume changes to either the
 * audio device or an external display. refresh() is the central path: it takes the default output,
 * relists and renames when that device changed, looks up its settable elements, then attaches the
 * level listener and reads the volume. readVolume() and setVolume() both ask displayDrivesOutput()
 * first, so reads and writes go to the same place. Listening begins with start() and ends with
 * stop(), while refresh() also works without listening.
 */
#include "system/audio_display/AudioVolumeService.h"

#include "platform/AudioHardware.h"
#include "system/audio_display/ExternalDisplayVolume.h"

#include <QCollator>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace morvick {

AudioVolumeService::AudioVolumeService(AudioHardware& hardware, ExternalDisplayVolume* display,
                                       std::function<bool()> optionHeld, QObject* parent)
    : SoundOutputSource(parent), m_hardware(hardware), m_display(display), m_optionHeld(std::move(optionHeld))
{
}

AudioVolumeService::~AudioVolumeService() { stop(); }

void AudioVolumeService::start()
{
    // A repeated start() only refreshes, so the connections below are made once. m_listening is
    // set before refresh() because listenToVolume() does nothing while it is false.
    const bool first = !m_listening;
    m_listening = true;
    refresh();
    if (!first)
        return;
    // Each source reads again as a separate main-thread job, after the
    // notification that woke it has returned.
    m_listeners << connect(&m_hardware, &AudioHardware::defaultOutputChanged, this, &AudioVolumeService::refresh,
                           Qt::QueuedConnection);
    if (m_display)
        m_listeners << connect(m_display, &ExternalDisplayVolume::didChange, this, &AudioVolumeService::readVolume);
}

void AudioVolumeService::stop()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_listeners))
        disconnect(connection);
    m_listeners.clear();
    dropVolumeListeners();
    m_listening = false;
}

void AudioVolumeService::dropVolumeListeners()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_volumeListeners))
        disconnect(connection);
    m_volumeListeners.clear();
}

void AudioVolumeService::listenToVolume()
{
    // An existing connection is kept, which lets refresh() call this every time without doubling
    // it. A device without settable elements gets none.
    if (!m_listening || !m_volumeListeners.isEmpty() || m_elements.isEmpty())
        return;
    // The connection is queued, so a notice can arrive after the default output moved on.
    // Comparing with both the captured id and m_device drops such late notices.
    const quint32 device = m_device;
    m_volumeListeners << connect(&m_hardware, &AudioHardware::levelChanged, this, [this, device](quint32 changed) {
        if (changed == device && changed == m_device)
            readVolume();
    }, Qt::QueuedConnection);
}

void AudioVolumeService::refresh()
{
    const quint32 old = m_device;
    const std::optional<quint32> current = m_hardware.defaultOutput();
    // Without a default output only availability is cleared. The device, name and volume keep
    // their last values, and setVolume() does nothing.
    if (!current) {
        set(m_available, false);
        return;
    }
    m_device = *current;
    // The device is announced on every refresh, changed or not.
    notifyChanged();
    const bool changedDevice = m_device != old;
    if (changedDevice || m_outputDevices.isEmpty())
        refreshDeviceList();
    if (changedDevice) {
        // The old connection has to go before listenToVolume() below, which would otherwise see a
        // non-empty list and leave the new device without a listener.
        dropVolumeListeners();
        set(m_deviceName, m_hardware.name(m_device).value_or(QString()));
    }
    set(m_elements, m_hardware.settableElements(m_device, AudioHardware::Property::volume));
    listenToVolume();
    readVolume();
}

bool AudioVolumeService::displayDrivesOutput() const
{
    return m_display && m_display->device() != 0 && m_display->device() == m_device;
}

void AudioVolumeService::readVolume()
{
    // A muted display counts as volume 0, whatever level it holds.
    if (displayDrivesOutput()) {
        set(m_available, true);
        set(m_volume, m_display->muted() ? 0.0 : m_display->level());
        return;
    }
    // Elements that give no value are left out of the mean. Channels at 0.4 and 0.8 read as about
    // 0.6; with no value at all the output is unavailable and m_volume stays as it was.
    QList<float> values;
    for (int element : std::as_const(m_elements)) {
        if (const std::optional<float> value = m_hardware.volume(m_device, element))
            values << *value;
    }
    set(m_available, !values.isEmpty());
    if (values.isEmpty())
        return;
    double sum = 0;
    for (float value : std::as_const(values))
        sum += value;
    const double mean = sum / values.size();
    if (m_volume != mean) {
        m_volume = mean;
        notifyChanged();
    }
}

void AudioVolumeService::setVolume(double value)
{
    if (!m_available)
        return;
    // NaN is handled apart because std::clamp would pass it through.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (displayDrivesOutput()) {
        // The display's change notice brings the new level back.
        m_display->setVolume(false, false, clamped);
        return;
    }
    const float written = float(clamped);
    bool any = false;
    // The call stands before `|| any` so that a success on one element does not short-circuit the
    // writes to the others.
    for (int element : std::as_const(m_elements))
        any = m_hardware.setVolume(m_device, element, written) || any;
    // The float that was written is stored, not the double asked for, so an exact read-back of it
    // compares equal in readVolume().
    if (any)
        set(m_volume, double(written));
}

void AudioVolumeService::refreshDeviceList()
{
    QList<SoundOutputDevice> list;
    for (quint32 id : m_hardware.devices()) {
        const std::optional<int> channels = m_hardware.outputChannels(id);
        if (!channels || *channels <= 0)
            continue;
        const std::optional<QString> name = m_hardware.name(id);
        if (!name || name->isEmpty())
            continue;
        list << SoundOutputDevice{id, *name};
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const quint32 current = m_device;
    // The current device comes first and the rest follow by name. Numeric mode puts "Display 2"
    // before "Display 10".
    std::stable_sort(list.begin(), list.end(), [&](const SoundOutputDevice& a, const SoundOutputDevice& b) {
        if ((a.id == current) != (b.id == current))
            return a.id == current;
        return collator.compare(a.name, b.name) < 0;
    });
    set(m_outputDevices, list);
}

void AudioVolumeService::selectOutputDevice(quint32 id)
{
    // An id that is not in the last list is ignored, so a stale menu entry cannot reach the
    // hardware.
    if (std::none_of(m_outputDevices.cbegin(), m_outputDevices.cend(),
                     [id](const SoundOutputDevice& device) { return device.id == id; }))
        return;
    const bool option = m_optionHeld ? m_optionHeld()
                                     : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (option)
        return;
    if (!m_hardware.setDefaultOutput(id))
        return;
    refresh();
    // refresh() relists only for a changed device or an empty list; this call brings the list up
    // to date in the other cases too.
    refreshDeviceList();
}

} // namespace morvick
