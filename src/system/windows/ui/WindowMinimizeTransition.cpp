/*
 * Plays a window flying into its tile on a click-through overlay that covers one screen. A run
 * works out the flight, gets a picture, shows the overlay, has the window minimised unless it
 * already is, and starts a timer that ends the run, with an animation unless motion is reduced.
 * Outcomes are reported through finish, which tears everything down first; cancel tears down
 * without reporting. The order of overlay and minimise depends on whether the screen is
 * composited.
 */
#include "system/windows/ui/WindowMinimizeTransition.h"

#include "platform/Accessibility.h"
#include "platform/Screens.h"
#include "platform/WindowCapture.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>

namespace morvick {

// --- Overlay ---

WindowMinimizeOverlay::WindowMinimizeOverlay(const QImage& background, const QImage& picture, const QRectF& from,
                                             const QRectF& to)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
                  | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_background(background)
    , m_picture(picture)
    , m_from(from)
    , m_to(to)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only an overlay without a background image is see-through. Qt needs this attribute set
    // before the widget is first shown.
    if (m_background.isNull())
        setAttribute(Qt::WA_TranslucentBackground);
}

void WindowMinimizeOverlay::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void WindowMinimizeOverlay::hidePicture()
{
    m_pictureHidden = true;
    update();
}

QRectF WindowMinimizeOverlay::pictureRect() const
{
    // Centre and size move linearly with progress, since the easing is already in the value.
    // Halfway from an 800 by 600 frame to a 64 by 64 tile, the picture is 432 by 332 and centred
    // midway.
    const double t = m_progress;
    const QPointF centre = m_from.center() + (m_to.center() - m_from.center()) * t;
    const QSizeF size(m_from.width() + (m_to.width() - m_from.width()) * t,
                      m_from.height() + (m_to.height() - m_from.height()) * t);
    QRectF rect(QPointF(), size);
    rect.moveCenter(centre);
    return rect;
}

double WindowMinimizeOverlay::pictureOpacity() const
{
    // Zero makes paintEvent skip the picture while it still draws the background. In the fade
    // below, progress 0.9 gives 1 - 0.15 / 0.25 = 0.4.
    if (m_pictureHidden)
        return 0;
    // Whole for three quarters of the way, then gone by the tile.
    return m_progress <= 0.75 ? 1.0 : std::max(0.0, 1.0 - (m_progress - 0.75) / 0.25);
}

void WindowMinimizeOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    if (pictureOpacity() <= 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(pictureOpacity());
    painter.drawImage(pictureRect(), m_picture);
}

// --- Transition ---

WindowMinimizeTransition::WindowMinimizeTransition(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

WindowMinimizeTransition::~WindowMinimizeTransition() { cancel(); }

// Does nothing harmful when no run is under way. The waiting callback is dropped without a call,
// so a run that is cancelled or replaced by a new one never reports an outcome.
void WindowMinimizeTransition::cancel()
{
    m_end.cancel();
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
        m_animation = nullptr;
    }
    delete m_overlay.data();
    m_done = {};
}

void WindowMinimizeTransition::finish(MinimizeOutcome outcome)
{
    // Taken out first because cancel clears m_done, and called last so that the callback finds the
    // old run gone and may start another.
    std::function<void(MinimizeOutcome)> done = std::move(m_done);
    cancel();
    if (done)
        done(outcome);
}

std::optional<WindowMinimizeTransition::Flight> WindowMinimizeTransition::flightOf(const MinimizeRequest& request) const
{
    // The window's screen: the one holding most of it.
    const double primaryHeight = m_deps.screens.primaryHeight();
    std::optional<ScreenInfo> screen;
    double bestArea = 0;
    for (const ScreenInfo& candidate : m_deps.screens.screens()) {
        const Rect server = Rect::fromQRectF(flippedRect(candidate.frame, primaryHeight));
        const double area = server.intersected(request.frame).area();
        // Starting from zero with a strict comparison, a window that touches no screen gets no
        // flight, and on a tie the first screen listed wins.
        if (area > bestArea) {
            bestArea = area;
            screen = candidate;
        }
    }
    if (!screen)
        return std::nullopt;
    const std::optional<Rect> tile = m_deps.tileFrame ? m_deps.tileFrame(request.bundleIdentifier, screen->displayNumber)
                                                      : std::nullopt;
    // The tile is tested in the same unflipped coordinates as the screen's frame. One that lies
    // off this screen would draw the picture out of the overlay's sight.
    if (!tile || !tile->intersects(Rect::fromQRectF(screen->frame)))
        return std::nullopt;
    // In the overlay's own coordinates: the screen's top-left is its origin.
    const Rect screenServer = Rect::fromQRectF(flippedRect(screen->frame, primaryHeight));
    const Rect tileServer = Rect::fromQRectF(flippedRect(QRectF(tile->x, tile->y, tile->width, tile->height),
                                                         primaryHeight));
    Flight flight;
    flight.scale = screen->backingScaleFactor;
    // For example, a window at x 1500 on a screen that starts at x 1440 gets x 60.
    flight.from = QRectF(request.frame.x - screenServer.x, request.frame.y - screenServer.y, request.frame.width,
                         request.frame.height);
    flight.to = QRectF(tileServer.x - screenServer.x, tileServer.y - screenServer.y, tileServer.width,
                       tileServer.height);
    flight.screen = m_deps.screens.coordinates().toQt(Rect::fromQRectF(screen->frame));
    return flight;
}

QSize WindowMinimizeTransition::Flight::pixels() const
{
    // Image pixels, cut to whole numbers: 800 by 500 at scale 2 gives 1600 by 1000. A side under
    // one pixel makes the size empty.
    return QSize(int(from.width() * scale), int(from.height() * scale));
}

void WindowMinimizeTransition::showOverlay(const Flight& flight, const QImage& picture, bool withBackground)
{
    // Where the screen cannot show through the overlay, the overlay shows
    // the screen as it is once the window has gone.
    QImage background;
    if (withBackground)
        if (QScreen* qscreen = QGuiApplication::screenAt(flight.screen.center().toPoint()))
            background = qscreen
                             ->grabWindow(0, int(flight.screen.x()), int(flight.screen.y()), int(flight.screen.width()),
                                          int(flight.screen.height()))
                             .toImage();
    // The grab is finished before this overlay exists, so it cannot contain it. If no screen was
    // found, the background stays null and the overlay is translucent.
    m_overlay = new WindowMinimizeOverlay(background, picture, flight.from, flight.to);
    m_overlay->setGeometry(flight.screen.toRect());
    m_overlay->show();
}

void WindowMinimizeTransition::fly()
{
    if (m_deps.reduceMotion && m_deps.reduceMotion()) {
        // With reduced motion nothing flies, but the overlay still stands until the timer below
        // ends the run.
        m_overlay->hidePicture();
    } else {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(int(flightDuration * 1000));
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        QPointer<WindowMinimizeOverlay> overlay = m_overlay;
        connect(m_animation, &QVariantAnimation::valueChanged, this, [overlay](const QVariant& value) {
            if (overlay)
                overlay->setProgress(value.toDouble());
        });
        m_animation->start();
    }
    QPointer<WindowMinimizeTransition> self(this);
    // The timer ends the run, not the animation, so both branches above finish alike. The flight
    // takes 450 ms and the overlay goes at 600 ms, which leaves 150 ms after the picture has
    // landed.
    m_end.replace(m_deps.scheduler.after(this, overlayDuration, [self] {
        if (self)
            self->finish(MinimizeOutcome::finished);
    }));
}

QImage WindowMinimizeTransition::stillPicture(const MinimizeRequest& request, QSize pixels) const
{
    QImage picture = m_deps.capture.captureMinimizedWindow(request.windowNumber, pixels);
    if (!picture.isNull())
        return picture;
    // No picture was taken of it while it showed: its outline flies.
    picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size alone has undefined pixels, so it is cleared before the outline is
    // drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A width of 1600 gives a line of 8, an inset of 8 and corners of 32; below 400 the line stays
    // at 2. The inset keeps the whole stroke inside the picture.
    const double line = std::max(2.0, pixels.width() / 200.0);
    painter.setPen(QPen(QColor(255, 255, 255, 200), line));
    painter.setBrush(QColor(128, 128, 128, 90));
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(line, line, -line, -line), line * 4, line * 4);
    return picture;
}

void WindowMinimizeTransition::run(const MinimizeRequest& request, std::function<void(MinimizeOutcome)> done)
{
    // The callback is stored before the first check so that the early returns below can report
    // through finish. It may therefore be called before run returns.
    cancel();
    m_done = std::move(done);
    if (m_deps.gate.suspended())
        return finish(MinimizeOutcome::gaveUp);
    if (request.minimized) {
        // The window manager has minimised it already: its picture flies
        // over the screen as it now is.
        const std::optional<Flight> flight = flightOf(request);
        // The window is already minimised, so there is no plain minimise to fall back to and the
        // run just gives up.
        if (!flight || flight->pixels().isEmpty())
            return finish(MinimizeOutcome::gaveUp);
        showOverlay(*flight, stillPicture(request, flight->pixels()), !m_deps.capture.screenIsComposited());
        fly();
        return;
    }
    // The window's application is asked with the tap's short time-out: a hung
    // one makes the window go the plain way rather than hold the screen.
    (void)m_deps.accessibility.setMessagingTimeout(request.window, windowTimeout);

    const std::optional<Flight> flight = flightOf(request);
    if (!flight)
        return finish(MinimizeOutcome::fellBack);
    const AXResult<quint32> number = m_deps.accessibility.windowNumber(request.window);
    if (!number)
        return finish(MinimizeOutcome::fellBack);
    const QImage picture = m_deps.capture.captureWindow(*number, flight->pixels());
    if (picture.isNull())
        return finish(MinimizeOutcome::fellBack);

    // The calls above take time, so the conditions are checked again before anything is shown or
    // changed.
    if (m_deps.gate.suspended() || (m_deps.enabled && !m_deps.enabled())
        || !m_deps.workspace.runningApplication(request.pid))
        return finish(MinimizeOutcome::gaveUp);
    const AXResult<AXValue> minimized
        = m_deps.accessibility.copyAttributeValue(request.window, QString::fromLatin1(ax::minimized));
    if (!minimized || !minimized->flag())
        return finish(MinimizeOutcome::fellBack); // the gesture was taken: never lose it
    if (*minimized->flag())
        return finish(MinimizeOutcome::gaveUp);

    // When composited, the overlay goes up first, with the picture right over the window, so the
    // window goes away beneath it. Otherwise the overlay needs a grab of the screen without the
    // window, so the minimise request comes first.
    const bool composited = m_deps.capture.screenIsComposited();
    if (composited)
        showOverlay(*flight, picture, false);
    // On failure, finish also removes the overlay if it is already up.
    if (!m_deps.accessibility.setAttributeValue(request.window, QString::fromLatin1(ax::minimized), AXValue(true)))
        return finish(MinimizeOutcome::fellBack);
    if (!composited)
        showOverlay(*flight, picture, true);
    fly();
}

} // namespace morvick
