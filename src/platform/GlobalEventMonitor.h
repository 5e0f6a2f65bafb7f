#pragma once

#include <QObject>

namespace morvick {

// Mouse-down events that reach other programs' windows, never ours, seen
// without grabbing the pointer, and, where the window system tells, another
// program's window becoming the active one. Main thread; nothing arrives
// unless started.
class GlobalEventMonitor : public QObject {
    Q_OBJECT
public:
    enum class Button { left, right };
    Q_ENUM(Button)

    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;

signals:
    void mouseDown(morvick::GlobalEventMonitor::Button button);
    // A window of another program became the active one. Where applications
    // report their own activation (the workspace's didActivate) this stays quiet.
    void otherProgramActivated();
};

} // namespace morvick
