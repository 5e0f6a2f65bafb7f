#pragma once

#include "system/workspace/IntegrationPermission.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QTimer;
class QVBoxLayout;

namespace morvick {

class DockStore;
class SettingsGroup;

// The applications whose widgets need access, one row each with its state
// and the one action that fits it, in the compact form the onboarding shows:
// without the desktop permissions, which have a step of their own. Every
// state and request is the permissions centre's; while on screen the list
// reads them again every two seconds.
class WelcomeConnectionList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 2000;

    WelcomeConnectionList(DockStore& store, QSet<IntegrationPermission> excluded, QWidget* parent = nullptr);

    // In declared order: excluded ones never, applications not located only
    // while the switch is on (the coding agent always).
    QList<IntegrationPermission> visibleIntegrations() const;
    bool showsAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    bool isPolling() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* makeRow(IntegrationPermission integration, QWidget* parent);

    DockStore& m_store;
    QSet<IntegrationPermission> m_excluded;
    bool m_showAll = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QTimer* m_poll = nullptr;
};

} // namespace morvick
