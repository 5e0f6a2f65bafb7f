#include "e2e/X11Harness.h"

#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starting under the sanitizers takes a few seconds.
constexpr int updatePanelStartTimeoutMs = 20000;
constexpr quint32 returnKeysym = 0xff0d;
constexpr quint32 escapeKeysym = 0xff1b;

using X11UpdatePanel = SessionTest;

TEST_F(X11UpdatePanel, TheUsersCheckShowsThePanelAndItsKeysPutItAway)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {}));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    QList<xcb_window_t> panels;
    ASSERT_TRUE(eventually(
        [&] {
            panels.clear();
            for (xcb_window_t window : session->clientsOf(dock.pid()))
                if (session->isViewable(window))
                    panels << window;
            return panels.size() == 1;
        },
        updatePanelStartTimeoutMs));

    // The update panel: a new window of the program's that takes the keyboard.
    const auto updatePanel = [&]() -> xcb_window_t {
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (!panels.contains(window) && session->isViewable(window) && session->hasKeyboard(window))
                return window;
        return 0;
    };
    for (const quint32 key : {returnKeysym, escapeKeysym}) {
        dock.send("check-for-updates");
        xcb_window_t panel = 0;
        ASSERT_TRUE(eventually([&] { return (panel = updatePanel()) != 0; }, changeTimeoutMs)) << key;
        const std::optional<QRect> frame = session->geometry(panel);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->width(), 580);
        // This build has no feed: the panel says so, and Return ("Done") or
        // Escape puts it away.
        session->pressKey(key);
        EXPECT_TRUE(eventually([&] { return !session->isViewable(panel); }, changeTimeoutMs)) << key;
    }
    EXPECT_TRUE(dock.quit());
}

} // namespace
