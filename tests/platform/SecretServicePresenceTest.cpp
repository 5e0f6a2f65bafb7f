#include "platform/MockedSystemBus.h"
#include "platform/linux/SecretServicePresence.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(SecretServicePresence, AKeyringHoldingItsNameOnTheBusIsReachable)
{
    test::MockedSystemBus bus;
    if (const QString why = bus.startBus(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Whether one would be started depends on the machine's service files;
    // one that holds the name answers in any case.
    ASSERT_TRUE(bus.bus.registerService(QStringLiteral("org.freedesktop.secrets")));
    EXPECT_TRUE(secretServiceReachable(bus.bus));
    bus.bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
}

TEST(SecretServicePresence, WithoutABusNothingKeepsTheKey)
{
    EXPECT_FALSE(secretServiceReachable(QDBusConnection(QStringLiteral("morvick-no-bus"))));
}

} // namespace
} // namespace morvick
