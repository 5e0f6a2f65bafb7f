#pragma once

#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"
#include "widgets/framework/DockCardEvents.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QWindow;

namespace morvick {

class DockCardAnchor;
class DockCardResizer;
class DockInteractionState;
class KeyboardFocusBroker;

// The look a card's content draws with: the dock's surface style, its accent
// and light or dark. Controls read it from the card window they sit in.
struct DockCardEnvironment {
    DockSurfaceStyle style = DockSurfaceStyle::system;
    QColor accent = QColor(0xC2, 0x96, 0x4A);
    bool dark = false;
    bool operator==(const DockCardEnvironment&) const = default;

    // The environment of the card `widget` sits in; the default outside cards.
    static DockCardEnvironment of(const QWidget* widget);
    // Colours of the card kit, for text and fills on the surface.
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    // The primary colour at `opacity`: the card fill is 4.5 %.
    QColor wash(double opacity) const;
    static constexpr double cardFill = 0.045;
};

// The one window of a card: frameless, above other windows, never taking the
// keyboard by itself. A card the user opened by a click, or a click into one
// of its text fields, makes it the key window through the keyboard-focus broker.
class DockCardWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardWindow(DockCardAnchor* anchor);
    ~DockCardWindow() override;

    DockCardAnchor* anchor() const { return m_anchor; }
    const DockCardEnvironment& environment() const { return m_environment; }
    void setEnvironment(const DockCardEnvironment& environment);
    QScrollArea* scrollArea() const { return m_scroll; }

    // The card window `widget` is in, if any.
    static DockCardWindow* of(const QWidget* widget);
    // Closes the card `widget` sits in (what card content calls to dismiss).
    static void dismiss(const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockCardAnchor* m_anchor;
    DockCardEnvironment m_environment;
    QScrollArea* m_scroll;
};

// Presents a card anchored to a dock tile: it opens when asked (on a click,
// or as a hover card after the hover intent fired), once the tile has a
// size; stands beside the tile as drawn, on the side away from the screen
// edge, and on screen; follows its content's size (the height along a spring,
// scrolling beyond the screen's limit); and closes by its rules: Escape, a
// click elsewhere in the program or in another program, another application
// coming to the front, an alert about to show, and for a hover card the
// pointer leaving card and tile for 0.35 s unless a click or key in it pinned
// it. While open it counts as an open popover of the panel. Main thread.
class DockCardAnchor final : public QObject {
    Q_OBJECT
public:
    static constexpr double exitCloseDelay = 0.35;
    static constexpr double cornerRadius = 18;

    struct Dependencies {
        DockInteractionState* interaction = nullptr;
        Scheduler* scheduler = nullptr; // required
        FrameClockFactory frameClocks;
        KeyboardFocusBroker* keyboardFocus = nullptr;
        DockCardEvents* events = nullptr;
        // Maps Qt's global coordinates onto screen coordinates.
        std::function<DesktopCoordinates()> coordinates;
        // The pointer, screen coordinates; default: the cursor.
        std::function<Point()> pointer;
        std::function<bool()> reduceMotion;
        // The screen rectangle the card points at (the tile as drawn); none
        // while the tile has no size or no window.
        std::function<std::optional<Rect>()> anchorRect;
        // The window the tile is drawn in.
        std::function<QWindow*()> anchorWindow;
        // The usable part of the screen that holds a rectangle; none without
        // a screen. Default: Qt's screens.
        std::function<std::optional<Rect>(const Rect&)> usableScreen;
        // Shows the card window; whether it is on screen afterwards.
        std::function<bool(QWidget*)> showWindow;
    };

    explicit DockCardAnchor(Dependencies dependencies, QObject* parent = nullptr);
    ~DockCardAnchor() override;

    // --- What the caller sets ---
    // Builds the content each time the card opens; the card owns it while open.
    std::function<QWidget*()> content;
    // What the content shows, for the caller to tell one card from another.
    QString contentKey;
    std::function<void()> onOpen;
    std::function<void()> onClose;
    // The card closed by itself: the caller's presented state becomes false.
    std::function<void()> dismissed;
    // A press in this window leaves the card open (a card shown beside it).
    std::function<bool(QWindow*)> keepsOpenFor;
    void setPosition(DockPosition position);
    void setEnvironment(const DockCardEnvironment& environment);
    void setClosesOnPointerExit(bool closes);
    // The caller's presented state; true opens the card once the tile has a
    // size, false closes it.
    void setPresented(bool presented);

    // The tile moved, got its size or entered a window.
    void anchorChanged();
    // The pointer moved somewhere it may have left card and tile.
    void checkPointerExit();
    void dismissCard();

    // --- State ---
    bool isPresented() const { return m_requested; }
    bool isOpen() const { return m_tracking; }
    bool isPinned() const { return m_pinned; }
    bool hasPendingContent() const { return bool(m_pending); }
    bool exitClosePending() const { return m_exitClose.isActive(); }
    bool finishedOpening() const { return m_finishedOpening; }
    DockPosition position() const { return m_position; }
    bool closesOnPointerExit() const { return m_closesOnPointerExit; }
    DockCardWindow* window() const { return m_window; }
    QWidget* contentWidget() const { return m_content; }
    const std::optional<Size>& measuredSize() const { return m_measuredSize; }
    std::optional<double> maximumHeight() const { return m_maximumHeight; }
    // The content is taller than the limit and scrolls.
    bool overflows() const;
    DockCardPresentationState* presentation() const { return m_presentation; }
    DockCardResizer& resizer() const { return *m_resizer; }
    // The system's Reduce Motion setting, as the card's content should follow it.
    bool reducesMotion() const { return m_deps.reduceMotion && m_deps.reduceMotion(); }
    // The dock's animations switch is on and the system does not ask for reduced motion.
    bool animationsAllowed() const;
    int generation() const { return m_generation; }
    // The card's frame on screen (screen coordinates), none while closed.
    std::optional<Rect> cardFrame() const;
    bool pointerIsInsideCard() const;

    // Measures the content again, as a change of its layout does.
    void contentDidMeasure();

signals:
    // The dock's animations switch was turned while the card exists: content
    // that moves on its own follows at once.
    void animationsAllowedChanged();

public:

    // The program's own clicks and keys while open, the content's layout and
    // the pointer entering or leaving the card. Consumes only Escape.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void presentPendingCard();
    void presentCard(std::unique_ptr<QWidget> content);
    void didShow();
    void reposition();
    void place(const Size& size);
    void setCardContentSize(const Size& size);
    void applyMeasuredSize(bool animated);
    void scheduleResize();
    Size measure() const;
    void releaseContent();
    void arm();
    void pinCard();
    void finishClose();
    bool handleLocalEvent(QObject* watched, QEvent* event);
    DesktopCoordinates coordinates() const;
    Point pointer() const;
    std::optional<Rect> usableScreen(const Rect& anchor) const;

    Dependencies m_deps;
    bool m_animationsAllowed = true;
    DockPosition m_position = DockPosition::bottom;
    DockCardEnvironment m_environment;
    bool m_closesOnPointerExit = false;
    bool m_requested = false;
    std::unique_ptr<QWidget> m_pending;
    QPointer<DockCardWindow> m_window;
    QPointer<QWidget> m_content;
    QPointer<DockCardPresentationState> m_presentation;
    std::unique_ptr<DockCardResizer> m_resizer;
    std::optional<Size> m_measuredSize;
    std::optional<double> m_maximumHeight;
    bool m_finishedOpening = false;
    bool m_resizeScheduled = false;
    int m_generation = 0;
    bool m_tracking = false;
    bool m_pinned = false;
    bool m_filtering = false;
    ScopedTask m_exitClose;
    QList<QMetaObject::Connection> m_observers;
};

// A plain card body: a title and rows that act when clicked.
class DockCardList final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString text;
        QIcon icon;
        std::function<void()> action;
    };
    DockCardList(const QString& title, const QList<Row>& rows, const QString& emptyText = {}, QWidget* parent = nullptr);
};

} // namespace morvick
