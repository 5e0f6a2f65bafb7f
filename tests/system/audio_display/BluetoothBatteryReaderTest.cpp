/*
 * Runs the battery reader on small shell scripts in place of the system's report, and checks the
 * parsing, the cache and the time limit. The reader's clock is a variable that the test moves, so
 * the cache ages without waiting, while the limit on a run passes in real time.
 */
#include "support/TestSupport.h"
#include "system/audio_display/BluetoothBatteryReader.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>

namespace morvick {
namespace {

// A stand-in for the system's report: a shell script printing JSON.
BluetoothBatteryReader::Command reportCommand(const test::TempFolder& folder, const QByteArray& body, int limitMs)
{
    const QString path = folder.file(QStringLiteral("report.sh"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n" + body);
    script.close();
    // The script's path is itself the command, so the file has to be executable.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return {path, {}, limitMs};
}

TEST(BluetoothBatteryReader, ReadsTheReportAndCachesItForASecond)
{
    test::TempFolder folder;
    double now = 100;
    BluetoothBatteryReader reader(
        reportCommand(folder,
                      R"(echo '{"SPBluetoothDataType":[{"device_connected":[{"Pods":{"device_address":"AA:BB:CC:DD:EE:FF","device_batteryLevelMain":"60%"}}]}]}')",
                      10000),
        [&] { return now; });
    // One device gives two keys, its address in lower case without colons and its name in lower
    // case, both with the 60 read from "60%".
    const QHash<QString, int> expected{{QStringLiteral("address:aabbccddeeff"), 60}, {QStringLiteral("name:pods"), 60}};
    EXPECT_EQ(reader.percentages(), expected);
    // At 0.9 seconds the cached report still serves; at 1.1 the script runs a second time.
    now += 0.9;
    EXPECT_EQ(reader.percentages(), expected);
    EXPECT_EQ(reader.runCount(), 1);
    now += 0.2;
    EXPECT_EQ(reader.percentages(), expected);
    EXPECT_EQ(reader.runCount(), 2);
}

TEST(BluetoothBatteryReader, ARunThatOverstaysGivesNothingAndLetsLaterReadersOn)
{
    test::TempFolder folder;
    double now = 0;
    BluetoothBatteryReader reader(reportCommand(folder, "sleep 30\n", 300), [&] { return now; });
    // Two readers on real threads share the one run, which ends at its limit.
    QHash<QString, int> first{{QStringLiteral("x"), 1}};
    QHash<QString, int> second{{QStringLiteral("x"), 1}};
    std::thread a([&] { first = reader.percentages(); });
    std::thread b([&] { second = reader.percentages(); });
    a.join();
    b.join();
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(second.isEmpty());
    // One run if the threads overlap, two if the second asks after the first has ended.
    EXPECT_LE(reader.runCount(), 2);
    // A command that cannot be started gives an empty result as well.
    EXPECT_TRUE(BluetoothBatteryReader::readReport({QStringLiteral("/nonexistent/report"), {}, 300}).isEmpty());
}

} // namespace
} // namespace morvick
