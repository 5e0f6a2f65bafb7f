#include "integrations/files/ui/FoldersTile.h"

#include "dock/model/DockStore.h"
#include "integrations/files/FinderFolders.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace morvick {

namespace {

QColor textColour(const DockWidgetView::Face& face, double alpha = 1.0)
{
    QColor colour = face.dark ? QColor(Qt::white) : QColor(Qt::black);
    colour.setAlphaF(float(alpha * (face.dark ? 0.92 : 0.85)));
    return colour;
}

QImage folderIcon(int pixels, const QColor& colour) { return dockCardSymbol(QStringLiteral("folder.fill"), pixels, colour); }

} // namespace

FoldersTile::FoldersTile(QList<Folder> folders, std::function<void(const QUrl&)> open)
    : m_folders(std::move(folders)), m_open(std::move(open))
{
}

QString FoldersTile::displayName(const QUrl& folder)
{
    QString path = QDir::cleanPath(folder.toLocalFile());
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

std::shared_ptr<const DockWidgetView::LiveBody> FoldersTile::make(DockStore& store, const DockApplication& application)
{
    QList<Folder> folders;
    for (const QUrl& url : store.finderFolders(application))
        folders.append({url, displayName(url)});
    QPointer<DockStore> weak(&store);
    return std::make_shared<FoldersTile>(std::move(folders), [weak](const QUrl& url) {
        if (weak)
            weak->openLink(url);
    });
}

bool FoldersTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const FoldersTile*>(&other);
    return tile && tile->m_folders == m_folders;
}

QList<QRectF> FoldersTile::columns(const QRectF& body) const
{
    QList<QRectF> columns;
    if (m_folders.isEmpty())
        return columns;
    const double width = body.width() / double(m_folders.size());
    for (qsizetype i = 0; i < m_folders.size(); ++i)
        columns.append(QRectF(body.left() + width * double(i), body.top(), width, body.height()));
    return columns;
}

void FoldersTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> cells = columns(body);
    const double dpr = std::max(1.0, face.displayScale);
    QFont font = painter.font();
    font.setPixelSize(std::max(9, int(std::lround(body.height() * 0.16))));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF cell = cells[i].adjusted(2, 2, -2, -2);
        const double side = std::min(cell.width(), cell.height() - metrics.height() - 2) * 0.9;
        if (side > 2) {
            const QRectF icon(cell.center().x() - side / 2, cell.top() + (cell.height() - side - metrics.height()) / 2,
                              side, side);
            QImage image = folderIcon(int(std::lround(side * dpr)), face.accent.isValid() ? face.accent : QColor(0x4a, 0x90, 0xe2));
            image.setDevicePixelRatio(dpr);
            painter.drawImage(icon, image);
        }
        painter.setPen(textColour(face));
        const QRectF label(cell.left(), cell.bottom() - metrics.height(), cell.width(), metrics.height());
        painter.drawText(label, Qt::AlignCenter, metrics.elidedText(m_folders[i].name, Qt::ElideMiddle, label.width()));
    }
    painter.restore();
}

void FoldersTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    painter.save();
    const double dpr = std::max(1.0, face.displayScale);
    const double side = std::min(tile.width(), tile.height()) * 0.55;
    const QRectF icon(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side);
    QImage image = folderIcon(int(std::lround(side * dpr)), face.accent.isValid() ? face.accent : QColor(0x4a, 0x90, 0xe2));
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

std::function<void()> FoldersTile::controlAt(const QRectF& body, const DockWidgetView::Face&, const QPointF& point) const
{
    const QList<QRectF> cells = columns(body);
    for (qsizetype i = 0; i < cells.size(); ++i) {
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

QString FoldersTile::toolTipAt(const QRectF& body, const DockWidgetView::Face&, const QPointF& point) const
{
    const QList<QRectF> cells = columns(body);
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells[i].contains(point))
            return QDir::toNativeSeparators(m_folders[i].url.toLocalFile());
    return {};
}

} // namespace morvick
