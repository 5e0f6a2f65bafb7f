#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// One display's I2C link for DDC/CI. Calls block (they go over the wire);
// only one thread uses a link at a time.
class DDCLink {
public:
    virtual ~DDCLink() = default;
    // Writes `message` to the display (chip 0x37); `dataAddress` goes on the
    // wire first (0x51, the host's source address).
    virtual bool write(quint8 dataAddress, const QByteArray& message) = 0;
    // Reads `length` bytes of the display's reply.
    virtual std::optional<QByteArray> read(quint8 dataAddress, int length) = 0;
};

// A link held by shared ownership, for a channel that owns its link: one
// found on a worker and handed to a channel made on the main thread.
class SharedDDCLink final : public DDCLink {
public:
    explicit SharedDDCLink(std::shared_ptr<DDCLink> link) : m_link(std::move(link)) {}
    bool write(quint8 dataAddress, const QByteArray& message) override { return m_link->write(dataAddress, message); }
    std::optional<QByteArray> read(quint8 dataAddress, int length) override { return m_link->read(dataAddress, length); }

private:
    std::shared_ptr<DDCLink> m_link;
};

// An external display's link as found on the system, with the identity its
// EDID gives (zero numbers and an empty name where it gives none).
struct DDCCandidate {
    QString name;
    int vendor = 0;
    int product = 0;
    int serial = 0;
    std::function<std::unique_ptr<DDCLink>()> open;
};

// Where displays' links are found. `candidates` walks the system and may take
// a while: call it off the main thread.
class DDCBus {
public:
    virtual ~DDCBus() = default;
    virtual bool isAvailable() const = 0;
    virtual QList<DDCCandidate> candidates() const = 0;
};

} // namespace morvick
