#pragma once

#include "platform/linux/LauncherEntryState.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace morvick {

class DesktopEntries;

// The counts, progress and urgency that applications of this desktop ask
// their dock tile to show, through the launcher-entry interface of the
// session bus ("com.canonical.Unity.LauncherEntry", signal "Update" with an
// "application://<id>.desktop" address). Only installed applications are
// kept, so a peer naming made-up ones keeps nothing; each signal updates its
// own application's label, and a burst of them is told as one change. What
// an application said goes when it leaves the bus. Main thread.
class LauncherEntries final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* interfaceName = "com.canonical.Unity.LauncherEntry";

    using State = LauncherEntryState;

    LauncherEntries(const QDBusConnection& bus, const DesktopEntries& entries, QObject* parent = nullptr);
    ~LauncherEntries() override;

    // By desktop-file id.
    const QHash<QString, State>& states() const { return m_states; }
    // The label each application's tile carries, by its entry's resolved
    // path (see LauncherEntryState::labelOf).
    const QHash<QString, QString>& labels() const { return m_labels; }
    // The resolved entry paths of the applications that ask for the user's
    // attention (urgent).
    const QSet<QString>& attention() const { return m_attention; }
    // The label one state gives; empty for none.
    static QString labelOf(const State& state) { return LauncherEntryState::labelOf(state); }
    // The desktop-file id of an "application://<id>.desktop" address; empty
    // for anything else.
    static QString idOf(const QString& applicationUri);

signals:
    // Once after any number of updates in one turn of the event loop.
    void changed();

private slots:
    void update(const QString& applicationUri, const QVariantMap& properties, const QDBusMessage& message);

private:
    struct Kept {
        QString sender; // the bus name that said it
        QString path;   // its entry's resolved path
    };
    void senderLeft(const QString& name);
    // Keeps `id` in `state`, or forgets it (none).
    void store(const QString& id, const std::optional<State>& state);
    // The installed applications' entries may have moved or gone.
    void entriesChanged();
    void announce();
    // The resolved path of the entry of `id`; empty when it is not installed.
    QString entryPath(const QString& id) const;

    QDBusConnection m_bus;
    const DesktopEntries& m_entries;
    QHash<QString, State> m_states;
    QHash<QString, Kept> m_kept;
    QHash<QString, QString> m_labels;
    QSet<QString> m_attention;
    QDBusServiceWatcher* m_senders;
    bool m_announcing = false;
};

} // namespace morvick
