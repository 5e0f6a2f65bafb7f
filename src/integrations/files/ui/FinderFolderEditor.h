#pragma once

#include "model/DockApplication.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockStore;

// The folders of a file manager's folders tile, edited in place: one row per
// folder (its icon, its name with the full path as tooltip, and Move Up, Move
// Down and Remove Folder), then "Add Folder…" (several folders at once, from
// a folder dialog whose side bar holds the user folders and the file
// manager's bookmarks) and "Restore Defaults", and the limit's note. It holds
// no list of its own: every action reads the store's list and writes the new
// one back through it, and the rows follow the store. Main thread.
class FinderFolderEditor final : public QWidget {
    Q_OBJECT
public:
    FinderFolderEditor(DockStore& store, DockApplication application, QWidget* parent = nullptr);

    // What the controls do.
    void moveFolder(int index, int offset);
    void removeFolder(int index);
    void restoreDefaults();
    // Appends the chosen folders in their order; the store drops those it
    // already lists and those beyond the limit.
    void addFolders(const QList<QUrl>& folders);
    // Opens the folder dialog (not waiting for it); its choice is added.
    void chooseFolders();
    // The dialog chooseFolders shows, while it shows.
    QFileDialog* folderDialog() const { return m_dialog; }

    // The controls, for tests and assistive tools.
    QToolButton* rowButton(int row, const QString& title) const;
    QPushButton* addButton() const { return m_add; }
    QPushButton* restoreButton() const { return m_restore; }
    QList<QUrl> shownFolders() const { return m_shown; }

private:
    void rebuild();

    DockStore& m_store;
    DockApplication m_application;
    QList<QUrl> m_shown;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QPushButton* m_add;
    QPushButton* m_restore;
    QPointer<QFileDialog> m_dialog;
};

} // namespace morvick
