#pragma once

#include "settings/ui/SettingsLivePage.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <functional>

class QLineEdit;
class QPushButton;

namespace morvick {

class DockStore;
class SettingsToggleRow;

// What the dock holds: whether running and recent applications show, the
// pinned applications, the pinned files and folders, and the app folders with
// their names and members. Changes go through the store, and the dock
// follows at once.
class ApplicationsSettingsPage final : public SettingsLivePage {
    Q_OBJECT
public:
    enum class ImportKind { applications, folders, files };
    static constexpr int mostAppFolders = 12;

    explicit ApplicationsSettingsPage(DockStore& store, QWidget* parent = nullptr);

    // Asks the user for files of a kind; tests answer instead of a dialog.
    std::function<QList<QUrl>(ImportKind kind)> chooseFiles;
    // Chosen items: applications are pinned, everything else becomes a
    // shortcut, whichever button asked.
    void finishImport(const QList<QUrl>& urls);
    void createFolder();

    SettingsToggleRow* runningRow() const { return m_running; }
    SettingsToggleRow* recentRow() const { return m_recent; }
    QPushButton* addClockButton() const { return m_addClock; }
    QPushButton* importButton(ImportKind kind) const { return m_imports.value(int(kind)); }
    QWidget* noPinnedNote() const { return m_noPinned; }
    // The remove buttons of the pinned applications and of the shortcuts, in order.
    const QList<QPushButton*>& pinnedRemoveButtons() const { return m_pinnedRemove; }
    const QList<QPushButton*>& shortcutRemoveButtons() const { return m_shortcutRemove; }
    QPushButton* newFolderButton() const { return m_newFolder; }
    // One folder's controls.
    QLineEdit* folderNameField(const QString& folderID) const;
    QPushButton* folderButton(const QString& folderID, const QString& name) const;
    QWidget* removalConfirmation(const QString& folderID) const;

protected:
    void build(SettingsPage& page) override;
    QString shape() const override;
    void showValues() override;

private:
    QWidget* folderEditor(const struct DockAppFolder& folder);
    void beginImport(ImportKind kind);
    void commitName(const QString& folderID, QLineEdit* field);
    void requestRemoval(const QString& folderID);

    DockStore& m_store;
    QSet<QString> m_confirming;
    SettingsToggleRow* m_running = nullptr;
    SettingsToggleRow* m_recent = nullptr;
    QPushButton* m_addClock = nullptr;
    QHash<int, QPushButton*> m_imports;
    QWidget* m_noPinned = nullptr;
    QList<QPushButton*> m_pinnedRemove;
    QList<QPushButton*> m_shortcutRemove;
    QPushButton* m_newFolder = nullptr;
    QHash<QString, QWidget*> m_folderEditors;
};

} // namespace morvick
