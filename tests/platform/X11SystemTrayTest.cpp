#include "platform/linux/X11SystemTray.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(X11SystemTray, ATemplateIconTakesTheTraysColourElseStandsOutFromItsBackground)
{
    const struct {
        std::optional<QList<quint32>> trayColors;
        std::optional<QColor> background;
        std::optional<QColor> expected;
    } cases[] = {
        // The tray's own "normal" colour wins over whatever its panel looks like.
        {QList<quint32>{0xffff, 0x8000, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, QColor(20, 20, 20), QColor(255, 128, 0)},
        {std::nullopt, QColor(220, 218, 213), QColor(0, 0, 0, 217)},    // a light panel: a dark glyph
        {std::nullopt, QColor(31, 31, 31), QColor(255, 255, 255, 230)}, // a dark panel: a light glyph
        {QList<quint32>{0xffff}, QColor(31, 31, 31), QColor(255, 255, 255, 230)}, // too short to be colours
        {std::nullopt, std::nullopt, std::nullopt},                     // nothing to go by
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11SystemTray::iconColorFor(c.trayColors, c.background), c.expected);
}

} // namespace
} // namespace morvick
