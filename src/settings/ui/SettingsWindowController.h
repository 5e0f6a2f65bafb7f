#pragma once

#include "settings/SettingsSection.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace morvick {

class AppLocalization;
class Appearance;
class DockStore;
class MorvickUpdateService;
class LoginItem;
class Scheduler;
class Screens;
class SettingsNavigation;
class SettingsWindow;

// What some pages show beyond the store.
struct SettingsFacilities {
    // The update service the About page drives; none leaves its card out.
    MorvickUpdateService* updates = nullptr;
    // Whether displays can be driven over DDC on this machine.
    bool externalDisplaysReachable = false;
    QImage brandMark;
    // Whether windows minimise into their tile here (a section of the
    // Behavior page turns it on); otherwise it is announced as coming.
    bool minimizeIntoDockOffered = false;
    // The desktop's look, for its reduce-motion setting (none: motion allowed).
    const Appearance* appearance = nullptr;
    // Whether the desktop asks for increased contrast (none: it never does).
    std::function<bool()> increasedContrast;
};

// Builds the settings window, shows it at a page and reports, one turn after
// it closed, that it is gone, so its owner can release it. Main thread.
class SettingsWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 840;
    static constexpr int minimumHeight = 640;
    // Where the window's size and position are kept between openings and runs.
    static constexpr const char* frameKey = "MorvickSettingsWindow";

    // `localization` is the interface language the General page's picker
    // switches, `loginItem` what its start-at-login switch registers.
    // `importSettings` imports the system Dock on demand; `closed` runs after
    // the window closed. `screens` (may be null) are the displays the
    // Appearance page lists. `commands` are the application's own commands,
    // reachable by their shortcuts while the window is in front.
    SettingsWindowController(DockStore& store, SettingsNavigation& navigation, AppLocalization& localization,
                             LoginItem& loginItem, Scheduler& scheduler, Screens* screens,
                             std::function<void()> importSettings,
                             std::function<void()> closed, const QList<QAction*>& commands = {},
                             SettingsFacilities facilities = {}, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Selects the page when one is given and differs, then brings the window
    // to the front and makes it key.
    void show(std::optional<SettingsSection> section);
    bool isWindowVisible() const;
    QWidget* window() const;
    // Puts a section of another part of the program on one of the pages,
    // made each time the page is shown.
    void addToPage(SettingsSection section, std::function<QWidget*()> make);
    SettingsWindow& settingsWindow() const { return *m_window; }

private:
    SettingsNavigation& m_navigation;
    std::unique_ptr<SettingsWindow> m_window;
};

} // namespace morvick
