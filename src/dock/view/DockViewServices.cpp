#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "integrations/files/TrashService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowPreviewService.h"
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

// A window drawn as its outline in its own proportions, the application's
// icon in the middle: the platform gives no window pixels.
QIcon windowShape(const WindowPreview& window, const QImage& appIcon, bool dark)
{
    constexpr double dpr = 2;
    const QSizeF box(96, 64);
    QImage image((box * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF shape = window.bounds.size();
    shape.scale(box - QSizeF(4, 4), Qt::KeepAspectRatio);
    QRectF frame(QPointF(), shape);
    frame.moveCenter(QRectF(QPointF(), box).center());
    QPainterPath path;
    path.addRoundedRect(frame, 5, 5);
    painter.fillPath(path,
        dark ? QColor(255, 255, 255, window.onscreen ? 40 : 20) : QColor(0, 0, 0, window.onscreen ? 28 : 14));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 70), 1));
    painter.drawPath(path);
    const double side = std::min({ frame.width(), frame.height(), 32.0 }) * 0.8;
    if (!appIcon.isNull() && side > 4)
        painter.drawImage(QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), appIcon);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

void DockView::moveServiceErrors()
{
    if (m_destroying)
        return;
    DockStore& store = m_deps.store;
    moveError(store, store.windows());
    moveError(store, store.media());
}

void DockView::reportTileFrames()
{
    DockWindowMinimizer* minimizer = m_deps.minimizer;
    if (!minimizer || m_destroying || !m_laidOut)
        return;
    minimizer->setAnimationsEnabled(animationsAllowed());
    // Only applications still in the dock keep a target.
    const QList<DockApplication>& applications = m_deps.store.applications();
    QStringList ids;
    ids.reserve(applications.size());
    for (const DockApplication& application : applications)
        ids.append(application.id);
    if (ids != m_lastApplicationIDs) {
        m_lastApplicationIDs = ids;
        QSet<QString> keys;
        for (const DockApplication& application : applications)
            if (application.bundleIdentifier)
                keys.insert(*application.bundleIdentifier);
        minimizer->keepTargets(keys);
    }
    if (!minimizer->enabled() || !isVisible())
        return;
    for (const DockApplication& application : applications) {
        if (!application.bundleIdentifier)
            continue;
        if (const std::optional<Rect> frame = minimizerFrame(application))
            minimizer->setTileFrame(application.bundleIdentifier, *frame);
    }
}

void DockView::syncPreviewCard()
{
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
    if (card.isPresented() && card.contentKey != application->id) {
        card.setPresented(false);
        card.dismissCard();
    }
    QPointer<DockView> self(this);
    card.contentKey = application->id;
    card.content = [self, app = *application]() -> QWidget* {
        if (!self || !self->m_deps.previews)
            return nullptr;
        self->m_deps.previews->load(app);
        QList<DockCardList::Row> rows;
        const bool isDark = self->dark();
        for (const WindowPreview& window : self->m_deps.previews->previews()) {
            rows.append({ window.title.isEmpty() ? app.name : window.title, windowShape(window, app.icon, isDark),
                [self, app] {
                    if (!self)
                        return;
                    self->setState(self->m_previewApplicationID, std::nullopt);
                    self->m_deps.store.launchApplication(app);
                } });
        }
        return new DockCardList(app.name, rows, tr("No Open Windows"));
    };
    card.setPresented(true);
}

void DockView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || m_destroying)
        return;
    // Names of the tiles that carry our own texts, their tooltips and what
    // accessibility reads come back in the new language; the widget faces,
    // drawn once per size with their texts in them, are drawn again at once.
    rebuild();
    for (const auto& node : m_nodes) {
        if (node->widgetFace.isNull())
            continue;
        node->widgetFace = QImage();
        invalidateNode(*node, dirtyBounds(*node));
    }
    if (QAccessible::isActive()) {
        const int count = int(accessibleTiles().size());
        for (int i = 0; i < count; ++i) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            changed.setChild(i);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

QList<const DockTileNode*> DockView::accessibleTiles() const
{
    QList<const DockTileNode*> tiles;
    for (const auto& node : m_nodes)
        if (node->slot.kind != DockSlot::Kind::separator && node->slot.kind != DockSlot::Kind::gap)
            tiles.append(node.get());
    return tiles;
}

} // namespace morvick
