#pragma once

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
// "application://<id>.desktop" address). What an application said goes when
// it leaves the bus. Main thread.
class LauncherEntries final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* interfaceName = "com.canonical.Unity.LauncherEntry";

    struct State {
        qint64 count = 0;
        bool countVisible = false;
        double progress = 0;
        bool progressVisible = false;
        bool urgent = false;
        QString sender; // the bus name that said it
        bool operator==(const State&) const = default;
    };

    LauncherEntries(const QDBusConnection& bus, const DesktopEntries& entries, QObject* parent = nullptr);
    ~LauncherEntries() override;

    // By desktop-file id.
    const QHash<QString, State>& states() const { return m_states; }
    // The label each application's tile carries, by its entry's resolved
    // path: its count while shown and above zero; else its progress while
    // shown, in whole percent ("42%"); else a bullet while it is urgent.
    QHash<QString, QString> labels() const;
    // The resolved entry paths of the applications that ask for the user's
    // attention (urgent).
    QSet<QString> attention() const;
    // The label one state gives; empty for none.
    static QString labelOf(const State& state);
    // The desktop-file id of an "application://<id>.desktop" address; empty
    // for anything else.
    static QString idOf(const QString& applicationUri);

signals:
    void changed();

private slots:
    void update(const QString& applicationUri, const QVariantMap& properties, const QDBusMessage& message);

private:
    void senderLeft(const QString& name);
    // The resolved path of the entry of `id`; empty when it is not installed.
    QString entryPath(const QString& id) const;

    QDBusConnection m_bus;
    const DesktopEntries& m_entries;
    QHash<QString, State> m_states;
    QDBusServiceWatcher* m_senders;
};

} // namespace morvick
