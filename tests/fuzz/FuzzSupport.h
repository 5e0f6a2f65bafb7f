#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as bytes, and a check that stops
// the run (libFuzzer reports it as a crash) when a promise does not hold.
namespace morvick::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// A decoder's promise: whatever it accepts encodes, the encoding decodes
// again, and encoding that gives the very same bytes (a stored value never
// drifts from one save to the next). Bytes, not values, are compared: two
// QUrls may differ inside while they write the same text.
template <class Decode, class Encode> void roundTrip(const QByteArray& input, Decode decode, Encode encode)
{
    const auto decoded = decode(input);
    if (!decoded)
        return;
    const auto encoded = encode(*decoded);
    require(encoded.has_value());
    const auto again = decode(*encoded);
    require(again.has_value());
    const auto reencoded = encode(*again);
    require(reencoded.has_value());
    require(*reencoded == *encoded);
}

} // namespace morvick::fuzz
