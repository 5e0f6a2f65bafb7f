/*
 * Connects the dock view to the services around it and keeps them in step with the view's state.
 * Errors flow from the services into the store, tile rectangles flow out to the window minimizer,
 * and the preview card is opened, retargeted or closed from the id of the previewed application.
 * Language and font changes drop cached drawings so that they are made again. Work that could run
 * during teardown is guarded by the destroying flag, or by a weak pointer where a callback may
 * outlive the view.
 */
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "integrations/files/TrashService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "platform/Appearance.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowPreviewService.h"
#include "system/windows/ui/WindowPreviewCard.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QAccessible>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSet>
#include <algorithm>

namespace morvick {

namespace {

// Moves a service's new failure text into the store and clears it there, so
// the same text reported again later is again a change.
template <typename Service> void moveError(DockStore& store, Service& service)
{
    if (const std::optional<QString> message = service.errorMessage()) {
        store.setErrorMessage(*message);
        service.setErrorMessage(std::nullopt);
    }
}

} // namespace

void DockView::moveServiceErrors()
{
    // During teardown the store and its services are left alone.
    if (m_destroying)
        return;
    DockStore& store = m_deps.store;
    moveError(store, store.windows());
    // Media comes second, so when both services have a text, the media one is the last handed to
    // the store.
    moveError(store, store.media());
}

void DockView::reportTileFrames()
{
    DockWindowMinimizer* minimizer = m_deps.minimizer;
    // Before the first layout the node frames mean nothing, so no target is reported from them.
    if (!minimizer || m_destroying || !m_laidOut)
        return;
    minimizer->setAnimationsEnabled(animationsAllowed());
    // Only applications still in the dock keep a target.
    const QList<DockApplication>& applications = m_deps.store.applications();
    QStringList ids;
    ids.reserve(applications.size());
    for (const DockApplication& application : applications)
        ids.append(application.id);
    // The comparison covers order as well as membership, so reordering the dock also refreshes the
    // kept targets, while an unchanged list skips building the set on each report.
    if (ids != m_lastApplicationIDs) {
        m_lastApplicationIDs = ids;
        QSet<QString> keys;
        for (const DockApplication& application : applications)
            if (application.bundleIdentifier)
                keys.insert(*application.bundleIdentifier);
        minimizer->keepTargets(keys);
    }
    // Pruning above also runs while the dock is hidden, so an application that left the dock loses
    // its target at once; positions are sent only when the tiles are on screen.
    if (!isVisible())
        return;
    // The window manager's own minimise effect aims at each tile, switch or not.
    QHash<QString, QRect> rects;
    // Applications without a bundle identifier have no key and are left out. If two tiles share
    // one, the later node's rectangle replaces the earlier.
    for (const auto& owned : m_nodes)
        if (owned->slot.kind == DockSlot::Kind::application)
            if (const DockApplication* application = applicationByID(owned->face.id);
                application && application->bundleIdentifier)
                rects.insert(*application->bundleIdentifier, globalRect(owned->frame));
    minimizer->setTileRects(rects);
    if (!minimizer->enabled())
        return;
    for (const DockApplication& application : applications) {
        if (!application.bundleIdentifier)
            continue;
        // An application with no frame to offer is skipped, so this pass sends nothing for it.
        if (const std::optional<Rect> frame = minimizerFrame(application))
            minimizer->setTileFrame(application.bundleIdentifier, *frame);
    }
}

void DockView::syncPreviewCard()
{
    // Null when no preview is asked for, when there is no preview service, or when the id no
    // longer matches an application; all three lead to the closing branch below.
    const DockApplication* application
        = m_previewApplicationID && m_deps.previews ? applicationByID(*m_previewApplicationID) : nullptr;
    DockCardAnchor& card = *m_previewCard;
    card.setPosition(m_content.position);
    card.setEnvironment({ m_deps.store.preferences().dockSurfaceStyle, accent(), dark() });
    // Opened by hover only: it goes when the pointer leaves tile and card.
    card.setClosesOnPointerExit(true);
    if (!application) {
        // Closed by the dock's own state: the windows are forgotten too.
        if (card.isPresented() && m_deps.previews)
            m_deps.previews->end();
        card.setPresented(false);
        return;
    }
    // The card still shows another application. It is closed and dismissed before the key and
    // content are replaced, so the old windows are not kept under the new tile.
    if (card.isPresented() && card.contentKey != application->id) {
        card.setPresented(false);
        card.dismissCard();
    }
    // The closures below can run after the view is gone; the weak pointer turns them into no-ops
    // then.
    QPointer<DockView> self(this);
    card.contentKey = application->id;
    // The application is captured by value, since the pointer into the store's list may not
    // survive until the content is built. Loading starts here too, so previews are fetched only
    // when content is asked for.
    card.content = [self, app = *application]() -> QWidget* {
        if (!self || !self->m_deps.previews)
            return nullptr;
        self->m_deps.previews->load(app);
        const DockCardEnvironment environment{self->m_deps.store.preferences().dockSurfaceStyle, self->accent(),
                                              self->dark()};
        // Without an appearance source, motion counts as not reduced and the preference alone
        // decides.
        const bool reduceMotion = self->m_deps.appearance && self->m_deps.appearance->current().reduceMotion;
        WindowPreviewCard::Appearance appearance{app.icon, environment.accent, environment.primary(),
                                                 environment.secondary(), &self->m_deps.images,
                                                 self->m_deps.store.preferences().animationsEnabled && !reduceMotion};
        return new WindowPreviewCard(
            app, *self->m_deps.previews,
            [self, app](const WindowPreview& preview) {
                if (!self)
                    return;
                self->m_deps.store.windows().focus(preview, app);
                // With the id cleared, the next syncPreviewCard() finds no application and closes
                // the card.
                self->setState(self->m_previewApplicationID, std::nullopt);
            },
            appearance);
    };
    card.setPresented(true);
}

void DockView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Handled ahead of the teardown check, since it only empties a cache.
    if (event->type() == QEvent::FontChange)
        m_badgeFaces.clear();
    if (event->type() != QEvent::LanguageChange || m_destroying)
        return;
    // Names of the tiles that carry our own texts, their tooltips and what
    // accessibility reads come back in the new language; the widget faces,
    // drawn once per size with their texts in them, are drawn again at once.
    rebuild();
    // Runs after rebuild(), so it walks the current nodes. A null face has nothing cached to
    // discard.
    for (const auto& node : m_nodes) {
        if (node->widgetFace.isNull())
            continue;
        node->widgetFace = QImage();
        invalidateNode(*node, dirtyBounds(*node));
    }
    if (QAccessible::isActive()) {
        const int count = int(accessibleTiles().size());
        // Child numbers are positions in accessibleTiles(), not in m_nodes, and are counted after
        // the rebuild so that they match the new tiles.
        for (int i = 0; i < count; ++i) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            changed.setChild(i);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

// Separators and gaps are left out, so positions here differ from those in m_nodes. The pointers
// are borrowed from m_nodes and must not be kept across a change of the nodes.
QList<const DockTileNode*> DockView::accessibleTiles() const
{
    QList<const DockTileNode*> tiles;
    for (const auto& node : m_nodes)
        if (node->slot.kind != DockSlot::Kind::separator && node->slot.kind != DockSlot::Kind::gap)
            tiles.append(node.get());
    return tiles;
}

} // namespace morvick
