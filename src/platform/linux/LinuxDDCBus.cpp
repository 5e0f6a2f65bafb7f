/*
 * Lists the external displays that can be reached over I2C and opens a link to one on demand.
 * connectors() walks the DRM folders, dropping built-in panels, unconnected outputs and connectors
 * without an adapter, and parseEdid() supplies the identity. candidates() pairs each identity with
 * an opener, so a device node is opened when that opener is called and not while listing. The
 * resulting link owns its descriptor.
 */
#include "platform/linux/LinuxDDCBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace morvick {

namespace {

class I2CLink final : public DDCLink {
public:
    explicit I2CLink(int fd) : m_fd(fd) {}
    ~I2CLink() override { ::close(m_fd); }

    bool write(quint8 dataAddress, const QByteArray& message) override
    {
        // Address and message go out in one write() because i2c-dev makes each call a transaction
        // of its own. A short write counts as failure.
        QByteArray wire;
        wire.append(char(dataAddress)).append(message);
        return ::write(m_fd, wire.constData(), size_t(wire.size())) == wire.size();
    }
    std::optional<QByteArray> read(quint8, int length) override
    {
        QByteArray reply(length, '\0');
        if (::read(m_fd, reply.data(), size_t(length)) != length)
            return std::nullopt;
        return reply;
    }

private:
    int m_fd;
};

std::unique_ptr<DDCLink> openI2C(const QString& node)
{
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Sets the slave address that the link's plain read() and write() calls then talk to. It fails
    // when a kernel driver has already claimed that address; the descriptor is closed by hand
    // because no I2CLink owns it yet.
    if (::ioctl(fd, I2C_SLAVE, 0x37) < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<I2CLink>(fd);
}

bool isBuiltInConnector(const QString& name)
{
    return name.contains(QLatin1StringView("-eDP")) || name.contains(QLatin1StringView("-LVDS"))
        || name.contains(QLatin1StringView("-DSI"));
}

// The connector's I2C adapter, "i2c-N": HDMI, DVI and VGA connectors link it
// as `ddc`; DisplayPort connectors hold their AUX channel's adapter as a
// folder of their own. Empty when the connector has neither.
QString ddcAdapter(const QString& connector)
{
    const QString linked = QFileInfo(connector + QStringLiteral("/ddc")).canonicalFilePath();
    if (!linked.isEmpty())
        return QFileInfo(linked).fileName();
    const QStringList own = QDir(connector).entryList({QStringLiteral("i2c-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return own.isEmpty() ? QString() : own.first();
}

} // namespace

LinuxDDCBus::LinuxDDCBus(QString drmRoot, QString devRoot) : m_drmRoot(std::move(drmRoot)), m_devRoot(std::move(devRoot)) {}

bool LinuxDDCBus::isAvailable() const
{
    // QDir lists device nodes under QDir::System. One node the user may read and write is enough;
    // whether a display answers behind it is not tested.
    const QStringList nodes = QDir(m_devRoot).entryList({QStringLiteral("i2c-*")}, QDir::System | QDir::Files);
    for (const QString& node : nodes) {
        if (::access(QFile::encodeName(m_devRoot + QLatin1Char('/') + node).constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

std::optional<LinuxDDCBus::Edid> LinuxDDCBus::parseEdid(const QByteArray& bytes)
{
    static const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    if (bytes.size() < 128 || !bytes.startsWith(header))
        return std::nullopt;
    auto at = [&bytes](int index) { return quint8(bytes[index]); };
    Edid edid;
    // The vendor is stored high byte first, product and serial low byte first: bytes 0x10 0xAC
    // give vendor 0x10AC, while 0x34 0x12 give product 0x1234. A serial with its top bit set comes
    // out negative.
    edid.vendor = (at(8) << 8) | at(9);
    edid.product = at(10) | (at(11) << 8);
    edid.serial = int(quint32(at(12)) | (quint32(at(13)) << 8) | (quint32(at(14)) << 16) | (quint32(at(15)) << 24));
    // Descriptor 0xFC holds the monitor's name, ended by a line feed.
    for (int offset = 54; offset <= 108; offset += 18) {
        // The offsets run 54, 72, 90 and 108, so the last descriptor ends before byte 126, within
        // the 128 bytes checked above.
        if (at(offset) == 0 && at(offset + 1) == 0 && at(offset + 3) == 0xFC) {
            QByteArray name = bytes.mid(offset + 5, 13);
            const qsizetype end = name.indexOf('\n');
            if (end >= 0)
                name.truncate(end);
            edid.name = QString::fromLatin1(name).trimmed();
        }
    }
    return edid;
}

QList<LinuxDDCBus::Connector> LinuxDDCBus::connectors() const
{
    QList<Connector> list;
    const QFileInfoList connectors = QDir(m_drmRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& connector : connectors) {
        const QString path = connector.absoluteFilePath();
        if (isBuiltInConnector(connector.fileName()))
            continue;
        QFile status(path + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly) || status.readAll().trimmed() != "connected")
            continue;
        const QString adapter = ddcAdapter(path);
        if (adapter.isEmpty())
            continue;
        QFile edidFile(path + QStringLiteral("/edid"));
        // A missing or malformed EDID does not drop the connector: it is listed with an empty name
        // and zero numbers.
        const std::optional<Edid> edid = edidFile.open(QIODevice::ReadOnly) ? parseEdid(edidFile.readAll()) : std::nullopt;
        list << Connector{connector.fileName(), m_devRoot + QLatin1Char('/') + adapter, edid.value_or(Edid{})};
    }
    return list;
}

QList<DDCCandidate> LinuxDDCBus::candidates() const
{
    QList<DDCCandidate> list;
    for (const Connector& connector : connectors()) {
        const Edid& identity = connector.edid;
        // The node is captured by value, since the list from connectors() is gone by the time the
        // opener runs.
        list << DDCCandidate{identity.name, identity.vendor, identity.product, identity.serial,
                             [node = connector.node] { return openI2C(node); }};
    }
    return list;
}

} // namespace morvick
