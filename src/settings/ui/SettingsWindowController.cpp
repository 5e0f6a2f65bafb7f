/*
 * Wires the settings window to the rest of the program. The constructor does nearly all the work:
 * it registers a factory for each page's content, restores the stored frame and hooks up the
 * window's callbacks. Afterwards show() chooses a page through the shared navigation object and
 * brings the window forward. The callbacks hold the store and the scheduler by reference, so both
 * must outlive the window.
 */
#include "settings/ui/SettingsWindowController.h"

#include "dock/model/DockStore.h"
#include "foundation/Scheduler.h"
#include "platform/Appearance.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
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
    // A new page fades in only while the dock animates and the desktop does
    // not ask for less motion.
    m_window->motionAllowed = [&store, appearance = facilities.appearance] {
        // Both settings are read at each call, so a change counts without reopening the window.
        // With animations enabled and reduceMotion set the result is false; without an appearance
        // only the dock's own switch decides.
        return store.preferences().animationsEnabled && !(appearance && appearance->current().reduceMotion);
    };
    m_window->increasedContrast = std::move(facilities.increasedContrast);
    // The factories capture the store by reference and read it when they run, so a page made later
    // starts from the preferences of that moment.
    m_window->addToPage(SettingsSection::general, [&store] { return new TraySettingsSection(store); });
    m_window->addToPage(SettingsSection::appearance,
                        [&store, screens] { return new AppearanceSettingsPage(store, screens); });
    m_window->addToPage(SettingsSection::behavior, [&store] { return new BehaviorSettingsPage(store); });
    m_window->addToPage(SettingsSection::notices, [&store, ddc = facilities.externalDisplaysReachable] {
        return new NoticesSettingsPage(store, ddc);
    });
    m_window->addToPage(SettingsSection::applications, [&store] { return new ApplicationsSettingsPage(store); });
    m_window->addToPage(SettingsSection::widgets, [&store] { return new WidgetsSettingsPage(store); });
    m_window->addToPage(SettingsSection::clipboard, [&store] { return new ClipboardSettingsPage(store); });
    // The session section is looked up and added while the page is being made, before the finished
    // page is handed back.
    m_window->addToPage(SettingsSection::integrations, [&store, offered = facilities.minimizeIntoDockOffered] {
        auto* integrations = new IntegrationsSettingsPage(store, offered);
        // The coding agent's hooks: connect, update or remove them.
        integrations->addSection(new ClaudeCodeSettingsSection(store.claudeCode()));
        return integrations;
    });
    m_window->addToPage(SettingsSection::about, [updates = facilities.updates, mark = facilities.brandMark] {
        return new AboutSettingsPage(updates, mark);
    });
    m_window->setMinimumSize(minimumWidth, minimumHeight);
    m_window->resize(900, 700);
    // The frame of an earlier opening or run, when it can be restored; a
    // damaged one is left for the next move to replace.
    UserDefaults& defaults = store.standardDefaults();
    const QString frameName = QString::fromLatin1(frameKey);
    // Comes after resize(), so a stored frame replaces the 900 by 700 default, and a first run
    // without one keeps it.
    if (const std::optional<QByteArray> frame = defaults.dataValue(frameName))
        m_window->restoreGeometry(*frame);
    m_window->frameChanged = [&defaults, frameName](const QByteArray& frame) {
        // Writes only a frame that differs from the stored one. A missing entry also counts as
        // different, so the first frame is saved.
        if (defaults.dataValue(frameName) != frame)
            defaults.set(frameName, PlistValue(frame));
    };
    m_window->addActions(commands);
    QPointer<SettingsWindowController> self(this);
    // Reported one turn later, when the window no longer counts as visible.
    m_window->willClose = [self, &scheduler, closed = std::move(closed)] {
        if (!self)
            return;
        // The deferred call holds its own copy of closed, because the owner may release this
        // controller, and with it the window and its callbacks, from inside that call.
        scheduler.after(self, 0.0, [closed] {
            if (closed)
                closed();
        });
    };
}

// Defined here because the header only forward-declares SettingsWindow, and unique_ptr needs the
// complete type to delete it.
SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(std::optional<SettingsSection> section)
{
    // The page is selected before the window is shown, so it doesn't first appear on the old one.
    // Without a section the last selection stands.
    if (section)
        m_navigation.setSelection(*section);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool SettingsWindowController::isWindowVisible() const { return m_window->isVisible(); }

// The controller keeps ownership; the pointer is valid only as long as the controller lives.
QWidget* SettingsWindowController::window() const { return m_window.get(); }

void SettingsWindowController::addToPage(SettingsSection section, std::function<QWidget*()> make)
{
    m_window->addToPage(section, std::move(make));
}

} // namespace morvick
