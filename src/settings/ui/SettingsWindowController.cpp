#include "settings/ui/SettingsWindowController.h"

#include "dock/model/DockStore.h"
#include "foundation/Scheduler.h"
#include "integrations/claude_code/ui/ClaudeCodeSettingsSection.h"
#include "settings/SettingsNavigation.h"
#include "settings/ui/AboutSettingsPage.h"
#include "settings/ui/AppearanceSettingsPage.h"
#include "settings/ui/ApplicationsSettingsPage.h"
#include "settings/ui/BehaviorSettingsPage.h"
#include "settings/ui/ClipboardSettingsPage.h"
#include "settings/ui/IntegrationsSettingsPage.h"
#include "settings/ui/NoticesSettingsPage.h"
#include "settings/ui/SettingsWindow.h"
#include "settings/ui/TraySettingsSection.h"
#include "settings/ui/WidgetsSettingsPage.h"

#include <QPointer>

namespace morvick {

SettingsWindowController::SettingsWindowController(DockStore& store, SettingsNavigation& navigation,
                                                   AppLocalization& localization, LoginItem& loginItem,
                                                   Scheduler& scheduler, Screens* screens,
                                                   std::function<void()> importSettings,
                                                   std::function<void()> closed, const QList<QAction*>& commands,
                                                   SettingsFacilities facilities, QObject* parent)
    : QObject(parent), m_navigation(navigation)
{
    m_window = std::make_unique<SettingsWindow>(navigation, localization, loginItem, std::move(importSettings));
    m_window->addToPage(SettingsSection::general, new TraySettingsSection(store));
    m_window->addToPage(SettingsSection::appearance, new AppearanceSettingsPage(store, screens));
    m_window->addToPage(SettingsSection::behavior, new BehaviorSettingsPage(store));
    m_window->addToPage(SettingsSection::notices,
                        new NoticesSettingsPage(store, facilities.externalDisplaysReachable));
    m_window->addToPage(SettingsSection::applications, new ApplicationsSettingsPage(store));
    m_window->addToPage(SettingsSection::widgets, new WidgetsSettingsPage(store));
    m_window->addToPage(SettingsSection::clipboard, new ClipboardSettingsPage(store));
    auto* integrations = new IntegrationsSettingsPage(store, facilities.minimizeIntoDockOffered);
    // The coding agent's hooks: connect, update or remove them.
    integrations->addSection(new ClaudeCodeSettingsSection(store.claudeCode()));
    m_window->addToPage(SettingsSection::integrations, integrations);
    m_window->addToPage(SettingsSection::about, new AboutSettingsPage(facilities.updates, facilities.brandMark));
    m_window->setMinimumSize(minimumWidth, minimumHeight);
    m_window->resize(900, 700);
    m_window->addActions(commands);
    QPointer<SettingsWindowController> self(this);
    // Reported one turn later, when the window no longer counts as visible.
    m_window->willClose = [self, &scheduler, closed = std::move(closed)] {
        if (!self)
            return;
        scheduler.after(self, 0.0, [closed] {
            if (closed)
                closed();
        });
    };
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(std::optional<SettingsSection> section)
{
    if (section)
        m_navigation.setSelection(*section);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool SettingsWindowController::isWindowVisible() const { return m_window->isVisible(); }

QWidget* SettingsWindowController::window() const { return m_window.get(); }

void SettingsWindowController::addToPage(SettingsSection section, QWidget* content)
{
    m_window->addToPage(section, content);
}

} // namespace morvick
