/*
 * Follows launcher badge updates on the bus and keeps the last state, sender and entry file of
 * each installed application that sent one. update() merges a signal into the state, store() turns
 * that into a label and an attention mark keyed by file, and announce() gathers changes into one
 * changed() signal. A departing sender or a change of the desktop entries goes through store()
 * too, which keeps the tables in step.
 */
#include "platform/linux/LauncherEntries.h"

#include "platform/linux/DesktopEntries.h"

#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QTimer>

namespace morvick {

// `entries` is held by reference and must outlive this object.
LauncherEntries::LauncherEntries(const QDBusConnection& bus, const DesktopEntries& entries, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_entries(entries)
    , m_senders(new QDBusServiceWatcher(this))
{
    m_senders->setConnection(m_bus);
    m_senders->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_senders, &QDBusServiceWatcher::serviceUnregistered, this, &LauncherEntries::senderLeft);
    connect(&entries, &DesktopEntries::changed, this, &LauncherEntries::entriesChanged);
    // The empty service and path match the signal from any peer and object, so the trailing
    // QDBusMessage is what tells update() who sent it.
    if (m_bus.isConnected())
        m_bus.connect(QString(), QString(), QString::fromLatin1(interfaceName), QStringLiteral("Update"), this,
                      SLOT(update(QString, QVariantMap, QDBusMessage)));
}

LauncherEntries::~LauncherEntries()
{
    if (m_bus.isConnected())
        m_bus.disconnect(QString(), QString(), QString::fromLatin1(interfaceName), QStringLiteral("Update"), this,
                         SLOT(update(QString, QVariantMap, QDBusMessage)));
}

QString LauncherEntries::idOf(const QString& applicationUri)
{
    static const QLatin1String scheme("application://");
    if (!applicationUri.startsWith(scheme) || !DesktopEntries::isEntryPath(applicationUri))
        return {};
    // A URI with nothing between scheme and suffix, or with a slash there, gives an empty id,
    // which update() ignores.
    QString id = applicationUri.mid(scheme.size());
    id.chop(qsizetype(qstrlen(DesktopEntries::entrySuffix)));
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    return id;
}

void LauncherEntries::update(const QString& applicationUri, const QVariantMap& properties, const QDBusMessage& message)
{
    const QString id = idOf(applicationUri);
    // Only applications that are installed have a tile to badge: anything
    // else any peer of the bus may name is not kept at all.
    if (id.isEmpty() || !m_entries.entry(id))
        return;
    // Must come before m_kept[id] below: store() creates the record with its path, whereas the
    // subscript would add one without, and store() shows nothing for an empty path.
    store(id, LauncherEntryState::updated(m_states.value(id), properties));
    const QString sender = message.service();
    Kept& kept = m_kept[id];
    if (kept.sender == sender)
        return;
    // The latest sender owns the state, so the departure of an earlier one leaves the badge alone.
    kept.sender = sender;
    if (!sender.isEmpty() && !m_senders->watchedServices().contains(sender))
        m_senders->addWatchedService(sender);
}

void LauncherEntries::store(const QString& id, const std::optional<State>& state)
{
    const auto before = m_states.constFind(id);
    // An equal state, or the removal of one not held, changes nothing and is not announced.
    if (state ? (before != m_states.cend() && *before == *state) : before == m_states.cend())
        return;
    QString path;
    if (state) {
        auto kept = m_kept.find(id);
        if (kept == m_kept.end())
            kept = m_kept.insert(id, Kept{{}, entryPath(id)});
        path = kept->path;
        m_states.insert(id, *state);
    } else {
        path = m_kept.take(id).path;
        m_states.remove(id);
    }
    if (path.isEmpty())
        return;
    // Only that application's tile changes. Ids whose entries resolve to the
    // same file (a link) share it: the last one that says something shows.
    QString label = state ? labelOf(*state) : QString();
    bool urgent = state && state->urgent;
    // Others fill only what this state leaves open: if one id clears its badge while another id of
    // the same file still has the label "3", the tile shows 3.
    for (auto it = m_kept.cbegin(); (label.isEmpty() || !urgent) && it != m_kept.cend(); ++it) {
        if (it.key() == id || it->path != path)
            continue;
        const State& other = m_states[it.key()];
        if (label.isEmpty())
            label = labelOf(other);
        urgent = urgent || other.urgent;
    }
    if (label.isEmpty())
        m_labels.remove(path);
    else
        m_labels.insert(path, label);
    if (urgent)
        m_attention.insert(path);
    else
        m_attention.remove(path);
    announce();
}

void LauncherEntries::announce()
{
    if (m_announcing)
        return;
    m_announcing = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before emitting, so a change made by a receiver schedules a signal of its own.
        m_announcing = false;
        emit changed();
    });
}

void LauncherEntries::senderLeft(const QString& name)
{
    m_senders->removeWatchedService(name);
    // Collected first, because store() removes records from m_kept and would upset the iteration.
    QStringList gone;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
        if (it->sender == name)
            gone.append(it.key());
    for (const QString& id : std::as_const(gone))
        store(id, std::nullopt);
}

void LauncherEntries::entriesChanged()
{
    // Uninstalled applications lose their badge; the others follow their entry's file.
    const QHash<QString, State> states = m_states;
    // With the tables emptied, store() takes each state as new and resolves its path again;
    // otherwise it would return early on equal states.
    const QHash<QString, Kept> kept = m_kept;
    m_states.clear();
    m_kept.clear();
    m_labels.clear();
    m_attention.clear();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (!m_entries.entry(it.key()))
            continue;
        store(it.key(), *it);
        // store() made this record with an empty sender; unless it is put back, senderLeft() would
        // not find the badge.
        m_kept[it.key()].sender = kept.value(it.key()).sender;
    }
    // Needed when no state was stored again but old badges went away.
    announce();
}

QString LauncherEntries::entryPath(const QString& id) const
{
    const auto entry = m_entries.entry(id);
    if (!entry)
        return {};
    // Resolving links lets store() see that two ids share a file. The result is empty when the
    // file does not exist, and the listed path then serves.
    const QString resolved = QFileInfo(entry->path).canonicalFilePath();
    return resolved.isEmpty() ? entry->path : resolved;
}

} // namespace morvick
