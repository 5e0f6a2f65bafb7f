/*
 * Holds application metadata in two stores with different rules for letting go, and ties the
 * cache's costs to the icon render size. The bounded cache pairs a list in order of use with a
 * hash of iterators into it, and both must change together with the running cost total. The
 * working set has no size limit and drops entries by age, counted in passes that beginPass starts.
 * Neither store locks, so callers must not use one instance from several threads at once.
 */
#include "system/workspace/ApplicationMetadata.h"

#include "system/workspace/ApplicationIcon.h"

#include <algorithm>

namespace morvick {

// One render size for the whole program: the icons and the cache costs follow
// the same number.
int iconRenderPixelSize() { return applicationIconRenderSize.load(std::memory_order_relaxed); }
void setIconRenderPixelSize(int pixels) { applicationIconRenderSize.store(std::max(1, pixels), std::memory_order_relaxed); }

qint64 ApplicationMetadataCache::costLimitFor(int pixelSize)
{
    // Widened before multiplying, so the products are computed in 64 bits. Size 256 gives
    // 16,777,216; size 512 gives 67,108,864, which the cap cuts to 33,554,432.
    const qint64 p = pixelSize;
    return std::min(p * p * 256, costCap);
}

qint64 ApplicationMetadataCache::entryCostFor(int pixelSize)
{
    const qint64 p = pixelSize;
    return p * p * 4;
}

ApplicationMetadataCache::ApplicationMetadataCache(qint64 totalCostLimit) : m_costLimit(totalCostLimit) {}

std::shared_ptr<const ApplicationMetadata> ApplicationMetadataCache::object(const QString& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    // Splicing moves the list node without copying it, so the iterator held in the index stays
    // valid.
    m_entries.splice(m_entries.begin(), m_entries, *it);
    return (*it)->metadata;
}

void ApplicationMetadataCache::insert(const QString& key, std::shared_ptr<const ApplicationMetadata> metadata,
                                      qint64 cost)
{
    // The old entry's cost must leave the total before the key is added again, or it would be
    // counted twice.
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_totalCost -= (*it)->cost;
        m_entries.erase(*it);
        m_index.erase(it);
    }
    m_entries.push_front(Entry{key, std::move(metadata), cost});
    m_index.insert(key, m_entries.begin());
    m_totalCost += cost;
    evict();
}

void ApplicationMetadataCache::removeAll()
{
    m_entries.clear();
    m_index.clear();
    m_totalCost = 0;
}

void ApplicationMetadataCache::setTotalCostLimit(qint64 limit)
{
    m_costLimit = limit;
    evict();
}

void ApplicationMetadataCache::evict()
{
    // The newest entry always stays, even when it alone is over the limit.
    while (m_entries.size() > 1
           && (int(m_entries.size()) > countLimit || (m_costLimit > 0 && m_totalCost > m_costLimit))) {
        // This refers into the list node, so the cost and key must be used before pop_back
        // destroys it.
        const Entry& last = m_entries.back();
        m_totalCost -= last.cost;
        m_index.remove(last.key);
        m_entries.pop_back();
    }
}

void ApplicationMetadataWorkingSet::beginPass()
{
    ++m_pass;
    // An entry last used in pass 3 survives the start of pass 4, since 3 + 1 is not below 4, and
    // goes at the start of pass 5.
    m_entries.removeIf([this](const QHash<QString, Entry>::iterator& it) { return it->pass + 1 < m_pass; });
}

std::shared_ptr<const ApplicationMetadata> ApplicationMetadataWorkingSet::object(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    it->pass = m_pass;
    return it->metadata;
}

void ApplicationMetadataWorkingSet::insert(const QString& key, std::shared_ptr<const ApplicationMetadata> metadata)
{
    m_entries.insert(key, Entry{std::move(metadata), m_pass});
}

void ApplicationMetadataWorkingSet::removeAll() { m_entries.clear(); }

} // namespace morvick
