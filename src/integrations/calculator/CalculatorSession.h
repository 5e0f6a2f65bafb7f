#pragma once

#include "foundation/Observable.h"

namespace morvick {

class Workspace;

// Mirrors the Calculator application. For now whether it is enabled and
// whether Calculator runs; the evaluator and the mirroring come with the
// calculator issue.
class CalculatorSession : public Observable {
    Q_OBJECT
public:
    static constexpr const char* calculatorBundleIdentifier = "com.apple.calculator";

    explicit CalculatorSession(const Workspace& workspace, QObject* parent = nullptr);

    void setEnabled(bool on) { set(m_enabled, on); }
    void stop()
    {
        ++m_revision;
        set(m_enabled, false);
    }
    bool isEnabled() const { return m_enabled; }
    bool isRunning() const { return m_running; }

private:
    bool m_enabled = false;
    bool m_running = false;
    quint64 m_revision = 0;
};

} // namespace morvick
