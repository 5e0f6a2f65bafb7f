#pragma once

#include "dock/model/DockShortcut.h"
#include "foundation/FrameClock.h"
#include "integrations/files/FolderContentService.h"
#include "platform/Files.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QGridLayout;

namespace morvick {

class Images;
class SerialWorker;
class Workspace;

// A folder pinned in the dock, opened as a stack: the folder's items as a grid
// of thumbnails with names, under a header with the folder's name and a button
// that opens the folder itself. An item opens with a click, can be dragged out
// to wherever a file can be dropped, and has a menu with Open, Quick Look and
// Show in Finder. The listing runs on the view's own worker; a folder on a
// local disk is listed at once. Main thread.
class FolderStackView final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        Workspace* workspace = nullptr;
        const Images* images = nullptr;
        FrameClockFactory frameClocks;
    };

    static constexpr int columns = 4;
    static constexpr int width = 390;
    static constexpr int gridHeightLimit = 340;

    FolderStackView(DockShortcut shortcut, bool animationsEnabled, Dependencies dependencies,
                    QWidget* parent = nullptr);
    FolderStackView() = delete;
    ~FolderStackView() override;

    // Before the stack opens or reveals something.
    std::function<void()> prepareOpen;
    // A drag of an item out of the stack started (true) or ended (false).
    std::function<void(bool)> draggingChanged;
    // Closes the stack's popover.
    std::function<void()> dismiss;

    // Lists the folder (again); the grid stays while a reload runs.
    void load();
    // Files were moved or copied into `folder`: reloads when it is this one.
    void contentsChanged(const QUrl& folder);

    const QList<FolderContentItem>& items() const { return m_items; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    bool itemsVisible() const { return m_visible; }
    double appearance() const { return m_appear; }
    const std::optional<QUrl>& previewURL() const { return m_previewURL; }
    // What the body shows: "loading", "error", "grid" or "empty".
    QString bodyState() const;
    QScrollArea* gridArea() const { return m_scroll; }
    QWidget* cell(int index) const;

    void open(const FolderContentItem& item);
    void quickLook(const FolderContentItem& item);
    void reveal(const FolderContentItem& item);
    void openFolder();
    // The item's own menu: Open, Quick Look, Show in Finder.
    QMenu* itemMenu(const FolderContentItem& item);
    // The items a preview can page through: the ones that are no folder.
    QList<QUrl> previewItems() const;

private:
    void showBody();
    void rebuildGrid();
    void appear();

    DockShortcut m_shortcut;
    bool m_animations;
    Dependencies m_deps;
    // The stack's own listing service; its worker goes first.
    Files m_files{Files::Locations{}};
    FolderContentService m_service{m_files};
    std::unique_ptr<SerialWorker> m_worker;
    std::unique_ptr<FrameClock> m_clock;
    QList<FolderContentItem> m_items;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_visible = false;
    double m_appear = 0;
    std::optional<double> m_appearStart;
    std::optional<QUrl> m_previewURL;
    QPointer<QWidget> m_preview;
    bool m_started = false;

    QStackedWidget* m_body = nullptr;
    QLabel* m_errorLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<QWidget*> m_cells;
};

} // namespace morvick
