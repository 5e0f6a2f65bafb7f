#pragma once

#include "platform/KeyEvents.h"
#include "platform/MediaKeyTap.h"

#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class AudioHardware;
class ExternalDisplayVolume;
class UserDefaults;
class Sounds;

// The volume, mute and brightness keys, taken over while the HUD shows
// volume or brightness notices: handled keys never reach the system and the
// HUD shows the change instead; what cannot be applied passes on unchanged.
// Main thread.
class SystemMediaKeys final : public QObject {
    Q_OBJECT
public:
    enum class Key { soundUp = 0, soundDown = 1, brightnessUp = 2, brightnessDown = 3, mute = 7 };

    struct Dependencies {
        AudioHardware* audio = nullptr;
        ExternalDisplayVolume* display = nullptr;
        UserDefaults* global = nullptr; // the feedback-sound preference of the simulated desktop
        Sounds* sounds = nullptr;
        // Steps the brightness of the display in front (up, fine); false
        // when no display can be adjusted.
        std::function<bool(bool up, bool fine)> stepBrightness;
        // Where the keys come from; without one, keys arrive through handleKey.
        MediaKeyTap* tap = nullptr;
        // Whether a volume change plays its feedback sound, as the desktop
        // keeps that setting; without one, `global`'s feedbackKey says.
        std::function<bool()> feedbackWanted;
    };

    explicit SystemMediaKeys(QObject* parent = nullptr);
    explicit SystemMediaKeys(Dependencies dependencies, QObject* parent = nullptr);
    ~SystemMediaKeys() override;

    bool volume = false;     // handle the volume and mute keys
    bool brightness = false; // handle the brightness keys
    // Takes the keys that `volume` and `brightness` ask for from the desktop,
    // and no others; a key no longer asked for goes back.
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // One key event as the key source delivers it; whether to swallow it.
    bool handleKey(int keyCode, bool down, bool repeat, KeyModifiers modifiers);
    // Decodes the system's auxiliary-button data word (code in bits 16 and
    // up, state in bits 8 to 15, 10 for down, repeat in bit 0).
    bool handleSystemDefined(int subtype, quint32 data, KeyModifiers modifiers);

    // The level one step from `current` (none: the middle), in 16 steps or
    // 64 fine ones.
    static double steppedLevel(std::optional<double> current, bool up, bool fine);
    static constexpr const char* feedbackKey = "com.apple.sound.beep.feedback";
    static constexpr const char* feedbackSound = "volume";

private:
    bool changeVolume(Key key, bool down, bool repeat, bool fine);
    void playFeedback();

    Dependencies m_deps;
    bool m_running = false;
    bool m_volumeKeyDown = false;
    bool m_brightnessKeyOwned = false;
};

} // namespace morvick
