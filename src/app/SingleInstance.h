#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

class QSocketNotifier;

namespace morvick {

// One Morvick per user: the first start listens on a local socket in the
// user's runtime folder, and a later start hands its launch over to it (the
// running one reopens) instead of bringing up a second set of docks over the
// same state. Plain Unix-domain sockets: the network library is not worth
// loading at every start for one line from a sibling process. Main thread.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // What a later start sends; anything else on the socket is ignored.
    static constexpr const char* reopenMessage = "reopen\n";

    // `<runtime folder>/morvick.socket`: private to the user.
    static QString defaultPath();

    explicit SingleInstance(QString path, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Tells a running instance that the program was started again; true when
    // one took the message and this process should end.
    bool handOver(int timeoutMs = 2000);
    // Becomes the instance later starts hand over to. A socket left behind by
    // an instance that died is replaced. False when no socket could be made:
    // the program runs on, alone but unreachable.
    bool listen();
    bool isListening() const { return m_listener >= 0; }

signals:
    // A later start handed over.
    void reopenRequested();

private:
    struct Peer;
    void accept();
    void read(int fd);
    void drop(int fd);

    QString m_path;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    std::map<int, std::unique_ptr<Peer>> m_peers;
};

} // namespace morvick
