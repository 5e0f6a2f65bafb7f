/*
 * Takes volume and brightness keys from the tap and carries them out, returning whether a key was
 * handled here. Volume goes to the external display when that serves the default output, otherwise
 * to the audio device's own elements; brightness goes to the stepBrightness callback. start() can
 * be called again after the volume or brightness switch changes and reinstalls the tap only when
 * the wanted groups differ.
 */
#include "system/audio_display/SystemMediaKeys.h"

#include "platform/AudioHardware.h"
#include "platform/Sounds.h"
#include "platform/UserDefaults.h"
#include "system/audio_display/ExternalDisplayVolume.h"

#include <algorithm>
#include <cmath>

namespace morvick {

SystemMediaKeys::SystemMediaKeys(QObject* parent) : QObject(parent) {}

SystemMediaKeys::SystemMediaKeys(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

SystemMediaKeys::~SystemMediaKeys() { stop(); }

void SystemMediaKeys::start()
{
    // Set even without a tap, so keys passed straight to handleKey() are still acted on.
    m_running = true;
    MediaKeyTap* tap = m_deps.tap;
    if (!tap)
        return;
    MediaKeyTap::KeyGroups groups;
    if (volume)
        groups |= MediaKeyTap::KeyGroup::volume;
    if (brightness)
        groups |= MediaKeyTap::KeyGroup::brightness;
    if (!groups) {
        tap->remove();
        return;
    }
    if (tap->isInstalled() && tap->groups() == groups)
        return;
    // A key the tap could not take keeps the desktop's behaviour; the next
    // start tries again.
    tap->install(groups, [this](const MediaKeyEvent& event) {
        return handleKey(event.key, event.down, event.repeat, event.modifiers);
    });
}

void SystemMediaKeys::stop()
{
    m_running = false;
    if (m_deps.tap && m_deps.tap->isInstalled())
        m_deps.tap->remove();
}

double SystemMediaKeys::steppedLevel(std::optional<double> current, bool up, bool fine)
{
    const double steps = fine ? 64 : 16;
    // The level is first rounded to the step grid. From 0.4, a coarse step up goes 6.4 → 6 → 7/16
    // = 0.4375, and a fine one 25.6 → 26 → 27/64. An unknown level counts as the middle, so up
    // gives 9/16.
    const double position = current ? std::round(*current * steps) : steps / 2;
    return std::clamp((position + (up ? 1 : -1)) / steps, 0.0, 1.0);
}

bool SystemMediaKeys::handleSystemDefined(int subtype, quint32 data, KeyModifiers modifiers)
{
    // The key code sits above bit 16, so this bound lets through codes up to 7, the highest that
    // handleKey() accepts. For example, 0x70A00 is code 7, pressed (0x0A is 10), not a repeat.
    if (subtype != 8 || data >= 0x80000)
        return false;
    const int code = int(data >> 16);
    const bool down = ((data >> 8) & 0xFF) == 10;
    return handleKey(code, down, (data & 1) != 0, modifiers);
}

bool SystemMediaKeys::handleKey(int keyCode, bool down, bool repeat, KeyModifiers modifiers)
{
    if (!m_running)
        return false;
    const Key key = static_cast<Key>(keyCode);
    if (keyCode != 0 && keyCode != 1 && keyCode != 2 && keyCode != 3 && keyCode != 7)
        return false;
    // Other modifiers are masked out so that they can't defeat the exact comparison with Option
    // below.
    const KeyModifiers relevant = modifiers
        & (KeyModifiers(KeyModifier::shift) | KeyModifier::control | KeyModifier::option | KeyModifier::command);
    if (relevant == KeyModifiers(KeyModifier::option))
        return false; // Option alone: the system's own behaviour
    const bool fine = relevant.testFlag(KeyModifier::shift) && relevant.testFlag(KeyModifier::option);
    if (key == Key::soundUp || key == Key::soundDown || key == Key::mute)
        return volume && changeVolume(key, down, repeat, fine);
    if (!brightness)
        return false;
    if (!down)
        return m_brightnessKeyOwned; // the key-up goes where its key-down went
    m_brightnessKeyOwned = m_deps.stepBrightness && m_deps.stepBrightness(key == Key::brightnessUp, fine);
    return m_brightnessKeyOwned;
}

bool SystemMediaKeys::changeVolume(Key key, bool down, bool repeat, bool fine)
{
    if (!m_deps.audio)
        return false;
    AudioHardware& audio = *m_deps.audio;
    const quint32 device = audio.defaultOutput().value_or(0);

    ExternalDisplayVolume* display = m_deps.display;
    // The devices are compared because the display follows output changes through a queued signal
    // and may still serve the previous output for a moment.
    if (display && display->device() != 0 && display->device() == device) {
        if (!down)
            return true;
        // Presses quicker than the display's answers go on from the last one.
        if (key == Key::mute) {
            if (!repeat)
                display->setVolume(!display->targetMuted(), true, display->targetLevel());
            return true;
        }
        // A volume step also unmutes: muted at 0.5, a press of down sends 7/16 unmuted.
        display->setVolume(false, true, steppedLevel(display->targetLevel(), key == Key::soundUp, fine));
        return true;
    }

    if (device == 0)
        return false;
    const QList<int> muteElements = audio.settableElements(device, AudioHardware::Property::mute);
    const QList<int> volumeElements = audio.settableElements(device, AudioHardware::Property::volume);
    if ((key == Key::mute ? muteElements : volumeElements).isEmpty())
        return false;
    if (!down) {
        // Only a volume step sets this flag, so a held key gives one sound on release, however
        // many repeats came before, and mute alone gives none.
        if (m_volumeKeyDown) {
            m_volumeKeyDown = false;
            playFeedback();
        }
        return true;
    }
    // The mute state is read from the elements it is written to, so a device
    // whose mute lives on its channels can be unmuted too.
    const bool muted = muteElements.isEmpty() ? false : audio.mute(device, muteElements.front()).value_or(false);
    if (key == Key::mute) {
        if (!repeat) {
            for (int element : muteElements)
                audio.setMute(device, element, !muted);
        }
        return true;
    }
    std::optional<double> current;
    double sum = 0;
    int count = 0;
    for (int element : volumeElements) {
        if (const std::optional<float> value = audio.volume(device, element)) {
            sum += *value;
            ++count;
        }
    }
    // Elements that can't be read are left out of the average. Channels at 0.4 and 0.6 give 0.5,
    // and a step up then writes 9/16 to both.
    if (count > 0)
        current = sum / count;
    const double level = steppedLevel(current, key == Key::soundUp, fine);
    for (int element : volumeElements)
        audio.setVolume(device, element, float(level));
    // Reaching zero mutes; leaving it unmutes.
    if (!muteElements.isEmpty() && (level == 0) != muted) {
        for (int element : muteElements)
            audio.setMute(device, element, level == 0);
    }
    m_volumeKeyDown = true;
    return true;
}

void SystemMediaKeys::playFeedback()
{
    if (!m_deps.sounds)
        return;
    bool wanted = false;
    // The callback, when set, decides alone; the stored preference is read only without it.
    if (m_deps.feedbackWanted)
        wanted = m_deps.feedbackWanted();
    else if (m_deps.global)
        wanted = m_deps.global->persistentValue(QString::fromLatin1(feedbackKey)).toInteger() == 1;
    if (wanted)
        m_deps.sounds->play(QString::fromLatin1(feedbackSound));
}

} // namespace morvick
