#pragma once

#include "platform/Appearance.h"

#include <QPointer>
#include <functional>
#include <optional>

class QDBusVariant;

namespace morvick {

// The desktop's light or dark colour scheme: the freedesktop portal's
// "color-scheme" setting where a portal answers on the session bus, else
// the colours of the application's palette (which follows the desktop's
// theme where Qt has a theme for it). The other settings come from
// `settings`. `themeChanged` runs after each change between light and dark.
class LinuxAppearance final : public Appearance {
    Q_OBJECT
public:
    // The portal's values: no preference, prefer dark, prefer light.
    enum class ColorScheme : uint { noPreference = 0, dark = 1, light = 2 };

    LinuxAppearance(Appearance& settings, std::function<void()> themeChanged, QObject* parent = nullptr);
    ~LinuxAppearance() override;

    AppearanceSettings current() const override;

    // Dark by the portal's answer, the palette deciding where the portal has none.
    static bool isDark(std::optional<uint> portalScheme, bool paletteDark);
    static bool paletteIsDark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void readPortal();
    void refresh();

    Appearance& m_settings;
    std::function<void()> m_themeChanged;
    std::optional<uint> m_portalScheme;
    bool m_dark = false;
};

} // namespace morvick
