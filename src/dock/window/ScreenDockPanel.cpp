/*
 * Runs one dock window on one screen: it sizes the window, slides it in and out, and decides when
 * it hides. layout() computes the geometry, which pollPointer() then tests the pointer against, so
 * polling does nothing before the first layout. Requests to show or hide meet in setVisible(),
 * which records the wish in m_desiredVisible; a slide that ends later checks that wish before it
 * takes the window away. suspend() and the resume steps bypass setVisible() and hold the
 * session-restoring flag, which stops polling and animated layout until the last step clears it.
 */
#include "dock/window/ScreenDockPanel.h"

#include "widgets/framework/DockTileAnimations.h"

#include "dock/model/DockStore.h"
#include "dock/window/DockHoverRouter.h"
#include "dock/window/DockSlideAnimator.h"
#include "dock/window/DockSpaceReservation.h"
#include "dock/window/PointerLocation.h"
#include "foundation/Clock.h"
#include "platform/Appearance.h"
#include "platform/DistributedNotifications.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockInteractionState.h"

#include <QPointer>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvick {

namespace {

// Smallest rectangle that covers both. For x 0 to 100 and x 50 to 150 it spans 0 to 150, including
// any gap between them.
Rect united(const Rect& a, const Rect& b)
{
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX());
    const double maxY = std::max(a.maxY(), b.maxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

double ScreenDockPanel::layoutSpringSettlingDuration()
{
    return DockTileAnimations::dockSpringSettlingDuration();
}

// One width for each application that has a widget mode and is either running or kept active when
// closed. An unset keepActiveWhenClosed counts as true, so only an explicit false drops a closed
// application's widget.
std::vector<double> ScreenDockPanel::widgetWidths(const DockStore& store)
{
    std::vector<double> widths;
    for (const DockApplication& application : store.applications()) {
        const DockItemConfiguration configuration = store.itemConfiguration(application);
        const bool counts = application.isRunning || configuration.keepActiveWhenClosed.value_or(true);
        const auto mode = store.widgetModes().constFind(application.id);
        if (counts && mode != store.widgetModes().constEnd())
            widths.push_back(widthUnits(*mode, configuration));
    }
    return widths;
}

ScreenDockPanel::ScreenDockPanel(Dependencies dependencies, std::function<void()> showSettings, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_showSettings(std::move(showSettings))
    , m_slide(std::make_unique<DockSlideAnimator>())
    , m_interaction(std::make_unique<DockInteractionState>())
    , m_hover(std::make_unique<DockHoverRouter>())
{
    // Starts the hide delay from now, so a new panel doesn't count as long abandoned by the
    // pointer.
    m_lastPointerInside = now();
    m_window = m_deps.makeWindow();
    m_window->setDarkAppearance(m_deps.appearance.current().dark);
    m_window->setHoverRouter(m_hover.get());
    m_window->setInteractionState(m_interaction.get());

    // The callbacks hold guarded pointers, so a call made after the panel or the store is gone
    // does nothing, or returns false.
    QPointer<ScreenDockPanel> self(this);
    m_interaction->releaseKeyboardFocus = [self] {
        if (self)
            self->releaseKeyboardFocus();
    };
    m_interaction->isSliding = [self] { return self && self->m_slide->isSliding(); };
    QPointer<DockStore> store(&m_deps.store);
    m_interaction->receiveInsertionDrop = [store](const QList<QUrl>& urls, const DockInsertion& insertion) {
        return store && store->insertItems(urls, insertion);
    };

    // The frame kept here is what slideOffset() and hudAnchor() later read as the dock's place on
    // screen.
    m_surfaceObserver = connect(m_window.get(), &DockPanelWindow::surfaceFrameChanged, this,
                                [this](const Rect& frame) { m_interaction->setDockScreenFrame(frame); });
    // The panel is key only while a control in it edits text; while it is,
    // the dock stays shown.
    m_keyObserver = connect(m_window.get(), &DockPanelWindow::keyChanged, this,
                            [this](bool key) { m_interaction->setEditing(key); });

    // Other panels may observe the same name; it is never unobserved here.
    m_deps.distributed.observe(QString::fromLatin1(themeChangedNotification));
    m_themeObserver = connect(&m_deps.distributed, &DistributedNotifications::posted, this,
                              [this](const QString& name, const QVariantMap&) {
                                  // The signal is shared by all observed names, so others are
                                  // filtered out.
                                  if (name != QLatin1String(themeChangedNotification))
                                      return;
                                  QPointer<ScreenDockPanel> weak(this);
                                  // The layout goes through the scheduler instead of running
                                  // inside the signal. By then the panel or its display may be
                                  // gone, hence both checks.
                                  m_deps.scheduler.after(this, 0, [weak] {
                                      if (!weak)
                                          return;
                                      if (const std::optional<ScreenInfo> screen = weak->liveScreen())
                                          weak->layout(*screen, weak->m_lastPosition);
                                  });
                              });
}

// QObject drops connections only after the members are destroyed. These two handlers use
// m_interaction, so they are cut first, in case the window still emits while it is torn down.
ScreenDockPanel::~ScreenDockPanel()
{
    m_timer.cancel();
    disconnect(m_surfaceObserver);
    disconnect(m_keyObserver);
}

double ScreenDockPanel::now() const { return m_deps.scheduler.clock().continuousSeconds(); }
bool ScreenDockPanel::inactive() const { return m_deps.gate.suspended(); }
void ScreenDockPanel::touchPointer() { m_lastPointerInside = now(); }
// Makes the time since the pointer was inside infinite, so the next poll that finds no reason to
// stay shown hides the dock without waiting for hideDelay.
void ScreenDockPanel::pushPointerToDistantPast() { m_lastPointerInside = -std::numeric_limits<double>::infinity(); }

bool ScreenDockPanel::motionAllowed() const
{
    return m_deps.store.preferences().animationsEnabled && !m_deps.appearance.current().reduceMotion;
}

// The edge of the last layout wins over the preference, because the window is still placed there
// until the next layout.
DockPosition ScreenDockPanel::edge() const { return m_lastPosition.value_or(m_deps.store.preferences().position); }

// m_currentScreen is a copy from the last layout. This looks the display up again by number and
// gives nothing if it was never laid out or is no longer found.
std::optional<ScreenInfo> ScreenDockPanel::liveScreen() const
{
    if (!m_currentScreen)
        return std::nullopt;
    return m_deps.screens.screen(m_currentScreen->displayNumber);
}

// A given position overrides the stored one, in a local copy of the preferences only. Safe to
// repeat: an unchanged frame isn't set again, and the first call also introduces the dock.
void ScreenDockPanel::layout(const ScreenInfo& screen, std::optional<DockPosition> position)
{
    if (m_closed || inactive())
        return;
    const bool dark = m_deps.appearance.current().dark;
    m_window->setDarkAppearance(dark);

    DockStore& store = m_deps.store;
    DockPreferences preferences = store.preferences();
    const DockPosition edge = position.value_or(preferences.position);
    preferences.position = edge;

    m_interaction->setAnimationsEnabled(preferences.animationsEnabled);
    m_interaction->setReduceMotion(m_deps.appearance.current().reduceMotion);
    m_currentScreen = screen;

    const std::vector<double> widths = widgetWidths(store);

    const Rect usable = m_deps.space.visibleFrame(screen);
    const DockGeometry geometry =
        DockGeometry::compute(usable, screen.backingScaleFactor, edge, preferences, store.itemCount() + 1,
                              widths, store.spacerAdjustment(), store.recentCount() > 0);
    m_geometry = geometry;

    const bool motion = motionAllowed();
    // Without motion a hide still under way is finished here at once: the slide stops, the window
    // goes out and the interaction state learns of it.
    if (!motion) {
        m_slide->cancel();
        if (!m_desiredVisible) {
            m_window->orderOut();
            m_interaction->setDockVisible(false);
        }
    }
    // A shrink still waiting from an earlier layout would otherwise put its outdated frame over
    // the new one.
    m_resizeTask.cancel();

    // Must be computed before the two fields below are overwritten. A change of usable area or
    // edge jumps into place; only a change of content or size within the same area springs.
    const bool animate = !m_interaction->sessionRestoring() && m_window->hasContent() && m_lastScreenBounds == usable
        && m_lastPosition == edge && motion;
    m_lastScreenBounds = usable;
    m_lastPosition = edge;

    // During the spring the window covers both old and new frames, so neither end of the motion is
    // clipped. Going from 300 to 200 wide about the same centre keeps 300 for now.
    if (m_window->frame() != geometry.frame)
        applyFrame(animate ? united(m_window->frame(), geometry.frame) : geometry.frame);

    updateAutoHideTimer();

    const DockPanelContent content{geometry.baseIconSize, edge, screen.backingScaleFactor, geometry.fittingScale,
                                   geometry.restingSize, dark};
    m_window->setContent(content, animate);

    // Shrinks to the final frame once the spring has settled. When the dock grew on all sides the
    // union already equals the target, and no task is needed.
    if (animate && m_window->frame() != geometry.frame) {
        QPointer<ScreenDockPanel> self(this);
        const Rect target = geometry.frame;
        m_resizeTask.replace(m_deps.scheduler.after(this, layoutSpringSettlingDuration(), [self, target] {
            if (self && !self->m_closed && !self->inactive())
                self->applyFrame(target);
        }));
    }

    // The first layout outside a session restore shows the dock even with auto-hide on, with a
    // full hide delay ahead of it. Later ones leave the decision to the poll.
    if (!m_interaction->sessionRestoring()) {
        if (m_introduced) {
            pollPointer();
        } else {
            m_introduced = true;
            touchPointer();
            setVisible(true);
        }
    }
}

void ScreenDockPanel::applyFrame(const Rect& frame) { m_window->setFrame(frame); }

// Final and repeatable: m_closed is set first, so layouts, polls and resume steps that still
// arrive return early.
void ScreenDockPanel::close()
{
    if (m_closed)
        return;
    m_closed = true;
    disconnect(m_themeObserver);
    m_timer.cancel();
    m_slide->cancel();
    m_resizeTask.cancel();
    m_sessionResumeTask.cancel();
    m_window->close();
    m_interaction->releaseKeyboardFocus = nullptr;
    m_interaction->insertionChanged = nullptr;
    m_interaction->receiveInsertionDrop = nullptr;
    // Replaced by a function, not emptied like the others, so it can still be called and answers
    // false.
    m_interaction->isSliding = [] { return false; };
}

// Editing is cleared even if the window wasn't key, since that flag alone would keep pollPointer()
// holding the dock shown.
void ScreenDockPanel::releaseKeyboardFocus()
{
    if (m_window->isKey())
        m_window->resignKey();
    m_interaction->setEditing(false);
    m_window->clearBackground();
}

// Gives nothing before the first layout or after close.
std::optional<DockHUDAnchor> ScreenDockPanel::hudAnchor() const
{
    if (m_closed || !m_currentScreen)
        return std::nullopt;
    DockHUDAnchor anchor;
    anchor.screen = Rect::fromQRectF(m_currentScreen->visibleFrame);
    const Rect& surface = m_interaction->dockScreenFrame();
    // During a hide slide the window is still visible but no longer wanted, so the dock's
    // rectangle is left out and only screen and edge remain.
    if (m_window->isVisible() && m_desiredVisible && surface.width > 0)
        anchor.dock = surface;
    anchor.position = edge();
    return anchor;
}

// --- Auto-hide and visibility ---

void ScreenDockPanel::updateAutoHideTimer()
{
    // Polling is needed only while something can hide the dock: the preference or an overlapping
    // window.
    if (m_interaction->sessionRestoring() || !(m_deps.store.preferences().autoHide || m_overlapHidden)) {
        m_timer.cancel();
        return;
    }
    // A running timer is left alone, so frequent layouts don't keep postponing the next poll.
    if (m_timer.isActive())
        return;
    QPointer<ScreenDockPanel> self(this);
    m_timer = m_deps.scheduler.every(this, pollInterval, [self] {
        if (self)
            self->pollPointer();
    }, pollTolerance);
}

// Checks reasons to stay shown in order, and hides only when none holds and the delay has passed.
void ScreenDockPanel::pollPointer()
{
    if (m_closed || m_interaction->sessionRestoring() || inactive() || !m_geometry)
        return;
    if (!m_deps.store.preferences().autoHide && !m_overlapHidden) {
        setVisible(true);
        return;
    }
    const DockInteractionState& state = *m_interaction;
    // These hold the dock shown without renewing the pointer time. If the pointer has been away
    // longer than hideDelay, the first poll after they end hides it.
    if (state.menuIsPresented() || state.isDragging() || state.isReceivingDrop() || state.isEditing()
        || state.popoverDepth() > 0) {
        setVisible(true);
        return;
    }
    const Point pointer = m_deps.pointer.location();
    // The trigger area works while the dock is hidden; the whole frame counts only while the
    // window is visible, so crossing the place of a hidden dock doesn't bring it up.
    if (m_geometry->trigger.contains(pointer) || (m_window->isVisible() && m_geometry->frame.contains(pointer))) {
        touchPointer();
        setVisible(true);
        return;
    }
    if (now() - m_lastPointerInside > hideDelay)
        setVisible(false);
}

void ScreenDockPanel::setVisible(bool visible)
{
    if (m_closed || inactive())
        return;
    // A repeated hide is ignored, but a repeated show goes on if the window isn't actually
    // visible.
    if (visible == m_desiredVisible) {
        if (!visible || m_window->isVisible())
            return;
    } else {
        // Recorded before hide(), because finishHide() reads it to learn whether the hide still
        // stands.
        m_desiredVisible = visible;
        if (!visible) {
            hide();
            return;
        }
    }
    m_interaction->setDockVisible(true);
    show();
}

void ScreenDockPanel::show()
{
    DockSlideLayer* layer = m_window->slideLayer();
    if (motionAllowed() && layer) {
        m_slide->slide(layer, false, slideOffset());
        m_window->orderFront();
        return;
    }
    m_slide->cancel();
    m_window->orderFront();
}

// With a slide, the window and the visible flag stay until finishHide(); without motion, layer or
// visible window both change at once.
void ScreenDockPanel::hide()
{
    DockSlideLayer* layer = m_window->slideLayer();
    if (motionAllowed() && m_window->isVisible() && layer) {
        QPointer<ScreenDockPanel> self(this);
        m_slide->slide(layer, true, slideOffset(), [self] {
            if (self)
                self->finishHide();
        });
        return;
    }
    m_slide->cancel();
    m_window->orderOut();
    m_interaction->setDockVisible(false);
}

void ScreenDockPanel::finishHide()
{
    // The dock was asked for again while it slid out, so this late end must not remove it.
    if (m_desiredVisible)
        return;
    m_window->orderOut();
    m_interaction->setDockVisible(false);
}

void ScreenDockPanel::cancelSlide() { m_slide->cancel(); }

// How far the dock travels to leave its window, with y upwards: negative y at the bottom edge,
// positive at the top.
Point ScreenDockPanel::slideOffset() const
{
    const DockPosition position = edge();
    const Rect& dock = m_interaction->dockScreenFrame();
    const Rect window = m_window->frame();
    // Measured from the dock's real surface plus 8. At the bottom, a surface reaching y 70 in a
    // window starting at y 0 gives -78.
    if (dock.width > 0 && dock.intersects(window)) {
        switch (position) {
        case DockPosition::left: return {-(dock.maxX() - window.minX() + 8), 0};
        case DockPosition::bottom: return {0, -(dock.maxY() - window.minY() + 8)};
        case DockPosition::right: return {window.maxX() - dock.minX() + 8, 0};
        case DockPosition::top: return {0, window.maxY() - dock.minY() + 8};
        }
    }
    // No usable surface yet, so the distance is estimated from the geometry. A resting height of
    // 80 at scale 0.5 with an inset of 6 gives 40 + 6 + 8 = 54. Before any layout the thickness is
    // 0.
    double thickness = 0;
    if (m_geometry) {
        const Size& resting = m_geometry->restingSize;
        thickness = (isVertical(position) ? resting.width : resting.height) * m_geometry->fittingScale;
    }
    const double r = thickness + m_deps.store.preferences().bottomInset + 8;
    switch (position) {
    case DockPosition::left: return {-r, 0};
    case DockPosition::right: return {r, 0};
    case DockPosition::bottom: return {0, -r};
    case DockPosition::top: return {0, r};
    }
    return {};
}

void ScreenDockPanel::suspend()
{
    m_sessionResumeTask.cancel();
    m_resizeTask.cancel();
    m_timer.cancel();
    // Set first, so polls can't show the dock again while the rest is undone.
    m_interaction->setSessionRestoring(true);
    m_interaction->setDockVisible(false);
    m_interaction->setReceivingDrop(false);
    m_interaction->setInsertion(std::nullopt);
    m_interaction->setDropTarget(std::nullopt);
    releaseKeyboardFocus();
    m_window->setAlpha(1);
    // Set directly, since setVisible() returns early while the desktop is inactive and the dock
    // would stay up.
    m_desiredVisible = false;
    hide();
}

// Begins a resume in two delayed steps, show and then settle. Calling it again starts over from
// the first delay.
void ScreenDockPanel::startSessionResume()
{
    m_sessionResumeTask.cancel();
    m_interaction->setSessionRestoring(true);
    QPointer<ScreenDockPanel> self(this);
    m_sessionResumeTask.replace(m_deps.scheduler.after(this, resumeShowDelay, [self] {
        if (self)
            self->resumeStepShow();
    }));
}

void ScreenDockPanel::resumeStepShow()
{
    // If the desktop went inactive again the chain ends here with the restoring flag still set,
    // and a new startSessionResume() is needed.
    if (m_closed || inactive())
        return;
    m_desiredVisible = true;
    m_interaction->setDockVisible(true);
    // The dock shows whatever the auto-hide setting; this restarts the hide delay from the moment
    // it appears.
    touchPointer();
    m_window->setAlpha(1);
    show();
    QPointer<ScreenDockPanel> self(this);
    m_sessionResumeTask.replace(m_deps.scheduler.after(this, resumeSettleDelay, [self] {
        if (self)
            self->resumeStepSettle();
    }));
}

void ScreenDockPanel::resumeStepSettle()
{
    if (m_closed || inactive())
        return;
    // Must come before the next two calls: with the flag set, the timer would be cancelled and the
    // poll would return at once.
    m_interaction->setSessionRestoring(false);
    updateAutoHideTimer();
    pollPointer();
}

} // namespace morvick
