/*
 * Checks the simulated automation consent against a simulated script world: which status code each
 * state gives, when a prompt appears, and that a script run through the host meets the same
 * decision as a direct question. The consent object and the hosts made in the tests share the
 * fixture's one world, so an answer remembered through one is met by the other. GoogleTest builds
 * a new fixture for each test, so prompts and answers do not carry over.
 */
#include "platform/sim/SimAutomationConsent.h"
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimScriptWorld.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

class ConsentTest : public ::testing::Test {
protected:
    ConsentTest()
    {
        world.addApplication(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        world.addApplication(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
        world.addApplication(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
        // Installed but not running, and with no consent set: its status is -600, the same as for
        // an unknown application.
        world.addApplication(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"), /*running=*/false);
        world.setConsent(QStringLiteral("com.apple.Safari"), SimScriptWorld::Consent::allowed);
        world.setConsent(QStringLiteral("com.apple.dt.Xcode"), SimScriptWorld::Consent::denied);
        world.setConsent(QStringLiteral("com.apple.Music"), SimScriptWorld::Consent::notDetermined);
    }

    // Members are built in declaration order, and each is passed to the next one's constructor, so
    // this order must stay.
    SimFaults faults;
    SimScriptWorld world{faults};
    SimAutomationConsent consent{world};
};

TEST_F(ConsentTest, AnswersTheTableWithoutAsking)
{
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Safari"), false), 0);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.dt.Xcode"), false), -1743);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Music"), false), -1744);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Notes"), false), -600);
    // Even with asking allowed, an unknown application gives -600 and adds no prompt.
    EXPECT_EQ(consent.status(QStringLiteral("com.example.unknown"), true), -600);
    EXPECT_TRUE(world.prompts().isEmpty());
}

TEST_F(ConsentTest, AskingShowsOnePromptAndRemembersTheAnswer)
{
    // Already decided: no prompt, whatever the caller allows.
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.dt.Xcode"), true), -1743);

    // An answer of -128 is passed back but decides nothing, so the next question prompts again.
    world.setPromptAnswer(QStringLiteral("com.apple.Music"), -128);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Music"), true), -128);
    EXPECT_EQ(world.consent(QStringLiteral("com.apple.Music")), SimScriptWorld::Consent::notDetermined);

    world.setPromptAnswer(QStringLiteral("com.apple.Music"), -1743);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Music"), true), -1743);
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Music"), true), -1743);
    // Three questions made two prompts: the -128 answer, then the denial. The third was answered
    // from the remembered denial.
    EXPECT_EQ(world.prompts(), (QStringList{QStringLiteral("com.apple.Music"), QStringLiteral("com.apple.Music")}));

    // Scripts meet the same decision.
    SimScriptHost host(world);
    auto compiled = host.compile(QStringLiteral("tell application id \"com.apple.Music\" to playpause"));
    ASSERT_TRUE(compiled);
    EXPECT_EQ(host.execute(*compiled).error().code, -1743);
}

TEST_F(ConsentTest, ASendToAnUndecidedApplicationPromptsFirst)
{
    world.respond(QStringLiteral("com.apple.Music"), [](const QString&) { return ScriptDescriptor::boolean(true); });
    SimScriptHost host(world);
    auto compiled = host.compile(QStringLiteral("tell application id \"com.apple.Music\" to playpause"));
    ASSERT_TRUE(compiled);
    EXPECT_TRUE(host.execute(*compiled));
    EXPECT_EQ(world.prompts(), QStringList{QStringLiteral("com.apple.Music")});
    // No prompt answer was set here, so the world's default answer is to allow, and it is
    // remembered.
    EXPECT_EQ(consent.status(QStringLiteral("com.apple.Music"), false), 0);
}

} // namespace
