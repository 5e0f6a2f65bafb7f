#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <list>
#include <memory>
#include <optional>

namespace morvick {

// Side in pixels at which application icons are rendered and by which the
// metadata cache counts its costs: the process-wide applicationIconRenderSize.
// Only the dock store changes it, and then empties the workspace's metadata cache.
int iconRenderPixelSize();
void setIconRenderPixelSize(int pixels);

// What one application bundle shows on a tile; fixed once built.
struct ApplicationMetadata {
    QString name;
    QImage icon;
    std::optional<QString> bundleIdentifier;
    bool isAgent = false; // menu-bar agent or background-only
};

// A bounded cache of metadata keyed by resolved bundle path: at most 64
// entries and a total cost cap; the least recently used entries go first.
class ApplicationMetadataCache {
public:
    static constexpr int countLimit = 64;
    static constexpr qint64 costCap = 33'554'432;

    // min(p × p × 256, 32 MiB) for a render size p.
    static qint64 costLimitFor(int pixelSize);
    // p × p × 4 for a render size p.
    static qint64 entryCostFor(int pixelSize);

    explicit ApplicationMetadataCache(qint64 totalCostLimit = costLimitFor(iconRenderPixelSize()));

    std::shared_ptr<const ApplicationMetadata> object(const QString& key);
    void insert(const QString& key, std::shared_ptr<const ApplicationMetadata> metadata, qint64 cost);
    void removeAll();
    void setTotalCostLimit(qint64 limit);

    qint64 totalCostLimit() const { return m_costLimit; }
    qint64 totalCost() const { return m_totalCost; }
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString key;
        std::shared_ptr<const ApplicationMetadata> metadata;
        qint64 cost = 0;
    };
    void evict();

    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_costLimit;
    qint64 m_totalCost = 0;
};

// The metadata of the applications in use during the current pass (from one
// refresh of the running index to the next) and the one before, kept apart
// from the bounded cache: a dock that shows more applications than the cache
// holds would otherwise read and decode most of them again on every rebuild.
// It adds little memory, as the tiles on show share the same icons.
class ApplicationMetadataWorkingSet {
public:
    // Starts a new pass; what the last pass used stays until the next start.
    void beginPass();
    // The entry, marked as used in this pass; null when absent.
    std::shared_ptr<const ApplicationMetadata> object(const QString& key);
    void insert(const QString& key, std::shared_ptr<const ApplicationMetadata> metadata);
    void removeAll();
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::shared_ptr<const ApplicationMetadata> metadata;
        quint64 pass = 0;
    };
    QHash<QString, Entry> m_entries;
    quint64 m_pass = 0;
};

} // namespace morvick
