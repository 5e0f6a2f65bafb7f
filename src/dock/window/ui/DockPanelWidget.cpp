#include "dock/window/ui/DockPanelWidget.h"

#include "dock/interaction/DockMagnifiedClickRouter.h"
#include "dock/interaction/DockMagnifier.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "dock/window/DockSlideLayer.h"
#include "dock/window/ui/DockSurfaceAnchor.h"
#include "model/DockPreferences.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/PanelWindows.h"
#include "platform/WindowTranslucency.h"
#include "widgets/framework/DockInteractionState.h"

#include <QCoreApplication>
#include <QCursor>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace morvick {

namespace {

// How long after the pointer's last move over the dock, and then how often,
// a hovered dock looks whether the pointer is still over it.
constexpr int pointerWatchIntervalMs = 200;

} // namespace

// The hosting view: paints the plain surface at its slid position and turns
// pointer movement into hover phases in its own coordinates.
class DockPanelHost final : public QWidget {
public:
    explicit DockPanelHost(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
    }

    QRectF surface;        // at rest, host coordinates
    QPointF translation;   // the slide, Qt orientation
    bool dark = false;
    QPointer<DockHoverRouter> hover;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (surface.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF drawn = surface.translated(translation);
        const double radius = std::min(drawn.width(), drawn.height()) * 0.28;
        QPainterPath path;
        path.addRoundedRect(drawn, radius, radius);
        painter.fillPath(path, dark ? QColor(40, 40, 44, 190) : QColor(245, 245, 247, 190));
        painter.setPen(QColor(255, 255, 255, dark ? 40 : 120));
        painter.drawPath(path);
    }
    void enterEvent(QEnterEvent* event) override { sendHover(event->position()); }
    void mouseMoveEvent(QMouseEvent* event) override { sendHover(event->position()); }
    void leaveEvent(QEvent*) override
    {
        if (hover)
            hover->send(HoverPhase::ended());
    }

private:
    void sendHover(const QPointF& position)
    {
        if (hover)
            hover->send(HoverPhase::at({position.x(), position.y()}));
    }
};

// Every mouse event of the panel's window passes the magnified click router
// before the window dispatches it (and the press routing after it).
class DockPanelWidget::EventRouting final : public QObject {
public:
    explicit EventRouting(DockPanelWidget& panel) : m_panel(panel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return m_panel.routeMouseEvent(watched, static_cast<QMouseEvent*>(event));
        default: return false;
        }
    }

private:
    DockPanelWidget& m_panel;
};

QPointer<QObject>& DockPanelWidget::pressedView()
{
    static QPointer<QObject> view;
    return view;
}

DockPanelWidget::DockPanelWidget(Dependencies dependencies, QObject* parent)
    : DockPanelWindow(parent), m_deps(std::move(dependencies)),
      m_magnifiedClicks(std::make_unique<DockMagnifiedClickRouter>())
{
    m_window = std::make_unique<QWidget>(nullptr, Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint
                                                      | Qt::WindowStaysOnTopHint | Qt::Tool);
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_NoSystemBackground);
    m_window->setWindowTitle(QCoreApplication::translate("DockPanelWidget", "Morvick Dock"));
    // The native window exists from here on, so the window manager learns
    // what it is before it is first shown.
    m_window->winId();
    // Without a compositor the shelf stands on its own colour; with one,
    // what lies behind the shelf is blurred. Without a compositor, and for
    // the pointer always, the window is cut to what it draws: the desktop
    // and other windows show and take clicks around the shelf and its tiles.
    WindowTranslucency::shared().watch(
        m_window.get(),
        [this]() -> QList<QRect> {
            if (m_view)
                return {m_view->shelfRect().translated(m_view->pos()).toAlignedRect()};
            if (m_host && !m_host->surface.isEmpty())
                return {m_host->surface.translated(m_host->translation + m_host->pos()).toAlignedRect()};
            return {};
        },
        [this]() -> QRegion {
            if (m_view)
                return m_view->drawnRegion().translated(m_view->pos());
            if (m_host && !m_host->surface.isEmpty())
                return QRegion(m_host->surface.translated(m_host->translation + m_host->pos()).toAlignedRect());
            return {};
        },
        [this]() -> QColor { return m_view ? m_view->groundColor() : WindowTranslucency::desktopBackground(); });
    m_routing = std::make_unique<EventRouting>(*this);
    adoptHandle();
    // Made again when a compositor comes or goes.
    connect(&WindowTranslucency::shared(), &WindowTranslucency::windowRecreated, this, [this](QWidget* remade) {
        if (remade == m_window.get())
            adoptHandle();
    });
    m_pointerWatch = new QTimer(this);
    m_pointerWatch->setInterval(pointerWatchIntervalMs);
    connect(m_pointerWatch, &QTimer::timeout, this, &DockPanelWidget::watchPointer);
    m_magnifiedClicks->hitTest = [this](QPointF windowPoint) {
        return m_view ? m_view->routerHit(windowPoint) : DockMagnifiedClickRouter::Hit{};
    };
}

void DockPanelWidget::adoptHandle()
{
    QWindow* handle = m_window->windowHandle();
    m_deps.panelWindows.makeDockPanel(handle);
    m_deps.keyboardFocus.watch(handle);
    // Fans and cards know a dock panel when it has the keyboard.
    handle->setProperty("morvickDockPanel", true);
    connect(handle, &QWindow::activeChanged, this, &DockPanelWidget::keyStateChanged);
    connect(handle, &QWindow::screenChanged, this, &DockPanelWidget::backingScaleChanged);
    handle->installEventFilter(m_routing.get());
}

void DockPanelWidget::watchPointer()
{
    if (!m_window || !m_window->isVisible()) {
        m_pointerWatch->stop();
        return;
    }
    // An open dock menu holds the hover; it is looked at again once it closes.
    if (m_interaction && m_interaction->menuIsPresented())
        return;
    // Moved since the last look: not still yet.
    if (m_movedSinceWatch) {
        m_movedSinceWatch = false;
        return;
    }
    if (m_window->rect().contains(m_window->mapFromGlobal(QCursor::pos())))
        return;
    m_pointerWatch->stop();
    if (m_hover)
        m_hover->send(HoverPhase::ended());
}

bool DockPanelWidget::routeMouseEvent(QObject* watched, QMouseEvent* event)
{
    if (!m_window || watched != m_window->windowHandle())
        return false;
    // The window system tells where every move went: the watch looks only
    // once the pointer has been still for a while, so a sweep along the dock
    // asks it nothing (and does not re-arm a timer at every move).
    if (event->type() == QEvent::MouseMove) {
        m_movedSinceWatch = true;
        if (!m_pointerWatch->isActive())
            m_pointerWatch->start();
    }
    if (m_dispatching || !m_view)
        return false;
    QWindow* window = m_window->windowHandle();
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    std::unique_ptr<QMouseEvent> routed = m_magnifiedClicks->route(*event);
    bool handled = false;
    if (routed) {
        // A press on the enlarged content of a host, re-created where that
        // content rests; the window dispatches it as its own.
        m_dispatching = true;
        QCoreApplication::sendEvent(window, routed.get());
        m_dispatching = false;
        handled = true;
    } else if (press) {
        // The root view answers through the magnifier: a press goes to the
        // tile drawn there, or nowhere over a resting frame no drawn tile
        // covers, whatever rests under the point.
        const DockView::RootHit hit = m_view->rootHitTest(event->position());
        QWidget* natural = m_window->childAt(event->position().toPoint());
        pressedView() = nullptr;
        if (hit.kind == DockView::RootHit::Kind::nothing) {
            handled = true;
        } else if (hit.view == m_view && natural && natural != m_view) {
            pressedView() = m_view;
        }
    }
    if (!handled && pressedView() == m_view && !press && (release || event->buttons() != Qt::NoButton)) {
        // The rest of a press the dock view took from under another view.
        handled = true;
    }
    if (pressedView() == m_view && (press || handled)) {
        const QPointF local = event->position() - QPointF(m_view->pos());
        QMouseEvent copy(event->type(), local, local, event->globalPosition(), event->button(), event->buttons(),
                         event->modifiers(), event->pointingDevice());
        QCoreApplication::sendEvent(m_view, &copy);
        handled = true;
    }
    if (press)
        DockMagnifiedClickRouter::capturedView() = nullptr;
    if (release && event->buttons() == Qt::NoButton)
        pressedView() = nullptr;
    return handled;
}

void DockPanelWidget::backingScaleChanged()
{
    if (!m_view || !m_window || !m_window->windowHandle())
        return;
    // A panel moved to a monitor of another scale draws crisp again.
    m_view->backingPropertiesChanged(m_window->windowHandle()->devicePixelRatio());
}

DockPanelWidget::~DockPanelWidget()
{
    if (m_window && m_window->windowHandle() && m_routing)
        m_window->windowHandle()->removeEventFilter(m_routing.get());
    // The view holds the magnifier: it goes first.
    delete m_view;
    m_view = nullptr;
    m_window.reset();
}

DockPanelWindowFactory DockPanelWidget::factory(Dependencies dependencies)
{
    return [dependencies = std::move(dependencies)]() -> std::unique_ptr<DockPanelWindow> {
        return std::make_unique<DockPanelWidget>(dependencies);
    };
}

void DockPanelWidget::keyStateChanged()
{
    const bool key = isKey();
    // Off the keyboard the panel keeps no focused control, so a later click
    // on anything but a text control never makes it key again.
    if (!key && m_window) {
        if (QWidget* focused = m_window->focusWidget())
            focused->clearFocus();
    }
    emit keyChanged(key);
}

QWidget* DockPanelWidget::widget() const { return m_window.get(); }

void DockPanelWidget::setFrame(const Rect& frame)
{
    m_frame = frame;
    if (!m_window)
        return;
    // The one place screen coordinates become Qt's.
    const QRectF qt = (m_deps.coordinates ? m_deps.coordinates() : DesktopCoordinates{}).toQt(frame);
    const QRect geometry(int(std::floor(qt.x())), int(std::floor(qt.y())), int(std::ceil(qt.width())),
                         int(std::ceil(qt.height())));
    m_window->setGeometry(geometry);
    if (m_view) {
        m_view->resize(geometry.size());
        placeAnchor();
    }
    if (m_host) {
        m_host->setGeometry(QRect(QPoint(0, 0), geometry.size()));
        placeSurface();
    }
}

bool DockPanelWidget::isVisible() const { return m_window && m_window->isVisible(); }

void DockPanelWidget::orderFront()
{
    if (!m_window)
        return;
    // A hidden panel was withdrawn: the window manager hears again what it is.
    const bool mapping = !m_window->isVisible();
    if (mapping)
        m_deps.panelWindows.willShow(m_window->windowHandle());
    m_window->show();
    if (mapping)
        m_deps.panelWindows.didShow(m_window->windowHandle());
    m_window->raise();
}

void DockPanelWidget::orderOut()
{
    if (m_window)
        m_window->hide();
}

void DockPanelWidget::setAlpha(double alpha)
{
    if (m_window)
        m_window->setWindowOpacity(alpha);
}

void DockPanelWidget::setDarkAppearance(bool dark)
{
    m_dark = dark;
    if (m_host && m_host->dark != dark) {
        m_host->dark = dark;
        m_host->update();
    }
}

bool DockPanelWidget::isKey() const { return m_window && KeyboardFocusBroker::isKey(m_window->windowHandle()); }

void DockPanelWidget::resignKey()
{
    if (!m_window)
        return;
    if (QWidget* focused = m_window->focusWidget())
        focused->clearFocus();
    m_deps.keyboardFocus.resignKey(m_window->windowHandle());
}

void DockPanelWidget::clearBackground()
{
    if (m_host)
        m_host->update();
}

void DockPanelWidget::setContent(const DockPanelContent& content, bool animated)
{
    Q_UNUSED(animated);
    if (!m_window)
        return;
    if (hostsView()) {
        if (!m_view)
            createView(content);
        m_content = content;
        m_hasContent = true;
        m_view->resize(m_window->size());
        m_view->setContent(content);
        placeAnchor();
        return;
    }
    if (!m_host) {
        m_host = new DockPanelHost(m_window.get());
        m_host->hover = m_hover;
        m_host->setGeometry(QRect(QPoint(0, 0), m_window->size()));
        m_anchor = new DockSurfaceAnchor(m_deps.coordinates, m_host);
        m_anchor->changed = [this](const Rect& frame) { emit surfaceFrameChanged(frame); };
        m_slideLayer = new DockSlideLayer(m_deps.frameClocks ? m_deps.frameClocks() : makeTimerFrameClock(), this);
        QPointer<DockPanelHost> host(m_host);
        DockSlideLayer* layer = m_slideLayer;
        // The slide moves only what is drawn; the anchor stays where the
        // surface rests, so whoever asks where the dock is (the overlap
        // monitor above all) sees the same frame while it is hidden.
        connect(layer, &DockSlideLayer::translationChanged, this, [host, layer] {
            if (!host)
                return;
            host->translation = layer->qtTranslation();
            host->update();
        });
        m_host->show();
        m_hasContent = true;
        m_content = content;
        m_host->dark = content.dark;
        placeSurface();
        return;
    }
    if (m_content != content) {
        m_content = content;
        m_host->dark = content.dark;
        placeSurface();
    }
    m_host->setGeometry(QRect(QPoint(0, 0), m_window->size()));
}

QRectF DockPanelWidget::surfaceRect() const
{
    if (m_view)
        return m_view->shelfRect();
    return m_host ? m_host->surface : QRectF();
}

void DockPanelWidget::createView(const DockPanelContent& content)
{
    Q_UNUSED(content);
    FrameClockFactory clocks = m_deps.frameClocks ? m_deps.frameClocks : FrameClockFactory(&makeTimerFrameClock);
    m_magnifier = std::make_unique<DockMagnifier>(clocks());
    if (!m_hover)
        m_hover = new DockHoverRouter(this);
    const std::function<DesktopCoordinates()> coordinates = m_deps.coordinates;
    const DockViewHosting& hosting = *m_deps.hosting;
    DockView::Services services{*hosting.store, *m_interaction, *m_magnifier, *m_hover, *hosting.scheduler,
        *hosting.images, hosting.appearance, clocks, hosting.showSettings,
        [coordinates] {
            return (coordinates ? coordinates() : DesktopCoordinates{}).toScreen(QPointF(QCursor::pos()));
        },
        coordinates, hosting.showApplicationsSettings, &m_deps.keyboardFocus, hosting.cardEvents,
        hosting.cardScreen, hosting.dragSessions, hosting.workspace, hosting.globalEvents, hosting.alerts,
        hosting.announceAlert, hosting.quit, hosting.ownPid, hosting.minimizer, hosting.previews};
    m_view = new DockView(std::move(services), m_window.get());
    m_view->setGeometry(QRect(QPoint(0, 0), m_window->size()));
    // The anchor is the view's sibling: the slide moves only what is drawn and
    // the anchor stays where the surface rests, so whoever asks where the dock
    // is (the overlap monitor above all) sees the same frame while it is hidden.
    m_anchor = new DockSurfaceAnchor(m_deps.coordinates, m_window.get());
    m_anchor->changed = [this](const Rect& frame) { emit surfaceFrameChanged(frame); };
    connect(m_view, &DockView::shelfChanged, this, [this] { placeAnchor(); });
    m_slideLayer = new DockSlideLayer(clocks(), this);
    QPointer<DockView> view(m_view);
    DockSlideLayer* layer = m_slideLayer;
    connect(layer, &DockSlideLayer::translationChanged, this, [view, layer] {
        if (view)
            view->move(layer->qtTranslation().toPoint());
    });
    // The panel's router and interaction state may go before this window.
    auto dropView = [this] {
        delete m_view;
        m_view = nullptr;
        delete m_anchor;
        m_anchor = nullptr;
    };
    connect(m_hover, &QObject::destroyed, this, dropView);
    connect(m_interaction, &QObject::destroyed, this, dropView);
    m_view->show();
    backingScaleChanged();
}

void DockPanelWidget::placeAnchor()
{
    if (!m_view || !m_anchor)
        return;
    // The view rests at the window's origin, so its coordinates are the window's.
    m_anchor->setGeometry(m_view->shelfRect().toAlignedRect());
    m_anchor->lower();
    m_anchor->show();
    m_anchor->publishScreenFrame();
}

void DockPanelWidget::placeSurface()
{
    if (!m_host)
        return;
    const QSizeF size(m_content.restingSize.width * m_content.fittingScale,
                      m_content.restingSize.height * m_content.fittingScale);
    const QSizeF area = m_host->size();
    QRectF surface(QPointF(), size);
    // The surface sits at the panel's screen edge, centred along it.
    switch (m_content.position) {
    case DockPosition::bottom: surface.moveTopLeft({(area.width() - size.width()) / 2, area.height() - size.height()}); break;
    case DockPosition::top: surface.moveTopLeft({(area.width() - size.width()) / 2, 0}); break;
    case DockPosition::left: surface.moveTopLeft({0, (area.height() - size.height()) / 2}); break;
    case DockPosition::right: surface.moveTopLeft({area.width() - size.width(), (area.height() - size.height()) / 2}); break;
    }
    m_host->surface = surface;
    if (m_anchor) {
        m_anchor->setGeometry(QRectF(surface.topLeft(), size).toAlignedRect());
        m_anchor->publishScreenFrame();
    }
    m_host->update();
}

DockSlideLayer* DockPanelWidget::slideLayer() { return m_slideLayer; }

void DockPanelWidget::setInteractionState(DockInteractionState* state) { m_interaction = state; }

void DockPanelWidget::setHoverRouter(DockHoverRouter* router)
{
    m_hover = router;
    if (m_host)
        m_host->hover = router;
}

void DockPanelWidget::close()
{
    m_view = nullptr;
    m_slideLayer = nullptr;
    m_anchor = nullptr;
    m_host = nullptr;
    if (m_window) {
        m_window->hide();
        m_window.reset();
    }
    m_hasContent = false;
}

} // namespace morvick

namespace morvick {

bool DockPanelWidget::hostsView() const { return m_deps.hosting && m_deps.hosting->store && m_interaction; }

} // namespace morvick
