#pragma once

#include "model/SystemSettingsAction.h"
#include "system/connectivity/SystemConnectivitySnapshot.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QToolButton;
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
    // Back from another program: an open Wi-Fi panel looks again at once.
    void applicationBecameActive();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void applyTint();
    void poll();
    // Whether the card is ready for its content to start work (always
    // outside a card).
    bool presentationReady() const;
    void followPresentation();
    void rebuild();
    // What decides which rows exist; values within rows are set in place.
    QString structureKey() const;
    void rebuildSection();
    void updateValues();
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
    std::optional<QString> m_renderedKey; // none: build afresh
    bool m_shown = false;
    quint64 m_pollGeneration = 0;
    QMetaObject::Connection m_readyWatch;
    std::optional<bool> m_ready; // the ready state the last load followed

    // The rows' parts whose values change without the rows changing.
    struct Values {
        QPointer<QCheckBox> wifiSwitch;
        QPointer<QToolButton> refresh;
        QPointer<QWidget> refreshSpinner;
        QPointer<QLabel> emptyNetworks;
        QPointer<QAbstractButton> join;
        QPointer<QLabel> bluetoothState;
        QPointer<QWidget> busySpinner;
        QList<QPointer<QAbstractButton>> networkRows;
        QList<QPointer<QAbstractButton>> deviceRows;
        QPointer<QSlider> volume;
        QPointer<QLabel> volumeNote;
        QPointer<QToolButton> outputMenu;
        QPointer<QLabel> outputName;
        QList<QPair<quint32, QPointer<QAction>>> outputItems;
        QPointer<QScrollArea> list; // the section's scrolling list, if any
    } m_values;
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
