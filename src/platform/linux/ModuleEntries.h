#pragma once

// The platform's modules and their entry points, as both the modules and the
// code opening them (PlatformModule) name and type them. An entry that makes
// an object hands its caller a new one, or none.

class QString;

namespace morvick {

class ApplicationAudio;
class CalendarStore;
class MediaStreamPlayer;
class SecretStore;
class SoundServerOutputs;
class SoundServerStreams;

namespace modules {

// calendar.so: the desktop's calendars through the calendar server's client.
inline constexpr char calendar[] = "calendar";
using ConnectCalendarStore = CalendarStore*();
inline constexpr char connectCalendarStore[] = "morvick_connect_calendar_store";

// keyring.so: the Secret Service's client.
inline constexpr char keyring[] = "keyring";
using OpenKeyring = SecretStore*();
inline constexpr char openKeyring[] = "morvick_open_keyring";

// sound-server.so: the sound server's client.
inline constexpr char soundServer[] = "sound-server";
using ConnectSoundServerOutputs = SoundServerOutputs*(const QString& server, int timeoutMs);
inline constexpr char connectSoundServerOutputs[] = "morvick_connect_sound_server_outputs";
using ConnectSoundServerStreams = SoundServerStreams*(const QString& server, int timeoutMs);
inline constexpr char connectSoundServerStreams[] = "morvick_connect_sound_server_streams";
using MakeApplicationAudio = ApplicationAudio*();
inline constexpr char makeApplicationAudio[] = "morvick_make_application_audio";

// media.so: the media backend (Qt Multimedia), for sounds and streams the dock plays.
inline constexpr char media[] = "media";
using MakeMediaStreamPlayer = MediaStreamPlayer*();
inline constexpr char makeMediaStreamPlayer[] = "morvick_make_media_stream_player";
// Plays a sound file, cutting the one still playing; false when it cannot.
using PlaySoundFile = bool(const QString& file);
inline constexpr char playSoundFile[] = "morvick_play_sound_file";

} // namespace modules
} // namespace morvick
