#pragma once

#include <QWidget>

namespace morvick {

class DockStore;
class IntegrationPermissionsView;
class SettingsPage;

// The desktop permissions and application connections, with the sections
// other parts of the program put below them.
class IntegrationsSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit IntegrationsSettingsPage(DockStore& store, QWidget* parent = nullptr);

    void addSection(QWidget* section);
    IntegrationPermissionsView* permissions() const { return m_permissions; }

private:
    SettingsPage* m_page = nullptr;
    IntegrationPermissionsView* m_permissions = nullptr;
};

} // namespace morvick
