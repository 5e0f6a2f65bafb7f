#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <functional>

namespace morvick {

class DockStore;
class Images;
struct DockApplication;

// The folders tile of a file manager: up to six folders side by side, each
// its icon over its name; a click on one opens it.
class FoldersTile final : public DockWidgetView::LiveBody {
public:
    struct Folder {
        QUrl url;
        QString name;
        QImage icon; // null: the plain folder symbol
        bool operator==(const Folder&) const = default;
    };

    FoldersTile(QList<Folder> folders, std::function<void(const QUrl&)> open);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    // The name a folder is shown under: its own, "/" for the root.
    static QString displayName(const QUrl& folder);

    // A folder's icon (its own from the icon theme: the home folder's, the
    // user folders', else the plain folder's) and display name, drawn once
    // per path for every folders tile and editor; the table is emptied when
    // a path beyond its 32 comes. Main thread.
    struct Entry {
        QImage icon;
        QString name;
    };
    static constexpr int entryIconPixels = 128;
    static constexpr int entryCacheLimit = 32;
    static Entry entry(const QUrl& folder, const Images& images, const QString& home);
    static int entryCacheSize();

    const QList<Folder>& folders() const { return m_folders; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                    const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;

    // The column of each folder inside `body`: equal shares of its width,
    // metric 6 apart.
    QList<QRectF> columns(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    QList<Folder> m_folders;
    std::function<void(const QUrl&)> m_open;
};

} // namespace morvick
