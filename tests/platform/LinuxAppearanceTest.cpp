/*
 * Checks how the dark scheme is decided and how its changes are announced. A clear answer from the
 * desktop portal wins, and the application palette decides otherwise. LinuxAppearance takes the
 * remaining settings from another Appearance and tells of a change through both a callback and a
 * signal.
 */
#include "foundation/Clock.h"
#include "platform/linux/LinuxAppearance.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace morvick;

TEST(LinuxAppearance, ThePortalDecidesAndThePaletteAnswersWhereItHasNoPreference)
{
    using Scheme = LinuxAppearance::ColorScheme;
    // Columns: the portal's value, or none if it gave no answer, whether the palette is dark, and
    // the expected result. The first two rows set the portal against the palette.
    const std::tuple<std::optional<uint>, bool, bool> table[] = {
        {uint(Scheme::dark), false, true},  {uint(Scheme::light), true, false},
        {uint(Scheme::noPreference), true, true}, {uint(Scheme::noPreference), false, false},
        {std::nullopt, true, true},         {std::nullopt, false, false},
        {7u, true, true}, // a value from a later portal counts as no preference
    };
    for (const auto& [portal, palette, dark] : table)
        EXPECT_EQ(LinuxAppearance::isDark(portal, palette), dark);
}

TEST(LinuxAppearance, FollowsThePaletteAndAnnouncesEachThemeChange)
{
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop(folder.path(), clock);
    desktop.setAppearance(AppearanceSettings{false, 3, true, true});
    SimAppearance settings(desktop);
    int announced = 0;
    // The palette belongs to the whole process. Putting it back at the end also serves as the
    // change from dark to light.
    const QPalette original = QGuiApplication::palette();
    LinuxAppearance appearance(settings, [&] { ++announced; });
    int changes = 0;
    QObject::connect(&appearance, &Appearance::changed, [&] { ++changes; });
    ASSERT_FALSE(appearance.current().dark);

    QPalette dark = original;
    // Both colours are set, so the palette is plainly dark: light text on a dark window.
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(appearance.current().dark);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(changes, 1);
    // What the desktop does not say stays as the other settings have it.
    EXPECT_EQ(appearance.current().accentColor, 3);
    EXPECT_TRUE(appearance.current().reduceMotion);

    QGuiApplication::setPalette(dark); // no change of scheme, no notice
    EXPECT_EQ(announced, 1);
    QGuiApplication::setPalette(original);
    EXPECT_FALSE(appearance.current().dark);
    EXPECT_EQ(announced, 2);
}
