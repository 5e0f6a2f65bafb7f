#pragma once

#include <functional>
#include <optional>

namespace morvick {

// The built-in panel's backlight, when the computer has one the user may set.
class Backlight {
public:
    virtual ~Backlight() = default;
    virtual bool isAvailable() const = 0;
    // 0…1 of the panel's range; none when it cannot be read.
    virtual std::optional<double> brightness() const = 0;
    // Told whether the panel took a level.
    using Answer = std::function<void(bool taken)>;
    // Hands a level on; false when it cannot be. `answered` learns later (or
    // at once) whether the panel took it, and never hears when a newer level
    // replaced this one before it went out.
    virtual bool setBrightness(double level, Answer answered) = 0;
    bool setBrightness(double level) { return setBrightness(level, {}); }
};

// The simulated panel.
class SimBacklight final : public Backlight {
public:
    bool available = true;
    double level = 0.5;
    bool refuses = false;
    bool isAvailable() const override { return available; }
    std::optional<double> brightness() const override
    {
        return available ? std::optional(level) : std::nullopt;
    }
    using Backlight::setBrightness;
    bool setBrightness(double value, Answer answered) override
    {
        if (!available)
            return false;
        if (!refuses)
            level = value;
        if (answered)
            answered(!refuses);
        return true;
    }
};

} // namespace morvick
