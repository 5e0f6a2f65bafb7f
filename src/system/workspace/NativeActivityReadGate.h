#pragma once

#include <QtGlobal>
#include <optional>

namespace morvick {

// Keeps slow reads of another application's window in order: never two at
// once, a read overtaken by a stop writes nothing, and changes reported during
// a read lead to exactly one more read. Main-thread state, no lock.
struct NativeActivityReadGate {
    struct Finish {
        bool accepted = false;    // the read's result may be used
        bool readAgain = false;   // another read was asked for meanwhile
        bool operator==(const Finish&) const = default;
    };

    quint64 revision = 0;
    std::optional<quint64> current;
    bool pending = false;

    // The new read's revision, or none when one is already in flight.
    std::optional<quint64> begin()
    {
        if (current) {
            pending = true;
            return std::nullopt;
        }
        current = ++revision;
        return current;
    }

    Finish finish(quint64 readRevision)
    {
        if (!current || *current != readRevision)
            return {};
        const bool again = pending;
        current.reset();
        pending = false;
        return {true, again};
    }

    void invalidate()
    {
        ++revision;
        current.reset();
        pending = false;
    }
};

} // namespace morvick
