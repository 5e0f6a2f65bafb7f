/*
 * Gives every registered target a transform computed from one zoom wave, and leads them back to
 * rest afterwards. The owner sets focus and calls apply(), which rebuilds m_wave, runs each live
 * entry through applyEntry() and passes the wave's expansion to the shelf. clear() drops the wave,
 * sets the transforms to identity at once and, when animated, lets frame() present blends from the
 * last shown transform until settle() ends the detailed rendering. Entries hold their targets
 * weakly, so a destroyed target is skipped and pruned later.
 */
#include "dock/interaction/DockMagnifier.h"

#include "dock/interaction/DockShelfStretch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace morvick {

namespace {

// Decides whether a new transform may be skipped. Offsets must differ by less than a quarter
// pixel: 0.125 at a pixel size of 0.5. A pixel size of 0 makes those tests fail, which leaves
// exact equality alone.
bool nearlyEqual(const QTransform& a, const QTransform& b, double pixelSize)
{
    if (a == b)
        return true;
    // Rest must be reached exactly; otherwise a target could stay a fraction of a pixel off or
    // slightly enlarged.
    if (b.isIdentity())
        return false;
    return std::abs(a.m11() - b.m11()) < 0.0005 && std::abs(a.m22() - b.m22()) < 0.0005
        && std::abs(a.dx() - b.dx()) < pixelSize / 4 && std::abs(a.dy() - b.dy()) < pixelSize / 4;
}

// Mixes only the scales and offsets, which is enough because entryTransform() produces no rotation
// or shear.
QTransform blend(const QTransform& from, const QTransform& to, double progress)
{
    auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QTransform(mix(from.m11(), to.m11()), 0, 0, mix(from.m22(), to.m22()), mix(from.dx(), to.dx()),
                      mix(from.dy(), to.dy()));
}

} // namespace

double DockMagnifier::Geometry::growthLimit() const
{
    // A copy, because partial_sort reorders it. Six spans of 60 with a maximum of 1.5 give 0.5 ×
    // 300 = 150; a budget of 100 lowers that to 100.
    std::vector<double> largest = spans;
    const std::size_t count = std::min<std::size_t>(5, largest.size());
    std::partial_sort(largest.begin(), largest.begin() + std::ptrdiff_t(count), largest.end(), std::greater<>());
    const double limit = std::max(maximum - 1, 0.0)
        * std::accumulate(largest.begin(), largest.begin() + std::ptrdiff_t(count), 0.0);
    if (budget)
        return std::min(std::max(*budget, 0.0), limit);
    return limit;
}

DockMagnifier::DockMagnifier(std::unique_ptr<FrameClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    m_clock->setPreferredFrameRate(60, 120);
    connect(m_clock.get(), &FrameClock::frame, this, &DockMagnifier::frame);
}

DockMagnifier::~DockMagnifier() = default;

double DockMagnifier::scaleOf(const std::optional<DockZoomWave>& wave, int index)
{
    if (!wave || index < 0 || std::size_t(index) >= wave->scales.size())
        return 1;
    return wave->scales[std::size_t(index)];
}

// An index the wave does not cover gives the identity, so an entry registered for an item the wave
// lacks rests instead of reading past the arrays.
QTransform DockMagnifier::entryTransform(const std::optional<DockZoomWave>& wave, Part part, const QSizeF& bounds,
                                         DockPosition position)
{
    if (!wave)
        return {};
    double scale = 1;
    double shift = 0;
    const auto i = std::size_t(part.index);
    switch (part.kind) {
    case Part::Kind::tile:
    case Part::Kind::decoration:
        if (part.index < 0 || i >= wave->scales.size() || i >= wave->offsets.size())
            return {};
        scale = wave->scales[i];
        shift = wave->offsets[i];
        break;
    // Only the shift is taken, so an indicator follows its item without growing; separators below
    // do the same with their own offsets.
    case Part::Kind::indicator:
        if (part.index < 0 || i >= wave->scales.size() || i >= wave->offsets.size())
            return {};
        shift = wave->offsets[i];
        break;
    case Part::Kind::separator:
        if (part.index < 0 || i >= wave->separatorOffsets.size())
            return {};
        shift = wave->separatorOffsets[i];
        break;
    }
    // The anchor is the middle of the side at the screen edge (own
    // coordinates, y down); the shift runs along the dock.
    QPointF anchor;
    QPointF move;
    // Example for the bottom position: bounds 60 by 60, scale 1.5 and shift 10 give the anchor
    // (30, 60) and the offsets 30 × −0.5 + 10 = −5 and 60 × −0.5 = −30. The lower edge stays at
    // 1.5 × 60 − 30 = 60, while the middle moves from 30 to 40.
    switch (position) {
    case DockPosition::left: anchor = {0, bounds.height() / 2}; move = {0, shift}; break;
    case DockPosition::bottom: anchor = {bounds.width() / 2, bounds.height()}; move = {shift, 0}; break;
    case DockPosition::right: anchor = {bounds.width(), bounds.height() / 2}; move = {0, shift}; break;
    case DockPosition::top: anchor = {bounds.width() / 2, 0}; move = {shift, 0}; break;
    }
    // q ↦ anchor + move + scale × (q − anchor)
    return QTransform(scale, 0, 0, scale, anchor.x() * (1 - scale) + move.x(), anchor.y() * (1 - scale) + move.y());
}

double DockMagnifier::pixelSize() const
{
    // The negated comparison also turns away a NaN scale, which would otherwise spoil every
    // tolerance test.
    if (!shelf || !(shelf->backingScale >= 1))
        return 1;
    return 1 / shelf->backingScale;
}

void DockMagnifier::registerTarget(const std::shared_ptr<DockZoomTarget>& target, Part part)
{
    if (!target)
        return;
    std::shared_ptr<Entry> entry;
    if (const auto found = m_byTarget.find(target.get()); found != m_byTarget.end()) {
        entry = found->second.lock();
        if (entry && entry->target.lock() != target)
            entry.reset(); // an older target's, at the same address
    }
    if (entry) {
        // A changed part keeps the entry's applied transform and detail flag, so applyEntry()
        // below still compares against what the target really has.
        if (entry->part == part)
            return;
        entry->part = part;
    } else {
        entry = std::make_shared<Entry>();
        entry->target = target;
        entry->part = part;
        // Dead entries go once as many have been added as there were.
        if (++m_addedSincePrune > m_list.size() / 2)
            pruneEntries();
        m_list.push_back(entry);
        m_byTarget[target.get()] = entry;
    }
    // Only an exactly equal transform is skipped.
    applyEntry(*target, *entry, 0);
}

void DockMagnifier::update(const Geometry& geometry)
{
    // The focus is not part of this comparison, so a moved pointer has to go through apply()
    // directly.
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    apply();
}

void DockMagnifier::apply()
{
    const bool usable =
        focus && m_geometry.enabled && focus->presence > 0 && !m_geometry.spans.empty();
    if (!usable) {
        // Already at rest: returning here leaves a running return to rest undisturbed and emits no
        // waveChanged.
        if (!m_wave)
            return;
        m_wave.reset();
    } else {
        m_wave = DockZoomWave::make(m_geometry.spans, m_geometry.separatorsBefore, m_geometry.maximum,
                                    m_geometry.budget, focus->position, focus->presence);
    }
    const double pixel = pixelSize();
    bool gone = false;
    for (const auto& entry : m_list) {
        const std::shared_ptr<DockZoomTarget> target = entry->target.lock();
        if (!target) {
            // Only noted here, because pruning erases from the list this loop is walking.
            gone = true;
            continue;
        }
        // A new wave takes over from a running return to rest. Without clearFrom, frame() no
        // longer presents blends for this target, so the two motions do not compete.
        if (m_settling && entry->clearFrom) {
            entry->clearFrom.reset();
            target->present(std::nullopt);
        }
        applyEntry(*target, *entry, pixel);
    }
    m_settling = false;
    if (gone)
        pruneEntries();
    if (shelf) {
        const double expansion = m_wave ? m_wave->expansion : 0;
        if (expansion != shelf->expansion())
            shelf->setExpansion(expansion);
    }
    emit waveChanged();
}

void DockMagnifier::applyEntry(DockZoomTarget& target, Entry& entry, double pixel)
{
    const QTransform t = entryTransform(m_wave, entry.part, target.bounds, m_geometry.position);
    // The comparison is with the transform last set, not the last one computed, so skipped small
    // steps add up until they pass the tolerance.
    if (entry.applied && nearlyEqual(*entry.applied, t, pixel))
        return;
    entry.applied = t;
    // Detail is switched on once per magnification, at the peak zoom.
    const double scale = t.m11();
    // A target that is not zoomable leaves the flag false and is asked again at its next changed
    // transform above the threshold. Indicators and separators have scale 1 and never get here.
    if (scale > detailThreshold && !entry.detailed && target.zoomable()) {
        entry.detailed = true;
        target.applyZoom(m_geometry.maximum);
    } else if (scale <= detailThreshold && entry.detailed) {
        entry.detailed = false;
        if (target.zoomable())
            target.applyZoom(0);
    }
    target.setTransform(t);
}

void DockMagnifier::clear(bool animated)
{
    focus.reset();
    // A second clear during the return to rest ends here too, since the wave is already gone, and
    // the first motion runs on.
    if (!m_wave)
        return;
    m_wave.reset();
    m_settling = animated;
    pruneEntries();
    for (const auto& entry : m_list) {
        // Written directly instead of through applyEntry(), which would switch detail off at once;
        // the flag stays set so that settle() can do it after the motion.
        entry->applied = QTransform();
        const std::shared_ptr<DockZoomTarget> target = entry->target.lock();
        if (!target)
            continue;
        // Read before the transform is reset below, as this is where the motion starts.
        const QTransform shown = target->shown();
        if (animated && !shown.isIdentity()) {
            entry->clearFrom = shown;
            target->present(shown);
        } else {
            entry->clearFrom.reset();
            target->present(std::nullopt);
        }
        target->setTransform(QTransform());
    }
    if (shelf)
        shelf->setExpansion(0, animated ? clearDuration : 0);
    emit waveChanged();
    if (animated) {
        // The first frame sets the start time, so a late first frame does not shorten the motion.
        m_clearStart.reset();
        m_settlePending = true;
        m_clock->start();
    } else {
        settle();
    }
}

void DockMagnifier::frame(double timestamp)
{
    if (!m_clearStart)
        m_clearStart = timestamp;
    const double elapsed = timestamp - *m_clearStart;
    // At 0.13 s t is 0.5, and from 0.26 s it stays 1, where the presented transform is dropped.
    const double t = std::clamp(elapsed / clearDuration, 0.0, 1.0);
    const double progress = DockShelfStretch::clearingCurve().valueForProgress(t);
    for (const auto& entry : m_list) {
        if (!entry->clearFrom)
            continue;
        const std::shared_ptr<DockZoomTarget> target = entry->target.lock();
        if (!target)
            continue;
        if (t >= 1) {
            entry->clearFrom.reset();
            target->present(std::nullopt);
        } else {
            target->present(blend(*entry->clearFrom, QTransform(), progress));
        }
    }
    if (shelf)
        shelf->advance(timestamp);
    // The clock runs on past the motion until 0.31 s, so the change of rendering does not fall
    // into its last frames.
    if (elapsed >= settleDelay) {
        m_clock->stop();
        m_clearStart.reset();
        if (m_settlePending) {
            m_settlePending = false;
            settle();
        }
    }
}

void DockMagnifier::settle()
{
    // A target that a new wave magnified again keeps its detail.
    for (const auto& entry : m_list) {
        if (!entry->detailed)
            continue;
        // After a clear the applied scale is 1, so detail goes; a target above the threshold
        // belongs to a newer wave.
        if (entry->applied && entry->applied->m11() > detailThreshold)
            continue;
        entry->detailed = false;
        const std::shared_ptr<DockZoomTarget> target = entry->target.lock();
        if (target && target->zoomable())
            target->applyZoom(0);
    }
}

void DockMagnifier::pruneEntries()
{
    m_addedSincePrune = 0;
    // The list holds the owning pointers. Erasing there first makes the weak ones in m_byTarget
    // expire, so the second pass finds them.
    std::erase_if(m_list, [](const std::shared_ptr<Entry>& entry) { return entry->target.expired(); });
    std::erase_if(m_byTarget, [](const auto& item) { return item.second.expired(); });
}

DockMagnifier::HitResult DockMagnifier::magnifiedTileContains(QPointF windowPoint)
{
    if (!m_wave)
        return {};
    // Asked at every pointer move: dead entries are skipped here and pruned
    // by the next pass of the wave.
    std::shared_ptr<DockZoomTarget> candidate;
    double candidateScale = 0;
    QRectF candidateDrawn;
    for (const auto& entry : m_list) {
        if (entry->part.kind != Part::Kind::tile)
            continue;
        const std::shared_ptr<DockZoomTarget> target = entry->target.lock();
        if (!target)
            continue;
        const std::optional<QRectF> drawn = target->drawnRect();
        if (!drawn || !drawn->contains(windowPoint))
            continue;
        const double scale = scaleOf(m_wave, entry->part.index);
        // At equal scales the earlier entry in the list wins.
        if (!candidate || scale > candidateScale) {
            candidate = target;
            candidateScale = scale;
            candidateDrawn = *drawn;
        }
    }
    HitResult result;
    // With a wave present, none replaces the default noWave. It also stays when a tile was found
    // but gave no answer; restingPoint is then filled in all the same.
    result.kind = HitResult::Kind::none;
    if (!candidate || !(candidateDrawn.width() > 0 && candidateDrawn.height() > 0) || !candidate->restingRect)
        return result;
    const std::optional<QRectF> resting = candidate->restingRect();
    if (!resting)
        return result;
    // A tile drawn at x 200 and 90 wide that rests at 215 and 60 wide maps the point 230 to 215 +
    // 30 × 60 / 90 = 235.
    const QPointF mapped(resting->x() + (windowPoint.x() - candidateDrawn.x()) * resting->width() / candidateDrawn.width(),
                         resting->y()
                             + (windowPoint.y() - candidateDrawn.y()) * resting->height() / candidateDrawn.height());
    result.restingPoint = mapped;
    if (candidate->hitTest)
        result.answer = candidate->hitTest(mapped);
    if (result.answer)
        result.kind = HitResult::Kind::view;
    return result;
}

std::shared_ptr<DockZoomTarget> DockMagnifier::tileView(int index) const
{
    for (const auto& entry : m_list) {
        if (entry->part != Part::tile(index))
            continue;
        // A dead entry may carry the same index as a live one, so the search goes on past it.
        if (std::shared_ptr<DockZoomTarget> target = entry->target.lock())
            return target;
    }
    return nullptr;
}

} // namespace morvick
