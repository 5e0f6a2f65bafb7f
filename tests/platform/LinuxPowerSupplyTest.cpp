#include "platform/linux/LinuxPowerSupply.h"

#include "platform/MockedSystemBus.h"
#include "support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Lays out one device the way sysfs does: a folder with a file per attribute, each value ending in
// a newline that the reader has to strip. The caps lock test uses it for lights as well.
void writeSupply(const QString& root, const QString& name, const QList<QPair<QString, QString>>& attributes)
{
    QDir().mkpath(root + "/" + name);
    for (const auto& [attribute, value] : attributes) {
        QFile file(root + "/" + name + "/" + attribute);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((value + "\n").toUtf8());
    }
}

} // namespace

TEST(LinuxPowerSupply, ReadsTheComputersBatteryAndTheMains)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QList<QPair<QString, QString>>>> supplies;
        std::optional<LinuxPowerSupplyReading> expected;
    };
    // The counters are passed on as they are, whatever their unit: 28500000 of 50000000 is 57
    // percent, 3000 of 4000 is 75. With nothing but a capacity, the reading becomes 57 of 100. A
    // "Full" battery does not count as charging, and a battery whose scope is "Device" belongs to
    // a peripheral and is left out.
    const QList<Case> cases = {
        {"a desktop machine: no battery", {{"AC", {{"type", "Mains"}, {"online", "1"}}}}, std::nullopt},
        {"energy counters, discharging",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}},
          {"BAT0", {{"type", "Battery"}, {"energy_now", "28500000"}, {"energy_full", "50000000"}, {"status", "Discharging"}}}},
         LinuxPowerSupplyReading{28500000, 50000000, false, false}},
        {"charge counters, charging on mains",
         {{"ADP1", {{"type", "Mains"}, {"online", "1"}}},
          {"BAT1", {{"type", "Battery"}, {"charge_now", "3000"}, {"charge_full", "4000"}, {"status", "Charging"}}}},
         LinuxPowerSupplyReading{3000, 4000, true, true}},
        {"only a percentage", {{"BAT0", {{"type", "Battery"}, {"capacity", "57"}, {"status", "Full"}}}},
         LinuxPowerSupplyReading{57, 100, false, false}},
        {"a mouse's battery is not the computer's",
         {{"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "20"}}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no supply of an earlier case is read along.
        test::TempFolder folder;
        for (const auto& [name, attributes] : c.supplies)
            writeSupply(folder.path(), name, attributes);
        const std::optional<LinuxPowerSupplyReading> reading = readLinuxPowerSupply(folder.path());
        // Stops the test on a mismatch, because the lines below dereference both optionals. When
        // both are empty there is nothing more to compare.
        ASSERT_EQ(reading.has_value(), c.expected.has_value()) << c.what;
        if (!reading)
            continue;
        EXPECT_EQ(reading->current, c.expected->current) << c.what;
        EXPECT_EQ(reading->maximum, c.expected->maximum) << c.what;
        EXPECT_EQ(reading->charging, c.expected->charging) << c.what;
        EXPECT_EQ(reading->onMains, c.expected->onMains) << c.what;
    }
    // A missing folder reads like a machine without a battery.
    EXPECT_FALSE(readLinuxPowerSupply(QStringLiteral("/nonexistent/power_supply")));
}

TEST(LinuxPowerSupply, CapsLockIsOnWhileAKeyboardsLightIs)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> lights; // name, brightness
        bool on;
    };
    // Only lights named for caps lock count, so the lit numlock in the second row changes nothing.
    // One lit caps lock among several keyboards is enough.
    const QList<Case> cases = {
        {"no keyboard lights", {}, false},
        {"caps lock dark", {{"input3::capslock", "0"}, {"input3::numlock", "1"}}, false},
        {"caps lock lit", {{"input3::capslock", "1"}}, true},
        {"one of two keyboards lit", {{"input3::capslock", "0"}, {"input9::capslock", "1"}}, true},
        {"a light of another kind", {{"tpacpi::power", "1"}}, false},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        for (const auto& [name, brightness] : c.lights)
            writeSupply(folder.path(), name, {{"brightness", brightness}});
        EXPECT_EQ(readLinuxCapsLockLight(folder.path()), c.on) << c.what;
    }
}

TEST(LinuxPowerSupply, LowPowerModeIsThePowerSaverProfile)
{
    test::MockedSystemBus system;
    const QString service = QStringLiteral("net.hadess.PowerProfiles");
    // start() gives the reason it could not run, or an empty string once the mocked service is up.
    // Without the mock the test is skipped, not failed.
    if (const QString why = system.start(QStringLiteral("power_profiles_daemon"), service); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_FALSE(readLinuxPowerSaver(system.bus)) << "balanced";
    QDBusMessage set = QDBusMessage::createMethodCall(service, QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Properties.Set takes the interface, the property and a variant; here the interface has the
    // same name as the service. Without the QDBusVariant wrapper the value would go out as a bare
    // string, and the call's signature would not match.
    set.setArguments({service, QStringLiteral("ActiveProfile"),
        QVariant::fromValue(QDBusVariant(QStringLiteral("power-saver")))});
    // If the profile was not really changed, the next check would say nothing about the reader.
    ASSERT_EQ(system.bus.call(set).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(readLinuxPowerSaver(system.bus));
    // No daemon at all: not in low power mode.
    EXPECT_FALSE(readLinuxPowerSaver(QDBusConnection(QStringLiteral("none"))));
}
