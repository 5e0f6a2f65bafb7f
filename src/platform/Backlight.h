#pragma once

#include <optional>

namespace morvick {

// The built-in panel's backlight, when the computer has one the user may set.
class Backlight {
public:
    virtual ~Backlight() = default;
    virtual bool isAvailable() const = 0;
    // 0…1 of the panel's range; none when it cannot be read.
    virtual std::optional<double> brightness() const = 0;
    virtual bool setBrightness(double level) = 0;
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
    bool setBrightness(double value) override
    {
        if (!available || refuses)
            return false;
        level = value;
        return true;
    }
};

} // namespace morvick
