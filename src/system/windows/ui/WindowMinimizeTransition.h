#pragma once

#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "system/windows/DockWindowMinimizer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class QVariantAnimation;

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class Screens;
class WindowCapture;
class Workspace;

// The screen-covering panel of a transition: the screen behind (when it
// cannot show through) and the window's picture, which flies into the tile.
class WindowMinimizeOverlay final : public QWidget {
    Q_OBJECT
public:
    WindowMinimizeOverlay(const QImage& background, const QImage& picture, const QRectF& from, const QRectF& to);

    // 0 to 1 along the flight (eased); the picture shrinks into `to` and
    // fades over the last quarter.
    void setProgress(double progress);
    void hidePicture();
    QRectF pictureRect() const;
    double pictureOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
    QImage m_picture;
    QRectF m_from;
    QRectF m_to;
    double m_progress = 0;
    bool m_pictureHidden = false;
};

// Plays a window into its dock tile: captures it, covers its screen with the
// overlay, minimises the real window, and flies the picture into the tile in
// 0.45 s; the overlay goes after 0.6 s. Gives up when the situation changed
// meanwhile, and falls back to the plain minimise when a step cannot be done
// (also when the window's minimised state cannot be read, so the user's
// gesture is never lost). Main thread.
class WindowMinimizeTransition final : public QObject {
    Q_OBJECT
public:
    static constexpr double flightDuration = 0.45;
    static constexpr double overlayDuration = 0.6;
    // What each accessibility call on the window may wait.
    static constexpr double windowTimeout = DockWindowMinimizer::hitTestTimeout;

    struct Dependencies {
        Accessibility& accessibility;
        const WindowCapture& capture;
        const Screens& screens;
        const Workspace& workspace;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        // The tile's frame (screen coordinates) for an application on a display.
        std::function<std::optional<Rect>(const QString& bundleIdentifier, quint32 display)> tileFrame;
        std::function<bool()> enabled;
        std::function<bool()> reduceMotion;
    };

    explicit WindowMinimizeTransition(Dependencies dependencies, QObject* parent = nullptr);
    ~WindowMinimizeTransition() override;

    void run(const MinimizeRequest& request, std::function<void(MinimizeOutcome)> done);
    // Ends a running transition at once, leaving the window as it is.
    void cancel();
    WindowMinimizeOverlay* overlay() const { return m_overlay; }

private:
    // Where a window flies on its screen: from its frame to its tile, in the
    // overlay's coordinates, and the overlay's place in Qt's.
    struct Flight {
        QRectF from;
        QRectF to;
        QRectF screen;
        double scale = 1;
        QSize pixels() const;
    };
    std::optional<Flight> flightOf(const MinimizeRequest& request) const;
    void showOverlay(const Flight& flight, const QImage& picture, bool withBackground);
    void fly();
    // The picture of a window already minimised.
    QImage stillPicture(const MinimizeRequest& request, QSize pixels) const;
    void finish(MinimizeOutcome outcome);

    Dependencies m_deps;
    QPointer<WindowMinimizeOverlay> m_overlay;
    QVariantAnimation* m_animation = nullptr;
    ScopedTask m_end;
    std::function<void(MinimizeOutcome)> m_done;
};

} // namespace morvick
