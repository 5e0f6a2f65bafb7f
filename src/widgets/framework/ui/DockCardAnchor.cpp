/*
 * Shows one card beside a tile in a window of its own, sizes it to its content and decides when it
 * closes. setPresented() builds the content at once, presentPendingCard() waits for a tile with a
 * size, presentCard() measures, places and shows, and didShow() a turn later lets size changes
 * through. Layout requests then flow through contentDidMeasure() to the resizer, whose steps come
 * back through place(). A shown card closes through finishClose(), which raises m_generation so
 * that work queued for it does nothing. The window is kept hidden for the next opening, while the
 * content is not.
 */
#include "widgets/framework/ui/DockCardAnchor.h"

#include "platform/KeyboardFocusBroker.h"
#include "platform/FloatingWindows.h"
#include "platform/WindowTranslucency.h"
#include "widgets/framework/DockCardEvents.h"
#include "widgets/framework/DockCardPlacement.h"
#include "widgets/framework/DockCardSizing.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace morvick {

// --- Environment ---

namespace {

// The environment of the card whose content is being built, before the
// content is in its window.
const DockCardEnvironment* buildingEnvironment = nullptr;

} // namespace

// The window's look wins; during a content factory call there is no window yet, so the look
// published by setPresented() answers. Outside both, the defaults apply.
DockCardEnvironment DockCardEnvironment::of(const QWidget* widget)
{
    if (const DockCardWindow* window = DockCardWindow::of(widget))
        return window->environment();
    return buildingEnvironment ? *buildingEnvironment : DockCardEnvironment {};
}

QColor DockCardEnvironment::primary() const
{
    return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f);
}

QColor DockCardEnvironment::secondary() const
{
    return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140);
}

QColor DockCardEnvironment::tertiary() const
{
    return dark ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 80);
}

QColor DockCardEnvironment::wash(double opacity) const
{
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// --- Window ---

DockCardWindow::DockCardWindow(DockCardAnchor* anchor)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
    , m_anchor(anchor)
{
    // The corners outside the rounded surface stay see-through, and showing the card does not take
    // activation from the window in use.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("DockCardWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The surface shows through the scroll area and the content alike.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    // The native window exists from here on, for the keyboard-focus broker.
    FloatingWindows::shared().adopt(this, FloatingWindows::Role::utility);
    WindowTranslucency::shared().watch(
        this, {},
        [this] { return WindowTranslucency::roundedRegion(QRectF(rect()), DockCardAnchor::cornerRadius); },
        [this] { return DockColors::tileFill(m_environment.dark, m_environment.style); });
    setEnvironment({});
}

DockCardWindow::~DockCardWindow() = default;

void DockCardWindow::setEnvironment(const DockCardEnvironment& environment)
{
    m_environment = environment;
    QPalette palette = this->palette();
    const QColor text = environment.primary();
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        palette.setColor(role, text);
    palette.setColor(QPalette::PlaceholderText, environment.secondary());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Highlight, environment.accent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(palette);
    update();
}

DockCardWindow* DockCardWindow::of(const QWidget* widget)
{
    // Starts at the widget itself and walks up, so it also works for the window; content not yet
    // put in a window finds none, and so does a null widget.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (auto* window = qobject_cast<DockCardWindow*>(const_cast<QWidget*>(at)))
            return window;
    return nullptr;
}

void DockCardWindow::dismiss(const QWidget* widget)
{
    if (DockCardWindow* window = of(widget); window && window->m_anchor)
        window->m_anchor->dismissCard();
}

void DockCardWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DockCardAnchor::cornerRadius;
    // Half a unit in on each side, so the 1-wide outline centred on the path falls on whole units
    // inside the window instead of being cut in half at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // No blur behind windows here, and text behind a see-through card would
    // show through its own: the surface colour, opaque.
    QColor fill = DockColors::tileFill(m_environment.dark, m_environment.style);
    fill.setAlphaF(1.0f);
    painter.fillPath(path, fill);
    painter.setPen(QPen(m_environment.dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);
}

// --- Presenter ---

DockCardAnchor::DockCardAnchor(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // The scheduler is the one dependency that is used without a check; the others may be left
    // out.
    Q_ASSERT(m_deps.scheduler);
    FrameClockFactory clocks
        = m_deps.frameClocks ? m_deps.frameClocks : FrameClockFactory(&makeTimerFrameClock);
    m_resizer = std::make_unique<DockCardResizer>(clocks());
    // Remembered so the signal goes out only when the combined answer changes, not on each change
    // of the interaction state.
    m_animationsAllowed = animationsAllowed();
    if (m_deps.interaction) {
        connect(m_deps.interaction, &Observable::changed, this, [this] {
            const bool allowed = animationsAllowed();
            if (allowed == m_animationsAllowed)
                return;
            m_animationsAllowed = allowed;
            emit animationsAllowedChanged();
        });
    }
    m_resizer->currentSize = [this] {
        return m_window ? Size { double(m_window->width()), double(m_window->height()) } : Size {};
    };
    // Resize steps pass through place(), so the card is laid against its tile again at each size
    // instead of growing from one fixed corner.
    m_resizer->applySize = [this](const Size& size) { setCardContentSize(size); };
    m_resizer->backingScale = [this] {
        return m_window && m_window->windowHandle() ? m_window->windowHandle()->devicePixelRatio()
                                                    : DockCardSizing::fallbackBackingScale;
    };
}

DockCardAnchor::~DockCardAnchor()
{
    // Taking the anchor away closes its card.
    m_pending.reset();
    if (m_tracking || m_content)
        dismissCard();
    m_requested = false;
    if (DockCardWindow* window = m_window) {
        // Nothing of the window reaches this anchor while it goes.
        window->removeEventFilter(this);
        window->scrollArea()->viewport()->removeEventFilter(this);
        m_window = nullptr;
        delete window;
    }
}

DesktopCoordinates DockCardAnchor::coordinates() const
{
    return m_deps.coordinates ? m_deps.coordinates() : DesktopCoordinates {};
}

Point DockCardAnchor::pointer() const
{
    if (m_deps.pointer)
        return m_deps.pointer();
    return coordinates().toScreen(QPointF(QCursor::pos()));
}

std::optional<Rect> DockCardAnchor::usableScreen(const Rect& anchor) const
{
    if (m_deps.usableScreen)
        return m_deps.usableScreen(anchor);
    const DesktopCoordinates map = coordinates();
    const QPointF centre = map.toQt(Point { anchor.midX(), anchor.midY() });
    QScreen* screen = QGuiApplication::screenAt(centre.toPoint());
    if (!screen)
        return std::nullopt;
    return map.toScreen(QRectF(screen->availableGeometry()));
}

bool DockCardAnchor::animationsAllowed() const
{
    const bool reduceMotion = m_deps.reduceMotion && m_deps.reduceMotion();
    const bool enabled = !m_deps.interaction || m_deps.interaction->animationsEnabled();
    return enabled && !reduceMotion;
}

void DockCardAnchor::setPosition(DockPosition position)
{
    if (position == m_position)
        return;
    m_position = position;
    if (m_tracking)
        reposition();
}

void DockCardAnchor::setEnvironment(const DockCardEnvironment& environment)
{
    if (environment == m_environment)
        return;
    m_environment = environment;
    if (m_window)
        m_window->setEnvironment(environment);
}

void DockCardAnchor::setClosesOnPointerExit(bool closes)
{
    if (closes == m_closesOnPointerExit)
        return;
    m_closesOnPointerExit = closes;
    if (!closes)
        m_exitClose.cancel();
    checkPointerExit();
}

void DockCardAnchor::setPresented(bool presented)
{
    if (presented == m_requested)
        return;
    m_requested = presented;
    QPointer<DockCardAnchor> self(this);
    if (presented) {
        // Built now, in the card's look, and shown once the tile has a size.
        const DockCardEnvironment* outer = buildingEnvironment;
        // DockCardEnvironment::of() answers from here while the factory runs, as the new widgets
        // have no window. The earlier value is put back afterwards, so a factory that presents
        // another card inside itself keeps its own look.
        buildingEnvironment = &m_environment;
        m_pending.reset(content ? content() : nullptr);
        buildingEnvironment = outer;
        // A non-null m_pending is what marks a card as waiting, so a missing factory or a null
        // result becomes an empty widget.
        if (!m_pending)
            m_pending = std::make_unique<QWidget>();
        m_deps.scheduler->after(this, 0, [self] {
            if (self)
                self->presentPendingCard();
        });
        return;
    }
    // Checked again a turn later: a request withdrawn and renewed within one turn leaves an open
    // card open.
    m_deps.scheduler->after(this, 0, [self] {
        if (self && !self->m_requested)
            self->dismissCard();
    });
}

void DockCardAnchor::anchorChanged()
{
    if (m_pending)
        presentPendingCard();
    else if (m_tracking)
        reposition();
}

void DockCardAnchor::presentPendingCard()
{
    // Until the tile reports a rectangle with a size, the content stays in m_pending and
    // anchorChanged() tries again.
    if (!m_pending || !m_requested || !m_deps.anchorRect)
        return;
    const std::optional<Rect> anchor = m_deps.anchorRect();
    if (!anchor || anchor->isEmpty())
        return;
    presentCard(std::move(m_pending));
}

Size DockCardAnchor::measure() const
{
    if (!m_content)
        return {};
    // Brings a pending layout up to date first, or the hints could be those of the old content.
    if (QLayout* layout = m_content->layout())
        layout->activate();
    // The hint is raised to the minimums and then cut to the maximum, so a fixed width wins: a
    // hint of 260 with the width fixed at 300 measures 300. Height for width comes last because it
    // needs that final width.
    QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    hint = hint.expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    if (m_content->hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), m_content->heightForWidth(hint.width())));
    return { double(hint.width()), double(hint.height()) };
}

bool DockCardAnchor::overflows() const
{
    return m_content && m_maximumHeight && measure().height > *m_maximumHeight;
}

void DockCardAnchor::presentCard(std::unique_ptr<QWidget> content)
{
    // An open card is kept: it only moves, and the content passed in is deleted on return.
    if (m_tracking) {
        reposition();
        return;
    }
    // Made once and reused, because closing only hides it. The filters and the focus watch are
    // therefore set up here and not on each opening.
    if (!m_window) {
        m_window = new DockCardWindow(this);
        m_window->installEventFilter(this);
        m_window->scrollArea()->viewport()->installEventFilter(this);
        if (m_deps.keyboardFocus)
            m_deps.keyboardFocus->watch(m_window->windowHandle());
        QPointer<DockCardWindow> window(m_window);
        connect(m_window->windowHandle(), &QWindow::activeChanged, this, [window] {
            // Off the keyboard the card keeps no focused control, so a later
            // click elsewhere in it never brings the keyboard back.
            if (window && !window->isActiveWindow())
                if (QWidget* focused = window->focusWidget())
                    focused->clearFocus();
        });
    }
    m_window->setEnvironment(m_environment);
    delete m_presentation;
    m_presentation = new DockCardPresentationState(this);

    // The content decides its size; a card taller than the screen allows scrolls.
    m_content = content.release();
    // setWidget() below makes the scroll area the owner, which is why the unique pointer has given
    // the content up; releaseContent() takes it back.
    m_content->installEventFilter(this);
    m_window->scrollArea()->setWidget(m_content);
    m_content->setAutoFillBackground(false); // the scroll area turned it on
    const std::optional<Rect> anchor = m_deps.anchorRect ? m_deps.anchorRect() : std::nullopt;
    const std::optional<Rect> screen = anchor ? usableScreen(*anchor) : std::nullopt;
    m_maximumHeight = DockCardSizing::maximumHeight(screen ? std::optional(screen->height) : std::nullopt);
    const Size fitting = measure();
    // At least 1 by 1 and no taller than the limit: content of 320 by 900 under a limit of 700
    // opens at 320 by 700 and scrolls.
    const Size size { std::max(fitting.width, 1.0), std::clamp(fitting.height, 1.0, *m_maximumHeight) };
    m_measuredSize = size;
    m_window->resize(int(std::ceil(size.width)), int(std::ceil(size.height)));

    // Raised before the window appears. finishClose() lowers it only for a tracked card, so the
    // branch for a failed show has to lower it itself.
    if (m_deps.interaction)
        m_deps.interaction->setPopoverDepth(m_deps.interaction->popoverDepth() + 1);
    // Placed while still hidden, so the card does not first appear somewhere else.
    place(size);
    const bool shown
        = m_deps.showWindow ? m_deps.showWindow(m_window) : (m_window->show(), m_window->isVisible());
    if (!shown) {
        // Undone as a closed card would be: nothing stays measured or held.
        if (m_deps.interaction)
            m_deps.interaction->setPopoverDepth(std::max(0, m_deps.interaction->popoverDepth() - 1));
        m_window->hide();
        releaseContent();
        ++m_generation;
        m_requested = false;
        if (dismissed)
            dismissed();
        return;
    }
    m_tracking = true;
    if (onOpen)
        onOpen();
    arm();
    QPointer<DockCardAnchor> self(this);
    const int generation = m_generation;
    // The generation tells this opening from a later one, so a card closed and opened again within
    // the turn gets only its own didShow().
    m_deps.scheduler->after(this, 0, [self, generation] {
        if (self && self->m_generation == generation && self->m_tracking)
            self->didShow();
    });
}

void DockCardAnchor::didShow()
{
    reposition();
    // Measurements taken during the opening only updated m_measuredSize, as scheduleResize() holds
    // back until m_finishedOpening; the latest one is applied here.
    applyMeasuredSize(true);
    m_finishedOpening = true;
    if (m_presentation)
        m_presentation->setReady(true);
}

void DockCardAnchor::place(const Size& size)
{
    if (!m_window || !m_deps.anchorRect)
        return;
    const std::optional<Rect> anchor = m_deps.anchorRect();
    if (!anchor)
        return;
    const Rect frame = DockCardPlacement::cardFrame(size, *anchor, m_position, usableScreen(*anchor));
    const QRectF qt = coordinates().toQt(frame);
    // Position is rounded to the nearest pixel but size is rounded up, so the content is not cut:
    // 300.2 wide becomes 301. An unchanged geometry is not set again.
    const QRect geometry(int(std::lround(qt.x())), int(std::lround(qt.y())), int(std::ceil(size.width)),
        int(std::ceil(size.height)));
    if (m_window->geometry() != geometry)
        m_window->setGeometry(geometry);
}

void DockCardAnchor::reposition()
{
    if (!m_tracking || !m_window)
        return;
    place({ double(m_window->width()), double(m_window->height()) });
    // Moving the card can leave a resting pointer outside it, so the exit rule is tested here too.
    checkPointerExit();
}

void DockCardAnchor::setCardContentSize(const Size& size)
{
    if (!m_window)
        return;
    place(size);
}

std::optional<Rect> DockCardAnchor::cardFrame() const
{
    if (!m_tracking || !m_window)
        return std::nullopt;
    return coordinates().toScreen(QRectF(m_window->geometry()));
}

void DockCardAnchor::contentDidMeasure()
{
    if (!m_content)
        return;
    Size size = measure();
    if (!DockCardSizing::isUsable(size))
        return;
    if (m_maximumHeight)
        size.height = std::min(size.height, *m_maximumHeight);
    // Compared after the cap, so content growing past the limit causes no resize. It also ends the
    // cycle in which a resize asks for a layout, which measures the same size again.
    if (m_measuredSize == size)
        return;
    m_measuredSize = size;
    scheduleResize();
}

void DockCardAnchor::scheduleResize()
{
    if (!m_tracking || !m_finishedOpening || m_resizeScheduled)
        return;
    m_resizeScheduled = true;
    QPointer<DockCardAnchor> self(this);
    const int generation = m_generation;
    m_deps.scheduler->after(this, 0, [self, generation] {
        // A stale call leaves m_resizeScheduled alone: releaseContent() has cleared it, and it may
        // by now belong to a newer card.
        if (!self || self->m_generation != generation)
            return;
        self->m_resizeScheduled = false;
        self->applyMeasuredSize(true);
    });
}

void DockCardAnchor::applyMeasuredSize(bool animated)
{
    if (!m_tracking || !m_window || !m_content || !m_measuredSize)
        return;
    m_resizer->resize(*m_measuredSize, animated && animationsAllowed());
}

void DockCardAnchor::releaseContent()
{
    m_resizer->reset();
    m_measuredSize.reset();
    m_maximumHeight.reset();
    m_finishedOpening = false;
    m_resizeScheduled = false;
    // The scroll area gives up ownership, and deletion waits for the event loop, since the close
    // may have been asked for by a handler inside the content, as in
    // DockApplicationCard::openApplication().
    if (m_window && m_window->scrollArea()->widget())
        m_window->scrollArea()->takeWidget();
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = nullptr;
}

// --- Closing rules ---

void DockCardAnchor::arm()
{
    checkPointerExit();
    // A card the user opened by a click takes the keyboard while it is open,
    // so Escape and its controls reach it; a hover card never does.
    if (!m_closesOnPointerExit && m_deps.keyboardFocus && m_window)
        m_deps.keyboardFocus->makeKey(m_window->windowHandle());
    // Our own clicks and keys, anywhere in the program.
    qApp->installEventFilter(this);
    // finishClose() removes the application filter only while this is set, and eventFilter()
    // ignores window presses and keys without it.
    m_filtering = true;
    if (DockCardEvents* events = m_deps.events) {
        QPointer<DockCardAnchor> self(this);
        Scheduler* scheduler = m_deps.scheduler;
        // The two signals using this close the card a turn later, outside the signal; the native
        // alert handler below closes it straight away.
        auto later = [self, scheduler] {
            scheduler->after(self, 0, [self] {
                if (self)
                    self->dismissCard();
            });
        };
        m_observers << connect(events, &DockCardEvents::clickedInOtherProgram, this, later);
        m_observers << connect(events, &DockCardEvents::otherApplicationActivated, this, later);
        m_observers << connect(events, &DockCardEvents::willPresentNativeAlert, this, [self] {
            if (self)
                self->dismissCard();
        });
    }
}

bool DockCardAnchor::pointerIsInsideCard() const
{
    std::optional<Rect> tile = m_deps.anchorRect ? m_deps.anchorRect() : std::nullopt;
    return DockCardPlacement::pointerInside(pointer(), cardFrame(), tile);
}

void DockCardAnchor::checkPointerExit()
{
    if (!m_tracking || !m_closesOnPointerExit || m_pinned)
        return;
    if (pointerIsInsideCard()) {
        m_exitClose.cancel();
        return;
    }
    // A delay already running is left to run, so repeated checks outside the card do not push the
    // close further away. Coming back inside cancels it.
    if (m_exitClose.isActive())
        return;
    QPointer<DockCardAnchor> self(this);
    // The conditions are tested again when the delay ends, since a pin, a mode change or the
    // pointer's return may have come in between.
    m_exitClose.replace(m_deps.scheduler->after(this, exitCloseDelay, [self] {
        if (!self || !self->m_tracking || !self->m_closesOnPointerExit || self->m_pinned)
            return;
        if (self->pointerIsInsideCard())
            return;
        if (self->m_deps.interaction && self->m_deps.interaction->menuIsPresented())
            return; // a dock menu covers it: the card stays
        self->dismissCard();
    }));
}

void DockCardAnchor::pinCard()
{
    if (m_pinned)
        return;
    // Pinned by a click or key in the card, it no longer closes when the pointer leaves;
    // finishClose() clears the pin. The interaction state hears of the pinning only for hover
    // cards.
    m_pinned = true;
    if (m_closesOnPointerExit && m_deps.interaction)
        m_deps.interaction->setHoverCardPinned(true);
    m_exitClose.cancel();
}

bool DockCardAnchor::eventFilter(QObject* watched, QEvent* event)
{
    // One filter serves the content, the window, the viewport and, while a card is open, the whole
    // application. A layout request of the content can therefore pass here twice; the second
    // measures the same size and ends in contentDidMeasure().
    const bool viewport = m_window && watched == m_window->scrollArea()->viewport();
    if ((watched == m_content || viewport) && event->type() == QEvent::LayoutRequest) {
        // The content's layout changed; measurements of one turn make one pass.
        contentDidMeasure();
        return false;
    }
    if (watched == m_window && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        checkPointerExit();
        return false;
    }
    // Only QWindow objects go on, so a press is judged for its window and not again for each
    // widget it reaches. handleLocalEvent() relies on this for its cast.
    if (m_filtering && watched->isWindowType())
        return handleLocalEvent(watched, event);
    return false;
}

bool DockCardAnchor::handleLocalEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return false;
    QWindow* window = static_cast<QWindow*>(watched);
    QWindow* cardWindow = m_window ? m_window->windowHandle() : nullptr;
    if (type == QEvent::KeyPress) {
        // A dock menu open over the card takes its own keys first.
        if (m_deps.interaction && m_deps.interaction->menuIsPresented())
            return false;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            dismissCard();
            return true; // consumed
        }
        // Typing in the card counts as use and keeps it from closing on pointer exit; the key
        // itself goes on to its control.
        if (window == cardWindow)
            pinCard();
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return false;
    if (m_deps.interaction && m_deps.interaction->menuIsPresented())
        return false;
    if (window == cardWindow) {
        pinCard();
        return false;
    }
    if (keepsOpenFor && keepsOpenFor(window))
        return false;
    QWindow* anchorWindow = m_deps.anchorWindow ? m_deps.anchorWindow() : nullptr;
    // Closing does not consume the click, so it still does its work in the window it hit.
    if (!anchorWindow || window != anchorWindow) {
        dismissCard();
        return false;
    }
    // A click on the tile itself is left to the tile.
    const std::optional<Rect> tile = m_deps.anchorRect ? m_deps.anchorRect() : std::nullopt;
    const Point at = coordinates().toScreen(mouse->globalPosition());
    // In the tile's own window, a press outside the tile closes the card, and so does one when the
    // tile reports no rectangle. The edges count as inside.
    if (!tile
        || !(at.x >= tile->minX() && at.x <= tile->maxX() && at.y >= tile->minY() && at.y <= tile->maxY()))
        dismissCard();
    return false;
}

void DockCardAnchor::dismissCard()
{
    m_pending.reset();
    // While the window still holds the keyboard, so it can be handed back.
    if (m_tracking && m_deps.keyboardFocus && m_window)
        m_deps.keyboardFocus->resignKey(m_window->windowHandle());
    if (m_window && m_window->isVisible())
        m_window->hide();
    finishClose();
}

void DockCardAnchor::finishClose()
{
    // Makes the queued didShow() and resize calls of this card do nothing.
    ++m_generation;
    if (m_pinned && m_deps.interaction)
        m_deps.interaction->setHoverCardPinned(false);
    m_pinned = false;
    m_exitClose.cancel();
    releaseContent();
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    if (m_tracking) {
        // Cleared before the callbacks, so one that closes the card again does not lower the
        // popover depth a second time.
        m_tracking = false;
        if (m_deps.interaction) {
            m_deps.interaction->setPopoverDepth(std::max(0, m_deps.interaction->popoverDepth() - 1));
            if (m_deps.interaction->releaseKeyboardFocus)
                m_deps.interaction->releaseKeyboardFocus();
        }
        // The keyboard goes back to the window that had it.
        if (m_deps.keyboardFocus && m_window)
            m_deps.keyboardFocus->resignKey(m_window->windowHandle());
        if (onClose)
            onClose();
        if (m_deps.events && m_deps.events->relieveMemory)
            m_deps.events->relieveMemory();
    }
    // The card closed while its owner still asks for it, for example on Escape. The owner is told
    // a turn later, unless it has withdrawn the request or a new card is waiting or open by then.
    if (m_requested) {
        QPointer<DockCardAnchor> self(this);
        m_deps.scheduler->after(this, 0, [self] {
            if (!self || !self->m_requested || self->m_tracking || self->m_pending)
                return;
            self->m_requested = false;
            if (self->dismissed)
                self->dismissed();
        });
    }
}

// --- A plain list body ---

DockCardList::DockCardList(const QString& title, const QList<Row>& rows, const QString& emptyText, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    heading->setFont(font);
    layout->addWidget(heading);
    if (rows.isEmpty() && !emptyText.isEmpty()) {
        auto* empty = new QLabel(emptyText, this);
        empty->setTextFormat(Qt::PlainText);
        empty->setEnabled(false);
        layout->addWidget(empty);
    }
    for (const Row& row : rows) {
        auto* button = new QToolButton(this);
        // Outside text, never a mnemonic: an ampersand stays an ampersand.
        button->setText(QString(row.text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setIcon(row.icon);
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The action is copied, so the button does not depend on the caller's list; a row without
        // one does nothing when clicked.
        QObject::connect(button, &QToolButton::clicked, this, [action = row.action] {
            if (action)
                action();
        });
        layout->addWidget(button);
    }
    // DockCardAnchor::measure() honours this minimum, so a list of short rows still opens at least
    // 220 wide.
    setMinimumWidth(220);
}

} // namespace morvick
