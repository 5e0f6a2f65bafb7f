#pragma once

// The platform's modules and their entry points, as both the modules and the
// code opening them (PlatformModule) name and type them. An entry that makes
// an object hands its caller a new one, or none.

#include <cstddef>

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

// cryptography.so: random bytes, the cipher the clipboard history is sealed
// with and the signature check of updates (the system's libcrypto). Each
// answers false when it could not do what was asked.
inline constexpr char cryptography[] = "cryptography";
using FillRandomBytes = bool(unsigned char* bytes, std::size_t size);
inline constexpr char fillRandomBytes[] = "morvick_fill_random_bytes";
// AES-256-GCM: a 32-byte key, a 12-byte nonce; `size` bytes of `in` become as
// many of `out`, and the 16-byte tag.
using SealAes256Gcm = bool(const unsigned char* key, const unsigned char* nonce, const unsigned char* in,
                           std::size_t size, unsigned char* out, unsigned char* tag);
inline constexpr char sealAes256Gcm[] = "morvick_seal_aes256_gcm";
// The other way: false, with `out` holding nothing of worth, when the tag
// does not check.
using OpenAes256Gcm = bool(const unsigned char* key, const unsigned char* nonce, const unsigned char* in,
                           std::size_t size, const unsigned char* tag, unsigned char* out);
inline constexpr char openAes256Gcm[] = "morvick_open_aes256_gcm";
// Whether `signature` (64 bytes) is the Ed25519 signature of `size` bytes of
// `data` under `publicKey` (32 bytes).
using VerifyEd25519 = bool(const unsigned char* data, std::size_t size, const unsigned char* publicKey,
                           const unsigned char* signature);
inline constexpr char verifyEd25519[] = "morvick_verify_ed25519";

} // namespace modules
} // namespace morvick
