/*
 * Lays out, animates and paints the dock's tiles, and keeps cards, tooltips and the magnifier
 * attached to them. Changes in the store, the interaction state or the appearance lead to
 * rebuild(), which matches the new layout's slots to existing tile nodes by key and then has
 * rebuildFaces() work out what the tiles show. The magnification wave takes a cheaper path:
 * applyWave() moves nodes that already exist and skips the repaint where no device pixel would
 * change. Repaints are gathered into few rectangles, and paintEvent() draws from the nodes as they
 * stand. The flags m_rebuilding and m_destroying drop notifications that arrive halfway through a
 * rebuild or during teardown.
 */
#include "dock/view/DockView.h"

#include "dock/view/DockTileFieldEditor.h"

#include "dock/interaction/DockAppFolderTiles.h"
#include "dock/interaction/ui/DockAppFan.h"
#include "dock/interaction/ui/DockMenus.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockBandedFill.h"
#include "dock/view/DockShelfPainter.h"
#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockViewAccessible.h"
#include "foundation/Clock.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ui/ClipboardDockIcon.h"
#include "integrations/files/TrashService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "model/DockItemURL.h"
#include "platform/Appearance.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/WindowTranslucency.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowPreviewService.h"
#include "system/workspace/DockNotificationService.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/DockTimelineSchedule.h"
#include "widgets/framework/DockWidgetFrame.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QCache>
#include <QCoreApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace morvick {

namespace {

// The key is a node's identity from one rebuild to the next: the same key keeps the node with its
// caches and running animations, a new key makes a new tile. The prefixes keep an application and
// a shortcut with equal ids apart. Spacers share the prefix of applications because both come from
// the same input list. A gap's key holds its place, so a gap that moves to another insertion point
// counts as a new one.
QString nodeKey(const DockSlot& slot, const DockLayoutInput& input)
{
    switch (slot.kind) {
    case DockSlot::Kind::clipboard: return QStringLiteral("clipboard");
    case DockSlot::Kind::application:
    case DockSlot::Kind::spacer: return QStringLiteral("app:") + input.applications[slot.offset].id;
    case DockSlot::Kind::separator: return QStringLiteral("separator:") + QString::number(slot.index);
    case DockSlot::Kind::gap:
        return QStringLiteral("gap:%1:%2:%3")
            .arg(slot.gap.target.value_or(QString()))
            .arg(slot.gap.after)
            .arg(int(slot.gap.section));
    case DockSlot::Kind::appFolder: return QStringLiteral("folder:") + input.appFolderIDs[slot.offset];
    case DockSlot::Kind::shortcut: return QStringLiteral("shortcut:") + input.shortcutIDs[slot.offset];
    case DockSlot::Kind::trash: return QStringLiteral("trash");
    }
    return {};
}

// A badge's font at the size it is drawn with.
QFont badgeFontAt(const QFont& base, double pixelSize)
{
    QFont font = base;
    // QFont takes no pixel size below 1, so a badge shrunk to almost nothing still gets a valid
    // font. Otherwise the size is rounded: 11.6 gives 12.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(true);
    return font;
}

// What a badge's text is measured and drawn for. Compared and hashed as it
// is, never spelled out: a frame asks several times for every badged tile.
struct BadgeTextKey {
    QString text;
    QFont font;
    bool operator==(const BadgeTextKey&) const = default;
};

// Covers the same fields as the comparison, so equal keys hash alike. The hash of BadgeImageKey
// below goes through it for its text part.
size_t qHash(const BadgeTextKey& key, size_t seed = 0) noexcept { return qHashMulti(seed, key.text, key.font); }

// Holds everything badgeImage() draws with. A drawing parameter left out of it would make the
// cache hand back a picture made for another value.
struct BadgeImageKey {
    BadgeTextKey text;
    QSize pixels;
    double scale = 1;
    double lift = 0;
    bool operator==(const BadgeImageKey&) const = default;
};

size_t qHash(const BadgeImageKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.pixels.width(), key.pixels.height(), key.scale, key.lift);
}

// A badge drawn once per text, font and size in device pixels: the wave
// places the ready image instead of shaping the text again every frame.
QImage badgeImage(const QFont& font, const QString& text, const QSize& pixels, double scale, double lift)
{
    // The cost is counted in bytes, 4 MiB for the badges of all views together; the least recently
    // used go first. A badge of 40 by 20 pixels costs 3200 bytes, so about 1300 of that size fit.
    static QCache<BadgeImageKey, QImage> images(4 * 1024 * 1024);
    const BadgeImageKey key{{text, font}, pixels, scale, lift};
    // The cache may delete its object at a later insertion, so the image is returned by value.
    // That copy shares the pixels and costs next to nothing.
    if (const QImage* found = images.object(key))
        return *found;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the device pixel ratio set, the painter works in points: 36 by 18 pixels at scale 2
    // make a pill of 18 by 9 points, and half its height, 4.5, rounds the ends fully.
    const QRectF pill(QPointF(), QSizeF(pixels) / scale);
    QPainterPath capsule;
    capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(capsule, QColor(0xFF, 0x3B, 0x30));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pill.translated(0, -lift), Qt::AlignCenter, text);
    // Painting must end before the image is copied into the cache: copying an image that is still
    // being painted makes a deep copy instead of sharing the pixels.
    painter.end();
    images.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes())));
    return image;
}

// A dot is looked up at every frame of a wave: keyed without formatting text.
struct DotKey {
    // The colour includes its alpha, the side is in device pixels, and the scale is kept because
    // it is stored in the image and decides how large the dot appears in points.
    QRgb colour;
    int pixels;
    double scale;
    bool operator==(const DotKey&) const = default;
};

size_t qHash(const DotKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.colour, key.pixels, key.scale);
}

// A running dot drawn once per colour and size: its round outline is not
// flattened again for every tile the wave repaints.
QImage dotImage(const QColor& colour, int pixels, double scale)
{
    static QCache<DotKey, QImage> dots(256 * 1024);
    // rgba() keeps the alpha, so the steps of a fading dot are cached as separate images. Without
    // the alpha, a half-faded dot would get the picture of a full one.
    const DotKey key{colour.rgba(), pixels, scale};
    if (const QImage* found = dots.object(key))
        return *found;
    QImage image(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(QPointF(), QSizeF(pixels, pixels) / scale));
    painter.end();
    // Each dot costs its bytes: 8 by 8 pixels take 256, so the 256 KiB hold about a thousand. The
    // local image is what gets returned, since the cache may drop an entry as it is inserted.
    dots.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes())));
    return image;
}

// Tells the slots that can be found and hit by tile index from those that merely take up room. A
// separator's index is a separator number in the magnifier's registration; entered among the tiles
// in m_byIndex, it could displace a tile of the same number.
bool isTile(DockSlot::Kind kind)
{
    return kind != DockSlot::Kind::separator && kind != DockSlot::Kind::gap;
}

// Applications, spacers and the separator before the recent applications
// come and go with a transition of their own; the rest move as a whole.
bool hasTileTransition(const DockSlot& slot)
{
    return slot.kind == DockSlot::Kind::application || slot.kind == DockSlot::Kind::spacer
        || (slot.kind == DockSlot::Kind::separator && slot.index == 1);
}

} // namespace

// Decides in rebuildFaces() whether a tile repaints, so a field that changes the picture must be
// compared here or its change stays invisible. Icons are compared by cache key, which takes
// constant time; an identical picture loaded anew has another key and costs one extra repaint.
bool DockTileFace::operator==(const DockTileFace& other) const
{
    return kind == other.kind && id == other.id && name == other.name
        && icon.cacheKey() == other.icon.cacheKey() && running == other.running && badge == other.badge
        && dropTargeted == other.dropTargeted && highlighted == other.highlighted && opacity == other.opacity
        && fixedScale == other.fixedScale && dark == other.dark && widget == other.widget;
}

// Hands callbacks to the hover router, the magnifier and the interaction state; the destructor
// takes them back, so these services have to outlive the view. Nothing is laid out yet: rebuild()
// returns at once until setContent() has supplied a first content.
DockView::DockView(Services services, QWidget* parent)
    : QWidget(parent), m_deps(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves arrive without a pressed button too; by default Qt reports them only while one is
    // held.
    setMouseTracking(true);
    // The dock never becomes the active window; its controls' tooltips show anyway.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAcceptDrops(true);
    DockViewAccessible::install();
    // The factory is called twice, for the hover sampler and for the animations, so the one clock
    // can stop without halting the other.
    FrameClockFactory clocks = m_deps.frameClocks ? m_deps.frameClocks : FrameClockFactory(&makeTimerFrameClock);
    m_sampler = std::make_unique<DockHoverSampler>(clocks());
    // Tooltips placed in the dock count their frames in this view.
    m_tooltipHost = std::make_shared<DockTooltipHost>();
    m_tooltipHost->coordinates = m_deps.coordinates;
    DockTooltipHostReader::markHostingView(this);
    new DockTooltipHostReader(m_tooltipHost, this);
    m_pointer = std::make_unique<DockPointer>();
    m_pointer->host = m_tooltipHost;
    m_shelfStretch = std::make_unique<DockShelfStretch>(false);
    m_shelfStretch->changed = [this] { updateDrawnShelf(); };
    // Lent, not handed over: the view owns the stretch, and the destructor clears this pointer if
    // it still names it.
    m_deps.magnifier.shelf = m_shelfStretch.get();
    m_backgroundMenu = std::make_unique<DockMenuView>(DockPosition::bottom, m_deps.showSettings);
    {
        // The pointer turns null when the view is destroyed, so a menu entry run afterwards does
        // nothing.
        QPointer<DockView> self(this);
        m_backgroundMenu->newAppFolder = [self] {
            if (self)
                self->createAppFolder();
        };
        m_backgroundMenu->addSpacer = [self](DockSpacerKind kind) {
            if (self)
                self->addSpacer(kind);
        };
        m_backgroundMenu->quit = m_deps.quit;
    }
    if (!m_deps.dragSessions) {
        // The factory keeps a copy of the function rather than a pointer to the view, so a drag
        // session made from it does not depend on the view.
        std::function<Point()> mouse = m_deps.mouseLocation;
        m_deps.dragSessions = [mouse] { return makeSystemDragSession(mouse); };
    }
    m_hoverIntent = std::make_unique<DockCardHoverIntent>(m_deps.scheduler);
    m_animationClock = clocks();
    m_animationClock->setPreferredFrameRate(60, 120);
    connect(m_animationClock.get(), &FrameClock::frame, this, &DockView::animationFrame);

    // Each card points at the tile its key names; closing one by itself
    // clears only the state that still names it.
    m_applicationCard = makeCard(
        [this] { return m_cardApplication ? QStringLiteral("app:") + m_cardApplication->id : QString(); });
    m_applicationCard->onOpen = [this] {
        if (m_cardApplication)
            m_deps.store.cardDidOpen(*m_cardApplication);
        // Opening one card closes the others, except that in side-by-side mode an application's
        // card and its settings panel leave each other open. The panel's own handler makes the
        // same exception the other way round.
        closeCardsBesides(m_applicationCard.get(), showSideBySide() ? m_settingsPanelCard.get() : nullptr);
    };
    // The list of living views, in the order they were made. opensCardsByItself() walks it to pick
    // one view when several docks hear the same request.
    s_views.append(this);
    // Every view hears this signal, so each asks opensCardsByItself() first and one at most opens
    // the card. The walk ends right after opening, so the list is not touched again if opening
    // changes it. An unknown id opens nothing.
    connect(&m_deps.store, &DockStore::applicationCardRequested, this, [this](const QString& applicationID) {
        if (!opensCardsByItself())
            return;
        for (const DockApplication& application : m_deps.store.applications()) {
            if (application.id == applicationID) {
                openApplicationCard(application);
                return;
            }
        }
    });
    m_applicationCard->onClose = [this] {
        if (m_cardApplication)
            m_deps.store.cardDidClose(*m_cardApplication);
    };
    m_applicationCard->dismissed = [this] {
        // When the user goes from tile A to tile B, the selection may already name B as A's card
        // closes. The ids then differ and the selection stays; clearing it would take B's card
        // down as well.
        if (m_selectedApplicationID && m_cardApplication && m_selectedApplicationID == m_cardApplication->id) {
            m_selectedApplicationID.reset();
            m_hoverOpenedID.reset();
            stateChanged();
        }
    };
    // A settings panel stands on its icon of the tile, beside the tile's card.
    m_settingsPanelCard = makeCard(
        [this] { return m_settingsPanel ? QStringLiteral("panel:") + m_settingsPanel->first : QString(); });
    m_settingsPanelCard->onOpen = [this] {
        closeCardsBesides(m_settingsPanelCard.get(), showSideBySide() ? m_applicationCard.get() : nullptr);
    };
    m_settingsPanelCard->dismissed = [this] {
        if (m_settingsPanel) {
            m_settingsPanel.reset();
            stateChanged();
        }
    };
    auto windowOf = [](const DockCardAnchor& card) {
        return card.window() ? card.window()->windowHandle() : nullptr;
    };
    // The two cards of a side-by-side pair count each other's window as one that keeps them open.
    // The test for a null window is needed: a card without a native window yields null, and null
    // would otherwise equal null.
    m_applicationCard->keepsOpenFor = [this, windowOf](QWindow* window) {
        return showSideBySide() && window && window == windowOf(*m_settingsPanelCard);
    };
    m_settingsPanelCard->keepsOpenFor = [this, windowOf](QWindow* window) {
        return showSideBySide() && window && window == windowOf(*m_applicationCard);
    };
    m_stackCard = makeCard([this] {
        return m_selectedShortcutID ? QStringLiteral("shortcut:") + *m_selectedShortcutID : QString();
    });
    m_stackCard->onOpen = [this] { closeCardsBesides(m_stackCard.get()); };
    m_stackCard->dismissed = [this] {
        m_selectedShortcutID.reset();
        stateChanged();
    };
    m_clipboardCard = makeCard([] { return QStringLiteral("clipboard"); });
    m_clipboardCard->onOpen = [this] { closeCardsBesides(m_clipboardCard.get()); };
    m_clipboardCard->dismissed = [this] {
        m_showingClipboard = false;
        stateChanged();
    };
    m_timeline = std::make_unique<DockTimeline>(m_deps.scheduler);
    // Time passing changes what clocks and timers show but not where tiles stand, so a tick renews
    // the faces without a new layout.
    m_timeline->tick = [this] { rebuildFaces(); };

    m_deps.interaction.setScheduler(&m_deps.scheduler);
    m_deps.interaction.setWorkspace(m_deps.workspace);
    m_deps.interaction.leftMouseButtonDown = [] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); };
    m_deps.interaction.mouseLocation = m_deps.mouseLocation;
    m_hoverRouter = &m_deps.hover;
    m_deps.hover.handler = [this](const HoverPhase& phase) { handleHover(phase); };
    connect(&m_deps.store, &Observable::changed, this, &DockView::storeChanged);
    connect(&m_deps.interaction, &Observable::changed, this, &DockView::interactionChanged);
    m_lastDockVisible = m_deps.interaction.isDockVisible();
    // A badge changes a face, never the layout: only the tiles whose badge changed repaint.
    connect(&m_deps.store.notificationBadges(), &Observable::changed, this, [this] {
        // While rebuild() runs, nodes already taken over leave null entries in m_nodes, and
        // rebuildFaces() dereferences every entry. The other two tests cover the time before the
        // first layout and during destruction.
        if (m_hasContent && !m_rebuilding && !m_destroying)
            rebuildFaces();
    });
    connect(&m_deps.store.clipboard(), &Observable::changed, this, &DockView::storeChanged);
    connect(&m_deps.store.trash(), &Observable::changed, this, &DockView::rebuild);
    DockWidgetLiveBodies::followSources(m_deps.store, this, [this] { rebuild(); });
    // The dock creates the window service on first use and hears the
    // failures of it and of media playback (the store hears the trash's).
    for (Observable* service : std::initializer_list<Observable*> { &m_deps.store.windows(), &m_deps.store.media() })
        connect(service, &Observable::changed, this, &DockView::moveServiceErrors);
    m_previewCard = makeCard([this] {
        return m_previewApplicationID ? QStringLiteral("app:") + *m_previewApplicationID : QString();
    });
    m_previewCard->onOpen = [this] { closeCardsBesides(m_previewCard.get()); };
    // The preview service is ended whichever way the card goes. The state changes only if an
    // application is still named, so a card dismissed after its id was cleared causes no further
    // rebuild.
    m_previewCard->dismissed = [this] {
        if (m_deps.previews)
            m_deps.previews->end();
        if (m_previewApplicationID) {
            m_previewApplicationID.reset();
            stateChanged();
        }
    };
    if (m_deps.minimizer)
        connect(m_deps.minimizer, &Observable::changed, this, &DockView::reportTileFrames);
    if (m_deps.appearance)
        connect(m_deps.appearance, &Appearance::changed, this, &DockView::rebuild);
    connect(&DockMenuTracking::shared(), &DockMenuTracking::began, this, [this] {
        m_deps.interaction.setMenuTrackingDepth(m_deps.interaction.menuTrackingDepth() + 1);
        m_deps.interaction.setMenuPresented(true);
        m_pointer->update();
    });
    connect(&DockMenuTracking::shared(), &DockMenuTracking::ended, this, [this] {
        // Menus nest, so a depth is counted: with a submenu open it is 2, closing that leaves 1,
        // and the menu still counts as presented. An end without a beginning stops at 0; from -1,
        // the next menu opened would count as depth 0.
        const int depth = std::max(m_deps.interaction.menuTrackingDepth() - 1, 0);
        m_deps.interaction.setMenuTrackingDepth(depth);
        m_deps.interaction.setMenuPresented(depth > 0);
        m_pointer->update();
    });
    // Starting values for the comparisons in storeChanged() and interactionChanged(). Without them
    // the first notification could be mistaken for a change and reset the hover.
    m_lastPaused = m_deps.store.clipboard().paused();
    m_lastRestoring = m_deps.interaction.sessionRestoring();
    m_lastPopoverDepth = m_deps.interaction.popoverDepth();
}

// Picks one view out of several, by rules that give the same answer in each of them: the visible
// view pressed last, else the one under the pointer, else the first visible one. With views A and
// B and the pointer over B, A's call passes itself, reaches B and returns false, while B's returns
// true. A hidden view declines at once.
bool DockView::opensCardsByItself() const
{
    if (!isVisible())
        return false;
    if (s_lastPressed && s_lastPressed->isVisible())
        return s_lastPressed == this;
    const QPoint pointer = QCursor::pos();
    const DockView* first = nullptr;
    for (const DockView* view : s_views) {
        if (!view->isVisible())
            continue;
        if (view->rect().contains(view->mapFromGlobal(pointer)))
            return view == this;
        if (!first)
            first = view;
    }
    return first == this;
}

DockView::~DockView()
{
    // Taken off the list first, so that opensCardsByItself() in another view no longer considers
    // one that is being torn down.
    s_views.removeOne(this);
    // Closing cards below reports to the interaction state; nothing here
    // may answer any more.
    m_destroying = true;
    m_fieldEditor.reset();
    m_settingsPanelCard.reset();
    m_applicationCard.reset();
    m_stackCard.reset();
    m_clipboardCard.reset();
    m_timeline.reset();
    // The fan controller is shared by all views: its fan is closed only if it hangs on this view's
    // anchor, and before that anchor is deleted. Deleting a null anchor does nothing.
    if (m_fanAnchor && DockAppFanController::shared().anchor() == m_fanAnchor)
        DockAppFanController::shared().closeImmediately(false);
    delete m_fanAnchor;
    m_previewCard.reset();
    m_sampler->detach();
    m_deps.magnifier.clear(false);
    // Another view may have put its own stretch into the magnifier since; the comparison leaves
    // that one in place.
    if (m_deps.magnifier.shelf == m_shelfStretch.get())
        m_deps.magnifier.shelf = nullptr;
    if (m_hoverRouter)
        m_hoverRouter->handler = nullptr;
    m_pointer->index.reset();
    m_pointer->update();
    // The interaction state outlives the view. These functions were installed by the constructor
    // and are withdrawn with it.
    m_deps.interaction.leftMouseButtonDown = nullptr;
    m_deps.interaction.mouseLocation = nullptr;
    // The face cache is shared, so a view that goes gives its share back. updateFaceCacheShare()
    // sets the share while the view lives.
    DockIconBitmaps::setFaceCacheShare(this, 0);
}

// Takes a new target content. If nothing but the icon size differs, a dock already laid out glides
// to it over several frames through stepIconSize(); any other change is applied at once. The
// comparison is with the target, not with m_content, which holds an in-between size during a
// glide.
void DockView::setContent(const DockPanelContent& content)
{
    if (m_hasContent && content == m_targetContent)
        return;
    // Giving the copy the old target's icon size makes the equality below mean that everything
    // except the size is the same.
    DockPanelContent sameBesidesSize = content;
    sameBesidesSize.iconSize = m_targetContent.iconSize;
    const bool glide = m_hasContent && m_laidOut && sameBesidesSize == m_targetContent && animationsAllowed();
    m_targetContent = content;
    if (glide) {
        // From the size drawn now, also when a glide is under way.
        m_iconSizeFrom = m_content.iconSize;
        // A negative start means that the next frame's timestamp becomes the start. The clock's
        // time is not known here, and a time from elsewhere could make the first step jump. The
        // other animation starts in this class use -1 the same way.
        m_iconSizeStart = -1;
        m_animationClock->start();
        return;
    }
    // Cancels a glide still under way; the next frame would otherwise put back a size between the
    // old values.
    m_iconSizeStart.reset();
    applyContent(content);
}

// Advances the icon size for one frame and tells whether more frames are needed. From 48 to 64, a
// spring value of 0.5 shows 56. After the settling time the target itself is applied, since the
// spring merely comes close to it. Each step goes through applyContent() and so lays the whole
// dock out again.
bool DockView::stepIconSize(double timestamp)
{
    if (!m_iconSizeStart)
        return false;
    if (*m_iconSizeStart < 0)
        m_iconSizeStart = timestamp;
    const double t = timestamp - *m_iconSizeStart;
    const bool done = t >= DockTileAnimations::dockSpringSettlingDuration();
    DockPanelContent shown = m_targetContent;
    if (done)
        m_iconSizeStart.reset();
    else
        shown.iconSize = m_iconSizeFrom + (m_targetContent.iconSize - m_iconSizeFrom) * DockTileAnimations::dockSpring(t);
    applyContent(shown);
    return !done;
}

void DockView::applyContent(const DockPanelContent& content)
{
    if (m_hasContent && content == m_content)
        return;
    m_content = content;
    m_hasContent = true;
    // Makes the next rebuild() place tiles directly. If each tile also glided with its own spring,
    // the tiles would lag behind a size that changes every frame.
    m_contentChanged = true;
    for (auto& gone : m_leaving)
        update(dirtyBounds(*gone).toAlignedRect());
    // Leaving tiles are no longer part of the layout and keep frames of the old scale and size, so
    // they go at once instead of fading at the wrong place. Their areas were marked for repainting
    // just before.
    m_leaving.clear();
    // A new scale or size redraws everything.
    for (auto& node : m_nodes)
        node->face = {};
    // The faces blanked above differ from what rebuildFaces() works out, so the tiles are renewed.
    // Their empty ids also keep a widget from dissolving out of a picture drawn at the old size,
    // as that needs the same id before and after.
    rebuild();
    update();
}

bool DockView::animationsAllowed() const { return m_deps.store.preferences().animationsEnabled && motionAllowed(); }

// Whether motion is possible at all: not with reduced motion, while a session is restored or while
// the store is suspended. animationsAllowed() adds the user's own switch on top. Without an
// appearance service, motion counts as not reduced.
bool DockView::motionAllowed() const
{
    const bool reduceMotion = m_deps.appearance && m_deps.appearance->current().reduceMotion;
    return !reduceMotion && !m_deps.interaction.sessionRestoring() && !m_deps.store.isSuspended();
}

double DockView::iconRenderZoom() const { return DockLayout::iconRenderZoom(m_deps.store.preferences()); }

bool DockView::dark() const
{
    // Either source is enough: the content can make the dock dark under a light system appearance,
    // but cannot make it light under a dark one.
    return m_content.dark || (m_deps.appearance && m_deps.appearance->current().dark);
}

QColor DockView::accent() const
{
    std::optional<int> system;
    if (m_deps.appearance)
        system = m_deps.appearance->current().accentColor;
    return DockColors::accentColor(m_deps.store.preferences(), system, dark());
}

// --- Store and interaction changes ---

void DockView::storeChanged()
{
    if (m_destroying)
        return;
    DockStore& store = m_deps.store;
    const bool paused = store.clipboard().paused();
    // Acts on the change of the pause, not on its value. Otherwise every store notification during
    // a pause would end the hover again.
    if (paused != m_lastPaused) {
        m_lastPaused = paused;
        if (paused && m_showingClipboard) {
            // Paused, the history card closes with its popover count.
            m_showingClipboard = false;
            syncCards();
        }
        resetHover();
    }
    moveServiceErrors();
    rebuild();
}

void DockView::interactionChanged()
{
    if (m_destroying)
        return;
    const DockInteractionState& state = m_deps.interaction;
    // At the start of a restore everything that holds a card or folder open is cleared first, and
    // one syncCards() then brings the cards in line, rather than one pass per field. The common
    // rebuild() at the end covers the layout.
    if (state.sessionRestoring() != m_lastRestoring) {
        m_lastRestoring = state.sessionRestoring();
        if (m_lastRestoring) {
            resetHover();
            m_selectedApplicationID.reset();
            m_previewApplicationID.reset();
            m_selectedShortcutID.reset();
            m_presentedFolderID.reset();
            m_showingClipboard = false;
            syncCards();
        }
    }
    if (state.isDockVisible() != m_lastDockVisible) {
        m_lastDockVisible = state.isDockVisible();
        // The dock slid in: faces that play as they come into view do.
        if (m_lastDockVisible)
            for (auto& owned : m_nodes)
                startFaceAppearance(*owned);
    }
    const bool dragging = state.isDragging() || state.isReceivingDrop();
    if (dragging != m_lastDragging) {
        m_lastDragging = dragging;
        if (dragging)
            resetHover();
        else
            update(); // nothing of the dragged tile stays where it was drawn during the drag
    }
    if (state.popoverDepth() != m_lastPopoverDepth) {
        m_lastPopoverDepth = state.popoverDepth();
        m_hoverIntent->cancel();
        m_pointer->update();
        // Hover sampling rests while a popover is open. When the last one closes, the pointer may
        // have left the dock meanwhile without the view noticing, so its position is compared with
        // the dock's screen frame, edges included, and the hover ends if it is outside.
        if (m_lastPopoverDepth >= 1) {
            m_sampler->pause();
        } else {
            const Point mouse = m_deps.mouseLocation ? m_deps.mouseLocation() : Point{};
            const Rect& frame = state.dockScreenFrame();
            const bool inside = mouse.x >= frame.minX() && mouse.x <= frame.maxX() && mouse.y >= frame.minY()
                && mouse.y <= frame.maxY();
            if (!inside)
                endHover();
        }
    }
    rebuild();
}

// Marks the time in which widgets change their place or size, and drops the hover at its start. A
// second transition replaces the waiting task, so the timer of the first does not clear the flag
// partway through the second.
void DockView::startWidgetTransition()
{
    m_widgetTransitionActive = true;
    resetHover();
    QPointer<DockView> self(this);
    m_transitionTask.replace(m_deps.scheduler.after(this, dockSpringDuration, [self] {
        if (self)
            self->m_widgetTransitionActive = false;
    }));
}

void DockView::setState(std::optional<QString>& field, const std::optional<QString>& value)
{
    // An unchanged value stops here, so setting the same selection twice neither syncs the cards
    // nor lays the dock out again.
    if (field == value)
        return;
    field = value;
    stateChanged();
}

void DockView::stateChanged()
{
    // The cards come first because rebuild() ends with cardsAnchorChanged(): a card that has just
    // opened then takes its place from the new layout.
    syncCards();
    rebuild();
}

// --- Layout ---

QPointF DockView::stackOrigin() const
{
    // The stack stands 12 points from the screen edge and is centred along it. In a view of 1000
    // by 120 points, a scaled stack of 600 by 64 in a bottom dock starts at 200 across and 120 -
    // 12 - 64 = 44 down.
    const double f = viewScale();
    const QSizeF scaled = m_stackSize * f;
    const double w = width(), h = height();
    QPointF origin;
    switch (m_content.position) {
    case DockPosition::bottom: origin = {(w - scaled.width()) / 2, h - 12 - scaled.height()}; break;
    case DockPosition::top: origin = {(w - scaled.width()) / 2, 12}; break;
    case DockPosition::left: origin = {12, (h - scaled.height()) / 2}; break;
    case DockPosition::right: origin = {w - 12 - scaled.width(), (h - scaled.height()) / 2}; break;
    }
    // On whole device pixels, so resting tiles never share a pixel.
    const double dpr = m_content.displayScale > 0 ? m_content.displayScale : 1;
    // At two device pixels per point, 200.3 becomes 401 pixels, which is 200.5 points.
    return {std::round(origin.x() * dpr) / dpr, std::round(origin.y() * dpr) / dpr};
}

QRectF DockView::toView(const QRectF& r) const
{
    const double f = viewScale();
    const QPointF origin = stackOrigin();
    return {origin.x() + r.x() * f, origin.y() + r.y() * f, r.width() * f, r.height() * f};
}

// Lists the dock's items without separators and gaps. If this list is unchanged while the
// insertion point differs, rebuild() knows that tiles are just making room for a drop and uses the
// insertion spring.
QStringList DockView::layoutItemIDs(const DockLayoutInput& input)
{
    QStringList ids;
    for (const DockLayoutItem& item : input.applications)
        ids << item.id;
    ids << input.appFolderIDs << input.shortcutIDs;
    return ids;
}

// Brings layout, nodes and faces up to date with the store. The steps depend on each other: the
// input gives the stack, the stack's pieces claim the old nodes, faces need the nodes, and the
// magnifier needs its geometry before targets register and the wave is applied. Calls that arrive
// during a rebuild are dropped, as m_nodes is partly emptied by then.
void DockView::rebuild()
{
    if (!m_hasContent || m_rebuilding || m_destroying)
        return;
    m_rebuilding = true;
    DockStore& store = m_deps.store;
    const DockInteractionState& interaction = m_deps.interaction;
    m_input = DockLayoutInput::from(store, m_content.iconSize, m_content.position);
    m_input.insertion = interaction.insertion();
    // The slot of an application being dragged collapses, so its room closes while its picture
    // follows the pointer. The gap's length is worked out from this input afterwards, which is why
    // insertion and collapse must be set before it.
    if (interaction.isDragging() && interaction.draggedURL()) {
        for (const DockLayoutItem& item : std::as_const(m_input.applications))
            if (item.url == *interaction.draggedURL())
                m_input.collapsedID = item.id;
    }
    m_input.gapLength = DockLayout::insertionGapLength(m_input, interaction.draggedURL());
    // Only the drop's insertion point changed: tiles glide with its spring.
    const QStringList items = layoutItemIDs(m_input);
    const bool insertionGlide = m_input.insertion != m_laidOutInsertion && items == m_laidOutItems;
    m_laidOutInsertion = m_input.insertion;
    m_laidOutItems = items;

    const DockLayoutKey key = DockLayout::layoutKey(m_input);
    if (m_hasKey && key.key != m_key.key)
        startWidgetTransition();
    m_key = key;
    m_hasKey = true;
    m_contentSize = DockLayout::contentSize(m_input, m_key, m_content.restingSize.width > 0);
    const DockStackLayout stack = DockLayout::stack(m_input);
    m_stackSize = stack.size;

    std::vector<std::unique_ptr<DockTileNode>> nodes;
    nodes.reserve(stack.pieces.size());
    QHash<QString, DockTileNode*> byKey;
    m_byIndex.clear();
    // The nodes of the last build by key: a dock of n tiles is matched in n looks.
    QHash<QString, qsizetype> previous;
    previous.reserve(qsizetype(m_nodes.size()));
    for (qsizetype i = qsizetype(m_nodes.size()) - 1; i >= 0; --i) {
        if (m_nodes[size_t(i)])
            previous.insert(m_nodes[size_t(i)]->key, i); // the first of equal keys wins
    }
    for (const DockSlot& piece : stack.pieces) {
        const QString key = nodeKey(piece, m_input);
        std::unique_ptr<DockTileNode> node;
        if (const auto found = previous.constFind(key); found != previous.cend()) {
            // Moving the node out leaves null in m_nodes, and what is not null after the loop is a
            // tile that has gone. Erasing the key matters as well: a second piece with an equal
            // key would otherwise pick up that null entry instead of getting a new node.
            node = std::move(m_nodes[size_t(*found)]);
            previous.erase(found);
        }
        // Taken before the node changes, so that the area it leaves is repainted along with the
        // one it enters.
        const QRectF before = node ? dirtyBounds(*node) : QRectF();
        const bool animate = m_laidOut && animationsAllowed() && !m_contentChanged;
        if (!node) {
            node = std::make_unique<DockTileNode>();
            node->key = key;
            if (animate && hasTileTransition(piece)) {
                // A new tile starts clear and at 35 percent of its size; the frames of the
                // animation clock bring it up from there.
                node->transitionStart = -1;
                node->transitionScale = 0.35;
                node->transitionOpacity = 0;
                m_animationClock->start();
            } else if (animate && piece.kind == DockSlot::Kind::gap) {
                node->transitionStart = -1;
                node->transitionOpacity = 0;
                m_animationClock->start();
            }
        }
        const bool fresh = !node->zoom && !node->click;
        node->slot = piece;
        const QRectF frame = toView(piece.frame);
        const QRectF content = toView(piece.content);
        const bool moved = frame != node->frame || content != node->content;
        // Tiles that change place glide there with the dock spring; a new
        // scale or panel, and a dock without animations, jump.
        if (moved && m_laidOut && !node->frame.isNull() && animationsAllowed() && !m_contentChanged) {
            // The glide starts where the tile stands now, which during an earlier glide is not its
            // frame, so a change of direction does not jump. It has to be read before the frame is
            // overwritten below. The shown place is set too, so the tile stays put until the first
            // frame.
            node->movingFrom = node->standing();
            node->shown = *node->movingFrom;
            node->moveStart = -1;
            node->moveResponse = insertionGlide ? DockTileAnimations::insertionGlideResponse
                                                : DockTileAnimations::dockSpringResponse;
            node->moveDamping = insertionGlide ? DockTileAnimations::insertionGlideDamping
                                               : DockTileAnimations::dockSpringDamping;
            m_animationClock->start();
        } else if (moved) {
            node->movingFrom.reset();
        }
        node->frame = frame;
        node->content = content;
        if (moved)
            invalidateNode(*node, before);
        if (fresh)
            setupNode(*node);
        byKey.insert(key, node.get());
        if (isTile(piece.kind))
            m_byIndex.insert(piece.index, node.get());
        nodes.push_back(std::move(node));
    }
    // Nodes still here have no slot in the new layout. Their area is repainted in either case;
    // those that can be seen and have a transition move on to m_leaving and fade there. A
    // collapsed or fully clear one was not visible, so it is dropped without a fade.
    for (auto& gone : m_nodes) {
        if (!gone)
            continue;
        update(dirtyBounds(*gone).toAlignedRect());
        if (m_laidOut && animationsAllowed() && !m_contentChanged
            && (hasTileTransition(gone->slot) || gone->slot.kind == DockSlot::Kind::gap) && !gone->slot.collapsed
            && gone->face.opacity > 0) {
            gone->leaving = true;
            gone->liveState.reset(); // a leaving tile's service stops at once
            gone->transitionStart = -1;
            gone->movingFrom.reset();
            m_leaving.push_back(std::move(gone));
            m_animationClock->start();
        }
    }
    // m_byKey and m_byIndex hold plain pointers into nodes that m_nodes owns. Both are filled anew
    // with each build, since the nodes dropped here would leave the old entries dangling.
    m_nodes = std::move(nodes);
    m_byKey = std::move(byKey);

    m_laidOut = true;
    m_contentChanged = false;
    m_shelfStretch->setVertical(isVertical(m_content.position));
    m_shelfStretch->backingScale = backingScale();
    m_backgroundMenu->position = m_content.position;
    m_backgroundMenu->showSettings = m_deps.showSettings;
    rebuildFaces();
    updateMagnifierGeometry();
    // Every tile, dot and separator registers with its current index; one
    // whose index is unchanged costs nothing.
    const double f = viewScale();
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        // A spacer is no magnified tile: it keeps its place at rest and is
        // never hit as a tile or labelled through the wave.
        if (node.zoom && node.slot.kind != DockSlot::Kind::spacer) {
            // The magnifier works in the layout's units, so the view's scale is divided out here;
            // syncZoom() multiplies it back in when it reads the result.
            node.zoom->bounds = node.frame.size() / f;
            m_deps.magnifier.registerTarget(node.zoom, node.slot.kind == DockSlot::Kind::separator
                                                           ? DockMagnifier::Part::separator(node.slot.index)
                                                           : DockMagnifier::Part::tile(node.slot.index));
        }
        if (node.dot) {
            node.dot->bounds = node.frame.size() / f;
            m_deps.magnifier.registerTarget(node.dot, DockMagnifier::Part::indicator(node.slot.index));
        }
    }
    // Registering may give a tile another transform than it was drawn with, so the wave is read
    // back into the nodes before anything that follows uses their drawn places.
    applyWave();
    syncFieldEditor();
    updateClickTargets();
    updateTooltipLabels();
    reportTileFrames();

    // A new surface style, reduce transparency or accent repaints the shelf.
    const ShelfLook look = shelfLook();
    if (!(look == m_shelfLook)) {
        m_shelfLook = look;
        update(shelfRect().adjusted(-2, -2, 2, 2).toAlignedRect());
    }
    const QRectF shelf = toView(QRectF(QPointF(), m_stackSize));
    if (shelf != m_shelf) {
        update(m_shelf.adjusted(-2, -2, 2, 2).toAlignedRect());
        update(shelf.adjusted(-2, -2, 2, 2).toAlignedRect());
        m_shelf = shelf;
        // Sent while m_rebuilding is still set, so a listener that makes the view rebuild does not
        // start a nested pass.
        emit shelfChanged(m_shelf);
    }
    m_rebuilding = false;
    // Open cards stay on their tiles as drawn.
    cardsAnchorChanged();
}

QImage DockView::clipboardIcon() const
{
    // The tile draws its face from shapes at each size; this picture only
    // serves a drag, so it is made no larger than a magnified tile shows it.
    const double backing = backingScale();
    const double side = DockTileMetrics::snappedIconSide(m_content.iconSize * viewScale(), backing);
    // The picture covers the magnified size: an icon of 48 points at backing scale 2 and a render
    // zoom of 1.5 needs 144 pixels, and the next power of two is 256.
    const int pixels = DockTileMetrics::iconBitmapSide(side, side, backing, true, iconRenderZoom());
    const QString key = QStringLiteral("clipboard:%1").arg(pixels);
    auto found = m_iconCache.constFind(key);
    if (found != m_iconCache.constEnd())
        return *found;
    // Pictures of other sizes are thrown out first, so the cache holds one clipboard picture
    // however often the dock is resized.
    m_iconCache.removeIf([](const auto& entry) { return entry.key().startsWith(QLatin1String("clipboard:")); });
    const QImage icon = ClipboardDockIcon::image(pixels);
    m_iconCache.insert(key, icon);
    return icon;
}

QImage DockView::trashIcon(bool full) const
{
    // One image per fullness and appearance, kept for the life of the view.
    const QString key = QStringLiteral("trash:%1%2").arg(full ? "true" : "false", dark() ? "DarkAqua" : "Aqua");
    auto found = m_iconCache.constFind(key);
    if (found != m_iconCache.constEnd())
        return *found;
    QImage icon = m_deps.images.themeIcon(full ? QStringLiteral("user-trash-full") : QStringLiteral("user-trash"),
                                          QSize(256, 256));
    // Not every icon theme has a trash can. The drawn symbol that stands in gets a grey that shows
    // up against the dock, light when dark and dark when light; hence the appearance in the key.
    if (icon.isNull())
        icon = m_deps.images.symbol(full ? QStringLiteral("trash.fill") : QStringLiteral("trash"), QSize(256, 256),
                                    dark() ? QColor(0xdd, 0xdd, 0xdd) : QColor(0x55, 0x55, 0x5a));
    m_iconCache.insert(key, icon);
    return icon;
}

// Folders, web links and local files that are not applications take a theme icon. Whatever else
// there is, and a kind whose theme icon is missing, falls back to the shortcut's own picture. The
// result is cached by id, so a shortcut is decided once.
QImage DockView::shortcutIcon(const DockShortcut& shortcut) const
{
    const QString key = QStringLiteral("shortcut:") + shortcut.id;
    auto found = m_iconCache.constFind(key);
    if (found != m_iconCache.constEnd())
        return *found;
    // Shortcuts of a kind share one drawing of its theme icon: thousands of
    // them read the theme once.
    const auto themed = [this](const QString& name) {
        const QString themeKey = QStringLiteral("theme:") + name;
        auto drawn = m_iconCache.constFind(themeKey);
        // An empty result is stored as well, so a name the theme lacks is looked up once. The
        // lambda returns a copy because the insertion of the final icon may move the cache's
        // entries.
        if (drawn == m_iconCache.constEnd())
            drawn = m_iconCache.insert(themeKey, m_deps.images.themeIcon(name, QSize(256, 256)));
        return *drawn;
    };
    QImage icon;
    if (shortcut.isFolder)
        icon = themed(QStringLiteral("folder"));
    else if (DockShortcut::isWebLink(shortcut.url))
        icon = themed(QStringLiteral("web-browser"));
    else if (shortcut.url.isLocalFile() && !hasApplicationExtension(shortcut.url))
        icon = themed(QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = shortcut.icon;
    m_iconCache.insert(key, icon);
    return icon;
}

QImage DockView::folderIcon(const DockAppFolder& folder) const
{
    return DockAppFolderTiles::tileApplication(folder, m_deps.store).icon;
}

// Builds a fresh face for each node and repaints the tiles whose face differs from the one they
// hold. Slot offsets index the store's lists as they were at the last rebuild(), so a change to
// those lists has to go through rebuild() and not straight here.
void DockView::rebuildFaces()
{
    DockStore& store = m_deps.store;
    const DockInteractionState& interaction = m_deps.interaction;
    const DockPreferences& preferences = store.preferences();
    const bool isDark = dark();
    const double zoom = iconRenderZoom();
    QSet<QString> askingForAttention;
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        DockTileFace face;
        face.kind = node.slot.kind;
        face.dark = isDark;
        switch (node.slot.kind) {
        case DockSlot::Kind::clipboard:
            face.id = QStringLiteral("/morvick/clipboard");
            face.name = tr("Clipboard History", "Dock");
            face.icon = clipboardIcon();
            break;
        case DockSlot::Kind::application: {
            const DockApplication& application = store.applications()[node.slot.offset];
            face.id = application.id;
            face.name = application.name;
            face.icon = application.icon;
            face.running = application.isRunning && preferences.showIndicators;
            face.badge = store.notificationBadges().badgeLabel(application).value_or(QString());
            // An application that starts asking for attention bounces once.
            if (store.notificationBadges().asksForAttention(application)) {
                // The set is built anew on each pass and replaces the old one at the end. An
                // application that keeps asking therefore bounces once, and one that stops and
                // asks again later bounces again. It is recorded even when animations are off, so
                // switching them on does not set off a late bounce.
                askingForAttention.insert(application.id);
                if (!m_askingForAttention.contains(application.id) && animationsAllowed()) {
                    ++m_bounces[application.id];
                    startBounce(node.key);
                }
            }
            face.dropTargeted = interaction.dropTargetID() == application.id;
            // Opacity 0 does two things: paintScene() skips the tile, and rebuild() does not fade
            // it out when its slot disappears. A tile dragged without being collapsed stays
            // visible, dimmed.
            if (node.slot.collapsed)
                face.opacity = 0;
            else if (interaction.isDragging() && interaction.draggedURL() == application.url)
                face.opacity = 0.35;
            const std::optional<DockWidgetKind> kind = store.widgetKind(application);
            // Must come before widgetFace(), which reads the live state that is created or dropped
            // here.
            keepLiveState(node, kind);
            if (kind) {
                face.widget = widgetFace(application, *kind, node.liveState, node.frame.width());
                face.widget->editingField = m_fieldEditor && m_fieldEditor->key() == node.key;
            }
            break;
        }
        case DockSlot::Kind::spacer:
            face.id = m_input.applications[node.slot.offset].id;
            if (interaction.isDragging() && interaction.draggedURL() == m_input.applications[node.slot.offset].url)
                face.opacity = 0.35;
            break;
        case DockSlot::Kind::appFolder: {
            const DockAppFolder& folder = store.appFolders()[node.slot.offset];
            face.id = folder.id;
            face.name = folder.name;
            face.icon = folderIcon(folder);
            // One field marks the targeted tile of both kinds: application folders compare it with
            // their path from appFolderPath(), shortcuts with their bare id.
            face.highlighted = m_targetedFolderID == appFolderPath(folder.id);
            break;
        }
        case DockSlot::Kind::shortcut: {
            const DockShortcut& shortcut = store.shortcuts()[node.slot.offset];
            face.id = shortcut.id;
            face.name = shortcut.name;
            face.icon = shortcutIcon(shortcut);
            face.highlighted = m_targetedFolderID == shortcut.id;
            if (interaction.isDragging() && interaction.draggedURL() == shortcut.url)
                face.opacity = 0.35;
            break;
        }
        case DockSlot::Kind::trash:
            face.id = QStringLiteral("trash");
            face.name = tr("Trash", "Dock item");
            face.icon = trashIcon(store.trash().isFull());
            face.highlighted = m_trashTargeted;
            face.fixedScale = m_trashTargeted ? DockTileAnimations::trashTargetedScale : 1;
            break;
        case DockSlot::Kind::separator:
        case DockSlot::Kind::gap:
            break;
        }
        if (node.dot && (!node.dotConfigured || face.running != node.dotRunning)) {
            // A new tile shows its dot at once; a change fades.
            const bool animated = node.dotConfigured && animationsAllowed();
            node.dotRunning = face.running;
            node.dotConfigured = true;
            configureDot(node, animated);
        }
        if (node.slot.kind == DockSlot::Kind::trash) {
            // Something landed in the trash: it plays its motion once.
            const int revision = store.trash().visualRevision();
            // The last revision is negative until the trash has been looked at once, so a trash
            // that already holds something plays no motion when the dock first appears.
            if (m_lastTrashRevision >= 0 && revision != m_lastTrashRevision && animationsAllowed()) {
                node.motionStart = -1;
                m_animationClock->start();
            }
            m_lastTrashRevision = revision;
            if (face.fixedScale != node.face.fixedScale) {
                // A drag over the trash grows it, easing, while animations are allowed.
                if (animationsAllowed() && m_laidOut) {
                    // Growing starts from the scale drawn now, so a drag that leaves the trash
                    // halfway shrinks it from there without a jump. node.face still holds the
                    // previous face at this point, which is what makes the comparison above work.
                    node.growFrom = node.growScale;
                    node.growStart = -1;
                    m_animationClock->start();
                } else {
                    node.growStart.reset();
                    node.growScale = face.fixedScale;
                }
            }
        }
        if (!face.icon.isNull())
            node.bitmaps.apply(face.icon, zoom);
        const double iconSide = DockTileMetrics::snappedIconSide(m_content.iconSize * viewScale(), backingScale());
        node.bitmaps.layout(iconSide, backingScale());
        if (!(face == node.face)) {
            // Measured with the old face still in place: a badge that goes or gets shorter has its
            // former area repainted.
            const QRectF before = dirtyBounds(node);
            // A widget appears when the tile showed none before or one of another kind. New data
            // of the same kind is a change within the widget and gets a face transition instead.
            const bool appears = face.widget && (!node.face.widget || node.face.widget->kind != face.widget->kind);
            if (appears) {
                // The tile appears: its kind's service starts (after this
                // rebuild, as starting may change what the faces show).
                QPointer<DockView> self(this);
                const DockWidgetKind kind = face.widget->kind;
                QMetaObject::invokeMethod(this, [self, kind] {
                    if (self)
                        DockWidgetLiveBodies::appeared(kind, self->m_deps.store);
                }, Qt::QueuedConnection);
            } else if (face.widget && node.face.widget && m_laidOut) {
                startFaceTransition(node, *node.face.widget, *face.widget);
            }
            if (face.kind == DockSlot::Kind::application && face.id == node.face.id
                && face.widget.has_value() != node.face.widget.has_value() && m_laidOut
                && animationsAllowed()) {
                // A tile that turns from icon to widget or back dissolves. The picture of the old
                // face has to be taken before node.face is replaced just below. Comparing ids
                // leaves out new tiles, which have no former face to dissolve from.
                node.morphFrom = snapshot(node);
                node.morphStart = -1;
                node.morph = 0;
                m_animationClock->start();
            }
            node.face = face;
            // paintWidgetTile() draws a widget again when the stored picture has another size than
            // needed; an empty picture makes sure of that when the content changed but the size
            // did not.
            node.widgetFace = QImage();
            if (appears)
                startFaceAppearance(node);
            invalidateNode(node, before);
        }
    }
    m_askingForAttention = std::move(askingForAttention);
    updateTimeline();
    updateFaceCacheShare();
}

void DockView::updateFaceCacheShare()
{
    // What one sweep of the wave over this dock's icons cuts is kept, twice
    // over: faces cut on the way (tiles coming and going, a face cut before
    // its tile switched to its magnified bitmap) never push the sweep's out.
    const double backing = backingScale();
    const double side = DockTileMetrics::snappedIconSide(m_content.iconSize * viewScale(), backing);
    const int resting = int(std::lround(side * backing));
    const int magnified = int(std::lround(side * backing * iconRenderZoom()));
    const qint64 perIcon = DockIconBitmaps::sweepFaceBytes(resting, magnified);
    qint64 icons = 0;
    for (const auto& node : m_nodes)
        if (node && !node->face.icon.isNull())
            ++icons;
    // With an icon of 48 points, backing scale 2 and zoom 1.5, a sweep cuts faces from 96 to 144
    // pixels. Twenty tiles with icons then reserve forty times the bytes of one such sweep. Tiles
    // without an icon, such as spacers and separators, are not counted.
    DockIconBitmaps::setFaceCacheShare(this, 2 * perIcon * icons);
}

// Keeps the object behind a live widget as long as the tile's kind stays the same, across any
// number of rebuilds. On a change the old state is released before the new one is made, so two
// services do not run for one tile.
void DockView::keepLiveState(DockTileNode& node, std::optional<DockWidgetKind> kind)
{
    if (node.liveKind == kind)
        return;
    node.liveState.reset(); // the old kind's service stops with it
    node.liveKind = kind;
    if (!kind)
        return;
    node.liveState = DockWidgetLiveBodies::tileState(*kind, m_deps.store, &m_deps.interaction);
    if (node.liveState) {
        // A source that changes by itself leads to a rebuild. Qt drops the connection when either
        // end is destroyed, so nothing has to be undone when the kind changes.
        if (Observable* source = node.liveState->source())
            connect(source, &Observable::changed, this, &DockView::rebuild);
    }
}

// Gathers everything a widget's drawing depends on into one value. Drawing works from that value
// alone, and comparing two of them tells whether a repaint is due. The zoom and the pressed or
// hovered parts are filled in later, by renderWidgetFace().
DockWidgetView::Face DockView::widgetFace(const DockApplication& application, DockWidgetKind kind,
                                          const std::shared_ptr<DockWidgetView::LiveState>& state,
                                          double tileWidth) const
{
    const DockPreferences& preferences = m_deps.store.preferences();
    DockWidgetView::Face widget;
    widget.kind = kind;
    widget.applicationName = application.name;
    widget.bundleIdentifier = application.bundleIdentifier;
    widget.icon = application.icon;
    widget.iconSize = m_content.iconSize;
    widget.displayScale = m_content.displayScale;
    widget.position = m_content.position;
    widget.style = preferences.dockSurfaceStyle;
    widget.dark = dark();
    widget.reduceTransparency = m_deps.appearance && m_deps.appearance->current().reduceTransparency;
    widget.reduceMotion = m_deps.appearance && m_deps.appearance->current().reduceMotion;
    widget.accent = accent();
    widget.live = DockWidgetLiveBodies::make(kind, m_deps.store, application, state);
    if (kind == DockWidgetKind::systemSettings)
        widget.settingsActions = m_deps.store.itemConfiguration(application).settingsActions;
    widget.animates = preferences.animationsEnabled && !(m_deps.appearance && m_deps.appearance->current().reduceMotion);
    // A face that changes with time (a clock, a running timer, a compact
    // face with a clock) shows the timeline's current entry.
    std::optional<double> interval
        = widget.live ? widget.live->timelineIntervalFor(tileWidth, backingScale()) : std::nullopt;
    if (!interval && DockWidgetView::isCompact(widget))
        interval = DockWidgetFrame::compactTimelineInterval(kind);
    // The time is rounded down to the start of its interval: at 125 seconds with an interval of
    // 60, the face shows 120. Rebuilds within that minute thus give equal faces and repaint
    // nothing. An interval of 0 is left out, as it would divide by zero.
    if (interval && *interval > 0) {
        const double now = m_deps.scheduler.clock().unixSeconds();
        const double entry = std::floor(now / *interval) * *interval;
        widget.time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(entry * 1000)));
    }
    return widget;
}

// One timer serves all widgets of the dock, at the shortest interval among them: a face that needs
// 1 second and one that needs 60 give 1. The slower face stays equal between its own steps, so the
// faster ticks do not repaint it. With the dock hidden or no face that needs time, the interval is
// 0 and the timer stops.
void DockView::updateTimeline()
{
    // The shortest rhythm of the compact faces shown, only while the dock is seen.
    double interval = 0;
    if (m_deps.interaction.isDockVisible()) {
        for (const auto& owned : m_nodes) {
            const auto& widget = owned->face.widget;
            if (!widget)
                continue;
            std::optional<double> every
                = widget->live ? widget->live->timelineIntervalFor(owned->frame.width(), backingScale()) : std::nullopt;
            if (!every && DockWidgetView::isCompact(*widget))
                every = DockWidgetFrame::compactTimelineInterval(widget->kind);
            if (every)
                interval = interval > 0 ? std::min(interval, *every) : *every;
        }
    }
    // Nothing to do if the interval is the same and the timer's state fits it: stopped for 0,
    // running otherwise. This is called from the timer's own tick through rebuildFaces(), and a
    // restart there would begin the rhythm again each time.
    if (interval == m_timelineInterval && (interval == 0) != m_timeline->isRunning())
        return;
    m_timelineInterval = interval;
    if (interval > 0)
        m_timeline->start(DockTimelineSchedule { interval, true });
    else
        m_timeline->stop();
}

void DockView::updateMagnifierGeometry()
{
    const DockTileSpans spans = DockLayout::tileSpans(m_input);
    const DockPreferences& preferences = m_deps.store.preferences();
    DockMagnifier::Geometry geometry;
    geometry.spans = spans.spans;
    geometry.separatorsBefore = spans.separatorsBefore;
    geometry.position = m_content.position;
    geometry.maximum = preferences.magnificationScale;
    const bool reduceMotion = m_deps.appearance && m_deps.appearance->current().reduceMotion;
    // During a drag or drop the wave is off, so the tiles stand at their layout places while an
    // insertion point is chosen. The wave follows its own preference and reduced motion, not the
    // switch for the dock's other animations.
    geometry.enabled = preferences.magnification && !m_deps.interaction.isDragging()
        && !m_deps.interaction.isReceivingDrop() && !reduceMotion;
    geometry.budget = DockLayout::magnificationBudget(m_contentSize, Size{double(width()), double(height())},
                                                      m_content.fittingScale, m_content.position);
    geometry.iconSize = m_content.iconSize;
    geometry.fittingScale = m_content.fittingScale;
    m_deps.magnifier.update(geometry);
}

// Carries the magnifier's current transforms over into the nodes, then the shelf. The layout stays
// as it is, so this is cheap enough for every frame of a wave.
void DockView::applyWave()
{
    for (auto& owned : m_nodes) {
        syncZoom(*owned);
        syncDot(*owned);
    }
    updateDrawnShelf();
}

void DockView::updateDrawnShelf()
{
    const QRectF shelf = drawnShelfRect();
    if (shelf == m_drawnShelf)
        return;
    // While the shelf stretches, its middle looks the same, so only what differs between the old
    // and new shapes is repainted. Both radii are passed because the rounded ends move. The extra
    // 2 points take in the soft edge.
    for (const QRectF& dirty : DockShelfPainter::changedArea(m_drawnShelf, shelf, shelfRadius(m_drawnShelf),
                                                             shelfRadius(shelf), isVertical(m_content.position)))
        updateGathered(dirty.adjusted(-2, -2, 2, 2).toAlignedRect());
    m_drawnShelf = shelf;
}

double DockView::shelfRadius(const QRectF& shelf) const
{
    // The limit keeps the corners from crossing: at scale 1, a shelf 40 points thick gets a radius
    // of 20 instead of 26 and ends in half circles.
    return std::min(26 * viewScale(), std::min(shelf.width(), shelf.height()) / 2);
}

// Reads scale and shift out of the magnifier's transform and repaints the tile if that moves its
// pixels. The exact values are stored even when nothing is repainted, so steps of less than a
// pixel add up until one of them crosses a pixel.
void DockView::syncZoom(DockTileNode& node)
{
    double scale = 1, offset = 0;
    if (node.zoom) {
        // The transform scales about the middle of the screen-edge side in
        // the tile's own units and moves it along the dock.
        const QTransform& t = node.zoom->shown();
        const QSizeF b = node.zoom->bounds;
        QPointF anchor;
        switch (m_content.position) {
        case DockPosition::left: anchor = {0, b.height() / 2}; break;
        case DockPosition::bottom: anchor = {b.width() / 2, b.height()}; break;
        case DockPosition::right: anchor = {b.width(), b.height() / 2}; break;
        case DockPosition::top: anchor = {b.width() / 2, 0}; break;
        }
        // Scaling leaves the anchor where it is, so what the transform does to that point is the
        // shift alone. With scale 1.5 about x = 30 and a shift of 10, x = 30 maps to 40, and 40 -
        // 30 gives back the 10.
        const QPointF shift = t.map(anchor) - anchor;
        scale = t.m11();
        offset = (isVertical(m_content.position) ? shift.y() : shift.x()) * viewScale();
    }
    if (scale == node.scale && offset == node.offset)
        return;
    const QRectF before = dirtyBounds(node);
    const std::optional<DockTilePixels> drawn = tilePixels(node);
    node.scale = scale;
    node.offset = offset;
    // A shift of the wave that leaves every pixel of the tile in place
    // (it moved less than a device pixel) repaints nothing.
    if (drawn && drawn == tilePixels(node))
        return;
    invalidateNode(node, before);
}

// The dot has its own magnifier target and takes just the movement along the dock from it, not the
// scale. As in syncZoom(), a shift below a device pixel repaints nothing.
void DockView::syncDot(DockTileNode& node)
{
    if (!node.dot)
        return;
    const QTransform& t = node.dot->shown();
    const double offset = (isVertical(m_content.position) ? t.dy() : t.dx()) * viewScale();
    if (offset == node.dotOffset)
        return;
    const QRectF before = dirtyBounds(node);
    const std::optional<DockTilePixels> drawn = tilePixels(node);
    node.dotOffset = offset;
    if (drawn && drawn == tilePixels(node))
        return;
    invalidateNode(node, before);
}

QRectF DockView::shelfRect() const
{
    if (m_shelf.isEmpty())
        return m_shelf;
    // The shelf stretches by the wave's expansion, half at each end.
    return toView(m_shelfStretch->stretched(QRectF(QPointF(), m_stackSize)));
}

QRegion DockView::drawnRegion() const
{
    const QRectF shelf = drawnShelfRect();
    // The rounded region is kept for the last shelf drawn and built again when the rectangle
    // differs, so asking repeatedly while the shelf rests is cheap.
    if (m_shelfRegion.first != shelf)
        m_shelfRegion = {shelf, WindowTranslucency::roundedRegion(shelf, shelfRadius(shelf))};
    QRegion region = m_shelfRegion.second;
    // What a tile draws beyond the shelf: its magnified face, its badge and
    // its dot, each with the pixel its smoothed edge touches. Nothing wider:
    // without a compositor every pixel of the region shows, and a blanket
    // margin showed square corners of ground around the rounded shelf.
    for (const auto& node : m_nodes) {
        if (!node || node->slot.collapsed)
            continue;
        const QRectF drawn = dirtyBounds(*node);
        if (!drawn.isEmpty())
            region += drawn.adjusted(-1, -1, 1, 1).toAlignedRect();
        if (node->dotOpacity > 0)
            region += dotRect(*node).adjusted(-1, -1, 1, 1).toAlignedRect();
    }
    return region;
}

QColor DockView::groundColor() const
{
    QColor ground = shelfLook().fill;
    ground.setAlpha(255);
    return ground;
}

QRectF DockView::drawnShelfRect() const
{
    // Its ends on whole device pixels: a stretch by less than a pixel
    // draws nothing new.
    const QRectF shelf = shelfRect();
    const double dpr = backingScale();
    const auto snap = [dpr](double v) { return std::round(v * dpr) / dpr; };
    // The edges are snapped, not position and size, so an end that stays in place keeps its pixel
    // when the other one moves. At scale 1, edges of 100.3 and 700.2 become 100 and 700.
    return QRectF(QPointF(snap(shelf.left()), snap(shelf.top())), QPointF(snap(shelf.right()), snap(shelf.bottom())));
}

// The place a tile is drawn at, from its resting place. Magnification, the trash's growth and the
// entry transition multiply into one scale that keeps the side at the screen edge fixed: in a
// bottom dock, a 60-point tile with its bottom at 100 and scale 1.5 spans 10 to 100. The wave's
// offset then moves it along the dock and the bounce away from the screen edge.
QRectF DockView::drawnFrame(const DockTileNode& node) const
{
    const double s = node.scale * node.growScale * node.transitionScale;
    const QRectF r = node.standing();
    QRectF drawn = r;
    if (s != 1) {
        // Scaled about the middle of the side at the screen edge.
        const double w = r.width() * s, h = r.height() * s;
        switch (m_content.position) {
        case DockPosition::bottom: drawn = QRectF(r.center().x() - w / 2, r.bottom() - h, w, h); break;
        case DockPosition::top: drawn = QRectF(r.center().x() - w / 2, r.top(), w, h); break;
        case DockPosition::left: drawn = QRectF(r.left(), r.center().y() - h / 2, w, h); break;
        case DockPosition::right: drawn = QRectF(r.right() - w, r.center().y() - h / 2, w, h); break;
        }
    }
    const double along = node.offset;
    const double away = node.bounce;
    switch (m_content.position) {
    case DockPosition::bottom: return drawn.translated(along, -away);
    case DockPosition::top: return drawn.translated(along, away);
    case DockPosition::left: return drawn.translated(away, along);
    case DockPosition::right: return drawn.translated(-away, along);
    }
    return drawn;
}

// The icon sits 8 points in from the screen edge, centred the other way. The margin grows with the
// tile: an icon of 48 at scale 1.5 becomes 72 with a margin of 12. Starting from drawnFrame()
// brings in the offset and the bounce.
QRectF DockView::iconRect(const DockTileNode& node) const
{
    const QRectF drawn = drawnFrame(node);
    const double f = viewScale();
    const double s = node.scale * node.growScale * node.transitionScale;
    const double margin = 8 * f * s;
    const double u = m_content.iconSize * f * s;
    switch (m_content.position) {
    case DockPosition::bottom: return QRectF(drawn.center().x() - u / 2, drawn.bottom() - margin - u, u, u);
    case DockPosition::top: return QRectF(drawn.center().x() - u / 2, drawn.top() + margin, u, u);
    case DockPosition::left: return QRectF(drawn.left() + margin, drawn.center().y() - u / 2, u, u);
    case DockPosition::right: return QRectF(drawn.right() - margin - u, drawn.center().y() - u / 2, u, u);
    }
    return drawn;
}

// Turns the icon's exact place into whole device pixels; both results are in pixels, so callers
// divide by the backing scale. If 120 pixels are wanted and the bitmap offers 118, the face moves
// in by (120 - 118) / (2 * 2) = 0.5 points at scale 2 and stays centred.
DockView::IconPlacement DockView::iconPlacement(const DockTileNode& node) const
{
    const double dpr = backingScale();
    const double s = node.scale * node.growScale * node.transitionScale;
    const double u = m_content.iconSize * viewScale() * s;
    const QRectF icon = iconRect(node);
    // Whole device pixels: the face is drawn 1:1, centred on the icon when
    // its cut size is a step off the exact one.
    IconPlacement placement;
    placement.pixels = int(std::lround(u * dpr));
    const int side = node.bitmaps.faceSide(placement.pixels);
    const double shift = (placement.pixels - side) / (2 * dpr);
    placement.at = QPoint(int(std::lround((icon.x() + shift) * dpr)), int(std::lround((icon.y() + shift) * dpr)));
    placement.side = side;
    return placement;
}

// The dot lies in the middle of the 8-point margin, 4 points from the tile's edge at view scale 1.
// It starts from the standing tile, not from the drawn one, so it stays in place while the icon
// bounces or grows.
QRectF DockView::dotRect(const DockTileNode& node) const
{
    // In the margin at the screen edge, moved with the tile but never
    // scaled, on whole device pixels.
    const double dpr = backingScale();
    const double f = viewScale();
    const double side = DockTileMetrics::runningDotSide(dpr) * f;
    const QRectF& rest = node.standing();
    const double m = 8 * f;
    QPointF centre;
    switch (m_content.position) {
    case DockPosition::bottom: centre = {rest.center().x() + node.dotOffset, rest.bottom() - m / 2}; break;
    case DockPosition::top: centre = {rest.center().x() + node.dotOffset, rest.top() + m / 2}; break;
    case DockPosition::left: centre = {rest.left() + m / 2, rest.center().y() + node.dotOffset}; break;
    case DockPosition::right: centre = {rest.right() - m / 2, rest.center().y() + node.dotOffset}; break;
    }
    const QPointF corner(std::round((centre.x() - side / 2) * dpr) / dpr, std::round((centre.y() - side / 2) * dpr) / dpr);
    return QRectF(corner, QSizeF(side, side));
}

// Describes what a plainly drawn tile puts on screen, so that two states can be compared without
// painting. An empty result means that it cannot be told this way, and the callers then repaint.
// Anything new that alters an icon tile's look has to be recorded here or ruled out above.
std::optional<DockView::DockTilePixels> DockView::tilePixels(const DockTileNode& node) const
{
    // Only icon tiles drawn plainly: a plate, a widget face, a dissolve, the
    // trash's motion or a clip that cuts the face are told apart by drawing.
    switch (node.slot.kind) {
    case DockSlot::Kind::application:
    case DockSlot::Kind::appFolder:
    case DockSlot::Kind::shortcut:
    case DockSlot::Kind::trash:
    case DockSlot::Kind::clipboard:
        break;
    default:
        return std::nullopt;
    }
    if (node.face.widget || node.face.highlighted || node.morphStart || node.motionStart || node.motionScale != 1
        || node.motionAngle != 0)
        return std::nullopt;
    DockTilePixels pixels;
    const IconPlacement icon = iconPlacement(node);
    pixels.face = QRect(icon.at, QSize(icon.side, icon.side));
    // A face cut by the clip shows different pixels as the viewport moves, even when its own
    // rectangle stays. The viewport is not recorded, so such a tile is left to be repainted.
    if (node.slot.kind == DockSlot::Kind::application && !faceInsideViewport(node, QRectF(pixels.face)))
        return std::nullopt;
    // Two bitmaps can fill the same rectangle, for instance the resting and the magnified one, so
    // the place alone does not show that nothing changed.
    pixels.bitmap = node.bitmaps.bitmapKey();
    if (node.dotOpacity > 0)
        pixels.dot = dotRect(node);
    pixels.badge = badgeRect(node);
    return pixels;
}

bool DockView::faceInsideViewport(const DockTileNode& node, const QRectF& devicePixels) const
{
    const double dpr = backingScale();
    const QRectF face(devicePixels.topLeft() / dpr, devicePixels.size() / dpr);
    const DockTileMetrics::Viewport viewport = tileViewport(node);
    return DockTileMetrics::roundedRectContains(viewport.rect, viewport.cornerRadius, face);
}

double DockView::BadgeFace::advance(const QString& text)
{
    // Measured widths are kept per label. Counts can take endless values, so at 256 entries the
    // table starts over; the clearing comes before the insertion, which keeps the iterator used
    // below valid.
    auto found = advances.constFind(text);
    if (found == advances.cend()) {
        if (advances.size() >= 256)
            advances.clear();
        found = advances.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *found;
}

// Fonts are kept per whole pixel size, so the many sizes of a wave share a few: 11.6 and 12.3 both
// use 12. The reference holds until another size is inserted, so callers use it at once and do not
// keep it.
DockView::BadgeFace& DockView::badgeFace(double pixelSize) const
{
    const int pixels = std::max(1, int(std::lround(pixelSize)));
    auto found = m_badgeFaces.find(pixels);
    if (found == m_badgeFaces.end())
        found = m_badgeFaces.insert(pixels, BadgeFace{badgeFontAt(font(), pixels), {}});
    return *found;
}

QRectF DockView::badgeRect(const DockTileNode& node) const
{
    if (node.face.badge.isEmpty())
        return {};
    const auto metrics = DockTileMetrics::badge(m_content.iconSize);
    const double f = viewScale();
    const double k = f * node.scale;
    const double advance = badgeFace(metrics.fontSize * k).advance(node.face.badge);
    // Short labels keep the minimum and look round, longer ones widen the pill. With a minimum of
    // 18 and a margin of 5 at scale 1, a label 8 wide gives 18 and one 24 wide gives 34.
    const double w = std::max(metrics.minimum * k, advance + 2 * metrics.margin * k);
    const double h = metrics.minimum * k;
    const double shift = DockTileMetrics::badgeShift(node.scale) * f;
    // At the top trailing corner of the icon (of the content, on a widget
    // tile), nudged a little further out.
    const QRectF anchor = node.face.widget ? drawnFrame(node) : iconRect(node);
    return QRectF(anchor.right() + shift - w, anchor.top() - shift, w, h);
}

// Bounds the tile's drawn frame, its badge and any effect that reaches past it. It serves both to
// mark areas for repainting and to skip tiles in paintScene(), so an effect that draws further out
// has to be added here or it leaves traces behind.
QRectF DockView::dirtyBounds(const DockTileNode& node) const
{
    if (node.frame.isEmpty() && node.slot.kind != DockSlot::Kind::separator)
        return {};
    // The tile's own rectangle as drawn, and its badge where it stands out.
    QRectF drawn = drawnFrame(node);
    if (node.morphStart)
        drawn = drawn.united(morphRect(node, drawn));
    // 15 percent of the longer side is added on each side: 9 points for a tile of 60.
    if (node.motionStart) {
        // The trash's motion grows and tips the icon a little beyond its tile.
        const double grow = std::max(drawn.width(), drawn.height()) * 0.15;
        drawn.adjust(-grow, -grow, grow, grow);
    }
    const QRectF badge = badgeRect(node);
    return badge.isEmpty() ? drawn : drawn.united(badge);
}

// Repaints a node after a change, given its bounds from before; callers measure those first,
// because only the new ones can be found here. During a rebuild the field editor is left alone, as
// rebuild() places it once at the end.
void DockView::invalidateNode(DockTileNode& node, const QRectF& before)
{
    // An editor over the tile's field moves and grows with it.
    if (m_fieldEditor && !m_rebuilding && m_fieldEditor->key() == node.key)
        syncFieldEditor();
    // One rectangle for where it was and where it is when they overlap: a
    // region of fewer rectangles paints with fewer clips.
    const QRectF after = dirtyBounds(node);
    if (!before.isEmpty() && !after.isEmpty() && before.intersects(after)) {
        updateGathered(before.united(after).toAlignedRect());
        return;
    }
    if (!before.isEmpty())
        updateGathered(before.toAlignedRect());
    if (!after.isEmpty())
        updateGathered(after.toAlignedRect());
}

void DockView::updateGathered(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // Each rectangle of a repainted region is cleared, painted and handed to
    // the window system on its own: what a frame repaints goes as one
    // rectangle unless that paints a quarter more than it needs.
    // Inside what this frame already repaints as one rectangle: nothing new.
    if (m_gathered.rectCount() == 1 && m_gathered.boundingRect().contains(rect))
        return;
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    m_gathered += rect;
    const QRect bounds = m_gathered.boundingRect();
    qint64 covered = 0;
    for (const QRect& part : m_gathered)
        covered += area(part);
    // Compares in whole numbers whether the bounding rectangle is at most 1.25 times the gathered
    // area. Two 10 by 10 squares 2 apart cover 200 of 220: 880 is within 1000, so they go as one.
    // With 10 between them the bounds are 300, 1200 exceeds 1000, and they stay separate.
    if (area(bounds) * 4 <= covered * 5) {
        m_gathered = bounds;
        update(bounds);
        return;
    }
    update(rect);
}

// A missing key gives null, as does a missing index in tileNode(). The node belongs to the view
// and may be gone after the next rebuild, so the pointer is for immediate use.
const DockTileNode* DockView::node(const QString& key) const { return m_byKey.value(key); }
const DockTileNode* DockView::tileNode(int index) const { return m_byIndex.value(index); }

// Goes by the layout frames, not by the tiles as drawn, so neither the wave nor a glide changes
// the answer. Separators, gaps and collapsed tiles are passed over; nodeAt() accepts them as well.
std::optional<int> DockView::tileAt(QPointF point) const
{
    for (const auto& owned : m_nodes) {
        const DockTileNode& node = *owned;
        if (!isTile(node.slot.kind) || node.slot.collapsed)
            continue;
        if (node.frame.contains(point))
            return node.slot.index;
    }
    return std::nullopt;
}

DockTileNode* DockView::nodeAt(QPointF point) const
{
    for (const auto& owned : m_nodes)
        if (owned->frame.contains(point))
            return owned.get();
    return nullptr;
}

// --- Painting ---

void DockView::resetPaintCounts()
{
    m_tilePaints = 0;
    m_shelfPaints = 0;
    for (auto& node : m_nodes)
        node->paints = 0;
}

void DockView::paintEvent(QPaintEvent* event)
{
    // What was gathered is being painted now; later changes start a new collection. If it were
    // kept, updateGathered() could take a new rectangle for one already on its way and leave it
    // out.
    m_gathered = QRegion();
    QPainter painter(this);
    // Rectangle by rectangle: under a clip of several rectangles every image
    // is blended span by span (and a tall one handed to worker threads)
    // instead of copied.
    const QRegion& region = event->region();
    if (region.rectCount() <= 1) {
        paintScene(painter, event->rect());
        return;
    }
    // The number is odd while this loop runs and even again after it. The paint counters use that:
    // a tile crossing three of these rectangles counts once, while with an even number each
    // painting counts.
    ++m_paintPass;
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        paintScene(painter, rect);
    }
    ++m_paintPass;
}

void DockView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The stack is centred in the view, and the magnifier's budget depends on the view's size, so
    // both have to be worked out again.
    rebuild();
}

void DockView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The dock slides: open cards go with their tiles.
    cardsAnchorChanged();
}

// Paints from back to front: the shelf must be first, because its painter may rely on cleared
// ground beneath it, then the tiles that are fading out, then the present ones over them. What
// does not touch the region is skipped.
void DockView::paintScene(QPainter& painter, const QRectF& region)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawnShelfRect().intersects(region))
        paintShelf(painter);
    for (auto& gone : m_leaving)
        if (dirtyBounds(*gone).intersects(region))
            paintNode(painter, *gone);
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        if (node.slot.kind == DockSlot::Kind::gap || node.face.opacity <= 0)
            continue;
        if (!dirtyBounds(node).intersects(region))
            continue;
        paintNode(painter, node);
    }
}

DockView::ShelfLook DockView::shelfLook() const
{
    const DockSurfaceStyle style = m_deps.store.preferences().dockSurfaceStyle;
    const bool reduceTransparency = m_deps.appearance && m_deps.appearance->current().reduceTransparency;
    const bool isDark = dark();
    ShelfLook look;
    const DockShelfStretch::Material material = DockShelfStretch::material(style, isDark, reduceTransparency);
    // A solid material is an opaque colour without an edge line: making a colour from plain RGB
    // sets the alpha to full. The translucent looks below carry a hairline instead.
    if (material.kind == DockShelfStretch::MaterialKind::solid) {
        look.fill = QColor::fromRgb(QRgb(material.color));
        return look;
    }
    // No behind-window blur to draw through here: the system surface,
    // translucent, with the hairline edge of the blurred material. It
    // carries no accent.
    look.fill = DockColors::surfaceFill(isDark, style);
    look.fill.setAlphaF(isDark ? 0.72f : 0.62f);
    look.edge = isDark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 38);
    return look;
}

void DockView::paintShelf(QPainter& painter)
{
    if (m_shelfPass != m_paintPass || m_paintPass % 2 == 0)
        ++m_shelfPaints;
    m_shelfPass = m_paintPass;
    const QRectF rect = drawnShelfRect();
    // The shape is kept only while the wave or an animation moves the shelf.
    const bool moving = m_deps.magnifier.hasWave() || isAnimating();
    // The look comes from the last rebuild() and is not worked out per frame, so a change of style
    // or appearance reaches the shelf through a rebuild.
    m_shelfPainter.paint(painter, rect, shelfRadius(rect), m_shelfLook.fill, m_shelfLook.edge,
                         paintsOnClearGround(painter), moving);
}

bool DockView::paintsOnClearGround(QPainter& painter) const
{
    // The shelf is the first thing painted, and in a see-through window that
    // a compositor shows, the window's own backing store was cleared under
    // it: nothing else paints beneath the dock. Anywhere else (an opaque
    // window, the desktop's picture painted first, a grab) it is blended.
    const QWidget* top = window();
    if (!top || top == this || !top->testAttribute(Qt::WA_TranslucentBackground)
        || !WindowTranslucency::shared().composited())
        return false;
    QBackingStore* store = top->backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    if (!store || !engine || engine->paintDevice() != store->paintDevice())
        return false;
    // Only a surface with an alpha channel was cleared to transparent.
    const QPaintDevice* device = store->paintDevice();
    return device->devType() == QInternal::Image && static_cast<const QImage*>(device)->hasAlphaChannel();
}

void DockView::paintNode(QPainter& painter, DockTileNode& node)
{
    if (node.paintPass != m_paintPass || m_paintPass % 2 == 0) {
        ++node.paints;
        ++m_tilePaints;
    }
    node.paintPass = m_paintPass;
    const QRectF drawn = drawnFrame(node);
    painter.save();
    // Dimming during a drag and the fade of coming or going multiply: 0.35 halfway through a fade
    // gives 0.175.
    painter.setOpacity(node.face.opacity * node.transitionOpacity);
    switch (node.slot.kind) {
    case DockSlot::Kind::separator: {
        // A separator moves but does not grow. The difference between its standing place and its
        // frame carries an unfinished glide, and the wave's offset is added along the dock.
        QRectF line = toView(node.slot.content).translated(node.standing().topLeft() - node.frame.topLeft());
        const bool vertical = isVertical(m_content.position);
        line.translate(vertical ? 0 : node.offset, vertical ? node.offset : 0);
        fillInRowBands(painter, line, node.face.dark ? QColor(255, 255, 255, 71) : QColor(0, 0, 0, 71));
        break;
    }
    case DockSlot::Kind::spacer:
    case DockSlot::Kind::gap:
        break;
    case DockSlot::Kind::application: {
        // The face is clipped to the tile's viewport: well beyond the tile
        // across the dock for a growing, bouncing icon; cut short of the
        // screen edge for a widget. The dot and badge stand outside it.
        const DockTileMetrics::Viewport viewport = tileViewport(node);
        painter.save();
        // A rounded clip costs a mask every frame: it is set only where the
        // face reaches beyond the viewport, and as a plain rectangle where
        // the face stays clear of the rounded corners.
        QRectF face = faceBounds(node, drawn);
        if (node.morphStart && !node.morphFrom.isNull())
            face = face.united(morphRect(node, drawn));
        if (!DockTileMetrics::roundedRectContains(viewport.rect, viewport.cornerRadius, face)) {
            // The second test looks at the part of the face inside the rectangle. If that part
            // keeps clear of the rounded corners, cutting straight along the sides gives the same
            // pixels as the rounded shape.
            if (DockTileMetrics::roundedRectContains(viewport.rect, viewport.cornerRadius, face & viewport.rect)) {
                painter.setClipRect(viewport.rect, Qt::IntersectClip);
            } else {
                QPainterPath clip;
                clip.addRoundedRect(viewport.rect, viewport.cornerRadius, viewport.cornerRadius);
                painter.setClipPath(clip, Qt::IntersectClip);
            }
        }
        // The new face shows at once; a picture of the old one fades out over it.
        paintFace(painter, node, drawn);
        if (node.morphStart && !node.morphFrom.isNull()) {
            // Multiplied into the opacity already set, so a tile dimmed by a drag stays dimmed
            // while it dissolves. At a progress of 0.25 the old picture still shows at three
            // quarters.
            painter.setOpacity(painter.opacity() * (1 - node.morph));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(morphRect(node, drawn), node.morphFrom);
        }
        painter.restore();
        paintDot(painter, node);
        paintBadge(painter, node);
        break;
    }
    default:
        paintIconTile(painter, node, drawn);
        paintDot(painter, node);
        paintBadge(painter, node);
        break;
    }
    painter.restore();
}

DockTileMetrics::Viewport DockView::tileViewport(const DockTileNode& node) const
{
    const double f = viewScale();
    const double u = m_content.iconSize;
    const QMarginsF insets = DockTileMetrics::viewportInsets(node.face.widget.has_value(), u, m_content.position);
    // Every tile is u + 8 high at rest (along a side dock, across a bottom
    // or top one): the viewport grows with the drawn height.
    DockTileMetrics::Viewport viewport
        = DockTileMetrics::tileViewport(drawnFrame(node), insets * f, (u + 8) * f);
    // The frame and insets went in already multiplied by the view's scale, while the corner radius
    // starts from a fixed number of points, so the scale is applied to it here.
    viewport.cornerRadius *= f;
    return viewport;
}

void DockView::paintFace(QPainter& painter, DockTileNode& node, const QRectF& drawn)
{
    if (node.face.widget)
        paintWidgetTile(painter, node, drawn);
    else
        paintIconTile(painter, node, drawn);
}

QRectF DockView::faceBounds(const DockTileNode& node, const QRectF& drawn) const
{
    if (node.face.widget)
        return widgetTarget(node, drawn);
    const double dpr = backingScale();
    const IconPlacement placement = iconPlacement(node);
    return QRectF(QPointF(placement.at) / dpr, QSizeF(placement.side, placement.side) / dpr);
}

QRectF DockView::morphRect(const DockTileNode& node, const QRectF& drawn) const
{
    // The old face keeps its size, follows the tile along the dock and stays
    // on its screen-edge side.
    QRectF from = node.morphRect;
    const QPointF shift = drawn.center() - from.center();
    const bool vertical = isVertical(m_content.position);
    from.translate(vertical ? 0 : shift.x(), vertical ? shift.y() : 0);
    switch (m_content.position) {
    case DockPosition::bottom:
        from.moveBottom(drawn.bottom());
        break;
    case DockPosition::top:
        from.moveTop(drawn.top());
        break;
    case DockPosition::left:
        from.moveLeft(drawn.left());
        break;
    case DockPosition::right:
        from.moveRight(drawn.right());
        break;
    }
    return from;
}

// Pictures the tile's face as it is now, for the dissolve in paintNode(), and notes in morphRect
// where it stood. Dot and badge are left out because they are painted separately on top. A tile
// that has had no face yet gives an empty image, and the dissolve is then skipped.
QImage DockView::snapshot(DockTileNode& node)
{
    const double dpr = m_content.displayScale > 0 ? m_content.displayScale : 1;
    const QRectF bounds = dirtyBounds(node);
    if (bounds.isEmpty() || node.face.id.isEmpty())
        return {};
    QImage image((bounds.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());
    paintFace(painter, node, drawnFrame(node));
    painter.end();
    node.morphRect = bounds;
    return image;
}

QImage DockView::clipboardFace(DockTileNode& node, int pixels) const
{
    // Drawn from its shapes at each size, so its 3-point margin stays 3
    // points on a magnified tile (a scaled picture would grow it).
    const double dpr = backingScale();
    const double inset = 3 * viewScale();
    // The first call draws as well, since an empty image has a width of 0. After that the face is
    // drawn again only when pixel size, scale or margin differ.
    if (node.drawnFace.width() != pixels || node.drawnFace.devicePixelRatio() != dpr || node.drawnFaceInset != inset) {
        node.drawnFace = ClipboardDockIcon::face(pixels, dpr, inset);
        node.drawnFaceInset = inset;
    }
    return node.drawnFace;
}

void DockView::paintIconTile(QPainter& painter, DockTileNode& node, const QRectF& drawn)
{
    const double dpr = backingScale();
    const double f = viewScale();
    const QRectF icon = iconRect(node);
    if (node.face.highlighted) {
        QPainterPath plate;
        plate.addRoundedRect(drawn, 12 * f, 12 * f);
        painter.fillPath(plate, node.face.dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26));
    }
    // Whole device pixels, identity transform: the face is drawn 1:1.
    const IconPlacement placement = iconPlacement(node);
    const QImage face = node.slot.kind == DockSlot::Kind::clipboard ? clipboardFace(node, placement.pixels)
                                                                    : node.bitmaps.face(placement.pixels);
    const QPointF at = QPointF(placement.at) / dpr;
    const bool moving = node.motionScale != 1 || node.motionAngle != 0;
    if (moving) {
        // The trash's motion: scaled and tipped about the icon's centre for
        // a fraction of a second.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(icon.center());
        painter.rotate(node.motionAngle);
        painter.scale(node.motionScale, node.motionScale);
        painter.translate(-icon.center());
    }
    if (!face.isNull()) {
        painter.drawImage(at, face);
        if (node.face.dropTargeted) {
            // Darken exactly inside the icon's own pixels.
            QImage shade = face;
            QPainter shader(&shade);
            // Keeps the shade where the icon has pixels and weakens it along its soft edges; a
            // plain fill would darken the whole square. Black at 97 of 255 takes away about 38
            // percent of the light. Painting on the copy detaches it, so the cached face keeps its
            // colours.
            shader.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shader.fillRect(shade.rect(), QColor(0, 0, 0, 97));
            shader.end();
            painter.drawImage(at, shade);
        }
    }
    if (moving)
        painter.restore();
}

void DockView::paintDot(QPainter& painter, const DockTileNode& node)
{
    if (!(node.dotOpacity > 0))
        return;
    const double white = DockTileMetrics::runningDotWhite(node.face.dark);
    // The dot's fade goes into the colour's alpha and thus into the cached image; the painter's
    // own opacity, from dimming or a transition, comes on top when it is drawn.
    const QColor colour = QColor::fromRgbF(float(white), float(white), float(white), float(node.dotOpacity));
    const QRectF dot = dotRect(node);
    painter.drawImage(dot.topLeft(), dotImage(colour, int(std::lround(dot.width() * backingScale())), backingScale()));
}

void DockView::paintBadge(QPainter& painter, const DockTileNode& node)
{
    const QRectF pill = badgeRect(node);
    if (pill.isEmpty())
        return;
    const auto metrics = DockTileMetrics::badge(m_content.iconSize);
    const double k = viewScale() * node.scale;
    // On whole device pixels, as a ready image.
    const double dpr = backingScale();
    // Sizes in whole pixels keep the number of different badge pictures in a wave small, and at
    // least 1 keeps the image from being empty.
    const QSize pixels(std::max(1, int(std::lround(pill.width() * dpr))),
                       std::max(1, int(std::lround(pill.height() * dpr))));
    const QPointF at(std::round(pill.x() * dpr) / dpr, std::round(pill.y() * dpr) / dpr);
    painter.drawImage(at, badgeImage(badgeFace(metrics.fontSize * k).font, node.face.badge, pixels, dpr,
                                     0.5 * k));
}

QRectF DockView::widgetContent(const DockTileNode& node) const
{
    // The content without the widget's side margins, cut 8 points at the edge.
    QRectF content = node.content;
    if (isVertical(m_content.position))
        content.adjust(0, 4 * viewScale(), 0, -4 * viewScale());
    return content;
}

// Where the widget's face goes on the drawn tile. The content need not lie in the middle of its
// tile, so its distance from the centre is scaled too: content 4 points above the centre lies 6
// above it at scale 1.5. Rounding to pixels is left to paintWidgetTile().
QRectF DockView::widgetTarget(const DockTileNode& node, const QRectF& drawn) const
{
    const double s = node.scale * node.transitionScale;
    const QRectF content = widgetContent(node);
    const QPointF anchor = node.standing().center();
    QRectF target(0, 0, content.width() * s, content.height() * s);
    target.moveCenter(drawn.center() + (content.center() - anchor) * s);
    return target;
}

DockView::WidgetFaceSize DockView::widgetFaceSize(const DockTileNode& node) const
{
    // Magnified, the face is laid out at the next power of 1.1 and scaled
    // down to the size drawn: a sweep of the wave draws it a few times, not
    // at every frame.
    const double dpr = backingScale();
    const double s = node.scale * node.transitionScale;
    const double r = s > 1 ? DockTileMetrics::widgetRenderScale(s) : s;
    WidgetFaceSize size;
    size.scale = r;
    size.laidOut = widgetContent(node).size() * r;
    size.pixels = QSize(int(std::lround(size.laidOut.width() * dpr)), int(std::lround(size.laidOut.height() * dpr)));
    return size;
}

QImage DockView::renderWidgetFace(const DockTileNode& node, const WidgetFaceSize& size) const
{
    if (size.pixels.isEmpty() || !node.face.widget)
        return {};
    const double dpr = backingScale();
    const double r = size.scale;
    QImage face(size.pixels, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    face.setDevicePixelRatio(dpr);
    QPainter facePainter(&face);
    DockWidgetView::Face widget = *node.face.widget;
    widget.transition = node.faceTransition;
    widget.pressedSettingsAction = node.pressedIcon;
    // The press eases out; with motion the icon also shrinks.
    widget.pressDepth = 1 - (1 - node.press.value) * (1 - node.press.value);
    widget.pressShrinks = animationsAllowed();
    // The control's rectangle is stored for an unmagnified face, so it takes the same factor as
    // the layout it is compared with.
    if (node.pressedControl)
        widget.pressedControl = *node.pressedControl * r;
    widget.controlHover = node.controlHover.value;
    widget.hoveredControl = node.hoveredControl;
    widget.iconSize = m_content.iconSize * viewScale() * r;
    widget.zoom = r;
    widget.displayScale = dpr;
    DockWidgetView::paint(facePainter, QRectF(QPointF(), size.laidOut), widget);
    facePainter.end();
    if (node.faceDrawnFrom.isNull() || !node.faceTransition)
        return face;
    // What was drawn when the change began gives way to it: a true
    // cross-fade of the two premultiplied pictures.
    const double t = std::clamp(node.faceTransition->progress, 0.0, 1.0);
    QImage blended(size.pixels, QImage::Format_ARGB32_Premultiplied);
    blended.fill(Qt::transparent);
    blended.setDevicePixelRatio(dpr);
    QPainter blend(&blended);
    blend.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF all(QPointF(), size.laidOut);
    blend.setOpacity(t);
    blend.drawImage(all, face);
    // Adding the two weighted pictures keeps shared areas solid: at the middle, 0.5 and 0.5 make
    // 1. Painting one over the other would leave 0.75 there, and the dock would show through
    // during the change.
    blend.setCompositionMode(QPainter::CompositionMode_Plus);
    blend.setOpacity(1 - t);
    blend.drawImage(all, node.faceDrawnFrom);
    blend.end();
    return blended;
}

void DockView::paintWidgetTile(QPainter& painter, DockTileNode& node, const QRectF& drawn)
{
    const double dpr = backingScale();
    const double s = node.scale * node.transitionScale;
    const QRectF target = widgetTarget(node, drawn);
    const WidgetFaceSize size = widgetFaceSize(node);
    if (size.pixels.isEmpty())
        return;
    // Drawn once per device size, then placed.
    if (node.widgetFace.size() != size.pixels)
        node.widgetFace = renderWidgetFace(node, size);
    const QPointF at(std::round(target.x() * dpr) / dpr, std::round(target.y() * dpr) / dpr);
    // Laid out at exactly the drawn scale, the picture is placed pixel for pixel and stays sharp;
    // otherwise it is scaled smoothly into the target.
    if (size.scale == s) {
        painter.drawImage(at, node.widgetFace);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, target.size()), node.widgetFace);
    painter.restore();
}

// --- Coordinates ---

Point DockView::screenPoint(QPointF viewPoint) const
{
    return coordinates().toScreen(QPointF(mapToGlobal(viewPoint.toPoint())));
}

Rect DockView::screenRect(const QRectF& viewRect) const
{
    // The rectangle is moved by the view's global origin and keeps its fractions, whereas
    // screenPoint() rounds to a whole point before the conversion.
    return coordinates().toScreen(viewRect.translated(mapToGlobal(QPoint(0, 0))));
}

DesktopCoordinates DockView::coordinates() const
{
    return m_deps.coordinates ? m_deps.coordinates() : DesktopCoordinates{};
}

QRect DockView::globalRect(const QRectF& viewRect) const
{
    return viewRect.toAlignedRect().translated(mapToGlobal(QPoint(0, 0)));
}

const DockApplication* DockView::applicationAt(int index) const
{
    // Tile indexes start with the extra items in front of the applications. With one of them,
    // index 1 is the first application, and index 0 gives -1 and no result. Spacers are entries of
    // the same list and count too. The pointer is good until the store's list changes.
    const int offset = index - m_input.extraItemCount();
    const auto& applications = m_deps.store.applications();
    if (offset < 0 || offset >= applications.size())
        return nullptr;
    return &applications[offset];
}

const DockApplication* DockView::applicationByID(const QString& id) const
{
    for (const DockApplication& application : m_deps.store.applications())
        if (application.id == id)
            return &application;
    return nullptr;
}

// Finds where an application's window shrinks to. It uses the layout frame, so neither a wave nor
// a bounce moves the target, and gives nothing for an application without a tile.
std::optional<Rect> DockView::minimizerFrame(const DockApplication& application) const
{
    for (const auto& owned : m_nodes) {
        if (owned->slot.kind != DockSlot::Kind::application || owned->face.id != application.id)
            continue;
        const bool widget = m_deps.store.widgetKind(application).has_value();
        return DockTileMetrics::minimizerTarget(screenRect(owned->frame), widget, m_content.iconSize * viewScale(),
                                                m_content.position);
    }
    return std::nullopt;
}

// --- Tooltips ---

void DockView::updateTooltipLabels()
{
    // Labels are numbered as the tiles are: clipboard at 0, then applications, application folders
    // and shortcuts, the trash last. With 1 extra item, 5 applications and 2 folders, the
    // applications have 1 to 5, the folders 6 and 7, and shortcuts start at 8. A spacer gets no
    // label but keeps its number, so the ones after it still match.
    const int extra = m_input.extraItemCount();
    const double u = m_content.iconSize;
    if (m_input.clipboardShown)
        m_pointer->setLabel(tr("Clipboard History", "Dock"), std::nullopt, 0);
    const auto& applications = m_deps.store.applications();
    for (int i = 0; i < applications.size(); ++i) {
        if (m_input.applications[i].spacer)
            continue;
        // A widget in a side dock passes 1.28 times the icon size, 61.44 for an icon of 48, where
        // other applications pass the icon size itself.
        const bool verticalWidget = isVertical(m_content.position) && m_input.applications[i].widget;
        m_pointer->setLabel(applications[i].name, verticalWidget ? 1.28 * u : u, extra + i);
    }
    const int count = int(applications.size());
    for (int j = 0; j < m_deps.store.appFolders().size(); ++j)
        m_pointer->setLabel(m_deps.store.appFolders()[j].name, std::nullopt, extra + count + j);
    const int folders = int(m_deps.store.appFolders().size());
    for (int k = 0; k < m_deps.store.shortcuts().size(); ++k)
        m_pointer->setLabel(m_deps.store.shortcuts()[k].name, std::nullopt, extra + count + folders + k);
    m_pointer->setLabel(tr("Trash", "Dock item"), std::nullopt, m_input.itemCount());
    // One more than the item count, because the trash has the number itemCount() itself. Labels
    // beyond it belong to tiles of an earlier, longer dock.
    m_pointer->retainLabels(m_input.itemCount() + 1);
    DockPointer::Look look{m_content.position, m_deps.store.preferences().dockSurfaceStyle, dark(),
                           m_content.fittingScale};
    m_pointer->look = look;
    m_pointer->magnifier = &m_deps.magnifier;
    m_pointer->interaction = &m_deps.interaction;
}

} // namespace morvick
