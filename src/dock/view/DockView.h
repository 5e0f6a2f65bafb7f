#pragma once

#include "platform/Screens.h"

#include "dock/interaction/DockDragSession.h"
#include "dock/interaction/DockHoverSampler.h"
#include "dock/interaction/DockMagnifiedClickRouter.h"
#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/DockShelfStretch.h"
#include "dock/interaction/ui/DockClickTarget.h"
#include "dock/interaction/ui/DockPointer.h"
#include "dock/view/DockIconBitmaps.h"
#include "dock/view/DockLayout.h"
#include "dock/view/DockShelfPainter.h"
#include "dock/view/DockTileMetrics.h"
#include "dock/window/DockHoverRouter.h"
#include "dock/window/DockPanelWindow.h"
#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "model/DockApplication.h"
#include "platform/Screens.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;

namespace morvick {

class Alerts;
class Appearance;
class DockAppFanAnchor;
class DockCardAnchor;
class DockCardEvents;
class DockMenuView;
class GlobalEventMonitor;
class Workspace;
class DockCardHoverIntent;
class DockTimeline;
class KeyboardFocusBroker;
class DockInteractionState;
class DockStore;
class DockTileFieldEditor;
class DockTooltipWindow;
class DockWindowMinimizer;
class Images;
class WindowPreviewService;
struct DockAppFolder;
struct DockShortcut;

// What one drawn tile shows; a tile repaints only when this changes.
struct DockTileFace {
    DockSlot::Kind kind = DockSlot::Kind::application;
    QString id;
    QString name;
    QImage icon;            // compared by its cache key
    bool running = false;   // the dot shows
    QString badge;
    bool dropTargeted = false; // the icon darkens
    bool highlighted = false;  // a drag would drop into it
    double opacity = 1;
    double fixedScale = 1;     // the trash grows while targeted
    std::optional<DockWidgetView::Face> widget;
    bool dark = false;

    bool operator==(const DockTileFace& other) const;
};

// One node of the dock's retained tree: a resting frame from the layout, a
// transform from the magnification wave (scale about the screen-edge side,
// offset along the axis), an opacity and what it paints.
struct DockTileNode {
    QString key;       // identity across rebuilds
    DockSlot slot;     // stack coordinates
    QRectF frame;      // resting frame, view coordinates
    QRectF content;    // drawn part of the frame at rest
    double scale = 1;
    double offset = 0; // view points along the axis
    double bounce = 0; // view points away from the screen edge
    // While the layout changes, the tile glides from where it stood.
    std::optional<QRectF> movingFrom;
    double moveStart = -1; // frame-clock time; -1 until the first frame
    // The spring it glides with: the dock's, or the insertion's while room
    // opens or closes for a drop.
    double moveResponse = 0.5;
    double moveDamping = 0.9;
    QRectF shown;          // where it stands now while moving
    const QRectF& standing() const { return movingFrom ? shown : frame; }
    // A tile that comes or goes: its transition (start time, -1 until the
    // first frame) and the scale and opacity it is drawn with meanwhile.
    std::optional<double> transitionStart;
    bool leaving = false;
    double transitionScale = 1;
    double transitionOpacity = 1;
    // A change between icon and widget dissolves: the old face as it was
    // drawn fades out over the new one, with the timing of the new face.
    QImage morphFrom;
    QRectF morphRect; // where the old face stood, view coordinates
    std::optional<double> morphStart;
    double morph = 1; // progress of the dissolve, 0…1
    // The trash's growth while a drag is over it: the scale drawn now, and
    // where and when its easing started.
    double growScale = 1;
    double growFrom = 1;
    std::optional<double> growStart;
    // A change of a widget face that plays (a new status, settings icons
    // coming or going): what stood before, its start (-1 until the first
    // frame), its length and whether it follows the dock spring.
    std::optional<DockWidgetView::FaceTransition> faceTransition;
    std::optional<double> faceTransitionStart;
    double faceTransitionSeconds = 0;
    bool faceTransitionSprings = false;
    // What was drawn when the change began while an earlier one still
    // played (for bodies that do not carry that on themselves): it fades
    // out as the change plays, so the picture never jumps.
    QImage faceDrawnFrom;
    // A settings icon held down: which, and how far it sank (0…1) on the
    // way to where the press is heading (held: down).
    std::optional<qsizetype> pressedIcon;
    // A control of the live face held down: where, from the content's corner.
    std::optional<QPointF> pressedControl;
    DockTileAnimations::LinearFade press;
    // The pointer rests on a live control that shows itself then (a slider's
    // knob): heading for shown, and how far it is (0…1).
    DockTileAnimations::LinearFade controlHover;
    QString hoveredControl; // its name, kept while it fades out
    // The trash's motion when something lands in it.
    std::optional<double> motionStart;
    double motionScale = 1;
    double motionAngle = 0;
    DockTileFace face;
    // What the tile's widget kind keeps while it stands here (its own
    // service), and the kind it was made for.
    std::shared_ptr<DockWidgetView::LiveState> liveState;
    std::optional<DockWidgetKind> liveKind;
    DockIconBitmaps bitmaps;
    QImage widgetFace; // a widget tile's face at its current device size
    QImage drawnFace; // a face drawn from shapes at each size (the clipboard's)
    double drawnFaceInset = 0;
    int paints = 0;
    quint64 paintPass = 0; // the paint that last drew it

    // What the magnifier moves: the tile (or separator) and its running dot.
    std::shared_ptr<DockZoomTarget> zoom;
    std::shared_ptr<DockZoomTarget> dot;
    double dotOffset = 0;   // view points along the axis
    // The running dot fades in (0.18 s) and out (0.35 s).
    double dotOpacity = 0;
    double dotFrom = 0;
    std::optional<double> dotFadeStart; // frame-clock time of the fade's first frame
    bool dotFading = false;
    bool dotRunning = false;
    bool dotConfigured = false;
    // Clicks, menus and drags of the tile.
    std::unique_ptr<DockClickTarget> click;
    DockTileMenuHost host;
};

// The dock of one panel: lays the store's items out along the edge as a tree
// of painted nodes, magnifies them under the pointer, opens what is clicked,
// offers menus, takes drops and anchors cards. Main thread.
class DockView final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        DockStore& store;
        DockInteractionState& interaction;
        DockMagnifier& magnifier;
        DockHoverRouter& hover;
        Scheduler& scheduler;
        const Images& images;
        const Appearance* appearance = nullptr;
        FrameClockFactory frameClocks;
        std::function<void()> showSettings;
        // The pointer in screen coordinates (bottom-left origin).
        std::function<Point()> mouseLocation;
        // Maps Qt's global coordinates onto screen coordinates, read at each use.
        std::function<DesktopCoordinates()> coordinates;
        // Opens the settings window at its applications page.
        std::function<void()> postShowSettingsSection;
        // Cards: the keyboard for their text fields, and what closes them.
        KeyboardFocusBroker* keyboardFocus = nullptr;
        DockCardEvents* cardEvents = nullptr;
        // The usable frame of the screen that holds a rectangle, screen
        // coordinates, within which cards stand; none without a screen.
        std::function<std::optional<Rect>(const Rect&)> cardScreen = {};
        // How tiles are dragged; none: the system's drag.
        DockDragSessionFactory dragSessions = {};
        // The desktop, for spring loading, the fan and the stack; any may be missing.
        Workspace* workspace = nullptr;
        GlobalEventMonitor* globalEvents = nullptr;
        Alerts* alerts = nullptr;
        std::function<void()> announceAlert = {};
        // The orderly quit of the program.
        std::function<void()> quit = {};
        int ownPid = 0;
        // Where windows are minimised to: every tile reports its frame while
        // it is enabled. None: no reports.
        DockWindowMinimizer* minimizer = nullptr;
        // The windows of the preview card. None: no window previews.
        WindowPreviewService* previews = nullptr;
    };

    static constexpr double dockSpringDuration = 0.5;
    // How long the dock rests after a hover before it lets go of what only
    // the hover needed; a pointer back sooner finds it all still there.
    static constexpr double hoverReleaseDelay = 2.0;
    const std::vector<std::unique_ptr<DockTileNode>>& leavingNodes() const { return m_leaving; }

    DockView(Services services, QWidget* parent = nullptr);
    ~DockView() override;

    DockStore& store() const { return m_deps.store; }

    // What the panel hands over on every layout.
    // A change of icon size alone glides there with the dock spring while
    // animations are allowed; anything else applies at once.
    void setContent(const DockPanelContent& content);
    // The icon size drawn now (on the way to the content's while it glides).
    double shownIconSize() const { return m_content.iconSize; }
    const DockPanelContent& content() const { return m_content; }

    // --- Derived values ---
    bool animationsAllowed() const;
    // Motion the system allows, whatever the dock's own animation setting.
    bool motionAllowed() const;
    double iconRenderZoom() const;
    const DockLayoutInput& layoutInput() const { return m_input; }
    const DockLayoutKey& layoutKey() const { return m_key; }
    std::optional<Size> contentSize() const { return m_contentSize; }
    DockTileSpans tileSpans() const { return DockLayout::tileSpans(m_input); }
    bool dark() const;
    QColor accent() const;

    // --- The retained tree ---
    const std::vector<std::unique_ptr<DockTileNode>>& nodes() const { return m_nodes; }
    const DockTileNode* node(const QString& key) const;
    const DockTileNode* tileNode(int index) const;
    QRectF drawnFrame(const DockTileNode& node) const;
    // The named controls of a widget tile's live face, on its resting frame
    // (view coordinates).
    QList<std::pair<QString, QRectF>> widgetControls(const DockTileNode& node) const;
    // The padded stack's surface, view coordinates, grown by the wave.
    QRectF shelfRect() const;
    // The shelf as drawn: its rectangle on whole device pixels.
    QRectF drawnShelfRect() const;
    // All the dock draws, view coordinates: its shelf, and every tile as
    // drawn (magnified, bouncing, sliding) with room for its badge and dot.
    QRegion drawnRegion() const;
    // The opaque colour the dock stands on where nothing composites: its
    // shelf's own, so the shelf looks as it does over a plain desktop.
    QColor groundColor() const;
    // Paints the whole dock (or the part in `region`) with `painter`.
    void paintScene(QPainter& painter, const QRectF& region);
    // Where a tile draws its icon, and its notification badge (empty without one).
    QRectF iconRect(const DockTileNode& node) const;
    QRectF badgeRect(const DockTileNode& node) const;
    // A badge's bold font at a pixel size, and a text's width in it: made
    // once per size until the view's font changes, as a frame measures and
    // draws every badged tile several times.
    struct BadgeFace {
        QFont font;
        QHash<QString, double> advances;
        double advance(const QString& text);
    };
    BadgeFace& badgeFace(double pixelSize) const;
    // What a tile shows while it is dragged, when not its icon: a widget's
    // face, or a spacer's dashed outline.
    std::optional<QImage> dragSnapshot(const DockTileNode& node) const;
    static QImage spacerDragImage(const QSizeF& size, double scale, bool dark);
    // The clip of an application tile's face, view coordinates.
    DockTileMetrics::Viewport tileViewport(const DockTileNode& node) const;
    int tilePaintCount() const { return m_tilePaints; }
    int shelfPaintCount() const { return m_shelfPaints; }
    // How often the shelf's outline was drawn afresh.
    int shelfShapeRenders() const { return m_shelfPainter.renders(); }
    bool keepsShelfShape() const { return m_shelfPainter.keepsShape(); }
    void resetPaintCounts();

    // --- Hover ---
    void handleHover(const HoverPhase& phase);
    void endHover();
    void resetHover();
    std::optional<double> hoverFocusPosition(Point point) const;
    std::optional<QString> hoverCardTarget(std::optional<int> index) const;
    void openHoverCard(const QString& key);
    void leaveHoverCard(Point point, bool ended);
    DockHoverSampler& hoverSampler() const { return *m_sampler; }
    DockPointer& pointer() const { return *m_pointer; }
    const std::shared_ptr<DockTooltipHost>& tooltipHost() const { return m_tooltipHost; }
    DockCardHoverIntent& hoverIntent() const { return *m_hoverIntent; }
    // Lets go of what only a hover needs (the magnified faces and bitmaps of
    // every tile, the shelf's kept shape, the tooltip's pictures) and asks
    // for memory relief when anything went; nothing while the magnification
    // is not at rest. Answers whether anything went.
    bool releaseHoverMemory();
    bool widgetTransitionActive() const { return m_widgetTransitionActive; }
    bool isAnimating() const;

    // --- View state ---
    bool showingClipboard() const { return m_showingClipboard; }
    const std::optional<QString>& selectedShortcutID() const { return m_selectedShortcutID; }
    const std::optional<QString>& selectedApplicationID() const { return m_selectedApplicationID; }
    const std::optional<QString>& hoverOpenedID() const { return m_hoverOpenedID; }
    const std::optional<QString>& previewApplicationID() const { return m_previewApplicationID; }
    const std::optional<QString>& presentedFolderID() const { return m_presentedFolderID; }
    bool trashTargeted() const { return m_trashTargeted; }
    const std::optional<QString>& targetedFolderID() const { return m_targetedFolderID; }

    // --- Tile actions ---
    // `at`: where on the tile's resting frame it was clicked, for the
    // buttons of a widget tile.
    void openTile(int index, Qt::KeyboardModifiers modifiers = {}, std::optional<QPointF> at = std::nullopt);
    void toggleWidget(const DockApplication& application);
    void openApplicationCard(const DockApplication& application);
    // A settings icon of a system-settings tile: that setting's panel in a
    // card of its own standing on the icon, beside the tile's card when open.
    void openSettingsPanel(const DockApplication& application, SystemSettingsAction action);
    DockCardAnchor& settingsPanelCard() const { return *m_settingsPanelCard; }
    void toggleClipboard();
    void toggleAppFolder(const QString& folderID);
    void openShortcut(const DockShortcut& shortcut);
    void openTrash();
    void createAppFolder();
    void addSpacer(DockSpacerKind kind);
    // A new menu for a tile (the caller owns it); the background's with none.
    QMenu* menuForTile(std::optional<int> index);
    // Opens a tile's menu beside its drawn frame (the background's with none).
    void presentMenu(std::optional<int> index);
    int bounceCount(const QString& applicationID) const { return m_bounces.value(applicationID); }
    // Where along the dragged tile the pointer pressed, 0…1 along the axis.
    double dragGrabFraction() const { return DockClickTarget::dragGrabFraction(); }
    DockMenuView& backgroundMenu() const { return *m_backgroundMenu; }

    // --- Hit testing through the drawn (magnified) tiles ---
    // What a point of the window hits: the tile drawn there (answered at the
    // matching point of its resting frame), the background, or nothing (a
    // point over a tile's resting frame that no drawn tile covers).
    struct RootHit {
        enum class Kind { tile, background, nothing };
        Kind kind = Kind::background;
        int index = -1;
        QPointF resting;       // view coordinates
        QPointer<QObject> view; // what takes a press there
    };
    RootHit rootHitTest(QPointF windowPoint) const;
    // The panel's click router asks this.
    DockMagnifiedClickRouter::Hit routerHit(QPointF windowPoint) const;
    // The drawn frame of a tile in window coordinates.
    std::optional<QRectF> drawnWindowRect(int index) const;
    // The window's backing scale changed (moved to another monitor): every
    // tile is drawn again at the new scale.
    void backingPropertiesChanged(double backingScale);
    double backingScale() const;
    DockShelfStretch& shelf() const { return *m_shelfStretch; }

    // --- Drops ---
    // A drag update at `point` (view coordinates); answers whether it is taken.
    bool previewDrop(const QList<QUrl>& urls, bool fromDock, QPointF point);
    // The same, answering the operation the destination takes of `allowed`:
    // a tile's click target over a tile, the background elsewhere.
    Qt::DropAction dragUpdate(const QList<QUrl>& urls, bool fromDock, QPointF point, Qt::DropActions allowed);
    // The drag left the dock or was refused.
    void clearDropPreview();
    bool performDrop(const QList<QUrl>& urls, bool fromDock, QPointF point, int operation);
    void finishDrop();
    std::optional<DockInsertion> reorderInsertion(const QUrl& url) const;
    void dragStateChanged(bool started, const QUrl& url);
    static bool acceptsApplicationBundles(const QList<QUrl>& urls);
    // The pseudo path that names an app folder: "/morvick/app-folder/<id>".
    static QString appFolderPath(const QString& folderID);
    static bool acceptsFileURLs(const QList<QUrl>& urls);

    // --- Cards ---
    DockCardAnchor& applicationCard() const { return *m_applicationCard; }
    DockCardAnchor& stackCard() const { return *m_stackCard; }
    DockCardAnchor& clipboardCard() const { return *m_clipboardCard; }
    // Where the card of the tile with `key` points: the tile as drawn, screen
    // coordinates; none while the tile has no size or is not on screen.
    std::optional<Rect> cardAnchorRect(const QString& key) const;
    // How far a tile's card anchor reaches beyond its resting frame to cover
    // the tile as magnified (view points; zero while magnification is off).
    DockTileMetrics::Reach cardReach(const DockTileNode& node) const;

    // The tile's screen frame for the window minimiser (screen coordinates).
    std::optional<Rect> minimizerFrame(const DockApplication& application) const;

    // --- Typing in a widget tile's text field ---
    // Lays an editor over the text field of the tile with `key`, as drawn,
    // and takes the keyboard for it; false when the tile has no field.
    bool beginFieldEditing(const QString& key);
    // Takes the editor away and gives the keyboard back.
    void endFieldEditing();
    // The editor standing over a tile's field now, if any.
    DockTileFieldEditor* fieldEditor() const { return m_fieldEditor.get(); }
    // The tile's text field where it is drawn now (view coordinates, its
    // font at the drawn size); none without one.
    std::optional<DockWidgetView::TextField> drawnTextField(const DockTileNode& node) const;

    // The tiles assistive technology sees, in dock order (separators and
    // gaps are decoration).
    QList<const DockTileNode*> accessibleTiles() const;

signals:
    // The padded stack's resting surface moved or resized (view coordinates).
    void shelfChanged(const QRectF& shelf);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A card the program opens by itself (an error after the user's act)
    // opens on one dock: the one the user last pressed on, else the one
    // under the pointer, else the first shown.
    bool opensCardsByItself() const;
    static inline QList<DockView*> s_views;
    static inline QPointer<DockView> s_lastPressed;

    void rebuild();
    static QStringList layoutItemIDs(const DockLayoutInput& input);
    void applyContent(const DockPanelContent& content);
    bool stepIconSize(double timestamp);
    void rebuildFaces();
    // Tells the shared cache of magnified faces what a sweep over this dock needs.
    void updateFaceCacheShare();
    void layoutNodes();
    void applyWave();
    // Repaints where the shelf was drawn and where it is drawn now.
    void updateDrawnShelf();
    // Where a widget tile draws its face, and so where its buttons are.
    QRectF widgetContent(const DockTileNode& node) const;
    void updateMagnifierGeometry();
    void updateTooltipLabels();
    void invalidateNode(DockTileNode& node, const QRectF& before);
    // Repaints `rect` with what else changed since the last paint, as one
    // rectangle where that wastes little.
    void updateGathered(const QRect& rect);
    // Whether nothing lies painted under the dock where `painter` paints.
    bool paintsOnClearGround(QPainter& painter) const;
    QRectF dirtyBounds(const DockTileNode& node) const;
    // Where an icon tile's face lands, in device pixels: its corner, the
    // exact side it stands for and the side of the face cut for it.
    struct IconPlacement {
        QPoint at;
        int pixels = 0;
        int side = 0;
    };
    IconPlacement iconPlacement(const DockTileNode& node) const;
    QRectF dotRect(const DockTileNode& node) const;
    // What a plainly drawn icon tile puts on screen; none where only
    // drawing tells (widget faces, plates, dissolves, motion, clipped faces).
    struct DockTilePixels {
        QRect face;
        qint64 bitmap = 0;
        QRectF dot;
        QRectF badge;
        bool operator==(const DockTilePixels&) const = default;
    };
    std::optional<DockTilePixels> tilePixels(const DockTileNode& node) const;
    bool faceInsideViewport(const DockTileNode& node, const QRectF& devicePixels) const;
    // Where a tile's face is drawn (before its viewport's clip).
    QRectF faceBounds(const DockTileNode& node, const QRectF& drawn) const;
    QRectF widgetTarget(const DockTileNode& node, const QRectF& drawn) const;
    void paintNode(QPainter& painter, DockTileNode& node);
    void paintFace(QPainter& painter, DockTileNode& node, const QRectF& drawn);
    QImage snapshot(DockTileNode& node);
    QRectF morphRect(const DockTileNode& node, const QRectF& drawn) const;
    void paintIconTile(QPainter& painter, DockTileNode& node, const QRectF& drawn);
    QImage clipboardFace(DockTileNode& node, int pixels) const;
    void paintWidgetTile(QPainter& painter, DockTileNode& node, const QRectF& drawn);
    // A widget tile's face at the size it is drawn now, and the size it is
    // laid out at (points) with its scale; an empty image while it has none.
    struct WidgetFaceSize {
        QSizeF laidOut;
        QSize pixels;
        double scale = 1;
    };
    WidgetFaceSize widgetFaceSize(const DockTileNode& node) const;
    QImage renderWidgetFace(const DockTileNode& node, const WidgetFaceSize& size) const;
    void paintDot(QPainter& painter, const DockTileNode& node);
    void paintBadge(QPainter& painter, const DockTileNode& node);
    // How the shelf is drawn; a change repaints it.
    struct ShelfLook {
        QColor fill;
        QColor edge; // invalid: no hairline
        bool operator==(const ShelfLook&) const = default;
    };
    ShelfLook shelfLook() const;
    double shelfRadius(const QRectF& shelf) const;
    void paintShelf(QPainter& painter);
    QPointF stackOrigin() const;
    QRectF toView(const QRectF& stackRect) const;
    double viewScale() const { return m_content.fittingScale > 0 ? m_content.fittingScale : 1; }
    std::optional<int> tileAt(QPointF point) const;
    DockTileNode* nodeAt(QPointF point) const;
    void setState(std::optional<QString>& field, const std::optional<QString>& value);
    void stateChanged();
    void syncCards();
    std::unique_ptr<DockCardAnchor> makeCard(std::function<QString()> key);
    std::array<DockCardAnchor*, 5> cards() const;
    void cardsAnchorChanged();
    void checkCardPointerExit();
    // One card at a time: the card that opened closes every other.
    // `companion`: a card that stays too (the tile's card beside its panel).
    void closeCardsBesides(const DockCardAnchor* opened, const DockCardAnchor* companion = nullptr);
    // The application card and the settings panel of the same tile, shown side by side.
    bool showSideBySide() const;
    void updateTimeline();
    DockWidgetView::Face widgetFace(const DockApplication& application, DockWidgetKind kind,
                                    const std::shared_ptr<DockWidgetView::LiveState>& state, double tileWidth) const;
    // Gives the tile the state of its widget kind, dropping the old kind's.
    void keepLiveState(DockTileNode& node, std::optional<DockWidgetKind> kind);
    void syncPreviewCard();
    // Failures of the window, trash and media services become the store's message.
    void moveServiceErrors();
    void reportTileFrames();
    void startBounce(const QString& key);
    bool stepMoves(double timestamp);
    // Plays a change of a widget face from `before` to `after` when the
    // dock is seen and motion is allowed.
    void startFaceTransition(DockTileNode& node, const DockWidgetView::Face& before,
                             const DockWidgetView::Face& after);
    // Plays a widget face coming into view (its tile appears, or the dock
    // slides in), when its content asks and the dock may move.
    void startFaceAppearance(DockTileNode& node);
    // A settings icon of a widget tile held down (none: released).
    void setPressedIcon(DockTileNode& node, std::optional<qsizetype> icon);
    void setPressedControl(DockTileNode& node, std::optional<QPointF> at);
    // The held press sinks (or rises); what it held is forgotten once risen.
    void aimPress(DockTileNode& node, bool held);
    // The pointer came onto a live control that shows itself then, or left it.
    void setControlHovered(DockTileNode& node, bool hovered);
    bool stepTransitions(double timestamp);
    void animationFrame(double timestamp);
    void storeChanged();
    void interactionChanged();
    void startWidgetTransition();
    Point screenPoint(QPointF viewPoint) const;
    Rect screenRect(const QRectF& viewRect) const;
    DesktopCoordinates coordinates() const;
    QRect globalRect(const QRectF& viewRect) const;
    const DockApplication* applicationAt(int index) const;
    const DockApplication* applicationByID(const QString& id) const;
    QImage shortcutIcon(const DockShortcut& shortcut) const;
    QImage folderIcon(const DockAppFolder& folder) const;
    QImage trashIcon(bool full) const;
    QImage clipboardIcon() const;
    void updateClickTargets();
    void setupNode(DockTileNode& node);
    void syncZoom(DockTileNode& node);
    void syncDot(DockTileNode& node);
    void configureDot(DockTileNode& node, bool animated);
    bool stepDots(double timestamp);
    QPointF windowOffset() const;
    void presentFolder();
    QImage widgetDragSnapshot(const DockTileNode& node) const;

    // Drop destinations.
    void tilePreview(const QList<QUrl>& urls, std::optional<QPointF> point, const QString& tileID, double length,
                     DockInsertion::Section section);
    bool tileDrop(const QList<QUrl>& urls, bool fromDock, QPointF point, const DockApplication& application,
                  double length);
    bool shortcutDrop(const QList<QUrl>& urls, QPointF point, const DockShortcut& shortcut, double length);
    // What a tile's click target does with drops over the tile.
    void configureTileDrops(DockTileNode& node, DockClickTarget::Tile& tile);
    void setDropHighlight(const QString& target);
    bool backgroundPreview(const QList<QUrl>& urls, QPointF point);
    // The tile whose click target a drag at `point` is over, and the point on it.
    DockTileNode* dropTile(QPointF point, QPointF& local);
    // The drag moved on to `next` (none: off the tiles): the tile it was over hears it left.
    void leaveDropTile(DockTileNode* next);
    void endTileDrag();
    QString m_dropTileKey; // the tile a drag is over

    Services m_deps;
    QPointer<DockHoverRouter> m_hoverRouter;
    DockPanelContent m_content;
    bool m_hasContent = false;
    DockLayoutInput m_input;
    // What the last layout laid out: the insertion point and the items.
    std::optional<DockInsertion> m_laidOutInsertion;
    QStringList m_laidOutItems;
    DockLayoutKey m_key;
    bool m_hasKey = false;
    std::optional<Size> m_contentSize;
    QSizeF m_stackSize;
    std::vector<std::unique_ptr<DockTileNode>> m_nodes;
    QHash<QString, DockTileNode*> m_byKey;
    // Tiles that left the dock, shown until their removal has played.
    std::vector<std::unique_ptr<DockTileNode>> m_leaving;
    int m_lastTrashRevision = -1;
    QHash<int, DockTileNode*> m_byIndex;
    QRectF m_shelf;
    QRectF m_drawnShelf; // as last drawn, with the wave
    // The shelf's rounded shape, for the rectangle it was made for.
    mutable std::pair<QRectF, QRegion> m_shelfRegion;
    int m_tilePaints = 0;
    int m_shelfPaints = 0;
    // Odd while a paint goes over its rectangles one by one.
    quint64 m_paintPass = 0;
    // What updateGathered asked to repaint since the last paint.
    QRegion m_gathered;
    quint64 m_shelfPass = 0;
    ShelfLook m_shelfLook;
    DockShelfPainter m_shelfPainter;

    // View-local state.
    bool m_widgetTransitionActive = false;
    ScopedTask m_transitionTask;
    // A tile came back to rest: what the hover needed goes once all is still.
    void scheduleHoverRelease();
    ScopedTask m_hoverRelease;
    std::unique_ptr<DockHoverSampler> m_sampler;
    std::shared_ptr<DockTooltipHost> m_tooltipHost;
    std::unique_ptr<DockPointer> m_pointer;
    std::unique_ptr<DockCardHoverIntent> m_hoverIntent;
    bool m_showingClipboard = false;
    std::optional<QString> m_selectedShortcutID;
    std::optional<QString> m_selectedApplicationID;
    std::optional<QString> m_hoverOpenedID;
    std::optional<QString> m_previewApplicationID;
    std::optional<QString> m_presentedFolderID;
    bool m_trashTargeted = false;
    std::optional<QString> m_targetedFolderID;
    // What the file system said of the items dragged over a folder tile,
    // asked once per drag and folder rather than at every move.
    struct FolderDrop {
        QList<QUrl> urls;
        QUrl folder;
        bool accepts = false;
        bool sameVolume = false;
    };
    std::optional<FolderDrop> m_folderDrop;
    const FolderDrop& folderDrop(const QList<QUrl>& urls, const QUrl& folder);

    QString m_pressKey;       // the tile that took the left press
    bool m_pressInHost = false;
    // A control of a widget tile's face under a resting point: what it does
    // (none: no control there) and the settings icon it is, if one.
    struct TileControl {
        std::function<void()> act;
        // A control that follows the held press (a slider): each point the
        // pointer is held at, at rest; `act` gives it the press's own.
        std::function<void(QPointF)> track;
        std::optional<SystemSettingsAction> settings;
        bool field = false; // a text field: it opens its editor, and does not sink
    };
    TileControl tileControlAt(const DockTileNode& node, QPointF resting) const;
    // Follows the pointer over widget tiles' controls that show themselves
    // on hover; none: it left the dock.
    void updateControlHover(std::optional<QPointF> windowPoint);
    std::optional<TileControl> m_pressControl; // the control that took the left press
    // Where the left press landed on its tile at rest, view coordinates: a
    // widget tile opens its application from its icon, its card elsewhere.
    std::optional<QPointF> m_pressResting;
    std::unique_ptr<DockShelfStretch> m_shelfStretch;
    std::unique_ptr<DockMenuView> m_backgroundMenu;
    QPointer<DockAppFanAnchor> m_fanAnchor;
    std::optional<double> m_backingScale;
    QHash<QString, int> m_bounces;
    QSet<QString> m_askingForAttention; // application ids, as last drawn
    QHash<QString, double> m_bounceStarts; // node key → animation start
    bool m_laidOut = false;
    bool m_contentChanged = false;
    // The content asked for; m_content is what is drawn, which differs in
    // its icon size while that glides from m_iconSizeFrom.
    DockPanelContent m_targetContent;
    double m_iconSizeFrom = 0;
    std::optional<double> m_iconSizeStart;
    std::unique_ptr<FrameClock> m_animationClock;
    std::unique_ptr<DockCardAnchor> m_applicationCard;
    std::unique_ptr<DockCardAnchor> m_stackCard;
    std::unique_ptr<DockCardAnchor> m_clipboardCard;
    std::optional<DockApplication> m_cardApplication; // whose application card is open
    // The settings panel open on a system-settings tile: its application and setting.
    std::optional<std::pair<QString, SystemSettingsAction>> m_settingsPanel;
    std::unique_ptr<DockCardAnchor> m_settingsPanelCard;
    std::unique_ptr<DockTimeline> m_timeline;
    double m_timelineInterval = 0;
    std::unique_ptr<DockCardAnchor> m_previewCard;
    mutable QHash<QString, QImage> m_iconCache;
    mutable QHash<int, BadgeFace> m_badgeFaces;
    bool m_lastPaused = false;
    bool m_lastRestoring = false;
    bool m_lastDragging = false;
    bool m_lastDockVisible = true;
    int m_lastPopoverDepth = 0;
    QStringList m_lastApplicationIDs;
    QStringList m_lastOtherIDs;
    bool m_rebuilding = false;
    bool m_destroying = false;
    // The editor over a tile's field: follows the tile's face and place.
    void syncFieldEditor();
    std::unique_ptr<DockTileFieldEditor> m_fieldEditor;
    quint64 m_fieldEditings = 0; // which editing an editor's ending belongs to
};

} // namespace morvick
