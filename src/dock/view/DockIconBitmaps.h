#pragma once

#include <QHash>
#include <QImage>
#include <functional>

namespace morvick {

// The bitmaps behind one drawn icon. The icon is rendered once into a bitmap
// whose side is the power of two covering its drawn size (times the render
// zoom while its tile is magnified), at most two such sizes kept; the faces
// actually drawn are cut from it once per device size and kept, so frames of
// the magnification wave only place ready images at whole device pixels and
// never scale a large source. A magnified face is cut at its size rounded to
// a small step (a 32nd of the resting size, at least 2 pixels), so a
// sweep of the wave reuses the same few faces; they live in one cache shared
// by every icon that drops the least recently drawn, bounded by what a sweep
// over the docks on show cuts. An icon that leaves takes its faces along, and
// one back at rest after a hover can let go of what only magnification needs.
class DockIconBitmaps {
public:
    // Draws the source into a square bitmap of `side` pixels; null on failure.
    using Renderer = std::function<QImage(const QImage& source, int side)>;
    explicit DockIconBitmaps(Renderer renderer = {});
    ~DockIconBitmaps();
    DockIconBitmaps(const DockIconBitmaps&) = delete;
    DockIconBitmaps& operator=(const DockIconBitmaps&) = delete;

    // A new image (by identity) drops every bitmap; a new render zoom only
    // matters while magnified.
    void apply(const QImage& image, double renderZoom);
    // Told by the magnifier: the tile is drawn above its resting size.
    void setDetailed(bool magnified);
    // At rest: drops the magnified faces cut for this icon and its bitmaps,
    // keeping only the resting face; what else is asked for later is
    // rendered and cut again. Nothing while magnified. Answers whether
    // anything went.
    bool releaseMagnified();
    // The icon's side in points and the backing scale; re-chooses the bitmap.
    void layout(double side, double backingScale);

    // The bitmap faces are cut from; none while only the resting face is kept.
    const QImage& contents() const { return m_contents; }
    // Which bitmap the icon is drawn from, kept while only its resting face is.
    qint64 bitmapKey() const { return m_contents.isNull() ? m_releasedKey : m_contents.cacheKey(); }
    int renderedSide() const { return m_renderedSide; }
    int cachedSides() const { return int(m_bitmaps.size()); }
    bool magnified() const { return m_magnified; }

    // The icon at `pixels` device pixels square (the resting size exactly,
    // others within half a step), its device pixel ratio set to the backing
    // scale; null without contents.
    QImage face(int pixels);
    // The side a face for `pixels` is cut at.
    int faceSide(int pixels) const { return faceSideFor(pixels, m_restingPixels); }
    static int faceSideFor(int pixels, int restingPixels);

    // The shared cache of magnified faces: its bound, what it holds, and how
    // many faces were cut since the start (for tests and benchmarks).
    static qint64 faceCacheLimit();
    static qint64 faceCacheBytes();
    static quint64 facesCut();
    // The bytes of every face one icon is cut at on its way from its resting
    // side up to `magnifiedPixels`.
    static qint64 sweepFaceBytes(int restingPixels, int magnifiedPixels);
    // What `owner` (a dock view) needs kept for a sweep over its icons; the
    // bound is the sum of the shares, within the two limits below. A share
    // of 0 withdraws it.
    static void setFaceCacheShare(const void* owner, qint64 bytes);
    static constexpr qint64 minimumFaceCacheLimit = 1ll * 1024 * 1024;
    static constexpr qint64 maximumFaceCacheLimit = 64ll * 1024 * 1024;

    static QImage defaultRender(const QImage& source, int side);

private:
    void updateContents();
    // Drops the magnified faces cut from the bitmaps held now; answers
    // whether there were any.
    bool releaseFaces();

    Renderer m_render;
    QImage m_image;
    double m_renderZoom = 1;
    bool m_magnified = false;
    double m_side = 0;
    double m_backing = 2;
    QHash<int, QImage> m_bitmaps;
    int m_renderedSide = 0;
    QImage m_contents;
    // The resting face, exact, and the bitmap it was cut from; magnified
    // ones are in the shared cache.
    qint64 m_facesOf = 0;
    int m_restingPixels = 0;
    QImage m_restingFace;
    // The bitmap let go of at rest (its side and key): rendered again at
    // that side, it is the same picture, so the resting face still stands.
    int m_releasedSide = 0;
    qint64 m_releasedKey = 0;
};

} // namespace morvick
