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
    };
    // The identity an EDID block gives; none for a block that is not one.
    static std::optional<Edid> parseEdid(const QByteArray& bytes);

private:
    QString m_drmRoot;
    QString m_devRoot;
};

} // namespace morvick
