#pragma once

#include <functional>

namespace morvick {

class AudioHardware;
class DDCBus;
class ExternalDisplayVolume;
class Scheduler;
class Sounds;
class PowerSources;
class KeyboardState;
class Backlight;
class MediaKeyTap;
class BluetoothDevices;
class BluetoothBatteryReader;
class UserDefaults;

// What the sound and display controls reach of the platform. The composition
// root fills the shared one once; tests fill their own.
struct AudioDisplayServices {
    AudioHardware* audio = nullptr;
    DDCBus* ddc = nullptr;
    UserDefaults* defaults = nullptr; // the standard defaults: saved levels
    Scheduler* scheduler = nullptr;
    UserDefaults* global = nullptr; // the global domain: the feedback-sound switch
    // The desktop's own feedback-sound switch, where it keeps one in place of `global`'s.
    std::function<bool()> feedbackWanted;
    Sounds* sounds = nullptr;
    PowerSources* power = nullptr;
    KeyboardState* keyboard = nullptr;
    Backlight* backlight = nullptr;
    MediaKeyTap* keyTap = nullptr; // the volume and brightness keys
    BluetoothDevices* bluetooth = nullptr; // connection notices and their batteries
    // The system's Bluetooth report; none: the shared one.
    BluetoothBatteryReader* bluetoothReport = nullptr;
    // The one external display volume of the process, once made.
    ExternalDisplayVolume* externalVolume = nullptr;

    bool complete() const { return audio && ddc && defaults && scheduler; }

    static AudioDisplayServices& shared()
    {
        static AudioDisplayServices services;
        return services;
    }
};

} // namespace morvick
