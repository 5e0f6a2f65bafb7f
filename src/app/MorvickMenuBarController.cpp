/*
 * Ties the menu bar item to a popover that opens and closes on clicks. A click goes to toggle(),
 * which builds the content on first use, shows it and then listens for presses elsewhere; such a
 * press closes the popover a turn later and leaves a time stamp that the next toggle() consumes.
 * Store changes and the tray's availability lead to refreshStatusItem(), until tearDown() clears
 * the active flag and removes the item.
 */
#include "app/MorvickMenuBarController.h"

#include "app/ShellArtwork.h"
#include "dock/model/DockStore.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/Appearance.h"
#include "platform/GlobalEventMonitor.h"
#include "platform/StatusItem.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>

namespace morvick {

MorvickMenuBarController::MorvickMenuBarController(Dependencies dependencies, std::function<void()> showSettings,
                                                   std::function<void()> checkForUpdates, std::function<void()> quit,
                                                   const MenuContentFactory& makeContent, QObject* parent)
    : QObject(parent), m_deps(dependencies)
{
    StatusItem& item = m_deps.item;
    item.setImage(menuBarIcon(), true);
    item.setAccessibilityLabel(QStringLiteral("Morvick"));
    item.setToolTip(QStringLiteral("Morvick"));
    QPointer<MorvickMenuBarController> self(this);
    connect(&item, &StatusItem::clicked, this, [self] {
        if (self)
            self->toggle();
    });
    // Whatever closed the popover, presses elsewhere no longer concern it.
    connect(&item, &StatusItem::popoverDidClose, this, [self] {
        if (self)
            self->removeOutsideClickMonitor();
    });
    // A tray that appears after the program started gets the item then.
    connect(&item, &StatusItem::availabilityChanged, this, [self] {
        if (self && self->m_active)
            self->refreshStatusItem();
    });

    observeStore();
    refreshStatusItem();

    item.setPopoverContentSize(QSize(popoverWidth, initialPopoverHeight));
    // Only kept here; content() calls it with the commands below when the popover is first opened.
    m_makeContent = makeContent;
    m_commands = MenuCommands{std::move(showSettings), std::move(checkForUpdates),
                          [self] {
                              if (self)
                                  self->closePopover();
                          },
                          std::move(quit),
                          [self](const QSize& fitting) {
                              // As wide as the popover, as tall as the content, in whole points.
                              if (self)
                                  self->m_deps.item.setPopoverContentSize(QSize(popoverWidth, fitting.height()));
                          }};
}

// Builds the content once and hands the same widget back on later calls. Without a factory there
// is nothing to build and the result is null.
QWidget* MorvickMenuBarController::content()
{
    if (!m_content && m_makeContent) {
        m_content = m_makeContent(m_commands);
        m_deps.item.setPopoverContent(m_content);
    }
    return m_content;
}

MorvickMenuBarController::~MorvickMenuBarController() { removeOutsideClickMonitor(); }

bool MorvickMenuBarController::reduceMotion() const { return m_deps.appearance.current().reduceMotion; }

void MorvickMenuBarController::observeStore()
{
    QPointer<MorvickMenuBarController> self(this);
    // One refresh, a turn later, covers a burst of preference changes.
    connect(&m_deps.store, &DockStore::changed, this, [self] {
        if (!self || !self->m_active || self->m_refreshPending)
            return;
        // Set until the queued refresh runs, so ten changes in one turn queue a single refresh,
        // which reads the preferences as they are by then.
        self->m_refreshPending = true;
        self->m_deps.scheduler.after(self, 0.0, [self] {
            if (!self)
                return;
            self->m_refreshPending = false;
            // Checked again because tearDown() may have run between the change and this turn; a
            // refresh would then set the removed item's visibility again.
            if (self->m_active)
                self->refreshStatusItem();
        });
    });
}

void MorvickMenuBarController::refreshStatusItem()
{
    StatusItem& item = m_deps.item;
    item.setVisible(m_deps.store.preferences().showMenuBarIcon);
    item.setAccessibilityLabel(QStringLiteral("Morvick"));
    item.setToolTip(QStringLiteral("Morvick"));
    // A popover must not stay open once its item is hidden.
    if (!item.isVisible())
        closePopover();
}

void MorvickMenuBarController::toggle()
{
    StatusItem& item = m_deps.item;
    if (item.isPopoverShown()) {
        closePopover();
        return;
    }
    const double now = m_deps.scheduler.clock().continuousSeconds();
    // Taking the stamp clears it, so it can swallow one click at most. A press on the item itself
    // may count as an outside press and close the popover first; without this test the click that
    // follows would open it again at once. The click after that opens it as usual.
    const std::optional<double> closedAt = std::exchange(m_closedByOutsideClickAt, std::nullopt);
    if (closedAt && now - *closedAt < outsideCloseGrace)
        return;
    if (m_deps.gate.suspended() || !item.isAvailable())
        return;
    content();
    // Presses are watched only when showPopover() reports true, so a failed opening leaves no
    // connection behind.
    if (item.showPopover(!reduceMotion()))
        installOutsideClickMonitor();
}

void MorvickMenuBarController::installOutsideClickMonitor()
{
    // Drops an earlier connection first, so one press is never handled twice.
    removeOutsideClickMonitor();
    GlobalEventMonitor& clicks = m_deps.outsideClicks;
    if (!clicks.isAvailable())
        return; // only the popover's own transience closes it then
    clicks.start();
    QPointer<MorvickMenuBarController> self(this);
    m_outsideClickMonitor = connect(&clicks, &GlobalEventMonitor::mouseDown, this, [self] {
        if (!self)
            return;
        // Waits a turn so that a click on the item can be handled first. If toggle() has closed
        // the popover by then, the check below returns without a stamp, and the next click opens
        // it without being swallowed.
        self->m_deps.scheduler.after(self, 0.0, [self] {
            if (!self || !self->m_deps.item.isPopoverShown())
                return;
            self->m_closedByOutsideClickAt = self->m_deps.scheduler.clock().continuousSeconds();
            self->closePopover();
        });
    });
}

void MorvickMenuBarController::removeOutsideClickMonitor()
{
    // The monitor itself runs on for the docks; only our interest ends.
    QObject::disconnect(m_outsideClickMonitor);
    // An empty connection makes a repeated call harmless, which matters because both
    // closePopover() and the popover's own close notice come here.
    m_outsideClickMonitor = {};
}

void MorvickMenuBarController::closePopover()
{
    m_deps.item.closePopover(false);
    removeOutsideClickMonitor();
}

void MorvickMenuBarController::tearDown()
{
    // Cleared before anything else, so that store changes, a tray that appears later or a refresh
    // already queued cannot bring the item back.
    m_active = false;
    closePopover();
    m_deps.item.remove();
}

} // namespace morvick
