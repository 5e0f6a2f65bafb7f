#pragma once

#include "platform/DDCBus.h"

namespace morvick {

// External displays' DDC/CI links on Linux: each connected DRM connector that
// is not a built-in panel, its EDID for the identity and its `ddc` link for
// the /dev/i2c-N node, usable where the user may open that node.
class LinuxDDCBus final : public DDCBus {
public:
    explicit LinuxDDCBus(QString drmRoot = QStringLiteral("/sys/class/drm"), QString devRoot = QStringLiteral("/dev"));
    bool isAvailable() const override;
    QList<DDCCandidate> candidates() const override;

    struct Edid {
        QString name;
        int vendor = 0;
        int product = 0;
        int serial = 0;
        bool operator==(const Edid&) const = default;
    };
    // The identity an EDID block gives; none for a block that is not one.
    static std::optional<Edid> parseEdid(const QByteArray& bytes);

    // A connected external connector with an I2C adapter: its name (such as
    // "card0-HDMI-A-1"), the adapter's device node and its EDID's identity.
    struct Connector {
        QString name;
        QString node;
        Edid edid;
        bool operator==(const Connector&) const = default;
    };
    QList<Connector> connectors() const;

private:
    QString m_drmRoot;
    QString m_devRoot;
};

} // namespace morvick
