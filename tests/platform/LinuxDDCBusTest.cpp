#include "platform/linux/LinuxDDCBus.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// A 128-byte EDID base block: maker "DEL" (0x10AC), product 0x40A1, serial
// 0x12345678, a detailed timing first, then `name` (if any) in a monitor-name
// descriptor, padded as monitors pad it.
QByteArray fixtureEdid(const std::optional<QByteArray>& name)
{
    QByteArray edid(128, '\0');
    edid.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    edid.replace(8, 8, QByteArray::fromHex("10aca14078563412"));
    edid.replace(54, 2, QByteArray::fromHex("023a")); // a pixel clock: a timing, not a descriptor
    if (name) {
        QByteArray text = name->left(13);
        if (text.size() < 13)
            text.append('\n');
        while (text.size() < 13)
            text.append(' ');
        edid.replace(72, 18, QByteArray::fromHex("000000fc00") + text);
    }
    return edid;
}

void writeSysfsFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(LinuxDDCBus, ReadsTheIdentityOfAnEdid)
{
    const LinuxDDCBus::Edid dell{QStringLiteral("DELL U2720Q"), 0x10AC, 0x40A1, 0x12345678};
    QByteArray badHeader = fixtureEdid(QByteArray("DELL U2720Q"));
    badHeader[0] = 0x01;
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<LinuxDDCBus::Edid> expected;
    };
    const QList<Case> cases = {
        {"a named monitor", fixtureEdid(QByteArray("DELL U2720Q")), dell},
        {"a name filling the whole field", fixtureEdid(QByteArray("ABCDEFGHIJKLM")),
         LinuxDDCBus::Edid{QStringLiteral("ABCDEFGHIJKLM"), 0x10AC, 0x40A1, 0x12345678}},
        {"no name descriptor", fixtureEdid(std::nullopt), LinuxDDCBus::Edid{{}, 0x10AC, 0x40A1, 0x12345678}},
        {"an extension block after the base block", fixtureEdid(QByteArray("DELL U2720Q")) + QByteArray(128, '\x02'), dell},
        {"cut short", fixtureEdid(QByteArray("DELL U2720Q")).left(127), std::nullopt},
        {"not an EDID", badHeader, std::nullopt},
        {"empty: a connector with nothing attached", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxDDCBus::parseEdid(c.bytes), c.expected) << c.what;
}

TEST(LinuxDDCBus, FindsTheI2CAdapterOfEachConnectedExternalConnector)
{
    test::TempFolder folder;
    const QString drm = folder.file(QStringLiteral("class/drm"));
    const QString dev = folder.file(QStringLiteral("dev"));
    const QString adapters = folder.file(QStringLiteral("devices"));
    QDir().mkpath(adapters + "/i2c-2");
    QDir().mkpath(adapters + "/i2c-4");
    QDir().mkpath(drm + "/card0"); // the card itself: no status
    writeSysfsFile(drm + "/version", "drm 1.1.0\n");
    // The laptop's panel has a link too, but is dimmed through its backlight.
    writeSysfsFile(drm + "/card0-eDP-1/status", "connected\n");
    ASSERT_TRUE(QFile::link(adapters + "/i2c-2", drm + "/card0-eDP-1/ddc"));
    // HDMI links its adapter as `ddc`.
    writeSysfsFile(drm + "/card0-HDMI-A-1/status", "connected\n");
    writeSysfsFile(drm + "/card0-HDMI-A-1/edid", fixtureEdid(QByteArray("DELL U2720Q")));
    ASSERT_TRUE(QFile::link(adapters + "/i2c-4", drm + "/card0-HDMI-A-1/ddc"));
    // DisplayPort holds its AUX channel's adapter as a folder; no EDID read yet.
    writeSysfsFile(drm + "/card0-DP-1/status", "connected\n");
    QDir().mkpath(drm + "/card0-DP-1/i2c-7");
    QDir().mkpath(drm + "/card0-DP-1/drm_dp_aux0");
    // Nothing attached.
    writeSysfsFile(drm + "/card0-DP-2/status", "disconnected\n");
    QDir().mkpath(drm + "/card0-DP-2/i2c-8");
    // Attached but without any adapter (a virtual output).
    writeSysfsFile(drm + "/card0-Virtual-1/status", "connected\n");
    QDir().mkpath(dev);

    LinuxDDCBus bus(drm, dev);
    EXPECT_EQ(bus.connectors(),
              (QList<LinuxDDCBus::Connector>{
                  {QStringLiteral("card0-DP-1"), dev + "/i2c-7", {}},
                  {QStringLiteral("card0-HDMI-A-1"), dev + "/i2c-4",
                   LinuxDDCBus::Edid{QStringLiteral("DELL U2720Q"), 0x10AC, 0x40A1, 0x12345678}},
              }));
    const QList<DDCCandidate> candidates = bus.candidates();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[1].name, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(candidates[1].vendor, 0x10AC);
    EXPECT_EQ(candidates[1].product, 0x40A1);
    EXPECT_EQ(candidates[1].serial, 0x12345678);

    // No node in /dev: DDC/CI is not available and a link does not open.
    EXPECT_FALSE(bus.isAvailable());
    EXPECT_EQ(candidates[1].open(), nullptr);
    // A node that is no I2C adapter opens as a file but is refused as a link.
    writeSysfsFile(dev + "/i2c-4", {});
    EXPECT_TRUE(bus.isAvailable());
    EXPECT_EQ(candidates[1].open(), nullptr);
}
