#pragma once

#include "dock/interaction/DockAppFanGeometry.h"
#include "foundation/FrameClock.h"
#include "platform/Screens.h"

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWindow>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace morvick {

class DockInteractionState;
class GlobalEventMonitor;
class Images;
class KeyboardFocusBroker;
class Workspace;

// What a folder tile gives the fan it opens: the dock panel's window and
// where the folder tile is in it. The dock view keeps one while the folder is
// presented; the fan compares anchors by identity.
class DockAppFanAnchor final : public QObject {
    Q_OBJECT
public:
    DockAppFanAnchor(QPointer<QWindow> window, std::function<QRectF()> tileInWindow, QObject* parent = nullptr);
    DockAppFanAnchor() = delete;
    QWindow* window() const { return m_window; }
    QRectF tileInWindow() const { return m_tile ? m_tile() : QRectF(); }

private:
    QPointer<QWindow> m_window;
    std::function<QRectF()> m_tile;
};

// The content of an open app folder: the fan or grid laid out by
// DockAppFanGeometry, springing out of the tile and shrinking back into it,
// with the item under the pointer highlighted. Clicks on an item open its
// application (or edit the folder); a release on empty space closes the fan.
class DockAppFanView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const DockApplication&)> openApplication;
        std::function<void()> editFolder; // empty: no edit item
        std::function<void()> dismiss;
    };

    // `iconScale`: the backing scale of the screen the dock stands on.
    DockAppFanView(DockAppFanGeometry geometry, DockSurfaceStyle style, bool dark, bool animationsEnabled,
                   Actions actions, double iconScale, const Images* images, std::unique_ptr<FrameClock> clock,
                   QWidget* parent = nullptr);
    DockAppFanView() = delete;
    ~DockAppFanView() override;

    const DockAppFanGeometry& geometry() const { return m_geometry; }
    // One per clickable item: the applications, then the edit item.
    const QList<QRectF>& hitRects() const { return m_hitRects; }
    // Fan: icons of applications then the edit item; grid: icons, then the edit button.
    const QList<QRectF>& iconRects() const { return m_icons; }
    const QList<QRectF>& labelRects() const { return m_labels; }
    const QList<QImage>& iconImages() const { return m_iconImages; }
    std::optional<int> hovered() const { return m_hovered; }
    bool isAnimating() const;

    void prepareForOpening();
    void animateOpen();
    // Seconds until the closing motion ends (0 without animations).
    double animateClose();
    // How the icon (or, in a grid, the panel) at `index` is drawn now:
    // opacity and progress out of the tile (0 collapsed … 1 in place).
    double shownOpacity(int index) const;
    double shownProgress(int index) const;
    void activate(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Motion {
        double begin = 0;       // seconds after t0
        double fromScale = 1;   // the collapsed scale
        bool opening = true;
        double fade = 0.14;     // fade duration
        double opacity = 1;
        double progress = 1;    // 0 collapsed … 1 in place
        // Where a closing motion starts from: it eases from these to 0.
        double fromOpacity = 1;
        double fromProgress = 1;
        double hover = 1;       // the hover scale shown
        double hoverFrom = 1, hoverTo = 1;
        std::optional<double> hoverStart;
        bool hoverPending = false;
    };
    // A motion with its hover at rest.
    static Motion motion(double begin, double fromScale, bool opening, double fade, double opacity, double progress);

    void build();
    void frame(double timestamp);
    void setHighlighted(std::optional<int> index);
    std::optional<int> hitAt(QPointF point) const;
    QImage iconImage(const QImage& source) const;
    void paintSurface(QPainter& painter, const QRectF& rect, double radius, double opacity) const;
    QTransform motionTransform(const QRectF& rect, const Motion& motion) const;

    DockAppFanGeometry m_geometry;
    DockSurfaceStyle m_style;
    bool m_dark;
    bool m_animations;
    Actions m_actions;
    double m_iconScale;
    const Images* m_images;
    std::unique_ptr<FrameClock> m_clock;
    QList<QRectF> m_icons;
    QList<QRectF> m_labels;
    QList<QString> m_labelTexts;
    QList<QImage> m_iconImages;
    QList<QRectF> m_hitRects;
    QList<Motion> m_iconMotions;
    QList<Motion> m_labelMotions;
    Motion m_panelMotion; // grid
    std::optional<int> m_hovered;
    std::optional<int> m_pressed;
    std::optional<double> m_t0;
    bool m_closing = false;
    double m_highlightOpacity = 0;
    std::optional<QRectF> m_highlight;
};

// The app-folder fan of the whole process: one floating panel that never
// takes the keyboard, attached above the dock panel of the folder tile. While
// a fan is open it holds its dock shown like an open card; it closes on a
// click elsewhere (in this program or another), on Escape while a dock panel
// or the fan has the keyboard, when another application comes forward, or
// when its folder tile goes away. Main thread.
class DockAppFanController final : public QObject {
    Q_OBJECT
public:
    // What the fan needs of the desktop; any may be missing.
    struct Environment {
        const Images* images = nullptr;
        GlobalEventMonitor* globalEvents = nullptr;
        Workspace* workspace = nullptr;
        int ownPid = 0;
        FrameClockFactory frameClocks;
        DesktopCoordinates coordinates;
        // The fan takes the keyboard while open (Escape closes it) and gives
        // it back; none: it never takes it.
        KeyboardFocusBroker* keyboardFocus = nullptr;
    };

    static DockAppFanController& shared();

    void present(const DockAppFanRequest& request, DockAppFanAnchor* anchor, DockInteractionState* interaction,
                 std::function<void(const DockApplication&)> open, std::function<void()> edit,
                 std::function<void()> dismissed, const Environment& environment);
    // Closes with the closing motion; nothing when no fan is open.
    void dismiss();
    // Closes at once; `notify` runs the dismissed callback.
    void closeImmediately(bool notify);

    DockAppFanAnchor* anchor() const { return m_anchor; }
    QWidget* panel() const { return m_panel.get(); }
    DockAppFanView* root() const { return m_root; }
    bool holdsDock() const { return m_holdsDock; }
    bool isOpen() const { return m_anchor != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DockAppFanController();
    void installMonitors(const Environment& environment);
    void removeMonitors();
    void releaseDockHold();
    void giveKeyboardBack();
    void cleanUp(int generation);

    std::unique_ptr<QWidget> m_panel;
    QPointer<DockAppFanAnchor> m_anchor;
    QPointer<DockInteractionState> m_interaction;
    std::function<void()> m_dismissed;
    bool m_monitoring = false;
    QList<QMetaObject::Connection> m_observers;
    int m_ownPid = 0;
    QPointer<KeyboardFocusBroker> m_keyboard;
    QPointer<DockAppFanView> m_root;
    int m_generation = 0;
    bool m_holdsDock = false;
};

} // namespace morvick
