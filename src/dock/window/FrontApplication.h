#pragma once

#include <QMetaObject>
#include <QObject>
#include <optional>

namespace morvick {

class FocusedWindowWatch;
class Workspace;

// Which application is in front, and word when another one comes forward:
// what the shelf overlap monitor asks before it looks at the front window.
class FrontApplication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<int> frontmostPid() const = 0;

signals:
    void activated();
};

// The workspace's frontmost application.
class WorkspaceFrontApplication final : public FrontApplication {
    Q_OBJECT
public:
    explicit WorkspaceFrontApplication(Workspace& workspace, QObject* parent = nullptr);
    std::optional<int> frontmostPid() const override;

private:
    Workspace& m_workspace;
};

// The owner of the window that has the desktop's focus, keyed the way
// FocusedWindowObserverHub names it in its events; the desktop itself when no
// window has the focus.
class FocusedWindowFrontApplication final : public FrontApplication {
    Q_OBJECT
public:
    FocusedWindowFrontApplication(FocusedWindowWatch& watch, int ownPid, QObject* parent = nullptr);
    std::optional<int> frontmostPid() const override;

private:
    FocusedWindowWatch& m_watch;
    int m_ownPid;
};

} // namespace morvick
