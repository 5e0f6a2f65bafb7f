#include "dock/view/DockIconBitmaps.h"

#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockViewLogging.h"

#include <QtMath>
#include <cmath>

namespace morvick {

DockIconBitmaps::DockIconBitmaps(Renderer renderer)
    : m_render(renderer ? std::move(renderer) : Renderer(&DockIconBitmaps::defaultRender))
{
}

QImage DockIconBitmaps::defaultRender(const QImage& source, int side)
{
    if (source.isNull() || side <= 0)
        return {};
    if (source.width() == side && source.height() == side)
        return source;
    return source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DockIconBitmaps::apply(const QImage& image, double renderZoom)
{
    if (image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull()) {
        m_image = image;
        m_renderedSide = 0;
        m_bitmaps.clear();
        updateContents();
    }
    if (renderZoom != m_renderZoom) {
        m_renderZoom = renderZoom;
        if (m_magnified) {
            m_renderedSide = 0;
            updateContents();
        }
    }
}

void DockIconBitmaps::setDetailed(bool magnified)
{
    if (magnified == m_magnified)
        return;
    m_magnified = magnified;
    updateContents();
}

void DockIconBitmaps::layout(double side, double backingScale)
{
    if (side != m_side || backingScale != m_backing) {
        if (backingScale != m_backing) {
            m_renderedSide = 0;
            m_bitmaps.clear();
        }
        m_side = side;
        m_backing = backingScale;
        m_restingPixels = int(std::lround(side * backingScale));
    }
    // Every layout tries again after a failed render.
    updateContents();
}

void DockIconBitmaps::updateContents()
{
    if (m_image.isNull() || !(m_side > 0))
        return;
    const int target = DockTileMetrics::iconBitmapSide(m_side, m_side, m_backing > 0 ? m_backing : 2, m_magnified,
                                                       m_renderZoom);
    if (target == m_renderedSide)
        return;
    auto found = m_bitmaps.constFind(target);
    if (found == m_bitmaps.constEnd()) {
        if (m_bitmaps.size() >= 2)
            m_bitmaps.clear();
        const QImage rendered = m_render(m_image, target);
        if (rendered.isNull()) {
            // Keep what is shown and leave the size unrecorded, so the next
            // layout tries again instead of showing a blank icon for good.
            qCWarning(lcDockView) << "could not render an icon at" << target << "pixels";
            return;
        }
        found = m_bitmaps.insert(target, rendered);
    }
    m_renderedSide = target;
    m_contents = *found;
}

QImage DockIconBitmaps::face(int pixels)
{
    if (m_contents.isNull() || pixels <= 0)
        return {};
    if (m_facesOf != m_contents.cacheKey()) {
        m_facesOf = m_contents.cacheKey();
        m_restingFace = QImage();
        m_otherFace = QImage();
    }
    QImage& slot = pixels == m_restingPixels ? m_restingFace : m_otherFace;
    if (slot.isNull() || slot.width() != pixels) {
        slot = m_contents.width() == pixels
            ? m_contents
            : m_contents.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        slot.setDevicePixelRatio(m_backing > 0 ? m_backing : 1);
    }
    return slot;
}

} // namespace morvick
