#pragma once

#include <QObject>
#include <optional>

namespace morvick {

struct AppearanceSettings {
    bool dark = false;
    // The system accent: -1 graphite, 0 red, 1 orange, 2 yellow, 3 green,
    // 4 blue, 5 purple, 6 pink; none when the user set none (multicolour).
    std::optional<int> accentColor;
    bool reduceTransparency = false;
    bool reduceMotion = false;
    bool operator==(const AppearanceSettings&) const = default;
};

// The desktop's look. `changed` fires on any change of the settings.
class Appearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual AppearanceSettings current() const = 0;

signals:
    void changed();
};

} // namespace morvick
