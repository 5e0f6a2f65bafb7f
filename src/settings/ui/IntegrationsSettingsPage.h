#pragma once

#include <QWidget>

namespace morvick {

class DockStore;
class IntegrationPermissionsView;
class SettingsGroup;
class SettingsPage;

// The desktop permissions and application connections, with the sections
// other parts of the program put below them, and what is still to come.
class IntegrationsSettingsPage final : public QWidget {
    Q_OBJECT
public:
    // `minimizeIntoDockOffered`: windows already minimise into their tile
    // here, so that feature is not announced as coming.
    explicit IntegrationsSettingsPage(DockStore& store, bool minimizeIntoDockOffered = false,
                                      QWidget* parent = nullptr);

    // Goes above the features still to come.
    void addSection(QWidget* section);
    IntegrationPermissionsView* permissions() const { return m_permissions; }
    // None while nothing is still to come.
    SettingsGroup* comingSoon() const { return m_comingSoon; }

private:
    SettingsPage* m_page = nullptr;
    IntegrationPermissionsView* m_permissions = nullptr;
    SettingsGroup* m_comingSoon = nullptr;
};

} // namespace morvick
