#pragma once

#include "model/DockPreferences.h"
#include "model/DockWidgetKind.h"
#include "model/SystemSettingsAction.h"
#include "widgets/framework/DockWidgetMetrics.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace morvick {

class Observable;

// The common frame of every widget tile, painted: its metrics, the body by
// kind, the surface behind it, the accent highlight, the application's icon
// beside the body and, on a side dock, the square compact tile with its face
// by kind. The live bodies of each kind come with their own features; until
// then a kind shows the framework's generic body (its title and the
// application's name).
namespace DockWidgetView {

struct Face;

// A text field drawn on a live body. The body paints its text; where the
// tile stands in a dock, a click on it lays a real editor over that spot
// (at the tile's size as drawn), and the body leaves the spot undrawn
// while the editor stands there.
struct TextField {
    QRectF rect; // in the body's coordinates
    QFont font;
    QString text;
    QString placeholder;
    int lines = 1; // more than one: the text wraps and this many lines show
    bool readOnly = false; // shown but not editable for now
    // What the user made of the text; the editor then shows the text the
    // body holds, which may be the earlier one where an edit is refused.
    std::function<void(const QString&)> edit;
    // Return (Shift-Return starts a new line where more than one shows).
    std::function<void()> submit;
    // The editor took or gave up the keyboard.
    std::function<void(bool)> focusChanged;
};

// What one widget tile keeps while it stands in a dock (a volume tile's own
// sound service, say): made when the tile appears with its kind, dropped when
// it goes or changes kind.
class LiveState {
public:
    virtual ~LiveState() = default;
    // What the tile's face reads: its changes build the faces again.
    virtual Observable* source() const { return nullptr; }
    // Keeps the service the tile shows made while the tile stands: the
    // service's owner frees one that nothing keeps.
    std::shared_ptr<const void> serviceHold;
};

// A kind's live content in place of the generic body: what it shows now,
// drawn into the body (and the compact tile), with its highlight, what
// assistive technology reads, and its controls. Made by the kind from its
// service's state each time the face is built (DockWidgetLiveBodies).
class LiveBody {
public:
    struct Action {
        QString name; // stable, not translated
        QString title;
        std::function<void()> run;
    };
    virtual ~LiveBody() = default;
    virtual bool sameAs(const LiveBody& other) const = 0;
    // Behind the body, over the whole frame (clipped to its corners): a progress fill.
    virtual void paintBackground(QPainter&, const QRectF&, const Face&) const { }
    virtual void paintBody(QPainter& painter, const QRectF& body, const Face& face) const = 0;
    virtual void paintCompact(QPainter& painter, const QRectF& tile, const Face& face) const = 0;
    virtual bool highlighted() const { return false; }
    virtual QString accessibilityValue() const { return {}; }
    virtual QList<Action> actions() const { return {}; }
    // Whether `point` inside the body stands for the application itself, as
    // its dock tile does: a click opens it, a drag moves the tile, a secondary
    // click shows the tile's menu.
    // Such a point takes no Option-click: it toggles no widget there.
    virtual bool opensApplicationAt(const QRectF&, const Face&, const QPointF&) const { return false; }
    // The control under `point` inside the body, if any.
    virtual std::function<void()> controlAt(const QRectF&, const Face&, const QPointF&) const { return {}; }
    // Where the body's named controls lie (names stable, not translated), for
    // tools that drive the tile from outside.
    virtual QList<std::pair<QString, QRectF>> controlRects(const QRectF&, const Face&) const { return {}; }
    // The body's text field, which the dock edits in place; none without one.
    virtual std::optional<TextField> textField(const QRectF&, const Face&) const { return std::nullopt; }
    // A control under `point` that follows the pointer while the press lasts
    // (a slider): what to do with each point the pointer is held at, the
    // press's own first, in the same coordinates. None: no such control.
    virtual std::function<void(QPointF)> trackAt(const QRectF&, const Face&, const QPointF&) const { return {}; }
    // Whether the pointer resting at `point` is over a control that shows
    // more of itself then (a slider's knob); the face is drawn again with
    // `controlHover` while it shows.
    virtual bool hoversAt(const QRectF&, const Face&, const QPointF&) const { return false; }
    // How often the face is built again while the dock shows: a clock's
    // minute, say; none for faces that change only with their service.
    virtual std::optional<double> timelineInterval() const { return std::nullopt; }
    // The same for a tile drawn `width` points wide at `backingScale` device
    // pixels a point, for faces that move on one device pixel at a time.
    virtual std::optional<double> timelineIntervalFor(double /*width*/, double /*backingScale*/) const
    {
        return timelineInterval();
    }
    // What the pointer resting at `point` explains (a control's tooltip).
    virtual QString toolTipAt(const QRectF&, const Face&, const QPointF&) const { return {}; }
    // How long a change from `earlier` to this content plays (ease-out),
    // none when it shows at once.
    virtual std::optional<double> transitionFrom(const LiveBody& /*earlier*/) const { return std::nullopt; }
    // Whether the change from `earlier` answers the user's own click (a
    // button's feedback): it plays even with the dock's animations turned
    // off, and only reduced motion shows it at once.
    virtual bool answersClickFrom(const LiveBody& /*earlier*/) const { return false; }
    // How long this content plays as it comes into view (the tile appears,
    // or the dock slides in), none when it just shows.
    virtual std::optional<double> appearanceTransition() const { return std::nullopt; }
    // Whether the body draws a change that arrives while an earlier one still
    // plays on from what that one drew (FaceTransition::interrupted); the
    // dock otherwise fades the picture drawn then into the new change.
    virtual bool continuesInterruptedChange() const { return false; }
};

// A change of a tile's face that plays: what stood before and how far the
// change has come (0…1, already eased). The tile draws both states.
struct FaceTransition {
    std::shared_ptr<const LiveBody> liveFrom;
    QList<SystemSettingsAction> settingsActionsFrom;
    double progress = 1;
    // Seconds since the change began, for bodies whose parts keep their own
    // pace and curve.
    double elapsed = 0;
    // The content comes into view (no earlier content stands behind it).
    bool appearing = false;
    // The timeline entry the earlier content showed.
    QDateTime timeFrom;
    // The change that still played when this one began, as it stood then:
    // what was drawn was `liveFrom` playing it. Given only to bodies that
    // continue an interrupted change themselves.
    std::shared_ptr<const FaceTransition> interrupted;
};

struct Face {
    DockWidgetKind kind = DockWidgetKind::clock;
    QString applicationName;
    std::optional<QString> bundleIdentifier;
    QImage icon;
    double iconSize = 60; // the tile's icon size at its current zoom
    double zoom = 1; // the tile's magnification
    double displayScale = 1;
    DockPosition position = DockPosition::bottom;
    bool inCard = false; // a preview inside a card: no surface, no highlight
    DockSurfaceStyle style = DockSurfaceStyle::system;
    bool dark = false;
    bool reduceTransparency = false;
    bool reduceMotion = false; // the system asks for less motion
    QColor accent;
    bool highlighted = false;
    // The compact faces' inputs.
    QDateTime time; // the timeline's current entry
    // Whether moving parts may animate: the dock's animations on and the
    // system's reduce-motion setting off.
    bool animates = true;
    QImage artwork;
    bool playing = false;
    int tabCount = 0;
    // The kind's live content; none shows the generic body.
    std::shared_ptr<const LiveBody> live;
    // The system-settings tile's icons, in order.
    QList<SystemSettingsAction> settingsActions;
    // The icon held down (its index), and how far it has sunk (0…1).
    std::optional<qsizetype> pressedSettingsAction;
    double pressDepth = 0;
    bool pressShrinks = false; // with motion the pressed icon also shrinks
    // Where a control of the live body is held down, in the coordinates the
    // face is painted in; it sinks by `pressDepth` as a settings icon does.
    std::optional<QPointF> pressedControl;
    // How far a control the pointer rests on has shown itself (a slider's
    // knob fading in): 0 hidden … 1 whole.
    double controlHover = 0;
    // The named control (of controlRects) that the pointer rests on, or last
    // rested on while `controlHover` fades out.
    QString hoveredControl;
    // A change that is playing; none once it settled.
    std::optional<FaceTransition> transition;
    // An editor stands over the live body's text field: its text is left undrawn.
    bool editingField = false;

    bool operator==(const Face& other) const;
};

struct PaintOptions {
    // A snapshot leaves the surface out; the live surface goes behind it.
    bool omitsGlass = false;
};

enum class Hit { none, showCard, openApplication, control };
// Whether an Option-click at `point` toggles the tile's widget: not where a
// live body stands for the application itself (a player's artwork).
bool togglesWidgetAt(const QRectF& rect, const Face& face, const QPointF& point);

bool isCompact(const Face& face);
DockWidgetMetrics metrics(const Face& face);
// The tile without its padding on the screen-edge side.
QRectF frameRect(const QRectF& rect, const Face& face);
// The application icon button beside the body; empty when none shows.
QRectF applicationIconRect(const QRectF& rect, const Face& face);
// Where the body is drawn: the frame less its padding and the icon button.
QRectF bodyRect(const QRectF& rect, const Face& face);
// The surface's corner radius.
double cornerRadius(const Face& face);

void paint(QPainter& painter, const QRectF& rect, const Face& face, const PaintOptions& options = {});
// What a press at `point` inside a tile drawn in `rect` does.
Hit hitTest(const QRectF& rect, const Face& face, const QPointF& point);
// The live body's control under `point`, if any (Hit::control).
std::function<void()> controlAt(const QRectF& rect, const Face& face, const QPointF& point);
// The live body's text field in a tile drawn in `rect`, if it has one.
std::optional<TextField> textField(const QRectF& rect, const Face& face);
// The live body's named controls, where they lie in a tile drawn in `rect`.
QList<std::pair<QString, QRectF>> controlRects(const QRectF& rect, const Face& face);
// The live body's control under `point` that follows a held press, if any
// (Hit::control too).
std::function<void(QPointF)> trackAt(const QRectF& rect, const Face& face, const QPointF& point);
// Whether the pointer at `point` rests on such a control of the live body.
bool hoversControl(const QRectF& rect, const Face& face, const QPointF& point);
// The tooltip of what lies under `point`: a live control's, or a settings
// icon's title.
QString toolTipAt(const QRectF& rect, const Face& face, const QPointF& point);
// The setting whose icon a press at `point` hits on a system-settings tile.
std::optional<SystemSettingsAction> settingsActionAt(const QRectF& rect, const Face& face, const QPointF& point);

// The text colours of every tile, in its light or dark appearance.
QColor primaryText(bool dark);
QColor secondaryText(bool dark);
// A widget action button's symbol, centred in `button` at the action-icon size.
void drawActionSymbol(QPainter& painter, const QRectF& button, const QString& name, const Face& face,
                      const QColor& tint);

// The compact face's text: the time without date, the weekday and day.
QString compactTimeText(const QDateTime& time);
QString compactWeekdayText(const QDateTime& time);
QString compactDayText(const QDateTime& time);

} // namespace DockWidgetView

} // namespace morvick
