#pragma once

#include <QString>

namespace morvick {

// Short system sounds, by name ("Glass", "Ping" …).
class Sounds {
public:
    virtual ~Sounds() = default;
    // Starts the sound and returns at once; false when no sound has that name.
    virtual bool play(const QString& name) = 0;
};

} // namespace morvick
