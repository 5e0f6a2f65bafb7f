/*
 * Renders an icon into a square bitmap and cuts the faces to be drawn from it. Changes of image,
 * zoom, size or magnification lead to updateContents, which picks or renders the bitmap; face then
 * serves the resting size from a member where it can, and other sizes from a cache shared by every
 * instance. Shared faces are keyed by the cacheKey of their bitmap, so they have to be released
 * while that bitmap is still held.
 */
#include "dock/view/DockIconBitmaps.h"

#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockViewLogging.h"

#include <QCache>
#include <QHash>
#include <QPair>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace morvick {

// An empty renderer falls back to defaultRender, so updateContents can call m_render without a
// check.
DockIconBitmaps::DockIconBitmaps(Renderer renderer)
    : m_render(renderer ? std::move(renderer) : Renderer(&DockIconBitmaps::defaultRender))
{
}

DockIconBitmaps::~DockIconBitmaps() { releaseFaces(); }

QImage DockIconBitmaps::defaultRender(const QImage& source, int side)
{
    if (source.isNull() || side <= 0)
        return {};
    // Returned as it is, the image keeps its own format and cacheKey, so icons given the same
    // image also share their faces.
    if (source.width() == side && source.height() == side)
        return source;
    return source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DockIconBitmaps::apply(const QImage& image, double renderZoom)
{
    if (image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull()) {
        // Has to run before m_bitmaps is cleared, because the keys of the faces to drop are read
        // from those bitmaps.
        releaseFaces();
        m_image = image;
        m_renderedSide = 0;
        m_releasedSide = 0;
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
            releaseFaces();
            m_renderedSide = 0;
            m_releasedSide = 0;
            m_bitmaps.clear();
        }
        m_side = side;
        m_backing = backingScale;
        // A side of 50 points at a scale of 1.25 gives 62.5, which lround takes to 63 device
        // pixels.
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
    // Only the resting face kept: the bitmap comes back when a face needs it.
    if (target == m_renderedSide && (!m_contents.isNull() || target == m_releasedSide))
        return;
    auto found = m_bitmaps.constFind(target);
    if (found == m_bitmaps.constEnd()) {
        // With two sizes held, a resting and a magnified bitmap can take turns without a new
        // render. A third size empties the table, but m_contents holds its own reference, so the
        // icon shown survives if the render below fails.
        if (m_bitmaps.size() >= 2) {
            releaseFaces();
            m_bitmaps.clear();
        }
        const QImage rendered = m_render(m_image, target);
        if (rendered.isNull()) {
            // Keep what is shown and leave the size unrecorded, so the next
            // layout tries again instead of showing a blank icon for good.
            qCWarning(lcDockView) << "could not render an icon at" << target << "pixels";
            return;
        }
        found = m_bitmaps.insert(target, rendered);
        // The bitmap let go of at rest is back under a new cacheKey. Moving m_facesOf to that key
        // makes the kept resting face count as cut from it, so it is not cut again.
        if (target == m_releasedSide) {
            if (m_facesOf == m_releasedKey)
                m_facesOf = rendered.cacheKey();
            m_releasedSide = 0;
        }
    }
    m_renderedSide = target;
    m_contents = *found;
}

namespace {

quint64 g_facesCut = 0;

// Magnified faces of every icon, keyed by the bitmap they were cut from and
// their side; the cost is in bytes. Main thread only.
QCache<QPair<qint64, int>, QImage>& faceCache()
{
    static QCache<QPair<qint64, int>, QImage> cache(DockIconBitmaps::minimumFaceCacheLimit);
    return cache;
}

QHash<const void*, qint64>& faceCacheShares()
{
    static QHash<const void*, qint64> shares;
    return shares;
}

QImage cut(const QImage& contents, int side, double backing)
{
    ++g_facesCut;
    QImage face = contents.width() == side
        ? contents
        : contents.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The face may still share its pixels with the bitmap here; QImage detaches before it changes
    // the ratio, so the bitmap keeps its own.
    face.setDevicePixelRatio(backing > 0 ? backing : 1);
    return face;
}

} // namespace

qint64 DockIconBitmaps::faceCacheBytes()
{
    return faceCache().totalCost();
}
qint64 DockIconBitmaps::faceCacheLimit()
{
    return faceCache().maxCost();
}

// Pixel sizes that round to the same side count once. From 64 to 70 the step is 2 and the sides
// are 66, 68 and 70, which makes 4 * (4356 + 4624 + 4900) = 55520 bytes.
qint64 DockIconBitmaps::sweepFaceBytes(int restingPixels, int magnifiedPixels)
{
    qint64 bytes = 0;
    int last = restingPixels;
    for (int pixels = restingPixels + 1; pixels <= magnifiedPixels; ++pixels) {
        const int side = faceSideFor(pixels, restingPixels);
        if (side != last && side > restingPixels)
            bytes += qint64(side) * side * 4;
        last = side;
    }
    return bytes;
}

// The owner pointer serves only as a key, and a second call replaces its earlier share. An owner
// has to withdraw with 0 before it goes, or its share goes on counting. With no shares the bound
// is the minimum.
void DockIconBitmaps::setFaceCacheShare(const void* owner, qint64 bytes)
{
    auto& shares = faceCacheShares();
    if (bytes > 0)
        shares.insert(owner, bytes);
    else
        shares.remove(owner);
    qint64 total = 0;
    for (const qint64 share : std::as_const(shares))
        total += share;
    // Shrinking the bound drops the least recently drawn at once.
    faceCache().setMaxCost(std::clamp(total, minimumFaceCacheLimit, maximumFaceCacheLimit));
}

bool DockIconBitmaps::releaseFaces()
{
    if (m_bitmaps.isEmpty())
        return false;
    QCache<QPair<qint64, int>, QImage>& cache = faceCache();
    // keys() gives a separate list, so removing entries in the loop below does not disturb the
    // walk.
    const QList<QPair<qint64, int>> keys = cache.keys();
    bool released = false;
    for (const QImage& bitmap : std::as_const(m_bitmaps)) {
        const qint64 cut = bitmap.cacheKey();
        for (const QPair<qint64, int>& key : keys)
            if (key.first == cut)
                released = cache.remove(key) || released;
    }
    return released;
}

bool DockIconBitmaps::releaseMagnified()
{
    if (m_magnified)
        return false;
    bool released = releaseFaces();
    // The bitmap shown stays unless the resting face was cut from it: that
    // face is all a resting tile draws.
    const bool restingCut = !m_contents.isNull() && !m_restingFace.isNull()
        && m_restingFace.width() == m_restingPixels && m_facesOf == m_contents.cacheKey();
    for (auto it = m_bitmaps.begin(); it != m_bitmaps.end();) {
        if (it.key() == m_renderedSide && !restingCut) {
            ++it;
            continue;
        }
        it = m_bitmaps.erase(it);
        released = true;
    }
    if (restingCut) {
        // Side and key are saved before m_contents is emptied: bitmapKey goes on giving the same
        // answer, and face can tell a released bitmap from one never rendered.
        m_releasedSide = m_renderedSide;
        m_releasedKey = m_contents.cacheKey();
        m_contents = QImage();
    }
    return released;
}
quint64 DockIconBitmaps::facesCut()
{
    return g_facesCut;
}

int DockIconBitmaps::faceSideFor(int pixels, int restingPixels)
{
    if (pixels <= 0 || pixels == restingPixels)
        return pixels;
    // For a resting size of 128 the step is 4, so 130 pixels become 33 * 4 = 132. The lower limit
    // in the return keeps tiny sizes from rounding to 0.
    const int step = std::max(2, int(std::lround(restingPixels / 32.0)));
    return std::max(step, int(std::lround(double(pixels) / step)) * step);
}

QImage DockIconBitmaps::face(int pixels)
{
    if (m_contents.isNull() && m_releasedSide > 0) {
        if (pixels == m_restingPixels && !m_magnified && m_restingFace.width() == pixels)
            return m_restingFace;
        // Another size at rest (a growing trash, a gliding size): the bitmap
        // is rendered again.
        m_renderedSide = 0;
        // The zero set above gets past the early return in updateContents, which would otherwise
        // take the released side as settled.
        updateContents();
        if (m_contents.isNull())
            return m_restingFace;
    }
    if (m_contents.isNull() || pixels <= 0)
        return {};
    // The resting face is kept with the resting bitmap it was cut from, so a
    // tile back from magnification finds it again.
    if (pixels == m_restingPixels) {
        if (!m_restingFace.isNull() && m_restingFace.width() == pixels && m_facesOf == m_contents.cacheKey())
            return m_restingFace;
        // While magnified, the resting size goes through the shared cache instead, so the member
        // is not overwritten by a face cut from the magnified bitmap.
        if (!m_magnified) {
            m_restingFace = cut(m_contents, pixels, m_backing);
            m_facesOf = m_contents.cacheKey();
            return m_restingFace;
        }
    }
    const int side = faceSide(pixels);
    const QPair<qint64, int> key(m_contents.cacheKey(), side);
    // A face with another pixel ratio counts as missing; the insert below then replaces it under
    // the same key.
    if (const QImage* found = faceCache().object(key); found && found->devicePixelRatio() == m_backing)
        return *found;
    auto* face = new QImage(cut(m_contents, side, m_backing));
    // Copied before the insert, because QCache takes ownership and deletes the object at once when
    // its cost exceeds the bound. The pointer must not be used after that.
    const QImage result = *face;
    faceCache().insert(key, face, std::max<qint64>(1, face->sizeInBytes()));
    return result;
}

} // namespace morvick
