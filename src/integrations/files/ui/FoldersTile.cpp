/*
 * Draws a file manager's folders as equal columns, each an icon over a name, and turns clicks and
 * accessibility actions into opening them. The tile is built by make, which takes the list from
 * the store, looks up names and icons through a small process-wide table and adds an opening
 * callback; its contents stay fixed afterwards. Painting, clicks and tooltips share columns, so
 * what is drawn and what reacts line up as long as they get the same body and face. The table has
 * no lock and belongs to the main thread.
 */
#include "integrations/files/ui/FoldersTile.h"

#include "dock/model/DockStore.h"
#include "integrations/files/FinderFolders.h"
#include "platform/Images.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QHash>
#include <QPointer>

namespace morvick {

namespace {

QImage folderSymbol(int pixels, const QColor& colour) { return dockCardSymbol(QStringLiteral("folder.fill"), pixels, colour); }

QColor accentOf(const DockWidgetView::Face& face) { return face.accent.isValid() ? face.accent : QColor(0x4a, 0x90, 0xe2); }

// The process-wide table behind FoldersTile::entry.
QHash<QString, FoldersTile::Entry>& folderEntries()
{
    static QHash<QString, FoldersTile::Entry> entries;
    return entries;
}

} // namespace

// An empty open is allowed: the actions and click handlers test it before calling it.
FoldersTile::FoldersTile(QList<Folder> folders, std::function<void(const QUrl&)> open)
    : m_folders(std::move(folders)), m_open(std::move(open))
{
}

QString FoldersTile::displayName(const QUrl& folder)
{
    // Cleaning drops a trailing slash, which would leave fileName empty: "/srv/music/" gives
    // "music". For the root fileName is still empty, so the path "/" itself is returned.
    QString path = QDir::cleanPath(folder.toLocalFile());
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Returns a copy, so a later clear cannot take the entry from its caller. The key is the cleaned
// path alone; images and home matter just when the path is not in the table.
FoldersTile::Entry FoldersTile::entry(const QUrl& folder, const Images& images, const QString& home)
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    QHash<QString, Entry>& entries = folderEntries();
    if (const auto found = entries.constFind(path); found != entries.cend())
        return *found;
    // A folder renamed or given a new icon shows it once the table is emptied.
    if (entries.size() >= entryCacheLimit)
        entries.clear();
    Entry made;
    made.name = displayName(folder);
    // The first candidate name that yields a picture wins. If none does, the null icon is stored
    // too, so the theme is not searched again while the entry lasts, and paintBody draws the
    // symbol instead.
    for (const QString& name : folderIconNames(path, home, userConfigFolder(home))) {
        made.icon = images.themeIcon(name, QSize(entryIconPixels, entryIconPixels));
        if (!made.icon.isNull())
            break;
    }
    entries.insert(path, made);
    return made;
}

int FoldersTile::entryCacheSize() { return int(folderEntries().size()); }

std::shared_ptr<const DockWidgetView::LiveBody> FoldersTile::make(DockStore& store, const DockApplication& application)
{
    QList<Folder> folders;
    const QString home = store.homeFolder();
    for (const QUrl& url : store.finderFolders(application)) {
        // This is the loop's own copy, so moving its name and icon out leaves the table intact.
        Entry shown = entry(url, store.images(), home);
        folders.append({url, std::move(shown.name), std::move(shown.icon)});
    }
    // The tile is shared and may outlive the store; the weak pointer makes a click after that do
    // nothing.
    QPointer<DockStore> weak(&store);
    return std::make_shared<FoldersTile>(std::move(folders), [weak](const QUrl& url) {
        if (weak)
            weak->openLink(url);
    });
}

bool FoldersTile::sameAs(const LiveBody& other) const
{
    // The callback takes no part, as std::function values cannot be compared. Order counts: the
    // same folders rearranged make a different tile.
    const auto* tile = dynamic_cast<const FoldersTile*>(&other);
    return tile && tile->m_folders == m_folders;
}

QList<QRectF> FoldersTile::columns(const QRectF& body, const DockWidgetView::Face& face) const
{
    QList<QRectF> columns;
    // Has to come before the division by the count below.
    if (m_folders.isEmpty())
        return columns;
    const double spacing = DockWidgetView::metrics(face).scaled(6);
    const double count = double(m_folders.size());
    // Three folders in a body 300 wide with a spacing of 6 get (300 - 12) / 3 = 96 each, starting
    // 0, 102 and 204 from its left edge. A body narrower than its gaps gives width 0, not a
    // negative one.
    const double width = std::max(0.0, (body.width() - spacing * (count - 1)) / count);
    for (qsizetype i = 0; i < m_folders.size(); ++i)
        columns.append(QRectF(body.left() + (width + spacing) * double(i), body.top(), width, body.height()));
    return columns;
}

void FoldersTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const double dpr = std::max(1.0, face.displayScale);
    const QFont font = DockWidgetFont{8, QFont::Medium}.font(m);
    const double textHeight = QFontMetricsF(font).height();
    const double gap = m.scaled(3);
    const QList<QRectF> cells = columns(body, face);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF& cell = cells[i];
        const Folder& folder = m_folders[i];
        // In a cell 96 by 60 with text 10 high and a gap of 3, side is min(34, 96, 47) = 34. Icon,
        // gap and name together are 47 high, so they start 6.5 below the cell's top and the name
        // starts at 43.5.
        const double side = std::min({m.scaled(34), cell.width(), cell.height() - textHeight - gap});
        const double top = cell.center().y() - (side + gap + textHeight) / 2;
        // In a very low cell side can reach zero or less; the icon is then left out and the name
        // still drawn.
        if (side > 2) {
            const QRectF square(cell.center().x() - side / 2, top, side, side);
            if (!folder.icon.isNull()) {
                // Keeps the icon's proportions: one of 128 by 64 in a square of 34 is drawn 34 by
                // 17, centred.
                const QSizeF fitted = QSizeF(folder.icon.size()).scaled(square.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(square.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted),
                                  folder.icon);
            } else {
                // Rendered in device pixels to stay sharp: a side of 34 at scale 2 asks for 68
                // pixels.
                QImage image = folderSymbol(int(std::lround(side * dpr)), accentOf(face));
                image.setDevicePixelRatio(dpr);
                painter.drawImage(square, image);
            }
        }
        // One line, shrinking to 0.85 of its size before it is cut.
        const QRectF label(cell.left(), top + side + gap, cell.width(), textHeight);
        QFont shown = font;
        // A name 100 wide in a label of 96 shrinks to 0.96 and fits; one 120 wide would need 0.8,
        // stops at 0.85 and is elided.
        const double natural = QFontMetricsF(font).horizontalAdvance(folder.name);
        if (natural > label.width() && natural > 0)
            shown.setPointSizeF(font.pointSizeF() * std::max(0.85, label.width() / natural));
        painter.setFont(shown);
        painter.setPen(DockWidgetView::secondaryText(face.dark));
        painter.drawText(label, Qt::AlignCenter,
                         QFontMetricsF(shown).elidedText(folder.name, Qt::ElideRight, label.width()));
    }
    painter.restore();
}

void FoldersTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    painter.save();
    const double dpr = std::max(1.0, face.displayScale);
    // The symbol stands for the tile as a whole, whatever its folders: in a 40 by 40 tile it is 22
    // wide, centred.
    const double side = std::min(tile.width(), tile.height()) * 0.55;
    const QRectF icon(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side);
    QImage image = folderSymbol(int(std::lround(side * dpr)), accentOf(face));
    image.setDevicePixelRatio(dpr);
    painter.drawImage(icon, image);
    painter.restore();
}

QString FoldersTile::accessibilityValue() const
{
    QStringList names;
    for (const Folder& folder : m_folders)
        names.append(folder.name);
    return names.join(QStringLiteral(", "));
}

QList<DockWidgetView::LiveBody::Action> FoldersTile::actions() const
{
    QList<Action> actions;
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        const Folder folder = m_folders[i];
        // The action copies the callback and the URL, so it works without this tile. Its
        // identifier is the position: open-folder-0 is whichever folder comes first.
        auto open = m_open;
        actions.append({QStringLiteral("open-folder-%1").arg(i),
                        QCoreApplication::translate("FoldersTile", "Open %1").arg(folder.name),
                        [open, url = folder.url] {
                            if (open)
                                open(url);
                        }});
    }
    return actions;
}

std::function<void()> FoldersTile::controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                             const QPointF& point) const
{
    const QList<QRectF> cells = columns(body, face);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // A point in the gap between two columns matches none and ends in the empty function,
        // meaning no control there.
        if (cells[i].contains(point)) {
            auto open = m_open;
            return [open, url = m_folders[i].url] {
                if (open)
                    open(url);
            };
        }
    }
    return {};
}

QString FoldersTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // Gives the whole name, which the painted label may have cut, or an empty string between
    // columns.
    const QList<QRectF> cells = columns(body, face);
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells[i].contains(point))
            return m_folders[i].name;
    return {};
}

} // namespace morvick
