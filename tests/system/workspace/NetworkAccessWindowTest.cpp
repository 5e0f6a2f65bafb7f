#include "system/workspace/WorkspaceTestWorld.h"

#include "system/workspace/NetworkAccessControls.h"
#include "system/workspace/VirtualKeyCode.h"
#include "system/workspace/ui/NetworkAccessWindow.h"
#include "platform/sim/SimKeyEvents.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace morvick {
namespace {

struct FakeControls : NetworkAccessControls {
    bool enabled = false;
    bool requesting = false;
    bool presented = false;
    int requests = 0;
    int cancels = 0;

    bool locationServicesEnabled() const override { return enabled; }
    int locationStatus() const override { return enabled ? authorizedAlways : 0; }
    bool requestingNetworkAccess() const override { return requesting; }
    bool networkAccessNeedsRetry() const override { return false; }
    bool networkAccessWindowPresented() const override { return presented; }
    void setNetworkAccessWindowPresented(bool value) override { presented = value; }
    void cancelActivity() override { ++cancels; }
    void refreshWifi() override {}
    void requestNetworkAccess() override { ++requests; }
};

class NetworkAccessWindowTest : public ::testing::Test {
protected:
    FakeControls& open(FakeControls& controls)
    {
        controls.presented = true; // as every opener does first
        window.show(controls);
        return controls;
    }
    QPushButton* button(const char* name) { return window.window()->findChild<QPushButton*>(QLatin1String(name)); }

    test::WorkspaceTestWorld world;
    NetworkAccessWindow window{world.scheduler, world.platform.workspace()};
    FakeControls first;
    FakeControls second;
};

TEST_F(NetworkAccessWindowTest, AsksOnceAfterOpeningAndKeepsServingTheFirstControls)
{
    open(first);
    open(first);
    open(second);
    world.scheduler.advance(0.25);

    EXPECT_EQ(first.requests, 1);
    EXPECT_TRUE(first.presented);
    EXPECT_EQ(second.requests, 0);
    EXPECT_FALSE(second.presented);
    EXPECT_EQ(second.cancels, 1);
    EXPECT_EQ(window.controls(), &first);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Wi-Fi networks"));
    EXPECT_TRUE(button("allow")->isVisibleTo(window.window()));

    // Access granted: "Done" replaces "Allow location" and closes the window.
    first.enabled = true;
    emit first.changed();
    EXPECT_FALSE(button("allow")->isVisibleTo(window.window()));
    button("done")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(first.presented);
    EXPECT_EQ(first.cancels, 1);
}

TEST_F(NetworkAccessWindowTest, ClosingWithinTheDelayMeansNoRequest)
{
    open(first);
    world.scheduler.advance(0.1);
    window.close();
    world.scheduler.advance(1.0);
    EXPECT_EQ(first.requests, 0);
    EXPECT_FALSE(first.presented);
}

TEST(VirtualKeyCodeTest, FindsTheKeyOfALetterInEitherCaseOrNone)
{
    SimFaults faults;
    SimKeyEvents keys(faults);
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("v")), std::optional<quint16>(9));
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("N")), std::optional<quint16>(45));
    EXPECT_EQ(virtualKeyCode(keys, QString()), std::nullopt);
    keys.setLayout({{QStringLiteral("m"), 41}});
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("m")), std::optional<quint16>(41));
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("v")), std::nullopt);
}

} // namespace
} // namespace morvick
