#pragma once

#include "platform/Sounds.h"

namespace morvick {

// This desktop has no named system sounds: every known name rings the bell.
class LinuxSounds final : public Sounds {
public:
    bool play(const QString& name) override;
};

} // namespace morvick
