/*
 * Turns the system Dock's accessibility tree into badge labels keyed by bundle path. readBadges()
 * first tries the cached item list, which costs one query for the children and one label query per
 * application; if anything there fails or has changed, fullRead() walks the tree from the
 * application element and rebuilds the cache. Failures are kept apart from absent values
 * throughout, because they decide whether a reading counts as complete, and the badge service
 * drops labels of unseen applications only after a complete one.
 */
#include "system/workspace/DockBadgeReader.h"

#include "foundation/Clock.h"
#include "platform/ApplicationBundles.h"
#include "platform/Files.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/SystemHelperApplicationFilter.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace morvick {

namespace {

// The element answered but has no such value. Other errors mean that the tree could not be read,
// and they make a walk incomplete.
bool isQuietError(AXError error) { return error == AXError::noValue || error == AXError::attributeUnsupported; }

// A number as its own text: whole numbers without a fraction or an exponent
// ("1234567"), others in their shortest exact form.
QString numberText(double number)
{
    // The finite and range checks come before the cast, since converting an infinite or too large
    // double to qint64 is undefined. 3.0 gives "3" and 2.5 goes on to the line below.
    constexpr double wholeLimit = 9007199254740992.0; // 2^53: every whole double below is exact
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < wholeLimit)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString labelText(const AXValue& value)
{
    if (const auto text = value.text())
        return text->trimmed();
    if (const auto number = value.number())
        return numberText(*number);
    // Neither text nor number: the null string counts as an empty label, not as a failed read.
    return {};
}

} // namespace

DockBadgeReader::DockBadgeReader(Accessibility& accessibility, const Clock& clock, const DesktopActivityGate& gate)
    : m_ax(accessibility)
    , m_clock(clock)
    , m_gate(gate)
{
}

// Checks the standardized path but returns the resolved one, the same form the badge service uses
// to look an application up. An empty URL is not a local file and gives an empty path.
QString DockBadgeReader::bundlePath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // Bundles come as folder URLs, with a trailing "/"; desktop entries as
    // files.
    if (!ApplicationBundles::isApplicationPath(Files::standardized(url.toLocalFile())))
        return {};
    return resolvedStandardPath(url);
}

std::optional<QString> DockBadgeReader::countingLabel(const QString& label)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0"))
        return std::nullopt;
    // Cut after trimming, so spaces do not use up the 12 characters: "1234567890123" becomes
    // "123456789012". Only the exact text "0" is dropped above; "00" counts.
    return trimmed.left(labelLength);
}

// An empty string means the item has no label; no value means the read failed, and callers must
// not take that for a cleared badge.
std::optional<QString> DockBadgeReader::readLabel(const AXElement& item)
{
    const auto value = m_ax.copyAttributeValue(item, QString::fromLatin1(ax::statusLabel));
    if (value)
        return labelText(*value);
    if (isQuietError(value.error()))
        return QString();
    return std::nullopt;
}

void DockBadgeReader::clearCache()
{
    m_cachedPID = 0;
    m_cachedList.reset();
    m_cachedItems.clear();
    m_cachedPaths.clear();
}

// No value means nothing was read, and the service then leaves its labels alone. The cache
// survives this, so reading can resume from it.
std::optional<DockBadgeReading> DockBadgeReader::readBadges(int dockPid)
{
    if (m_gate.suspended() || !m_ax.isProcessTrusted(false))
        return std::nullopt;
    if (dockPid == m_cachedPID && m_cachedList) {
        if (auto reading = cachedRead())
            return reading;
    }
    return fullRead(dockPid);
}

std::optional<DockBadgeReading> DockBadgeReader::cachedRead()
{
    const auto children = m_ax.copyAttributeValue(*m_cachedList, QString::fromLatin1(ax::children));
    if (!children)
        return std::nullopt;
    const auto items = children->elements();
    // Paths are matched to items by index, so an added, removed or moved item makes the cached
    // paths unusable and forces a full walk.
    if (!items || *items != m_cachedItems)
        return std::nullopt;
    DockBadgeReading reading;
    for (qsizetype i = 0; i < m_cachedItems.size(); ++i) {
        // Items without a bundle path stay in the lists only to keep the indexes aligned.
        const auto& path = m_cachedPaths[i];
        if (!path)
            continue;
        const auto label = readLabel(m_cachedItems[i]);
        if (!label)
            return std::nullopt;
        reading.paths.insert(*path);
        if (const auto counting = countingLabel(*label))
            reading.labels.insert(*path, *counting);
    }
    reading.complete = !reading.paths.isEmpty();
    return reading;
}

DockBadgeReading DockBadgeReader::fullRead(int dockPid)
{
    // Cleared first, so a walk that ends incomplete leaves no cache and the next read walks again.
    clearCache();
    const AXElement application = m_ax.applicationElement(dockPid);
    m_ax.setMessagingTimeout(application, applicationTimeout);

    struct Entry {
        AXElement element;
        int depth;
        std::optional<AXElement> parent;
    };
    QList<Entry> queue {{application, 0, std::nullopt}};
    const double deadline = m_clock.uptimeSeconds() + walkSeconds;
    DockBadgeReading reading;
    QList<std::pair<AXElement, std::optional<QString>>> foundItems;
    QList<AXElement> foundLists;
    bool failed = false;

    qsizetype taken = 0;
    // Breadth first: children go to the end of the queue and taken marks the next one. The walk
    // ends at 180 elements, after walkSeconds, or when the queue is used up.
    while (taken < walkBudget && taken < queue.size() && m_clock.uptimeSeconds() < deadline) {
        // A copy, because the appends below may reallocate the queue.
        const Entry entry = queue[taken++];
        // The application has depth 0, so elements at depth 3 are read and their children are
        // dropped here.
        if (entry.depth > walkDepth)
            continue;
        const auto role = m_ax.copyAttributeValue(entry.element, QString::fromLatin1(ax::role));
        if (!role && !isQuietError(role.error()))
            failed = true;
        const bool dockItem = role && role->text() == QLatin1String("AXDockItem");
        if (!dockItem) {
            const auto children = m_ax.copyAttributeValue(entry.element, QString::fromLatin1(ax::children));
            if (children) {
                for (const AXElement& child : children->elements().value_or(QList<AXElement> {}))
                    queue.append({child, entry.depth + 1, entry.element});
            } else if (!isQuietError(children.error())) {
                failed = true;
            }
            continue;
        }
        QUrl url;
        const auto urlValue = m_ax.copyAttributeValue(entry.element, QString::fromLatin1(ax::url));
        if (urlValue) {
            // The address may come as a URL or as plain text; both are accepted.
            if (const auto direct = urlValue->url())
                url = *direct;
            else if (const auto text = urlValue->text())
                url = QUrl(*text);
        } else if (!isQuietError(urlValue.error())) {
            failed = true;
        }
        const auto label = readLabel(entry.element);
        if (!label) {
            // The item stays out of reading.paths, so the service keeps the label it already shows
            // for it.
            failed = true;
            continue;
        }
        std::optional<QString> path;
        if (const QString bundle = bundlePath(url); !bundle.isEmpty()) {
            path = bundle;
            reading.paths.insert(bundle);
            if (const auto counting = countingLabel(*label))
                reading.labels.insert(bundle, *counting);
        }
        // Recorded even without a bundle path, since the comparison below needs every item of the
        // list.
        foundItems.append({entry.element, path});
        if (entry.parent && !foundLists.contains(*entry.parent))
            foundLists.append(*entry.parent);
    }

    const bool walkedAll = taken >= queue.size();
    // With 200 queued and 180 taken the reading is incomplete, yet it still carries the paths and
    // labels found so far.
    if (failed || !walkedAll || reading.paths.isEmpty()) {
        reading.complete = false;
        return reading;
    }
    // Cached only when a single list holds exactly the found items in the same order; otherwise
    // indexes could pair a label with the wrong path. The reading is complete either way.
    if (foundLists.size() == 1) {
        const auto children = m_ax.elements(foundLists.first(), QString::fromLatin1(ax::children));
        bool aligned = children.size() == foundItems.size();
        for (qsizetype i = 0; aligned && i < children.size(); ++i)
            aligned = children[i] == foundItems[i].first;
        if (aligned) {
            m_ax.setMessagingTimeout(foundLists.first(), listTimeout);
            m_cachedPID = dockPid;
            m_cachedList = foundLists.first();
            m_cachedItems = children;
            for (const auto& item : foundItems)
                m_cachedPaths.append(item.second);
        }
    }
    reading.complete = true;
    return reading;
}

} // namespace morvick
