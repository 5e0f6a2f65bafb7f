#include "settings/ui/IntegrationsSettingsPage.h"

#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/SettingsKit.h"

#include <QVBoxLayout>

namespace morvick {

IntegrationsSettingsPage::IntegrationsSettingsPage(DockStore& store, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new SettingsPage(this);
    layout->addWidget(m_page);
    m_permissions = new IntegrationPermissionsView(store, false);
    m_page->add(m_permissions);
}

void IntegrationsSettingsPage::addSection(QWidget* section) { m_page->add(section); }

} // namespace morvick
