#pragma once

#include "system/connectivity/SystemSettingsAction.h"
#include "system/connectivity/SystemConnectivitySnapshot.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace morvick {

class DockStore;
class SoundOutputSource;
class SystemSettingsControls;
class SystemSettingsOverview;
struct SystemSettingsServices;
struct DockApplication;

// The card content for one setting: a header with the pane icon, the title
// and a close button; the setting's own section (Wi-Fi, Bluetooth, sound
// output); an error line; and a row that opens the setting's own pane. It
// owns its controls and sound source, loads when shown, polls Wi-Fi every 20
// seconds and Bluetooth every 3 while shown, and lets everything go when
// hidden. Network and device names are outside text, shown as plain text.
class SystemSettingsControlPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr double wifiPollSeconds = 20;
    static constexpr double bluetoothPollSeconds = 3;
    static constexpr int panelWidth = 320;

    SystemSettingsControlPanel(SystemSettingsAction action, DockStore* store, const SystemSettingsServices& services,
                               QWidget* parent = nullptr);
    ~SystemSettingsControlPanel() override;

    SystemSettingsAction action() const { return m_action; }
    SystemSettingsControls* controls() const { return m_controls.get(); }
    SoundOutputSource* sound() const { return m_sound.get(); }
    SystemSettingsOverview* overview() const { return m_overview.get(); }
    const std::optional<WiFiNetworkSummary>& selectedNetwork() const { return m_selectedNetwork; }

    // --- What the rows do (also for tests) ---
    void clickNetwork(const WiFiNetworkSummary& network);
    void joinSelected();
    void cancelPasswordForm();
    void setPassword(const QString& password);
    void openSettings();
    void openLocationSettings();
    void showNetworkAccess();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void applyTint();
    void poll();
    void rebuild();
    QString renderKey() const;
    void buildWiFi(QVBoxLayout* layout);
    void buildBluetooth(QVBoxLayout* layout);
    void buildSound(QVBoxLayout* layout);
    void buildStatusRow(QVBoxLayout* layout);
    void buildOverview(QVBoxLayout* layout);
    void dismiss();
    bool optionHeld() const;

    SystemSettingsAction m_action;
    QPointer<DockStore> m_store;
    const SystemSettingsServices& m_services;
    std::unique_ptr<SystemSettingsControls> m_controls;
    std::unique_ptr<SoundOutputSource> m_sound;
    std::unique_ptr<SystemSettingsOverview> m_overview;
    std::optional<WiFiNetworkSummary> m_selectedNetwork;
    QString m_password; // only ever handed to the join
    QWidget* m_section = nullptr;
    QLabel* m_error = nullptr;
    QPointer<QLineEdit> m_passwordField;
    QString m_renderedKey;
    bool m_shown = false;
    quint64 m_pollGeneration = 0;
    QMetaObject::Connection m_readyWatch;
};

// The card of the system-settings tile: which of Wi-Fi, Bluetooth and Sound
// the tile shows, one to three of them.
class SystemSettingsActionsCard final : public QWidget {
    Q_OBJECT
public:
    SystemSettingsActionsCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~SystemSettingsActionsCard() override;

    // Switches the action on (appended) or off (every occurrence removed).
    void setChosen(SystemSettingsAction action, bool on);

private:
    void rebuild();

    struct Private;
    std::unique_ptr<Private> d;
};

// The content the tile's card shows: the panel a click on an icon asked for,
// else the quick-settings choice.
QWidget* makeSystemSettingsCardContent(const DockApplication& application, DockStore& store, QWidget* parent);
// The control panel of one setting, for a card of its own; none while the
// desktop is inactive.
QWidget* makeSystemSettingsPanel(SystemSettingsAction action, DockStore& store, QWidget* parent);

} // namespace morvick
