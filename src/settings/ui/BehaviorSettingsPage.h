#pragma once

#include "model/DockPreferences.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace morvick {

class DockStore;
class SettingsNote;
class SettingsPickerRow;
class SettingsRow;
class SettingsToggleRow;

// How the dock behaves: hiding, indicators, previews, the desktop's own dock,
// windows reaching the dock and animations. Shows what a behaviour still
// needs permission for and offers the request.
class BehaviorSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit BehaviorSettingsPage(DockStore& store, QWidget* parent = nullptr);

    // Adds the applications' identifiers not yet excluded, in their order, in one write.
    void addExclusions(const QStringList& identifiers);
    void removeExclusion(const QString& identifier);

    SettingsToggleRow* autoHideRow() const { return m_autoHide; }
    SettingsToggleRow* indicatorsRow() const { return m_indicators; }
    SettingsToggleRow* previewsRow() const { return m_previews; }
    QWidget* screenRecordingRow() const { return m_screenRecording; }
    SettingsToggleRow* systemDockRow() const { return m_systemDock; }
    SettingsToggleRow* restoreSystemDockRow() const { return m_restore; }
    SettingsPickerRow* overlapRow() const { return m_overlap; }
    QWidget* pausedNote() const { return m_paused; }
    QWidget* accessibilityRow() const { return m_accessibility; }
    QWidget* exclusionsEditor() const { return m_exclusions; }
    SettingsToggleRow* animationsRow() const { return m_animations; }
    SettingsToggleRow* openingAnimationRow() const { return m_opening; }
    // The rows of the excluded applications, one per identifier in list order.
    QList<QWidget*> exclusionRows() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showPreferences();
    void showExclusions();
    void edit(const std::function<void(DockPreferences&)>& change);
    void chooseApplications();
    void openDesktopSettings();

    DockStore& m_store;
    QWidget* m_body = nullptr;
    SettingsToggleRow* m_autoHide = nullptr;
    SettingsToggleRow* m_indicators = nullptr;
    SettingsToggleRow* m_previews = nullptr;
    QWidget* m_screenRecording = nullptr;
    SettingsToggleRow* m_systemDock = nullptr;
    SettingsToggleRow* m_restore = nullptr;
    SettingsPickerRow* m_overlap = nullptr;
    QWidget* m_paused = nullptr;
    QWidget* m_accessibility = nullptr;
    QWidget* m_exclusionsDivider = nullptr;
    QWidget* m_exclusions = nullptr;
    QVBoxLayout* m_exclusionList = nullptr;
    QStringList m_shownExclusions;
    SettingsToggleRow* m_animations = nullptr;
    SettingsToggleRow* m_opening = nullptr;
};

} // namespace morvick
