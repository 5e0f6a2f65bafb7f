#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <optional>

namespace morvick {

// The coding agent's activity through its hooks. For now only whether its hook
// server would run; the loopback endpoint comes with the Claude Code issue.
class ClaudeCodeService : public Observable {
    Q_OBJECT
public:
    static constexpr int defaultHookPort = 58371;

    ClaudeCodeService(UserDefaults& defaults, std::optional<QString> settingsFile, int hookPort,
                      QObject* parent = nullptr)
        : Observable(parent), m_defaults(defaults), m_settingsFile(std::move(settingsFile)), m_port(hookPort)
    {
    }

    int hookPort() const { return m_port; }
    // Starts the hook server unless it runs.
    void start()
    {
        if (m_serving)
            return;
        ++m_serverStarts;
        set(m_serving, true);
    }
    void stop() { set(m_serving, false); }
    bool isServing() const { return m_serving; }
    int serverStarts() const { return m_serverStarts; }

private:
    UserDefaults& m_defaults;
    std::optional<QString> m_settingsFile;
    int m_port;
    bool m_serving = false;
    int m_serverStarts = 0;
};

} // namespace morvick
