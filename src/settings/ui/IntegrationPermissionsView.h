#pragma once

#include "system/workspace/IntegrationPermission.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace morvick {

class DockStore;
class SettingsToggleRow;

// The desktop permissions and the applications Morvick connects to, each
// with its state and the one action that fits it. While on screen it reads
// every state again every two seconds, so a permission granted elsewhere
// shows up on its own.
class IntegrationPermissionsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 2000;

    // `compact` leaves the desktop permissions out; `excluded` are never listed.
    IntegrationPermissionsView(DockStore& store, bool compact, QSet<IntegrationPermission> excluded = {},
                               QWidget* parent = nullptr);

    // In declared order: not excluded, and located (Claude Code always)
    // unless every application is asked for.
    QList<IntegrationPermission> visibleIntegrations() const;
    bool showsAll() const { return m_showAll; }
    void setShowAll(bool on);

    QWidget* row(IntegrationPermission integration) const { return m_rows.value(integration); }
    QPushButton* actionButton(IntegrationPermission integration) const { return m_actions.value(integration); }
    QPushButton* systemButton(int index) const { return m_systemButtons.value(index); }
    QPushButton* refreshButton() const { return m_refresh; }
    SettingsToggleRow* showAllRow() const { return m_showAllRow; }
    QWidget* errorNote() const { return m_error; }
    bool isPolling() const { return m_poll.isActive(); }

signals:
    // The rows were made anew.
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString shape() const;
    void refreshNow();
    void follow();
    void build();
    QWidget* makeRow(IntegrationPermission integration);

    DockStore& m_store;
    bool m_compact;
    QSet<IntegrationPermission> m_excluded;
    bool m_showAll = false;
    QString m_shape;
    QTimer m_poll;
    QWidget* m_body = nullptr;
    QHash<IntegrationPermission, QWidget*> m_rows;
    QHash<IntegrationPermission, QPushButton*> m_actions;
    QHash<int, QPushButton*> m_systemButtons;
    QPushButton* m_refresh = nullptr;
    SettingsToggleRow* m_showAllRow = nullptr;
    QWidget* m_error = nullptr;
};

} // namespace morvick
