/*
 * Builds the list of applications shown in the welcome preview and tracks which one is selected
 * and which widget it shows. One of the two sample builders makes the list, from a fixed table or
 * from the installed applications, and setApplications() stores it. The featured and further lists
 * are derived from it on each call and share no entry. Selection is held as an identifier, not a
 * position, so it stays meaningful when the list is replaced. An empty m_kind means that no widget
 * is shown.
 */
#include "onboarding/WelcomeShowcase.h"

#include "system/workspace/IntegrationPermission.h"

#include <QFileInfo>
#include <QSet>

namespace morvick {

namespace {

// `slot` is the featured place the application competes for, empty when it has none; within a slot
// the lowest `rank` wins.
struct SimulatedSample {
    IntegrationPermission integration;
    std::optional<int> slot;
    int rank;
};

// In the order discovery keeps, the "More apps" order.
const QList<SimulatedSample>& simulatedSampleTable()
{
    using I = IntegrationPermission;
    // List order and rank are independent: spotify is listed before music, yet music has rank 0 in
    // slot 1 and is featured when both are found.
    static const QList<SimulatedSample> table = {
        {I::calendar, 0, 0},   {I::spotify, 1, 1},   {I::music, 1, 0},    {I::chrome, 3, 0},
        {I::safari, 3, 1},     {I::mail, {}, 0},     {I::chatGPT, {}, 0}, {I::claude, {}, 0},
        {I::xcode, {}, 0},     {I::calculator, 2, 0}, {I::notes, {}, 0},  {I::reminders, {}, 0},
        {I::terminal, {}, 0},  {I::iTerm, {}, 0},    {I::ghostty, {}, 0}, {I::finder, {}, 0},
    };
    return table;
}

// The featured place of a desktop application, by the first widget of each
// job it offers.
std::optional<int> desktopSlot(const QList<DockWidgetKind>& kinds)
{
    using K = DockWidgetKind;
    // The position in this list is the slot number, matching the table above: calendar 0, music 1,
    // calculator 2, browser 3. An application that offers both music and a browser widget gets
    // slot 1, the first match.
    const QList<QList<K>> jobs = {{K::calendar, K::calendarWeek}, {K::music}, {K::calculator}, {K::browser}};
    for (int slot = 0; slot < int(jobs.size()); ++slot)
        for (K kind : jobs[slot])
            if (kinds.contains(kind))
                return slot;
    return std::nullopt;
}

} // namespace

QList<WelcomePreviewApp> WelcomeShowcase::simulatedSamples(
    const std::function<std::optional<QString>(const QString&)>& locate)
{
    QList<WelcomePreviewApp> found;
    for (const SimulatedSample& sample : simulatedSampleTable()) {
        const QString identifier = sample.integration.bundleIdentifier();
        const std::optional<QString> path = locate(identifier);
        // Applications that cannot be located are left out, so the result may be shorter than the
        // table or empty.
        if (!path || path->isEmpty())
            continue;
        found.append({sample.integration.rawValue(), sample.integration.title(), identifier,
                      QUrl::fromLocalFile(*path), {}, sample.slot, sample.rank});
    }
    return found;
}

QList<WelcomePreviewApp> WelcomeShowcase::desktopSamples(const QList<std::pair<QString, QString>>& installed,
                                                          const std::function<QString(const QString&)>& titleOf)
{
    QList<WelcomePreviewApp> found;
    QSet<QString> seen;
    for (const auto& [path, identifier] : installed) {
        // The identifier becomes the entry's id, which selection and the featured list rely on
        // being unique; the first path that qualifies wins.
        if (identifier.isEmpty() || seen.contains(identifier))
            continue;
        const QString title = titleOf(path);
        const QList<DockWidgetKind> offered = supportedWidgetKinds(identifier, title);
        if (offered.isEmpty())
            continue;
        // Marked only once widgets were found. The lookup also uses the title, so a later entry
        // with the same identifier but another title still gets its chance.
        seen.insert(identifier);
        // The rank is the list size before this entry is added, so the application listed earlier
        // wins a contested slot.
        found.append({identifier, title, identifier, QUrl::fromLocalFile(path), {}, desktopSlot(offered),
                      int(found.size())});
    }
    return found;
}

QList<DockWidgetKind> WelcomeShowcase::kinds(const WelcomePreviewApp& app)
{
    return supportedWidgetKinds(app.bundleIdentifier, app.title);
}

void WelcomeShowcase::setApplications(QList<WelcomePreviewApp> applications)
{
    set(m_applications, std::move(applications));
}

std::optional<WelcomePreviewApp> WelcomeShowcase::selectedApplication() const
{
    if (m_applications.isEmpty())
        return std::nullopt;
    if (m_selectedID)
        for (const WelcomePreviewApp& app : m_applications)
            if (app.id == *m_selectedID)
                return app;
    // With no selection, or one that is no longer in the list, the first application stands in.
    return m_applications.first();
}

QList<WelcomePreviewApp> WelcomeShowcase::featuredApplications() const
{
    QList<WelcomePreviewApp> featured;
    QSet<QString> taken;
    // The first pass gives each slot its best candidate. The strict comparison keeps the earlier
    // of two equal ranks, and a slot without candidates takes up no place.
    for (int slot = 0; slot < featuredCount; ++slot) {
        const WelcomePreviewApp* best = nullptr;
        for (const WelcomePreviewApp& app : m_applications)
            if (app.slot == slot && (!best || app.rank < best->rank))
                best = &app;
        if (best) {
            featured.append(*best);
            taken.insert(best->id);
        }
    }
    // The second pass fills the places left over in list order, including applications that lost
    // their slot to a better rank.
    for (const WelcomePreviewApp& app : m_applications) {
        if (featured.size() >= featuredCount)
            break;
        if (!taken.contains(app.id)) {
            featured.append(app);
            taken.insert(app.id);
        }
    }
    return featured;
}

QList<WelcomePreviewApp> WelcomeShowcase::moreApplications() const
{
    QSet<QString> featured;
    for (const WelcomePreviewApp& app : featuredApplications())
        featured.insert(app.id);
    QList<WelcomePreviewApp> more;
    for (const WelcomePreviewApp& app : m_applications)
        if (!featured.contains(app.id))
            more.append(app);
    return more;
}

void WelcomeShowcase::selectApplication(const QString& id, bool optionGesture)
{
    const std::optional<WelcomePreviewApp> shown = selectedApplication();
    // Must be decided before m_selectedID changes. Only the application already on show toggles
    // its widget; the gesture on another one selects it as usual.
    if (optionGesture && shown && shown->id == id) {
        toggleWidget();
        return;
    }
    std::optional<DockWidgetKind> first;
    for (const WelcomePreviewApp& app : m_applications)
        if (app.id == id) {
            const QList<DockWidgetKind> offered = kinds(app);
            if (!offered.isEmpty())
                first = offered.first();
        }
    // Both fields are assigned before the single notification, so a listener does not see the new
    // application paired with the previous widget.
    const bool changed = m_selectedID != id || m_kind != first;
    m_selectedID = id;
    m_kind = first;
    if (changed)
        notifyChanged();
}

void WelcomeShowcase::toggleWidget()
{
    // Switching off forgets the kind: the next toggle brings back the first one offered, not the
    // one chosen through setKind().
    if (m_kind) {
        set(m_kind, std::optional<DockWidgetKind>());
        return;
    }
    if (const std::optional<WelcomePreviewApp> shown = selectedApplication()) {
        const QList<DockWidgetKind> offered = kinds(*shown);
        if (!offered.isEmpty())
            set(m_kind, std::optional(offered.first()));
    }
}

void WelcomeShowcase::setKind(DockWidgetKind kind) { set(m_kind, std::optional(kind)); }

void WelcomeShowcase::appear()
{
    // Keeps a widget that is already showing, so calling this again does not override the choice;
    // a widget switched off comes back, though.
    if (m_kind)
        return;
    if (const std::optional<WelcomePreviewApp> shown = selectedApplication()) {
        const QList<DockWidgetKind> offered = kinds(*shown);
        if (!offered.isEmpty())
            set(m_kind, std::optional(offered.first()));
    }
}

} // namespace morvick
