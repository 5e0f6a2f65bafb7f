#pragma once

#include "platform/KeyEvents.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <functional>

namespace morvick {

class SimFaults;

// Records posted key events; the layout is a table from character to key code
// (a US layout unless a test installs another). Fault: "keyEvents.post".
class SimKeyEvents final : public KeyEvents {
public:
    struct PostedEvent {
        int pid = 0;
        quint16 keyCode = 0;
        bool keyDown = false;
        KeyModifiers modifiers;
        bool operator==(const PostedEvent&) const = default;
    };

    explicit SimKeyEvents(SimFaults& faults);

    Status postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers) override;
    std::optional<quint16> keyCode(const QString& character) const override;

    // The US layout's unmodified characters and their virtual key codes.
    static QHash<QString, quint16> usLayout();
    // The same for a French AZERTY layout.
    static QHash<QString, quint16> frenchLayout();
    // Keys are single lower-case characters.
    void setLayout(QHash<QString, quint16> layout);

    QList<PostedEvent> postedEvents() const;
    // What a simulated application does with the keys it is sent (called
    // outside the lock, after the event is recorded).
    void setReceiver(std::function<void(const PostedEvent&)> receiver);
    void clearPostedEvents();

private:
    SimFaults& m_faults;
    mutable QMutex m_mutex;
    QHash<QString, quint16> m_layout;
    QList<PostedEvent> m_posted;
    std::function<void(const PostedEvent&)> m_receiver;
};

} // namespace morvick
