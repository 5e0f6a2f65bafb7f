#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

namespace morvick {

// Mirrors the ChatGPT application's window. For now only whether it monitors;
// reading the window comes with the ChatGPT issue.
class ChatGPTSession : public Observable {
    Q_OBJECT
public:
    explicit ChatGPTSession(UserDefaults& defaults, QObject* parent = nullptr)
        : Observable(parent), m_defaults(defaults)
    {
    }

    void setMonitoring(bool on) { set(m_monitoring, on); }
    bool isMonitoring() const { return m_monitoring; }

private:
    UserDefaults& m_defaults;
    bool m_monitoring = false;
};

} // namespace morvick
