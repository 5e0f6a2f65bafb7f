#pragma once

#include "platform/ApplicationAudio.h"
#include "platform/AudioHardware.h"
#include "platform/AudioProcesses.h"

#include <QString>
#include <memory>

namespace morvick {

// The sound server's outputs, as its client in the sound-server module gives them.
class SoundServerOutputs : public AudioHardware {
    Q_OBJECT
public:
    using AudioHardware::AudioHardware;
    // Whether the server is still there.
    virtual bool isConnected() const = 0;
};

// The sound server's streams, as its client in the sound-server module gives them.
class SoundServerStreams : public AudioProcesses {
    Q_OBJECT
public:
    using AudioProcesses::AudioProcesses;
    // Ended (the server went away, or never answered): nothing more comes.
    Q_SIGNAL void connectionEnded();
};

// The sound server's clients, through the sound-server module (opened by the
// first call, on the caller's thread); none when no connection can begin or
// the module cannot be opened. `server` empty: the user's default server;
// `timeoutMs` as the clients wait for their first lists.
std::unique_ptr<SoundServerOutputs> connectSoundServerOutputs(const QString& server = {}, int timeoutMs = 3000);
std::unique_ptr<SoundServerStreams> connectSoundServerStreams(const QString& server = {}, int timeoutMs = 3000);

// Which processes play, from the sound server's playback streams: the
// module's client is made the first time it is watched; until then, and
// without the module, no process has an audio object.
std::unique_ptr<ApplicationAudio> makeSoundServerApplicationAudio();

} // namespace morvick
