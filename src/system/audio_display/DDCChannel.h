#pragma once

#include "platform/DDCBus.h"
#include "platform/Screens.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <memory>
#include <optional>

namespace morvick {

class SerialWorker;

// DDC/CI messages of the VCP features the dock uses. Pure functions.
namespace ddc {

inline constexpr quint8 chipAddress = 0x37;
inline constexpr quint8 hostAddress = 0x51;

// Set VCP Feature: 84 03 code high low checksum.
QByteArray setVCPMessage(quint8 code, quint16 value);
// Get VCP Feature: 82 01 code checksum.
QByteArray getVCPMessage(quint8 code);

struct Reply {
    int maximum = 0;
    int current = 0;
    bool operator==(const Reply&) const = default;
};
enum class ReplyError { short_, source, length, opcode, unsupported, code, checksum, range };
// Reads a Get VCP Feature reply as the display sends it (its source address
// first). Only a reply whose source, length, opcode, result, code and
// checksum are all right, with a maximum above 0 and the current value within
// it, counts.
std::optional<Reply> parseVCPReply(const QByteArray& bytes, quint8 code, ReplyError* error = nullptr);

// level 0…1 of `maximum`, halves away from zero; NaN is 0.
quint16 rawValue(double level, int maximum);

// One screen as the window server knows it.
struct DisplayIdentity {
    quint32 display = 0;
    int vendor = 0;
    int product = 0;
    int serial = 0;
    QString name;
    bool operator==(const DisplayIdentity&) const = default;
};

// The screens as a DDC/CI lookup tells them apart: number, maker's numbers
// and name. Their frames and work areas are left out, so a strip reserved
// at a screen edge does not count as other displays.
QList<DisplayIdentity> screenIdentities(const QList<ScreenInfo>& screens);

// Which candidate (by index) serves which screen: a sole vendor and product
// match, else the vendor match with the screen's serial, else the first
// candidate of the screen's name, else the only candidate. A candidate serves
// one screen at most; a screen whose choice was taken gets none.
QHash<quint32, int> matchDisplays(const QList<DisplayIdentity>& identities, const QList<DDCCandidate>& candidates);
// The candidate of an audio output's name, else the only one.
std::optional<int> matchNamed(const QString& name, const QList<DDCCandidate>& candidates);

} // namespace ddc

// One external display over DDC/CI: its brightness and its speakers' volume.
// Writes are coalesced per control (only the newest level waits to be sent)
// and run, like reads, one at a time on the channel's own worker.
class DDCChannel final : public QObject {
    Q_OBJECT
public:
    enum class Control : quint8 { brightness = 0x10, volume = 0x62 };
    Q_ENUM(Control)

    explicit DDCChannel(std::unique_ptr<DDCLink> link, QObject* parent = nullptr);
    ~DDCChannel() override;

    // Returns at once; the newest level reaches the display on the worker.
    // The ticket (rising with each call) comes back with the display's
    // answer; a level replaced before it was sent gets none.
    quint64 set(Control control, double level);
    // Blocks (at least 50 ms): run it on a worker. The level 0…1 of the
    // display's maximum, or none after three attempts without a good reply.
    std::optional<double> read(Control control);
    // Runs `job` on the channel's worker, after the writes queued before it.
    void onQueue(std::function<void()> job);
    // Blocks until queued work is done; for tests and shutdown.
    bool waitForIdle(int timeoutMs = 10000);

    // Sleeps between transfers; tests shorten them.
    struct Timing {
        int afterRequestMs = 50;
        int betweenAttemptsMs = 30;
        int betweenWritesMs = 10;
    };
    void setTiming(Timing timing) { m_timing = timing; }

signals:
    // The display took the level of `ticket`; on the channel's owner thread.
    void writeAccepted(DDCChannel::Control control, double level, quint64 ticket);
    // The display did not take the level of `ticket` (the write failed
    // twice); on the channel's owner thread. The first refusal of each
    // control is logged.
    void writeRejected(DDCChannel::Control control, double level, quint64 ticket);

private:
    void flush(Control control);
    static bool writeVCP(DDCLink& link, const Timing& timing, quint8 code, quint16 value);

    std::unique_ptr<DDCLink> m_link;
    std::unique_ptr<SerialWorker> m_worker;
    struct Pending {
        double level = 0;
        quint64 ticket = 0;
    };
    QMutex m_lock; // guards m_pending and m_lastTicket only
    QHash<quint8, Pending> m_pending;
    quint64 m_lastTicket = 0;
    QHash<quint8, int> m_maximum; // worker only
    QSet<quint8> m_refusalLogged; // worker only
    Timing m_timing;
};

} // namespace morvick
