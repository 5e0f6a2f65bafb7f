#include "platform/linux/LauncherEntries.h"

#include "platform/linux/DesktopEntries.h"

#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QSet>

namespace morvick {

LauncherEntries::LauncherEntries(const QDBusConnection& bus, const DesktopEntries& entries, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_entries(entries)
    , m_senders(new QDBusServiceWatcher(this))
{
    m_senders->setConnection(m_bus);
    m_senders->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_senders, &QDBusServiceWatcher::serviceUnregistered, this, &LauncherEntries::senderLeft);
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
    QString id = applicationUri.mid(scheme.size());
    id.chop(qsizetype(qstrlen(DesktopEntries::entrySuffix)));
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    return id;
}

void LauncherEntries::update(const QString& applicationUri, const QVariantMap& properties, const QDBusMessage& message)
{
    const QString id = idOf(applicationUri);
    if (id.isEmpty())
        return;
    State state = m_states.value(id);
    // What a signal leaves out stays as it was.
    if (auto it = properties.constFind(QStringLiteral("count")); it != properties.cend() && it->canConvert<qint64>())
        state.count = it->toLongLong();
    if (auto it = properties.constFind(QStringLiteral("count-visible")); it != properties.cend())
        state.countVisible = it->toBool();
    if (auto it = properties.constFind(QStringLiteral("progress")); it != properties.cend())
        state.progress = std::clamp(it->toDouble(), 0.0, 1.0);
    if (auto it = properties.constFind(QStringLiteral("progress-visible")); it != properties.cend())
        state.progressVisible = it->toBool();
    if (auto it = properties.constFind(QStringLiteral("urgent")); it != properties.cend())
        state.urgent = it->toBool();
    state.sender = message.service();
    if (!state.sender.isEmpty() && !m_senders->watchedServices().contains(state.sender))
        m_senders->addWatchedService(state.sender);
    if (m_states.value(id) == state && m_states.contains(id))
        return;
    m_states.insert(id, state);
    emit changed();
}

void LauncherEntries::senderLeft(const QString& name)
{
    m_senders->removeWatchedService(name);
    const qsizetype before = m_states.size();
    m_states.removeIf([&name](const QHash<QString, State>::iterator& it) { return it->sender == name; });
    if (m_states.size() != before)
        emit changed();
}

QString LauncherEntries::entryPath(const QString& id) const
{
    const auto entry = m_entries.entry(id);
    if (!entry)
        return {};
    const QString resolved = QFileInfo(entry->path).canonicalFilePath();
    return resolved.isEmpty() ? entry->path : resolved;
}

QString LauncherEntries::labelOf(const State& state)
{
    if (state.countVisible && state.count > 0)
        return QString::number(state.count);
    if (state.progressVisible)
        return QString::number(qRound(state.progress * 100)) + QLatin1Char('%');
    if (state.urgent)
        return QString(QChar(0x2022)); // a bullet
    return {};
}

QHash<QString, QString> LauncherEntries::labels() const
{
    QHash<QString, QString> labels;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        const QString label = labelOf(*it);
        if (label.isEmpty())
            continue;
        if (const QString path = entryPath(it.key()); !path.isEmpty())
            labels.insert(path, label);
    }
    return labels;
}

QSet<QString> LauncherEntries::attention() const
{
    QSet<QString> paths;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it)
        if (it->urgent)
            if (const QString path = entryPath(it.key()); !path.isEmpty())
                paths.insert(path);
    return paths;
}

} // namespace morvick
