#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"
#include "updates/MorvickUpdateService.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

const QString key32 = QString::fromLatin1(QByteArray(32, 'k').toBase64());

TEST(MorvickUpdateService, OnlyAnHttpsFeedAndA32ByteKeyAreAValidConfiguration)
{
    const struct {
        QString feed;
        QString key;
        bool valid;
    } cases[] = {
        {"https://updates.example.org/feed.xml", key32, true},
        {"http://updates.example.org/feed.xml", key32, false},
        {"https://user@updates.example.org/feed.xml", key32, false},
        {"https:///feed.xml", key32, false},
        {"https://updates.example.org/feed.xml", QString::fromLatin1(QByteArray(31, 'k').toBase64()), false},
        {"https://updates.example.org/feed.xml", QString::fromLatin1(QByteArray(33, 'k').toBase64()), false},
        {"https://updates.example.org/feed.xml", key32.left(20) + "\n" + key32.mid(20), false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(MorvickUpdateService::validateConfiguration({c.feed, c.key})), c.valid) << c.feed.toStdString();
}

class FakePanel final : public UpdatePanel {
public:
    void present(const QString& text, bool activate) override
    {
        message = text;
        activated = activate;
        visible = true;
    }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    QString message;
    bool activated = false;
    bool visible = false;
};

TEST(MorvickUpdateService, ChecksFollowTheDesktopAndTheAutomaticSwitch)
{
    SimPlatform platform;
    DesktopActivityGate gate(true);
    FakePanel* panel = nullptr;
    MorvickUpdateService service(platform.defaults().standard(), gate, {}, [&panel] {
        auto made = std::make_unique<FakePanel>();
        panel = made.get();
        return made;
    });
    service.checkForUpdates(); // locked: nothing, not even a panel
    service.start();
    EXPECT_FALSE(service.started());
    EXPECT_FALSE(panel);

    gate.setSuspended(false);
    EXPECT_TRUE(service.automaticChecksEnabled());
    service.setAutomaticChecksEnabled(false);
    service.checkInBackground();
    EXPECT_EQ(service.backgroundCheckCount(), 0);
    service.setAutomaticChecksEnabled(true);
    service.checkInBackground();
    EXPECT_EQ(service.backgroundCheckCount(), 1);
    EXPECT_FALSE(panel); // a scheduled check never shows the start-up error

    service.checkForUpdates();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->activated);
    EXPECT_EQ(panel->message, QStringLiteral("Updates are not configured for this build."));

    // Hidden while locked, back afterwards; a panel the user dismissed stays away.
    gate.setSuspended(true);
    service.setDesktopInactive(true);
    EXPECT_FALSE(panel->visible);
    gate.setSuspended(false);
    service.setDesktopInactive(false);
    EXPECT_TRUE(panel->visible);
    EXPECT_FALSE(panel->activated);
    panel->done();
    service.setDesktopInactive(true);
    service.setDesktopInactive(false);
    EXPECT_FALSE(panel->visible);
}

} // namespace
} // namespace morvick
