#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace morvick {

// One Morvick per user: the first start listens on a local socket in the
// user's runtime folder, and a later start hands its launch over to it (the
// running one reopens and acknowledges) instead of bringing up a second set of
// docks over the same state. A running instance that does not acknowledge in
// time (stopped, hung) does not keep the later start from running. Peers are
// few and brief: any other local process may connect, so each gets a short
// deadline to send its line, and only a handful are kept at a time. Plain
// Unix-domain sockets: the network library is not worth loading at every
// start for one line from a sibling process. Main thread.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // What a later start sends; anything else on the socket is ignored.
    static constexpr const char* reopenMessage = "reopen\n";
    // What the running instance answers once it took the message.
    static constexpr const char* acknowledgement = "ok\n";
    // Connections kept at once; later ones are closed until one goes.
    static constexpr int peerLimit = 8;
    // How long a peer may take to send its line.
    static constexpr int peerDeadlineMs = 1000;

    // `<runtime folder>/morvick.socket`, private to the user; without a usable
    // runtime folder, the same in a folder of our own that only the user may
    // enter (`<temp>/morvick-<uid>`); empty when there is neither, and the
    // program then runs without the hand-over.
    static QString defaultPath();

    explicit SingleInstance(QString path, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Tells a running instance that the program was started again; true when
    // one acknowledged the message within the time and this process should
    // end. False when none runs, or one did not answer in time.
    bool handOver(int timeoutMs = 2000);
    // Becomes the instance later starts hand over to. A socket left behind by
    // an instance that died is replaced; one whose owner still listens is
    // left alone. False when no socket could be made (or the path is not
    // absolute): the program runs on, alone but unreachable.
    bool listen();
    bool isListening() const { return m_listener >= 0; }
    int peerCount() const { return int(m_peers.size()); }

signals:
    // A later start handed over.
    void reopenRequested();

private:
    struct Peer;
    void accept();
    void read(int fd);
    void drop(int fd);
    void dropLatePeers();
    void backOff();

    QString m_path;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    // Drops peers past their deadline while any are connected.
    std::unique_ptr<QTimer> m_sweep;
    // After a failed accept (out of descriptors, say), the listener rests
    // this long before trying again, longer each time in a row.
    int m_backOffMs = 0;
    std::map<int, std::unique_ptr<Peer>> m_peers;
};

} // namespace morvick
