#pragma once

#include "model/DockNoticeKind.h"
#include "model/DockPreferences.h"

#include <QHash>
#include <QWidget>
#include <functional>

namespace morvick {

class DockStore;
class SettingsPickerRow;
class SettingsRow;
class SettingsToggleRow;

// Which status notices show above the dock, whether the volume and
// brightness keys also reach external displays, and when a low battery first
// warns. Every control reads and writes the dock's preferences.
class NoticesSettingsPage final : public QWidget {
    Q_OBJECT
public:
    // `externalDisplaysReachable`: whether displays can be driven over DDC here.
    NoticesSettingsPage(DockStore& store, bool externalDisplaysReachable, QWidget* parent = nullptr);

    // Whether the keys that need the permission would go unheard.
    static bool needsAccessibility(const DockPreferences& preferences, bool accessibilityGranted);

    SettingsToggleRow* showNoticesRow() const { return m_show; }
    QWidget* accessibilityRow() const { return m_accessibility; }
    QWidget* kindGroups() const { return m_groups; }
    SettingsToggleRow* kindRow(DockNoticeKind kind) const { return m_kinds.value(int(kind)); }
    SettingsToggleRow* externalVolumeRow() const { return m_externalVolume; }
    SettingsToggleRow* externalBrightnessRow() const { return m_externalBrightness; }
    SettingsPickerRow* thresholdRow() const { return m_threshold; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showPreferences();
    void edit(const std::function<void(DockPreferences&)>& change);

    DockStore& m_store;
    bool m_ddc;
    QWidget* m_body = nullptr;
    SettingsToggleRow* m_show = nullptr;
    QWidget* m_accessibility = nullptr;
    QWidget* m_groups = nullptr;
    QHash<int, SettingsToggleRow*> m_kinds;
    SettingsToggleRow* m_externalVolume = nullptr;
    QWidget* m_externalVolumeHolder = nullptr;
    SettingsToggleRow* m_externalBrightness = nullptr;
    QWidget* m_externalBrightnessHolder = nullptr;
    SettingsPickerRow* m_threshold = nullptr;
    QWidget* m_thresholdHolder = nullptr;
};

} // namespace morvick
