#pragma once

#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace morvick {

class Appearance;
class DesktopActivityGate;
class DockStore;
class GlobalEventMonitor;
class Scheduler;
class StatusItem;

// What the popover's commands do. Every one but `dismiss` closes the popover
// first and does nothing while the desktop is inactive (the view sees to that).
struct MenuCommands {
    std::function<void()> showSettings;
    std::function<void()> checkForUpdates;
    std::function<void()> dismiss;
    std::function<void()> quit;
    // Told the size the content needs, at first and whenever it changes
    // (a section appearing or going away), so the popover fits it.
    std::function<void(const QSize&)> fitted;
};

// Builds the popover's content for the given commands; the status item owns it.
using MenuContentFactory = std::function<QWidget*(const MenuCommands& commands)>;

// The program's item in the menu bar and the popover that opens from it: the
// item follows the "show in menu bar" preference, a click opens or closes the
// popover, and nothing opens while the desktop is inactive. Main thread.
class MorvickMenuBarController final : public QObject {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 352;
    // Only until the content has been measured.
    static constexpr int initialPopoverHeight = 420;

    struct Dependencies {
        DockStore& store;
        StatusItem& item;
        const DesktopActivityGate& gate;
        Appearance& appearance; // reduce motion
        Scheduler& scheduler;
        // Presses in other programs' windows close an open popover.
        GlobalEventMonitor& outsideClicks;
    };

    // A click on the item this soon after a press elsewhere closed the popover
    // is that same press seen twice (a tray drawn by another program).
    static constexpr double outsideCloseGrace = 0.3;

    MorvickMenuBarController(Dependencies dependencies, std::function<void()> showSettings,
                             std::function<void()> checkForUpdates, std::function<void()> quit,
                             const MenuContentFactory& makeContent, QObject* parent = nullptr);
    ~MorvickMenuBarController() override;

    bool active() const { return m_active; }
    // The item's click: opens a closed popover, closes an open one.
    void toggle();
    // Closes at once, without animation.
    void closePopover();
    void refreshStatusItem();
    // At termination: the item leaves the menu bar for good.
    void tearDown();

    // Built when first needed (the first open, or asked for here): a start
    // shows its docks without waiting for a popover nobody opened yet.
    QWidget* content();
    bool hasContent() const { return m_content != nullptr; }
    bool hasOutsideClickMonitor() const { return bool(m_outsideClickMonitor); }

private:
    void observeStore();
    void installOutsideClickMonitor();
    void removeOutsideClickMonitor();
    bool reduceMotion() const;

    Dependencies m_deps;
    bool m_active = true;
    bool m_refreshPending = false;
    QWidget* m_content = nullptr; // owned by the status item
    MenuContentFactory m_makeContent;
    MenuCommands m_commands;
    QMetaObject::Connection m_outsideClickMonitor;
    std::optional<double> m_closedByOutsideClickAt; // continuous seconds
};

} // namespace morvick
