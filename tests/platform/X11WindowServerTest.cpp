/*
 * Checks which part of the desktop's outer edge is reserved for a strip at a monitor's edge, and
 * when nothing may be reserved. The table feeds strip, edge, desktop size and monitors to
 * strutFor, which needs no window server object. Widths count from the edge of the whole desktop,
 * not of the monitor.
 */
#include "platform/linux/X11WindowServer.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Strut = X11WindowServer::Strut;
// The edge numbers passed to strutFor; the "no edge" row passes 0.
constexpr int top = 1, bottom = 2, left = 3, right = 4;

// left, right, top, bottom, then the start and end of each along its edge.
Strut strut(std::initializer_list<std::pair<int, quint32>> values)
{
    // Entries not listed stay zero, so an expected strut also says that the other sides reserve
    // nothing.
    Strut result{};
    for (const auto& [index, value] : values)
        result[index] = value;
    return result;
}

TEST(X11Struts, ReserveFromTheDesktopsOuterEdgeAndNeverAcrossAnotherMonitor)
{
    // A laptop (1280 x 800) under an external monitor (1920 x 1080).
    const QList<QRect> stacked{QRect(0, 0, 1920, 1080), QRect(320, 1080, 1280, 800)};
    const QSize stackedRoot(1920, 1880);
    // Two monitors side by side, the right one taller.
    const QList<QRect> sideBySide{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    const QSize sideBySideRoot(4480, 1440);

    // In the stacked layout the laptop's bottom strip reserves 1880 - 1774 = 106, and its left one
    // 320 + 100 = 420, including the empty space beyond. Side by side, the lower monitor's bottom
    // strip reserves 1440 - 974 = 466. Ends are inclusive: 520 + 880 - 1 = 1399.
    const struct {
        const char* name;
        QRect strip;
        int edge;
        QList<QRect> monitors;
        QSize root;
        std::optional<Strut> expected;
    } table[] = {
        {"laptop, bottom", QRect(520, 1774, 880, 106), bottom, stacked, stackedRoot,
         strut({{3, 106}, {10, 520}, {11, 1399}})},
        {"laptop, top: the monitor above would lose its width", QRect(520, 1080, 880, 106), top, stacked, stackedRoot,
         std::nullopt},
        {"laptop, left: only empty space lies beyond", QRect(320, 1200, 100, 500), left, stacked, stackedRoot,
         strut({{0, 420}, {4, 1200}, {5, 1699}})},
        {"laptop, right", QRect(1500, 1200, 100, 500), right, stacked, stackedRoot,
         strut({{1, 420}, {6, 1200}, {7, 1699}})},
        {"side by side, bottom of the lower one", QRect(400, 974, 1000, 106), bottom, sideBySide, sideBySideRoot,
         strut({{3, 466}, {10, 400}, {11, 1399}})},
        {"side by side, the edge between them", QRect(1814, 200, 106, 600), right, sideBySide, sideBySideRoot,
         std::nullopt},
        {"side by side, top", QRect(400, 0, 1000, 90), top, sideBySide, sideBySideRoot,
         strut({{2, 90}, {8, 400}, {9, 1399}})},
        {"outside the desktop", QRect(400, 1400, 1000, 106), bottom, sideBySide, sideBySideRoot, std::nullopt},
        {"no edge", QRect(400, 974, 1000, 106), 0, sideBySide, sideBySideRoot, std::nullopt},
        {"empty", QRect(400, 974, 0, 106), bottom, sideBySide, sideBySideRoot, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(X11WindowServer::strutFor(row.strip, row.edge, row.root, row.monitors), row.expected) << row.name;
}

} // namespace
