#include "platform/linux/LinuxPowerSupply.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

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
        test::TempFolder folder;
        for (const auto& [name, attributes] : c.supplies)
            writeSupply(folder.path(), name, attributes);
        const std::optional<LinuxPowerSupplyReading> reading = readLinuxPowerSupply(folder.path());
        ASSERT_EQ(reading.has_value(), c.expected.has_value()) << c.what;
        if (!reading)
            continue;
        EXPECT_EQ(reading->current, c.expected->current) << c.what;
        EXPECT_EQ(reading->maximum, c.expected->maximum) << c.what;
        EXPECT_EQ(reading->charging, c.expected->charging) << c.what;
        EXPECT_EQ(reading->onMains, c.expected->onMains) << c.what;
    }
    EXPECT_FALSE(readLinuxPowerSupply(QStringLiteral("/nonexistent/power_supply")));
}
