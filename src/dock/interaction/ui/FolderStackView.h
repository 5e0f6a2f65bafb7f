#pragma once

#include "foundation/FrameClock.h"
#include "integrations/files/FolderContentService.h"
#include "model/DockShortcut.h"
#include "platform/Files.h"

#include <QAction>
#include <QHash>
#include <QImage>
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

class FileThumbnailService;

class Images;
class SerialWorker;
class Workspace;

// A folder pinned in the dock, opened as a stack: the folder's items as a grid
// of thumbnails with names, under a header with the folder's name and a button
// that opens the folder itself. An item opens with a click, can be dragged out
// to wherever a file can be dropped, and has a menu with Open, Quick Look and
// Show in Finder. The listing and the thumbnails come from the view's own
// workers, so no folder, however large or odd its entries, holds up the dock:
// a first page shows as soon as it is sorted, further pages of cells are made
// as the grid is scrolled towards them, and each page's thumbnails fill in as
// they are decoded. Main thread.
class FolderStackView final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        Workspace* workspace = nullptr;
        const Images* images = nullptr;
        FrameClockFactory frameClocks;
        // The shared thumbnail cache the cells' pictures come from; empty: the desktop's.
        QString thumbnailCache = {};
        // Asks the desktop's thumbnailing service for documents and videos
        // when its cache is the cells'; none: the process's own.
        FileThumbnailService* thumbnails = nullptr;
    };

    static constexpr int columns = 4;
    static constexpr int width = 390;
    static constexpr int gridHeightLimit = 340;
    // Cells made at a time: the first page, then one more whenever the grid
    // is scrolled near its end.
    static constexpr int pageSize = 48;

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
    // Cells made so far, and how many of them have their thumbnail.
    int cellCount() const { return int(m_cells.size()); }
    int thumbnailCount() const { return m_thumbnails; }
    // Makes the next page of cells, when there are more items.
    void showMore();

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
    void listed(quint64 generation, Result<QList<FolderContentItem>> items);
    void requestThumbnails(int from, int to);
    QString thumbnailCache() const;
    void showMoreWhenNearTheEnd();

    DockShortcut m_shortcut;
    bool m_animations;
    Dependencies m_deps;
    // The stack's own listing service; its worker goes first.
    Files m_files{Files::Locations{}};
    FolderContentService m_service{m_files};
    std::unique_ptr<SerialWorker> m_worker;
    // Decodes thumbnails, apart from the listing so a page's pictures need
    // not wait for a long sort.
    std::unique_ptr<SerialWorker> m_thumbnailWorker;
    // Theme icons by name, drawn once on the thumbnail worker.
    std::shared_ptr<QHash<QString, QImage>> m_iconCache;
    quint64 m_generation = 0;
    quint64 m_listedGeneration = 0; // of the items shown
    int m_thumbnails = 0;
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
