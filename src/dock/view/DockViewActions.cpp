/*
 * Turns pointer input on the dock into actions and keeps the cards, menus, drags and animations
 * those actions start. A press goes through rootHitTest, which resolves the magnified picture to a
 * tile index and a resting point, then to a control of the tile's face, the tile's menu host or
 * its click target. openTile and its helpers mostly just record what is selected; syncCards reads
 * that state and presents or closes the cards and the folder fan. Press and animation state is
 * kept by node key rather than node pointer, so it must be looked up again at each event or frame.
 * setupNode has to run before updateClickTargets, which skips nodes without a click target.
 */
#include "dock/interaction/DockTileMenuEntries.h"
#include "foundation/DesktopWords.h"
#include "dock/interaction/ui/DockAppFan.h"
#include "dock/interaction/ui/DockDragSlideBack.h"
#include "dock/interaction/ui/DockMenus.h"
#include "dock/interaction/ui/FolderStackView.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockTileFieldEditor.h"
#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockView.h"
#include "foundation/Clock.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/clipboard/ui/ClipboardHistoryCard.h"
#include "integrations/files/TrashService.h"
#include "model/DockItemURL.h"
#include "platform/Alerts.h"
#include "platform/Appearance.h"
#include "platform/Images.h"
#include "platform/Workspace.h"
#include "system/connectivity/ui/SystemSettingsControlPanel.h"
#include "system/connectivity/ui/SystemSettingsTileFace.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/DockCardPlacement.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockApplicationCard.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace morvick {

namespace {

// Decides which nodes get a click target in setupNode. A spacer counts as a tile here, because it
// has a menu and can be dragged even though it shows no application.
bool isTileKind(DockSlot::Kind kind) { return kind != DockSlot::Kind::separator && kind != DockSlot::Kind::gap; }

} // namespace

// --- Where things are ---

QPointF DockView::windowOffset() const
{
    // The view rests at its window's origin, moved only by the slide.
    return isWindow() ? QPointF() : QPointF(mapTo(window(), QPoint(0, 0)));
}

double DockView::backingScale() const
{
    // A scale reported through backingPropertiesChanged wins over the one that came with the
    // content. The final 1 keeps the pixel sizes computed from this value from collapsing to zero
    // when neither source has a usable scale.
    if (m_backingScale)
        return *m_backingScale;
    return m_content.displayScale > 0 ? m_content.displayScale : 1;
}

void DockView::backingPropertiesChanged(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // An unchanged scale returns early too, since going on would throw away the faces of all tiles
    // for nothing.
    if (!(scale > 0) || m_backingScale == scale)
        return;
    m_backingScale = scale;
    // Everything is drawn again for the new pixels.
    for (auto& node : m_nodes) {
        // Both the face and its rendered image go before rebuild runs, so no picture made for the
        // old pixel density is carried into the new tree.
        node->face = {};
        node->widgetFace = QImage();
    }
    rebuild();
    update();
}

std::optional<QRectF> DockView::drawnWindowRect(int index) const
{
    // An index without a tile node yields nullopt, which callers have to treat as "not under the
    // pointer" rather than as an empty rectangle at the origin.
    const DockTileNode* node = tileNode(index);
    if (!node)
        return std::nullopt;
    return drawnFrame(*node).translated(windowOffset());
}

DockView::RootHit DockView::rootHitTest(QPointF windowPoint) const
{
    // Two coordinate systems meet here: the argument and the magnifier use the window's, while
    // node frames and child widgets use the view's. The tests run from most to least specific, and
    // the first match returns. For a tile, hit.resting ends up in view coordinates as the place
    // the point has on the unmagnified tile, which is what the face geometry expects.
    const QPointF point = windowPoint - windowOffset();
    RootHit hit;
    // The editor over a tile's field takes its own presses where it stands.
    if (QWidget* editor = m_fieldEditor ? m_fieldEditor->widget() : nullptr;
        editor && editor->isVisible() && editor->geometry().contains(point.toPoint())) {
        // The editor remembers a node key, and that node may be gone after a rebuild. In that case
        // the point falls through to the ordinary tests below.
        if (const DockTileNode* node = this->node(m_fieldEditor->key())) {
            hit.kind = RootHit::Kind::tile;
            hit.index = node->slot.index;
            hit.resting = point;
            hit.view = editor;
            return hit;
        }
    }
    // An insertion gap's own target takes only drops: a press there reaches
    // nothing, not the dock's background.
    for (const auto& node : m_nodes) {
        if (node->slot.kind == DockSlot::Kind::gap && node->standing().contains(point)) {
            hit.kind = RootHit::Kind::nothing;
            return hit;
        }
    }
    // While a wave runs, the magnifier compares the point with the enlarged tiles and returns
    // where it would lie at rest. That answer is in window coordinates, so the offset is taken off
    // again before it is stored. The result "none" means a wave exists but no drawn tile is hit;
    // "noWave" means the resting frames can be tested directly.
    const DockMagnifier::HitResult result = m_deps.magnifier.magnifiedTileContains(windowPoint);
    switch (result.kind) {
    case DockMagnifier::HitResult::Kind::view:
        hit.kind = RootHit::Kind::tile;
        hit.index = result.answer.tileIndex;
        hit.resting = result.restingPoint - windowOffset();
        hit.view = result.answer.view;
        return hit;
    case DockMagnifier::HitResult::Kind::none:
        // A spacer, which the wave leaves at rest, keeps its menu and its
        // drag where no magnified tile covers it.
        for (const auto& node : m_nodes) {
            if (node->slot.kind == DockSlot::Kind::spacer && node->standing().contains(point)) {
                hit.kind = RootHit::Kind::tile;
                hit.index = node->slot.index;
                hit.resting = point;
                hit.view = const_cast<DockView*>(this);
                return hit;
            }
        }
        // Over a tile's resting frame that no drawn tile covers: nothing of
        // that tile takes it.
        if (tileAt(point)) {
            hit.kind = RootHit::Kind::nothing;
            return hit;
        }
        break;
    case DockMagnifier::HitResult::Kind::noWave:
        if (const std::optional<int> index = tileAt(point)) {
            hit.kind = RootHit::Kind::tile;
            hit.index = *index;
            hit.resting = point;
            // The dock itself is the default receiver, and a child widget under the point replaces
            // it. Callers compare hit.view with the dock to tell a tile the dock draws from a
            // widget that handles its own events.
            hit.view = const_cast<DockView*>(this);
            if (QWidget* child = childAt(point.toPoint()))
                hit.view = child;
            return hit;
        }
        break;
    }
    hit.kind = RootHit::Kind::background;
    hit.resting = point;
    hit.view = const_cast<DockView*>(this);
    return hit;
}

DockMagnifiedClickRouter::Hit DockView::routerHit(QPointF windowPoint) const
{
    // Translates a root hit into what the click router needs: the receiving object, whether it
    // takes the press where the tile is drawn, and the tile's drawn and resting frames, both in
    // window coordinates, between which a press can be mapped.
    const RootHit root = rootHitTest(windowPoint);
    DockMagnifiedClickRouter::Hit hit;
    hit.view = root.view;
    // The dock view itself takes the clicks of its tiles: their click targets
    // test presses against the drawn frame. A control of a widget tile's face
    // is no click target: its press is carried to where the control rests.
    hit.clickTarget = root.view == this;
    // The editor over a field stands where the field is drawn: its presses
    // need no carrying to where the tile rests.
    if (m_fieldEditor && root.view && root.view == m_fieldEditor->widget()) {
        // Returns before the two host frames are filled in, as there is nothing to map between
        // when the editor already stands at the drawn position.
        hit.clickTarget = true;
        return hit;
    }
    if (root.kind == RootHit::Kind::tile) {
        // Controls painted by the dock view have no widget of their own, so hit.view is the dock
        // and clickTarget starts out true. Finding a control at the resting point turns it off,
        // and mousePressEvent then meets the press as a rewritten one, already at rest.
        if (const DockTileNode* node = tileNode(root.index)) {
            hit.hostDrawn = drawnFrame(*node).translated(windowOffset());
            hit.hostResting = node->standing().translated(windowOffset());
            if (hit.clickTarget && tileControlAt(*node, root.resting).act)
                hit.clickTarget = false;
        }
    }
    return hit;
}

void DockView::updateControlHover(std::optional<QPointF> windowPoint)
{
    // With no point given, over stays null and the loop below clears the hover of all nodes. The
    // same happens over a child widget, since hit.view is then not the dock.
    const DockTileNode* over = nullptr;
    QPointF resting;
    if (windowPoint) {
        const RootHit hit = rootHitTest(*windowPoint);
        if (hit.kind == RootHit::Kind::tile && hit.view == this) {
            over = m_byIndex.value(hit.index);
            resting = hit.resting;
        }
    }
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        bool hovered = false;
        if (&node == over && node.face.widget) {
            DockWidgetView::Face face = *node.face.widget;
            // The stored face is copied and given the icon size as the view currently shows it,
            // because the control rectangles depend on it. With an icon size of 48 and a view
            // scale of 1.5 the controls are looked up for 72. Hit tests elsewhere repeat this
            // step; leaving it out would test against differently sized controls.
            face.iconSize = m_content.iconSize * viewScale();
            hovered = DockWidgetView::hoversControl(widgetContent(node), face, resting);
            // Which control it is, for faces that show the one under the pointer.
            QString name;
            for (const auto& [control, rect] : DockWidgetView::controlRects(widgetContent(node), face))
                if (rect.contains(resting))
                    name = control;
            // Moving between two controls of one tile leaves hovered true, so the name is compared
            // as well, and the cached face image is dropped to show the new highlight. When the
            // pointer leaves, the last name stays and only the hover flag changes.
            if (hovered && name != node.hoveredControl) {
                node.hoveredControl = name;
                node.widgetFace = QImage();
                invalidateNode(node, dirtyBounds(node));
            }
        }
        // Called for each node, not just the one under the pointer, so the tile the pointer has
        // left is told as well.
        setControlHovered(node, hovered);
    }
}

QList<std::pair<QString, QRectF>> DockView::widgetControls(const DockTileNode& node) const
{
    // Rectangles are in view coordinates at rest, with the icon size adjusted just as in the hit
    // tests. A tile that shows a plain icon has no face controls and gives an empty list.
    if (!node.face.widget)
        return {};
    DockWidgetView::Face face = *node.face.widget;
    face.iconSize = m_content.iconSize * viewScale();
    return DockWidgetView::controlRects(widgetContent(node), face);
}

DockView::TileControl DockView::tileControlAt(const DockTileNode& node, QPointF resting) const
{
    // An empty act means "no control here", and that is what callers test. The order below sets
    // priority where areas overlap: the open-application button first, which leaves the press to
    // the click target, then a text field, a control with its own action, a tracking control and
    // last a settings icon.
    TileControl control;
    if (node.slot.kind != DockSlot::Kind::application || !node.face.widget)
        return control;
    const DockApplication* application = applicationAt(node.slot.index);
    if (!application)
        return control;
    const QRectF content = widgetContent(node);
    DockWidgetView::Face face = *node.face.widget;
    face.iconSize = m_content.iconSize * viewScale();
    if (DockWidgetView::hitTest(content, face, resting) == DockWidgetView::Hit::openApplication)
        return control; // the icon button has a click target of its own
    // A click in a text field of the face types there.
    if (const auto field = DockWidgetView::textField(content, face); field && field->rect.contains(resting)) {
        // The action can run later than this call, for example at mouse release, so it holds a
        // guarded view pointer and the node's key instead of a reference to the node.
        QPointer<DockView> self(const_cast<DockView*>(this));
        control.field = true;
        control.act = [self, key = node.key] {
            if (self)
                self->beginFieldEditing(key);
        };
        return control;
    }
    // A control of the live face (a connect capsule …) acts on its own.
    if (std::function<void()> act = DockWidgetView::controlAt(content, face, resting)) {
        control.act = std::move(act);
        return control;
    }
    // One that follows the held press (a slider) starts at the press.
    if (std::function<void(QPointF)> track = DockWidgetView::trackAt(content, face, resting)) {
        // The pressed point is bound into act, so calling act once moves the control to the press
        // position. track is kept separately and receives the later drag points.
        control.act = [track, resting] { track(resting); };
        control.track = std::move(track);
        return control;
    }
    // A settings icon opens its own panel in a card standing on it; not
    // with Option held, nor while nobody sees the desktop.
    if (const auto action = DockWidgetView::settingsActionAt(content, face, resting)) {
        // Stored beside the action because the press handler needs it to sink the right icon, and
        // the release handler compares it so that a press on one settings icon released on another
        // opens neither.
        control.settings = action;
        QPointer<DockView> self(const_cast<DockView*>(this));
        const DockApplication app = *application;
        control.act = [self, app, action = *action] {
            if (!self || isOptionGesture(QGuiApplication::queryKeyboardModifiers())
                || DesktopActivityGate::shared().suspended())
                return;
            self->openSettingsPanel(app, action);
        };
    }
    return control;
}

// --- Pointer input ---

void DockView::mousePressEvent(QMouseEvent* event)
{
    s_lastPressed = this;
    const QPointF windowPoint = event->position() + windowOffset();
    // A press the panel's router carried from the enlarged picture of a
    // control to where the control rests comes at rest already.
    const bool rewritten = DockMagnifiedClickRouter::capturedView() == this;
    RootHit hit;
    if (rewritten) {
        // The position is already mapped to rest, so sending it through the magnifier would map it
        // a second time. The resting frames are tested directly, and a miss counts as nothing
        // rather than background, so no dock menu opens from it.
        const std::optional<int> index = tileAt(event->position());
        hit.kind = index ? RootHit::Kind::tile : RootHit::Kind::nothing;
        hit.index = index.value_or(-1);
        hit.resting = event->position();
    } else {
        hit = rootHitTest(windowPoint);
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A press beside the editor of a field ends the typing there.
    endFieldEditing();
    // State of an earlier press is cleared before any early return below. Otherwise a press that
    // starts nothing could leave an old key behind, and the next move or release would act on the
    // wrong tile.
    m_pressKey.clear();
    m_pressInHost = false;
    m_pressControl.reset();
    if (hit.kind == RootHit::Kind::nothing)
        return;
    DockTileNode* node = hit.kind == RootHit::Kind::tile ? m_byIndex.value(hit.index) : nullptr;
    // A node without a click target is handled like the background. A plain left press here does
    // nothing, and m_pressKey stays empty, so the following drag and release are ignored too.
    if (!node || !node->click) {
        // The dock's background: its menu on a right or Control-click.
        if (event->button() == Qt::RightButton
            || (event->button() == Qt::LeftButton && DockTileMenuHost::control(modifiers)))
            presentMenu(std::nullopt);
        return;
    }
    // The right button is complete with its press: m_pressKey is still empty when this returns, so
    // moves and releases that follow do not reach the click target.
    if (event->button() == Qt::RightButton) {
        node->click->rightMouseDown();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // From here on the press belongs to this tile. The resting point is kept apart from the window
    // point because openTile later needs it to tell the icon button from the rest of a widget
    // face, when the pointer may have moved on.
    m_pressKey = node->key;
    m_pressResting = hit.resting;
    const TileControl control = tileControlAt(*node, hit.resting);
    // A settings icon sinks while it is held.
    if (control.settings)
        setPressedIcon(*node, node->face.widget->settingsActions.indexOf(*control.settings));
    // Option- and Command-clicks go to the tile's menu host first; where the
    // face stands for the application (a player's artwork) Option does nothing.
    const std::optional<QRectF> drawn = drawnWindowRect(hit.index);
    // With Option held over a widget face, only the areas that toggle the widget go on to the
    // host. Elsewhere the press is marked as the host's, which keeps both the face's controls and
    // the click target from starting.
    if (DockTileMenuHost::option(modifiers) && node->face.widget) {
        DockWidgetView::Face face = *node->face.widget;
        face.iconSize = m_content.iconSize * viewScale();
        if (!DockWidgetView::togglesWidgetAt(widgetContent(*node), face, hit.resting)) {
            m_pressInHost = true;
            return;
        }
    }
    // A rewritten press counts as inside without a test, since its point lies where the tile rests
    // and may well be outside the frame as drawn. When the host takes the press, the release must
    // go to the host too, hence the flag.
    if (node->host.mouseDown(modifiers, rewritten || (drawn && drawn->contains(windowPoint)))) {
        m_pressInHost = true;
        return;
    }
    // A control of the face takes its own press; the click target the rest.
    // One that follows the press acts at once.
    if (control.act) {
        // Remembered until release. While it is set, mouseMoveEvent sends no hover updates and
        // starts no tile drag, and the click target never learns of this press.
        m_pressControl = control;
        // A button of the face sinks while it is held.
        if (!control.track && !control.settings && !control.field)
            setPressedControl(*node, hit.resting - widgetContent(*node).topLeft());
        if (control.track) {
            // A slider shows its knob from the press on, until the pointer leaves.
            setControlHovered(*node, true);
            control.act();
        }
        return;
    }
    node->click->mouseDown(windowPoint, modifiers);
}

void DockView::mouseMoveEvent(QMouseEvent* event)
{
    // The drags of a control's press come mapped onto where it rests: the
    // pointer is still over the enlarged picture.
    if (!m_pressControl) {
        // Hover goes out in view coordinates, while updateControlHover wants window coordinates.
        // The control highlight is left alone while a button is held, so dragging across the dock
        // does not light up other tiles.
        m_deps.hover.send(HoverPhase::at({event->position().x(), event->position().y()}));
        if (!event->buttons())
            updateControlHover(event->position() + windowOffset());
    }
    if (m_pressControl && m_pressControl->track && event->buttons().testFlag(Qt::LeftButton)) {
        m_pressControl->track(event->position());
        return;
    }
    // Only a press handed to the click target may become a tile drag. Presses held by the menu
    // host or a face control stop here, as the click target saw no mouse-down for them.
    if (m_pressKey.isEmpty() || m_pressInHost || m_pressControl || !event->buttons().testFlag(Qt::LeftButton))
        return;
    // A rebuild between press and move can remove the tile, so the node is looked up by key each
    // time and may be null.
    DockTileNode* node = m_byKey.value(m_pressKey);
    if (node && node->click)
        node->click->mouseDragged(event->position() + windowOffset(), event->modifiers());
}

void DockView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressKey.isEmpty())
        return;
    // The press is copied out and cleared before anything is called. Release actions can open
    // cards or menus, and whatever they set off should find no press in progress.
    const QString key = m_pressKey;
    const bool inHost = m_pressInHost;
    const std::optional<TileControl> pressed = std::exchange(m_pressControl, std::nullopt);
    m_pressKey.clear();
    m_pressInHost = false;
    DockTileNode* node = m_byKey.value(key);
    if (node && node->pressedIcon && node->press.on)
        setPressedIcon(*node, std::nullopt);
    if (node && node->pressedControl && node->press.on)
        setPressedControl(*node, std::nullopt);
    if (!node || !node->click)
        return;
    if (pressed) {
        // The click target's open callback normally consumes the resting point. A control's press
        // does not get that far, so it is dropped here; left in place, it could be taken for the
        // position of a later click.
        m_pressResting.reset();
        // One that followed the press has done its work; any other acts
        // when released on itself, where it rests.
        if (pressed->track)
            return;
        // The control is looked up again at the release point instead of reusing the one from the
        // press. This takes the face as it is now, which may have changed while the button was
        // held, and yields no action once the pointer has left the controls.
        const TileControl released = tileControlAt(*node, event->position());
        if (released.act && released.settings == pressed->settings)
            released.act();
        return;
    }
    const QPointF windowPoint = event->position() + windowOffset();
    const std::optional<QRectF> drawn = drawnWindowRect(node->slot.index);
    const bool inside = drawn && drawn->contains(windowPoint);
    if (inHost && node->host.mouseUp(event->modifiers(), inside))
        return;
    // The click target gets a release only for a press it was given. One begun in the menu host
    // ends there, whether or not the host made use of it.
    if (!inHost)
        node->click->mouseUp(windowPoint, event->modifiers());
}

// --- Tiles ---

void DockView::setupNode(DockTileNode& node)
{
    if (node.slot.kind == DockSlot::Kind::gap)
        return;
    // The callbacks below capture this raw pointer. That works because m_nodes holds its nodes
    // through pointers, so an address survives changes to the list, but the callbacks must not be
    // called once the node is destroyed.
    DockTileNode* n = &node;
    auto zoom = std::make_shared<DockZoomTarget>();
    zoom->changed = [this, n] { syncZoom(*n); };
    // A separator gets only the changed callback: it follows the wave's movement but is neither
    // enlarged nor hit. Tiles and spacers also supply zoom, resting rectangle and hit test.
    if (node.slot.kind != DockSlot::Kind::separator) {
        zoom->applyZoom = [this, n](double z) {
            // Detailed bitmaps are used only while the tile is enlarged. At a zoom of exactly 1
            // the normal ones are enough.
            n->bitmaps.setDetailed(z > 1);
            invalidateNode(*n, dirtyBounds(*n));
            // A tile leaving the wave mid-sweep keeps its faces for the
            // wave's return; the last ones back at rest start the countdown.
            if (z <= 1 && !m_deps.magnifier.hasWave())
                scheduleHoverRelease();
        };
        // Reporting no rectangle, rather than an empty one, marks a tile that has no place at the
        // moment: the dock is hidden, the slot is collapsed or layout has not given it a frame
        // yet.
        zoom->restingRect = [this, n]() -> std::optional<QRectF> {
            if (!isVisible() || n->slot.collapsed || n->frame.isEmpty())
                return std::nullopt;
            return n->standing().translated(windowOffset());
        };
        zoom->hitTest = [this, n](QPointF windowPoint) {
            DockHitAnswer answer;
            answer.tileIndex = n->slot.index;
            const QPointF point = windowPoint - windowOffset();
            // A control laid over the tile answers for itself.
            QWidget* child = childAt(point.toPoint());
            answer.view = child ? static_cast<QObject*>(child) : static_cast<QObject*>(this);
            answer.clickTarget = !child;
            return answer;
        };
        zoom->window = [this]() -> QWindow* { return window() ? window()->windowHandle() : nullptr; };
    }
    node.zoom = zoom;
    if (node.slot.kind == DockSlot::Kind::application) {
        // The running indicator has a zoom target of its own, so the wave can place it
        // independently of the icon above it.
        auto dot = std::make_shared<DockZoomTarget>();
        dot->changed = [this, n] { syncDot(*n); };
        node.dot = dot;
    }
    if (isTileKind(node.slot.kind)) {
        DockClickTarget::Place place;
        place.drawnRect = [this, n]() -> std::optional<QRectF> {
            return drawnFrame(*n).translated(windowOffset());
        };
        place.restingRect = [this, n] { return n->standing().translated(windowOffset()); };
        place.grabReference = place.restingRect;
        place.presentMenu = [this, n](QMenu* menu) {
            presentDockMenu(menu, QRectF(globalRect(drawnFrame(*n))), m_content.position);
        };
        place.snapshot = [this, n]() -> std::optional<QImage> { return dragSnapshot(*n); };
        place.backingScale = [this] { return backingScale(); };
        place.slideBack = [this](const QImage& image, QPoint hotSpot, QPointF origin) {
            // With animations off the tile is simply back where it stands.
            if (!animationsAllowed())
                return;
            // Both ends of the flight are top-left corners of the image, so the hot spot is
            // subtracted from each. With no window offset and the view at (100, 900) on screen, an
            // origin of (300, 40) and a hot spot of (20, 30) give a start of (380, 910).
            const QPoint start = mapToGlobal((origin - windowOffset()).toPoint()) - hotSpot;
            DockDragSlideBack::play(image, QCursor::pos() - hotSpot, start);
        };
        place.source = this;
        place.sessions = m_deps.dragSessions;
        node.click = std::make_unique<DockClickTarget>(std::move(place));
    }
}

void DockView::updateClickTargets()
{
    // Gives each click target fresh callbacks. They capture the slot index and copies of the
    // store's items as they are now, so this has to run again whenever tiles or their applications
    // change, or a click would act on the tile that used to have that index.
    DockStore& store = m_deps.store;
    QPointer<DockView> self(this);
    QPointer<DockStore> weakStore(&store);
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        if (!node.click)
            continue;
        DockClickTarget::Tile tile;
        tile.position = m_content.position;
        const int index = node.slot.index;
        // The resting point is taken with exchange, so it serves one opening only. The modifiers
        // are passed empty because Option and Command clicks have already been offered to the menu
        // host at the press.
        tile.open = [self, index] {
            if (self)
                self->openTile(index, {}, std::exchange(self->m_pressResting, std::nullopt));
        };
        tile.menu = [self, index]() -> QMenu* { return self ? self->menuForTile(index) : nullptr; };
        // A default that does nothing, for kinds that report no drag. Application, spacer and
        // shortcut tiles replace it below.
        tile.dragStateChanged = [](bool) {};
        tile.dropInteraction = &m_deps.interaction;
        tile.removalFrame = [self] { return self ? self->m_deps.interaction.dockScreenFrame() : Rect{}; };
        configureTileDrops(node, tile);
        switch (node.slot.kind) {
        case DockSlot::Kind::application:
        case DockSlot::Kind::spacer: {
            // Spacers are entries of the store's application list, told apart by their URL, which
            // is why both kinds share this branch and index the same list with slot.offset.
            const DockApplication application = store.applications()[node.slot.offset];
            const QUrl url = application.url;
            tile.supportsWidget = !supportedWidgetKinds(application.bundleIdentifier, application.name).isEmpty();
            tile.toggleWidget = [self, application] {
                if (self)
                    self->toggleWidget(application);
            };
            // A recent application cannot be dragged.
            if (application.isPinned || application.isRunning || isSpacerURL(url))
                tile.dragURL = url;
            // Spacers and widget tiles leave dragImage unset; their picture comes from
            // dragSnapshot, which returns nullopt for plain icons.
            if (node.slot.kind == DockSlot::Kind::application && !node.face.widget)
                tile.dragImage = application.icon;
            tile.removeFromDock = [weakStore, url] {
                if (weakStore)
                    weakStore->removeItem(url);
            };
            tile.dragStateChanged = [self, url](bool started) {
                if (self)
                    self->dragStateChanged(started, url);
            };
            // An application without widgets gets a callback that does nothing instead of an empty
            // std::function, which would throw if it were called.
            node.host.toggleWidget = tile.supportsWidget ? tile.toggleWidget : std::function<void()>([] {});
            node.host.openApplication = [self, application] {
                if (self)
                    self->m_deps.store.launchApplication(application);
            };
            break;
        }
        case DockSlot::Kind::shortcut: {
            const DockShortcut shortcut = store.shortcuts()[node.slot.offset];
            const QUrl url = shortcut.url;
            tile.dragURL = url;
            tile.dragImage = node.face.icon;
            tile.removeFromDock = [weakStore, id = shortcut.id] {
                if (weakStore)
                    weakStore->removeShortcut(id);
            };
            tile.dragStateChanged = [self, url](bool started) {
                if (self)
                    self->dragStateChanged(started, url);
            };
            // Only application and spacer tiles fill in the host's callbacks, so other kinds reset
            // it and keep none from an earlier update.
            node.host = {};
            break;
        }
        default: node.host = {}; break;
        }
        node.click->update(std::move(tile));
    }
}

std::optional<QImage> DockView::dragSnapshot(const DockTileNode& node) const
{
    // Only spacers and widget faces need a picture made for the drag. For other tiles nullopt is
    // returned and the drag image set in updateClickTargets stands.
    if (node.slot.kind == DockSlot::Kind::spacer)
        return spacerDragImage(node.standing().size(), backingScale(), dark());
    if (node.face.widget)
        return widgetDragSnapshot(node);
    return std::nullopt;
}

QImage DockView::spacerDragImage(const QSizeF& size, double scale, bool dark)
{
    // A dashed outline of the spacer, in the secondary label colour.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    // Sizes are rounded up so that a fractional pixel is not cut off: 45 points at a scale of 1.5
    // are 67.5 pixels and become 68. An empty size ends here, before a painter is opened on a null
    // image.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared first. Setting the device pixel
    // ratio next lets the drawing below work in points instead of pixels.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor stroke = dark ? QColor::fromRgbF(1, 1, 1, 0.55f) : QColor::fromRgbF(0, 0, 0, 0.5f);
    // The two factors multiply: 0.55 becomes 0.33 on a dark dock and 0.5 becomes 0.3 on a light
    // one.
    stroke.setAlphaF(stroke.alphaF() * 0.6f);
    QPen pen(stroke, 1.5);
    // 5 points on, 4 off: Qt counts dashes in pen widths.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A spacer of 40 by 56 points gets an outline of 34 by 42. The inset also leaves room for the
    // half of the 1.5 point line that falls outside the path, so the image edge does not clip it.
    painter.drawRoundedRect(QRectF(QPointF(), size).adjusted(3, 7, -3, -7), 10, 10);
    return image;
}

QImage DockView::widgetDragSnapshot(const DockTileNode& node) const
{
    // The tile as drawn at rest, on a plate that leaves the strip at the
    // screen edge clear.
    const double dpr = backingScale();
    const QRectF frame = node.standing();
    const QSize pixels(int(std::ceil(frame.width() * dpr)), int(std::ceil(frame.height() * dpr)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double v = 1;
    QRectF plate(QPointF(), frame.size());
    const double strip = 8 * v * viewScale();
    // The strip is taken off the side that faces the screen edge. For a bottom dock at view scale
    // 1, a tile 80 points high gets a plate covering the upper 72.
    switch (m_content.position) {
    case DockPosition::left: plate.setLeft(strip); break;
    case DockPosition::bottom: plate.setBottom(plate.bottom() - strip); break;
    case DockPosition::right: plate.setRight(plate.right() - strip); break;
    case DockPosition::top: plate.setTop(strip); break;
    }
    QPainterPath path;
    path.addRoundedRect(plate, 16 * v, 16 * v);
    painter.fillPath(path, palette().color(QPalette::Window));
    // paintNode draws in the view's coordinates, so the origin is shifted to bring the tile's
    // top-left corner to the image's corner. The plate is filled before this, because it is
    // already in image coordinates.
    painter.translate(-frame.topLeft());
    const_cast<DockView*>(this)->paintNode(painter, const_cast<DockTileNode&>(node));
    painter.end();
    return image;
}

void DockView::openTile(int index, Qt::KeyboardModifiers modifiers, std::optional<QPointF> at)
{
    const DockTileNode* tile = tileNode(index);
    if (!tile)
        return;
    DockStore& store = m_deps.store;
    switch (tile->slot.kind) {
    case DockSlot::Kind::clipboard: toggleClipboard(); break;
    case DockSlot::Kind::application: {
        // Copied rather than referenced, because the calls below go into the store and may change
        // the list it came from.
        const DockApplication application = store.applications()[tile->slot.offset];
        // Option never opens the application: it toggles the widget where one is supported and
        // otherwise does nothing.
        if (isOptionGesture(modifiers)) {
            if (!supportedWidgetKinds(application.bundleIdentifier, application.name).isEmpty())
                toggleWidget(application);
            return;
        }
        if (const auto kind = store.widgetKind(application)) {
            // A widget tile shows its card, but for its application's icon
            // button (and a Command-click), which open the application.
            bool opens = modifiers.testFlag(Qt::MetaModifier);
            if (!opens && at) {
                // The face is built again for the tile's present live state and width so the hit
                // test matches what is shown. Without a point, as when no press position is known,
                // the icon button cannot be recognised and the card opens.
                DockWidgetView::Face face = widgetFace(application, *kind, tile->liveState, tile->frame.width());
                face.iconSize = m_content.iconSize * viewScale();
                opens = DockWidgetView::hitTest(widgetContent(*tile), face, *at) == DockWidgetView::Hit::openApplication;
            }
            if (!opens) {
                openApplicationCard(application);
                return;
            }
            // Open from the widget: the application card closes.
            setState(m_selectedApplicationID, std::nullopt);
        } else {
            setState(m_previewApplicationID, std::nullopt);
            // The launch bounce, for an application that is not running yet.
            if (animationsAllowed() && store.preferences().animateOpeningApps && !application.isRunning) {
                ++m_bounces[application.id];
                startBounce(tile->key);
            }
        }
        // Reached both from a widget's icon button and from a plain icon. For an application
        // already running there is no bounce, but the launch call is still made.
        store.launchApplication(application);
        break;
    }
    case DockSlot::Kind::appFolder: toggleAppFolder(store.appFolders()[tile->slot.offset].id); break;
    case DockSlot::Kind::shortcut: openShortcut(store.shortcuts()[tile->slot.offset]); break;
    case DockSlot::Kind::trash: openTrash(); break;
    default: break;
    }
}

void DockView::toggleWidget(const DockApplication& application)
{
    // The transition ends one dock spring later even when the toggle leaves
    // the layout as it was (a widget that does not show yet).
    startWidgetTransition();
    m_deps.store.cycleWidget(application);
}

void DockView::openSettingsPanel(const DockApplication& application, SystemSettingsAction action)
{
    m_settingsPanel = std::pair(application.id, action);
    stateChanged();
}

bool DockView::showSideBySide() const
{
    // True when the open settings panel belongs to the application last given to the application
    // card. syncCards stores that application, so this answer follows the card's content and not
    // the current selection.
    return m_settingsPanel && m_cardApplication && m_settingsPanel->first == m_cardApplication->id;
}

void DockView::openApplicationCard(const DockApplication& application)
{
    // A click makes the card stay. The pending hover is cancelled and the hover-opened ID
    // forgotten, because syncCards lets a card close on pointer exit only while that ID matches
    // the selection. The window preview is dropped so the two do not show together.
    m_hoverIntent->cancel();
    m_hoverOpenedID.reset();
    m_previewApplicationID.reset();
    m_selectedApplicationID = application.id;
    stateChanged();
}

void DockView::toggleClipboard()
{
    // The paste destination is captured on opening only, and before the card appears, since by
    // then the focus may have moved from the window the user was working in.
    if (!m_showingClipboard)
        m_deps.store.clipboardPaste().captureDestination();
    m_showingClipboard = !m_showingClipboard;
    stateChanged();
}

void DockView::toggleAppFolder(const QString& folderID)
{
    setState(m_presentedFolderID, m_presentedFolderID == folderID ? std::nullopt : std::optional(folderID));
}

void DockView::openShortcut(const DockShortcut& shortcut)
{
    if (shortcut.isFolder) {
        // A second click on the tile of an open stack closes it.
        setState(m_selectedShortcutID, m_selectedShortcutID == shortcut.id ? std::nullopt : std::optional(shortcut.id));
        return;
    }
    m_deps.store.openShortcut(shortcut);
}

void DockView::openTrash()
{
    // The trash is opened as a folder shortcut made up on the spot and passed straight to the
    // store, so it does not go through the folder stack that openShortcut shows for pinned
    // folders.
    DockShortcut trash;
    trash.url = m_deps.store.trash().viewURL();
    trash.name = tr("Trash", "Dock item");
    trash.isFolder = true;
    m_deps.store.openShortcut(trash);
}

void DockView::createAppFolder()
{
    // The settings section is shown only when the store did create the folder, so a refusal leaves
    // the user where they were.
    if (m_deps.store.createAppFolder(tr("Apps", "Default app folder name"), {}) && m_deps.postShowSettingsSection)
        m_deps.postShowSettingsSection();
}

void DockView::addSpacer(DockSpacerKind kind) { m_deps.store.addSpacer(kind, std::nullopt); }


QMenu* DockView::menuForTile(std::optional<int> index)
{
    DockStore& store = m_deps.store;
    QPointer<DockView> self(this);
    const DockTileNode* tile = index ? tileNode(*index) : nullptr;
    // A missing index and an index whose tile has gone both give the dock's background menu. The
    // menus built below capture IDs, URLs or copies, never the node, because a rebuild can happen
    // while a menu is open.
    if (!tile)
        return m_backgroundMenu->makeMenu();
    switch (tile->slot.kind) {
    case DockSlot::Kind::application: {
        const DockApplication application = store.applications()[tile->slot.offset];
        auto* menu = new TrackingDockMenu(&m_deps.interaction);
        std::function<void()> showControls = [self, application] {
            if (self)
                self->openApplicationCard(application);
        };
        populateMenu(menu, makeApplicationMenuEntries(application, store, showControls,
                                                      m_deps.scheduler.clock().now()));
        return menu;
    }
    case DockSlot::Kind::spacer: {
        const QUrl url = store.applications()[tile->slot.offset].url;
        QPointer<DockStore> weak(&store);
        return makeSpacerMenu([weak, url] { if (weak) weak->removeItem(url); }, &m_deps.interaction);
    }
    case DockSlot::Kind::appFolder: {
        const QString id = store.appFolders()[tile->slot.offset].id;
        QPointer<DockStore> weak(&store);
        auto* menu = new TrackingDockMenu(&m_deps.interaction);
        populateMenu(menu, {
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Open"), [self, id] {
                if (self)
                    self->setState(self->m_presentedFolderID, id);
            }),
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Edit Folder…"), [self] {
                if (self && self->m_deps.postShowSettingsSection)
                    self->m_deps.postShowSettingsSection();
            }),
            DockMenuEntry::divider(),
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Remove from Dock"), [weak, id] {
                if (weak)
                    deleteAppFolderAction(*weak, id);
            }),
        });
        return menu;
    }
    case DockSlot::Kind::shortcut:
        return makeShortcutMenu(store.shortcuts()[tile->slot.offset], store);
    case DockSlot::Kind::trash: {
        QPointer<DockStore> weak(&store);
        // Copied out of the view so that the confirmation does not depend on it; only the store is
        // checked when the entry is chosen. With no alert handler the question counts as declined,
        // and otherwise only the answer 0 confirms.
        Alerts* alerts = m_deps.alerts;
        std::function<void()> announce = m_deps.announceAlert;
        return makeTrashMenu(
            [self] {
                if (self)
                    self->openTrash();
            },
            store.trash(),
            [weak, alerts, announce] {
                if (!weak)
                    return;
                weak->trash().confirmAndEmpty(
                    [alerts](const AlertRequest& question) { return alerts && alerts->runModal(question) == 0; },
                    announce);
            },
            &m_deps.interaction);
    }
    default: {
        // Kinds without entries of their own, such as the clipboard tile, get an empty menu
        // instead of a null pointer.
        auto* menu = new TrackingDockMenu(&m_deps.interaction);
        return menu;
    }
    }
}

void DockView::presentMenu(std::optional<int> index)
{
    const DockTileNode* tile = index ? tileNode(*index) : nullptr;
    if (!tile) {
        m_backgroundMenu->showMenu(QRectF(globalRect(shelfRect())));
        return;
    }
    presentDockMenu(menuForTile(index), QRectF(globalRect(drawnFrame(*tile))), m_content.position);
}

// --- Cards, fans and stacks ---

void DockView::syncCards()
{
    if (m_destroying)
        return;
    // Brings all cards in line with the selection members, and can run repeatedly: a card whose
    // key has not changed stays open. IDs are resolved against the store on each pass, so an item
    // removed from the dock loses its card without any extra bookkeeping.
    DockStore& store = m_deps.store;
    QPointer<DockView> self(this);
    // A card that opens takes the place of an open fan, as a second fan does.
    auto replaceFan = [this] {
        DockAppFanController& fans = DockAppFanController::shared();
        if (!fans.isOpen())
            return;
        // The fan controller is shared between docks, so an open fan may be anchored elsewhere.
        // Only for its own fan does this view clear the folder state itself; otherwise the next
        // presentFolder would find the folder still selected and open the fan again.
        if (!m_fanAnchor || fans.anchor() != m_fanAnchor) {
            fans.closeImmediately(true); // another dock's: it forgets its own
            return;
        }
        fans.closeImmediately(false);
        m_presentedFolderID.reset();
        m_fanAnchor->deleteLater();
        m_fanAnchor = nullptr;
    };
    const DockCardEnvironment environment { store.preferences().dockSurfaceStyle, accent(), dark() };
    // Shows `build`'s card for `key`, replacing the card of another key.
    auto show = [this, &environment, &replaceFan](DockCardAnchor& card, const std::optional<QString>& key,
                    std::function<QWidget*()> build) {
        card.setPosition(m_content.position);
        card.setEnvironment(environment);
        if (!key) {
            card.setPresented(false);
            return;
        }
        // A different key means different content, so the old card is dismissed outright before
        // the new content is set. As isPresented is false after that, the fan check below runs as
        // it does for a first opening.
        if (card.isPresented() && card.contentKey != *key) {
            card.setPresented(false);
            card.dismissCard();
        }
        // Limited to the moment a card opens. Without the test, each later pass over a card that
        // is already open would close a fan as well.
        if (!card.isPresented())
            replaceFan();
        card.contentKey = *key;
        card.content = std::move(build);
        card.setPresented(true);
    };

    // The application card.
    const DockApplication* application = m_selectedApplicationID ? applicationByID(*m_selectedApplicationID) : nullptr;
    // Only a card that hovering opened closes when the pointer leaves. openApplicationCard clears
    // m_hoverOpenedID, so a clicked card fails this comparison and stays.
    m_applicationCard->setClosesOnPointerExit(application && m_hoverOpenedID == application->id);
    if (application && m_cardApplication && m_cardApplication->id != application->id
        && m_applicationCard->isPresented()) {
        m_applicationCard->setPresented(false);
        m_applicationCard->dismissCard(); // closes the other application's card first
    }
    // Assigned after the comparison above, which needs the previous application. The builder below
    // reads this member when it runs, so it picks up the application current at that time.
    if (application)
        m_cardApplication = *application;
    show(*m_applicationCard, application ? std::optional(application->id) : std::nullopt,
        [self]() -> QWidget* {
            if (!self || !self->m_cardApplication)
                return nullptr;
            return new DockApplicationCard(
                *self->m_cardApplication, self->m_deps.store, &self->m_deps.interaction);
        });

    // A settings panel of a system-settings tile; none while nobody sees the desktop.
    const DockApplication* panelApplication = m_settingsPanel ? applicationByID(m_settingsPanel->first) : nullptr;
    // The key joins application and action, so switching from one settings icon to another on the
    // same tile counts as a new card. It stays empty, which closes the panel, when the application
    // is gone or the desktop is suspended.
    std::optional<QString> panelKey;
    if (panelApplication && !DesktopActivityGate::shared().suspended())
        panelKey = panelApplication->id + QLatin1Char('#') + rawValue(m_settingsPanel->second);
    show(*m_settingsPanelCard, panelKey, [self]() -> QWidget* {
        if (!self || !self->m_settingsPanel)
            return nullptr;
        return makeSystemSettingsPanel(self->m_settingsPanel->second, self->m_deps.store, nullptr);
    });

    // The app-folder fan.
    presentFolder();

    // The folder stack of a pinned folder.
    std::optional<DockShortcut> stack;
    for (const DockShortcut& candidate : store.shortcuts())
        if (m_selectedShortcutID == candidate.id)
            stack = candidate;
    show(*m_stackCard, stack ? std::optional(stack->id) : std::nullopt, [self, stack]() -> QWidget* {
        if (!self || !stack)
            return nullptr;
        auto* view = new FolderStackView(*stack, self->animationsAllowed(),
            FolderStackView::Dependencies { self->m_deps.workspace, &self->m_deps.images, self->m_deps.frameClocks });
        view->prepareOpen = [self] {
            if (self && self->m_deps.store.willActivateExternalItem)
                self->m_deps.store.willActivateExternalItem();
        };
        view->draggingChanged = [self](bool dragging) {
            if (self)
                self->m_deps.interaction.setDragging(dragging);
        };
        view->dismiss = [self] {
            if (self)
                self->setState(self->m_selectedShortcutID, std::nullopt);
        };
        // The view is the receiver, so Qt drops this connection when the stack is destroyed and no
        // manual disconnect is needed.
        connect(&self->m_deps.store, &DockStore::folderContentsChanged, view, &FolderStackView::contentsChanged);
        return view;
    });

    // The clipboard history card.
    show(*m_clipboardCard, m_showingClipboard ? std::optional(QStringLiteral("clipboard")) : std::nullopt,
        [self]() -> QWidget* {
            if (!self)
                return nullptr;
            return new ClipboardHistoryCard(
                ClipboardHistoryCard::Dependencies{self->m_deps.store.clipboard(), self->m_deps.store.clipboardPaste(),
                                                   {}, {}, &self->m_deps.store.images()});
        });

    // The window previews of a running application.
    syncPreviewCard();
}

std::unique_ptr<DockCardAnchor> DockView::makeCard(std::function<QString()> key)
{
    DockCardAnchor::Dependencies dependencies;
    dependencies.interaction = &m_deps.interaction;
    dependencies.scheduler = &m_deps.scheduler;
    dependencies.frameClocks = m_deps.frameClocks;
    dependencies.keyboardFocus = m_deps.keyboardFocus;
    dependencies.events = m_deps.cardEvents;
    dependencies.coordinates = m_deps.coordinates;
    dependencies.pointer = m_deps.mouseLocation;
    const Appearance* appearance = m_deps.appearance;
    // The appearance pointer is captured as it is, so it has to outlive the card. It is read at
    // each call, which lets a changed motion setting take effect without making the card again; a
    // null pointer means motion is allowed.
    dependencies.reduceMotion = [appearance] { return appearance && appearance->current().reduceMotion; };
    QPointer<DockView> self(this);
    // key is a function and not a string because one card serves different tiles over time. It is
    // evaluated whenever the anchor is asked for, so the card follows the selection and the tile's
    // position.
    dependencies.anchorRect = [self, key]() -> std::optional<Rect> {
        if (!self)
            return std::nullopt;
        return self->cardAnchorRect(key());
    };
    dependencies.anchorWindow
        = [self]() -> QWindow* { return self ? self->window()->windowHandle() : nullptr; };
    dependencies.usableScreen = m_deps.cardScreen;
    return std::make_unique<DockCardAnchor>(std::move(dependencies));
}

DockTileMetrics::Reach DockView::cardReach(const DockTileNode& node) const
{
    const DockPreferences& preferences = m_deps.store.preferences();
    // Frame sizes are divided by the view scale and the result is multiplied by it at the end, so
    // the calculation itself runs in the same units as the icon size.
    const double f = viewScale();
    const double u = m_content.iconSize;
    const bool vertical = isVertical(m_content.position);
    // Application tiles reach by their own extents; the clipboard entry and
    // shortcuts by an icon's, on every edge.
    double cross = u + 8;
    double length = u;
    if (node.slot.kind == DockSlot::Kind::application) {
        const double across = (vertical ? node.frame.width() : node.frame.height()) / f;
        const double along = (vertical ? node.frame.height() : node.frame.width()) / f;
        // A widget tile in a horizontal dock has a margin along the dock that does not count. With
        // an icon size of 48 and a tile 200 wide at view scale 1, the margin is 9.6 and the length
        // 190.4. In a vertical dock the length is the icon size plus 8, here 56, and the tile's
        // width is the cross extent.
        const double margin = node.face.widget && !vertical ? 0.2 * u : 0;
        cross = vertical ? across : u + 8;
        length = vertical ? u + 8 : std::max(along - margin, 0.0);
    }
    const DockTileMetrics::Reach reach = DockTileMetrics::cardReach(
        preferences.magnification, preferences.magnificationScale, m_deps.magnifier.geometry().growthLimit(), cross,
        length, m_content.position);
    return {reach.top * f, reach.leading * f, reach.bottom * f, reach.trailing * f};
}

std::optional<Rect> DockView::cardAnchorRect(const QString& key) const
{
    // A settings panel stands on its icon of the application's tile.
    const bool panel = key.startsWith(QLatin1String("panel:"));
    // Drops the six characters of "panel:" and looks up the application's tile instead, since
    // nodes are not registered under panel keys. A key such as "panel:x" leads to "app:x".
    const QString tileKey = panel ? QStringLiteral("app:") + key.mid(6) : key;
    const DockTileNode* node = tileKey.isEmpty() ? nullptr : m_byKey.value(tileKey);
    if (!node || !isVisible() || node->frame.isEmpty())
        return std::nullopt;
    if (panel && m_settingsPanel && node->face.widget && node->face.widget->kind == DockWidgetKind::systemSettings) {
        DockWidgetView::Face face = *node->face.widget;
        face.iconSize = m_content.iconSize * viewScale();
        const QRectF body = DockWidgetView::bodyRect(widgetContent(*node), face);
        const QList<QRectF> icons
            = SystemSettingsTileFace::iconRects(body, face.settingsActions.size(), DockWidgetView::metrics(face));
        const qsizetype index = face.settingsActions.indexOf(m_settingsPanel->second);
        // The icon rectangles are computed for the tile at rest, so they are moved by the distance
        // between the drawn and resting centres. If the wave moves the centre from (100, 40) to
        // (112, 30), the icon shifts by (12, -10). An action the face does not show falls through
        // to the whole tile.
        if (index >= 0 && index < icons.size())
            return screenRect(icons[index].translated(drawnFrame(*node).center() - node->frame.center()));
    }
    // The tile's resting frame grown, away from the screen edge and along the
    // dock, until it covers the tile as the wave draws it.
    const DockTileMetrics::Reach reach = cardReach(*node);
    // With a resting rectangle at (100, 10) of 56 by 60 and reaches of 20 at the top, 0 at the
    // bottom and 5 on each side, the bounds below become (95, 10) of 66 by 80.
    const Rect resting = screenRect(node->frame);
    // Screen coordinates grow upwards: the bottom reach moves the origin.
    const Rect bounds{resting.x - reach.leading, resting.y - reach.bottom,
                      resting.width + reach.leading + reach.trailing, resting.height + reach.top + reach.bottom};
    // Left empty unless a wave is running, which tells the placement code that the tile stands at
    // its resting frame.
    std::optional<Rect> drawn;
    if (m_deps.store.preferences().magnification && m_deps.magnifier.hasWave())
        drawn = screenRect(drawnFrame(*node));
    return DockCardPlacement::anchorRect(bounds, {reach.top, reach.leading, reach.bottom, reach.trailing}, resting,
                                         drawn);
}

std::array<DockCardAnchor*, 5> DockView::cards() const
{
    // Entries may be null, so the loops over this list check each one before use.
    return { m_applicationCard.get(), m_settingsPanelCard.get(), m_stackCard.get(), m_clipboardCard.get(),
             m_previewCard.get() };
}

void DockView::cardsAnchorChanged()
{
    if (m_destroying)
        return;
    for (DockCardAnchor* card : cards())
        if (card)
            card->anchorChanged();
}

void DockView::closeCardsBesides(const DockCardAnchor* opened, const DockCardAnchor* companion)
{
    // Cards with content still waiting to open are dismissed as well, or they would appear on top
    // of the new one a moment later. The companion is spared so that two cards that belong
    // together can stay open.
    for (DockCardAnchor* card : cards())
        if (card && card != opened && card != companion && (card->isOpen() || card->hasPendingContent()))
            card->dismissCard(); // its own dismissal clears the state that opened it
}

void DockView::checkCardPointerExit()
{
    for (DockCardAnchor* card : cards())
        if (card)
            card->checkPointerExit();
}

void DockView::presentFolder()
{
    // Safe to call on each pass: it closes a fan that no longer matches m_presentedFolderID,
    // returns if the right one is open, and presents it otherwise. If the dock has no window
    // handle or frame yet, the selection is kept and a later call places the fan.
    DockAppFanController& fans = DockAppFanController::shared();
    DockStore& store = m_deps.store;
    const DockAppFolder* folder = nullptr;
    for (const DockAppFolder& candidate : store.appFolders())
        if (m_presentedFolderID == candidate.id)
            folder = &candidate;
    const QString key = folder ? QStringLiteral("folder:") + folder->id : QString();
    const DockTileNode* node = folder ? m_byKey.value(key) : nullptr;
    // The folder went away, or another one shows: this anchor's fan closes.
    if (m_fanAnchor && (!node || m_fanAnchor->objectName() != key)) {
        // The controller is told to close only if its fan hangs on this anchor, since another dock
        // may have opened its own in the meantime. The anchor object is discarded either way.
        if (fans.anchor() == m_fanAnchor)
            fans.dismiss();
        m_fanAnchor->deleteLater();
        m_fanAnchor = nullptr;
    }
    if (!node)
        return;
    QWidget* top = window();
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle || !isVisible() || !(node->frame.width() > 0))
        return; // placed later, once the dock is on screen
    if (m_fanAnchor && fans.anchor() == m_fanAnchor && fans.isOpen())
        return; // already showing
    if (!m_fanAnchor) {
        // The rectangle is looked up by key on each call, so the fan follows the tile through
        // magnification and rebuilds. A tile that has gone gives an empty rectangle.
        m_fanAnchor = new DockAppFanAnchor(handle, [this, key] {
            const DockTileNode* tile = m_byKey.value(key);
            return tile ? drawnFrame(*tile).translated(windowOffset()) : QRectF();
        }, this);
        m_fanAnchor->setObjectName(key);
    }
    const bool reduceMotion = m_deps.appearance && m_deps.appearance->current().reduceMotion;
    DockAppFanRequest request;
    request.applications = store.makeApplications(folder->applications);
    request.folderName = folder->name;
    request.tile = screenRect(node->frame);
    // The tile's own rectangle is a fallback for a window that has no screen; normally the
    // screen's available area replaces it just below.
    request.screen = request.tile;
    if (const QScreen* screen = handle->screen())
        request.screen = coordinates().toScreen(QRectF(screen->availableGeometry()));
    request.position = m_content.position;
    request.style = store.preferences().dockSurfaceStyle;
    request.dark = dark();
    request.animationsEnabled = m_deps.interaction.animationsEnabled() && !reduceMotion;
    QPointer<DockView> self(this);
    const QString folderID = folder->id;
    closeCardsBesides(nullptr); // a fan takes the place of an open card
    DockAppFanController::Environment environment{&m_deps.images, m_deps.globalEvents, m_deps.workspace,
                                                  m_deps.ownPid, m_deps.frameClocks, coordinates(),
                                                  m_deps.keyboardFocus};
    fans.present(
        request, m_fanAnchor, &m_deps.interaction,
        [self](const DockApplication& member) {
            if (self)
                self->m_deps.store.launchApplication(member);
        },
        [self] {
            if (self && self->m_deps.postShowSettingsSection)
                self->m_deps.postShowSettingsSection();
        },
        [self, folderID] {
            // The closing of one folder may be reported after another has been selected. Comparing
            // the ID keeps that late call from clearing the newer selection.
            if (self && self->m_presentedFolderID == folderID)
                self->setState(self->m_presentedFolderID, std::nullopt);
        },
        environment);
}

// --- Animations ---

void DockView::startBounce(const QString& key)
{
    // Opening the same tile again during a bounce overwrites its entry, so the bounce starts over
    // rather than running twice.
    m_bounceStarts.insert(key, -1); // starts at the next frame
    m_animationClock->start();
}

bool DockView::stepMoves(double timestamp)
{
    bool moving = false;
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        if (!node.movingFrom)
            continue;
        // A negative start marks a move that has not had a frame yet. Taking the time from the
        // first frame means a delay before it does not skip part of the movement.
        if (node.moveStart < 0)
            node.moveStart = timestamp;
        const double t = timestamp - node.moveStart;
        const double progress = DockTileAnimations::spring(t, node.moveResponse, node.moveDamping);
        // Taken before the frame changes, so the area the tile is leaving gets repainted along
        // with the one it enters.
        const QRectF before = dirtyBounds(node);
        const QRectF& a = *node.movingFrom;
        const QRectF& b = node.frame;
        // The move ends when the spring is within a thousandth of its target, or at the latest
        // after three response times, which is 1.2 seconds for a response of 0.4. Clearing
        // movingFrom is what marks the tile as at rest.
        if (t >= 3 * node.moveResponse || std::abs(1 - progress) < 0.001) {
            node.movingFrom.reset();
        } else {
            // Position and size are blended together. From x 100 to x 180, a progress of 0.25
            // gives 120, and a progress above 1 carries the tile past its target.
            node.shown = QRectF(a.x() + (b.x() - a.x()) * progress, a.y() + (b.y() - a.y()) * progress,
                                a.width() + (b.width() - a.width()) * progress,
                                a.height() + (b.height() - a.height()) * progress);
            moving = true;
        }
        invalidateNode(node, before);
    }
    return moving;
}


void DockView::configureDot(DockTileNode& node, bool animated)
{
    const double target = node.dotRunning ? 1 : 0;
    if (!animated) {
        node.dotFading = false;
        if (node.dotOpacity != target) {
            node.dotOpacity = target;
            invalidateNode(node, dirtyBounds(node));
        }
        return;
    }
    // The fade begins at the opacity shown now, so an application that quits while its dot is
    // still fading in reverses without a jump. The cleared start time is filled in by the next
    // stepDots.
    node.dotFrom = node.dotOpacity;
    node.dotFading = true;
    node.dotFadeStart.reset();
    m_animationClock->start();
}

bool DockView::stepDots(double timestamp)
{
    bool fading = false;
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        if (!node.dotFading)
            continue;
        if (!node.dotFadeStart)
            node.dotFadeStart = timestamp;
        const double elapsed = timestamp - *node.dotFadeStart;
        node.dotOpacity = DockTileAnimations::dotOpacity(node.dotFrom, node.dotRunning, elapsed);
        if (elapsed >= DockTileAnimations::dotFadeDuration(node.dotRunning)) {
            // The last step sets the exact end value, so the dot does not remain at whatever the
            // curve gave for a late frame.
            node.dotOpacity = node.dotRunning ? 1 : 0;
            node.dotFading = false;
        } else {
            fading = true;
        }
        invalidateNode(node, dirtyBounds(node));
    }
    return fading;
}

void DockView::animationFrame(double timestamp)
{
    const bool resizing = stepIconSize(timestamp);
    // The single bar is deliberate in effect: both steps must run on each frame, and a
    // short-circuiting || would skip the transitions whenever a tile is moving.
    const bool moving = stepMoves(timestamp) | stepTransitions(timestamp) | resizing;
    const bool fading = stepDots(timestamp);
    for (auto it = m_bounceStarts.begin(); it != m_bounceStarts.end();) {
        if (it.value() < 0)
            it.value() = timestamp;
        DockTileNode* node = m_byKey.value(it.key());
        const double elapsed = timestamp - it.value();
        // A bounce whose tile has left the dock counts as done, so its entry is erased and cannot
        // keep the clock running.
        const bool done = elapsed >= DockTileMetrics::launchBounceDuration || !node;
        if (node) {
            const QRectF before = dirtyBounds(*node);
            // The height follows the tile as drawn: an icon size of 48 at view scale 1 and a
            // magnification of 1.5 bounces by up to 72 times the curve's value. Scales below 1 are
            // treated as 1, so a shrunken tile still bounces visibly.
            const double amplitude = m_content.iconSize * viewScale() * std::max(node->scale, 1.0);
            const double value = done ? 0.0 : DockTileMetrics::launchBounce(elapsed);
            node->bounce = value * amplitude;
            invalidateNode(*node, before);
        }
        it = done ? m_bounceStarts.erase(it) : std::next(it);
    }
    // The clock stops only when bounces, moves, transitions, resizing and dot fades are all
    // finished. Anything that starts an animation later has to start the clock itself, as
    // startBounce and configureDot do.
    if (m_bounceStarts.isEmpty() && !moving && !fading)
        m_animationClock->stop();
}

// --- Dragging a tile out ---

void DockView::dragStateChanged(bool started, const QUrl& url)
{
    DockInteractionState& interaction = m_deps.interaction;
    interaction.setDragging(started);
    if (started) {
        interaction.setDraggedURL(url);
        return;
    }
    // The end of a drag clears the drop state too, not only the dragged URL. A drag can end
    // without a drop on the dock, and an insertion point or target left over from it would
    // otherwise still be set in the shared interaction state.
    interaction.setDraggedURL(std::nullopt);
    interaction.setReceivingDrop(false);
    interaction.setInsertion(std::nullopt);
    interaction.setDropTarget(std::nullopt);
}

} // namespace morvick
