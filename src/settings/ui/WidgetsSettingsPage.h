#pragma once

#include "model/DockApplication.h"
#include "settings/ui/SettingsLivePage.h"

#include <QHash>

namespace morvick {

class DockStore;
class SettingsGroup;
class SettingsPickerRow;
class SettingsToggleRow;

// How widgets open, the music widgets' progress look, and for each
// application in the dock that can show a widget: which one, whether it stays
// live after the application quits, and the settings its widget needs (the
// quick settings, the calendars, the folders).
class WidgetsSettingsPage final : public SettingsLivePage {
    Q_OBJECT
public:
    explicit WidgetsSettingsPage(DockStore& store, QWidget* parent = nullptr);

    // The dock's applications, in dock order, that can show a widget.
    QList<DockApplication> configurableApplications() const;
    // The label of a countdown choice (0 is "Off").
    static QString countdownLabel(int minutes);

    SettingsToggleRow* hoverRow() const { return m_hover; }
    SettingsPickerRow* progressRow() const { return m_progress; }
    QWidget* emptyNote() const { return m_empty; }
    SettingsPickerRow* widgetPicker(const QString& applicationID) const { return m_pickers.value(applicationID); }
    SettingsToggleRow* keepActiveRow(const QString& applicationID) const { return m_keep.value(applicationID); }
    // The quick-settings switches, by action raw value.
    SettingsToggleRow* quickSettingRow(const QString& action) const { return m_quick.value(action); }
    SettingsPickerRow* countdownRow() const { return m_countdown; }
    SettingsToggleRow* allDayRow() const { return m_allDay; }
    SettingsToggleRow* calendarRow(const QString& calendarID) const { return m_calendars.value(calendarID); }
    QWidget* connectCalendarsButton() const { return m_connect; }
    QWidget* folderEditor() const { return m_folders; }

protected:
    void build(SettingsPage& page) override;
    QString shape() const override;
    void showEvent(QShowEvent* event) override;

private:
    SettingsGroup* applicationGroup(const DockApplication& application);
    void addQuickSettings(SettingsGroup* group, const DockApplication& application);
    void addCalendarSettings(SettingsGroup* group);
    void addFolderEditor(SettingsGroup* group, const DockApplication& application);

    DockStore& m_store;
    SettingsToggleRow* m_hover = nullptr;
    SettingsPickerRow* m_progress = nullptr;
    QWidget* m_empty = nullptr;
    QHash<QString, SettingsPickerRow*> m_pickers;
    QHash<QString, SettingsToggleRow*> m_keep;
    QHash<QString, SettingsToggleRow*> m_quick;
    SettingsPickerRow* m_countdown = nullptr;
    SettingsToggleRow* m_allDay = nullptr;
    QHash<QString, SettingsToggleRow*> m_calendars;
    QWidget* m_connect = nullptr;
    QWidget* m_folders = nullptr;
};

} // namespace morvick
