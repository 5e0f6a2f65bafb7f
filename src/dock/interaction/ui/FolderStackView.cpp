/*
 * Lists a folder on one worker, decodes its pictures on a second, and lays the results out as a
 * scrolling grid of cells that springs in once. A load bumps the generation counter and queues two
 * listing jobs, whose answers both arrive in listed(), which either rebuilds the grid or keeps the
 * cells already made. Cells are made a page at a time, and each page requests its pictures in
 * batches that are matched to a cell again when they come back. The cells made are at every moment
 * a leading run of the item list, so an index means the same in both. Work that comes back later
 * holds the view through a QPointer and carries the generation it was asked under, so late answers
 * are dropped.
 */
#include "dock/interaction/ui/FolderStackView.h"
#include "foundation/DesktopWords.h"

#include "dock/interaction/ui/DockMenus.h"
#include "foundation/SerialWorker.h"
#include "integrations/files/FileThumbnailService.h"
#include "integrations/files/ui/FileDragSource.h"
#include "platform/Images.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {

namespace {

constexpr int thumbnailSide = 52;
// Picture, gap and room for the name: 87 in total. paintEvent() uses the same 7 and 28 for the
// name's place, so the numbers must change together.
constexpr int cellHeight = 52 + 7 + 28;

// Thumbnails for this many cells travel back together.
constexpr int thumbnailBatch = 12;

// What a cell shows for an item: its thumbnail from the desktop's shared
// thumbnail cache (made and stored there for a picture), else its type's
// icon from the theme (drawn once per name). Only regular files are read.
// Blocking: the thumbnail worker runs it.
QImage stackThumbnail(const FolderContentItem& item, const Images* images, QHash<QString, QImage>& icons,
    const QString& thumbnailCache, bool* isThumbnail = nullptr)
{
    // Theme icons are asked for at 104 by 104 pixels, twice the 52 they are drawn at, which keeps
    // them sharp on a display with a scale of 2. A cached thumbnail comes back in its own size and
    // is fitted when painted.
    const QSize pixels(thumbnailSide * 2, thumbnailSide * 2);
    if (!item.isDirectory) {
        const QString path = NativePath::fromUrl(item.url).toString();
        if (std::optional<QImage> image = FileThumbnailService::sharedThumbnail(path, thumbnailCache)) {
            if (isThumbnail)
                *isThumbnail = true;
            return *std::move(image);
        }
    }
    // With no icon source the result is a null image, and the cell then draws its name alone.
    if (!images)
        return {};
    for (const QString& name : FileThumbnailService::typeIconNames(item.name, item.isDirectory)) {
        // Names are tried in the order given and the first icon that exists wins. A null image is
        // stored too, so a name the theme lacks is looked up once and not again for each file of
        // that type. The hash has no lock: it may be touched only from jobs of the thumbnail
        // worker.
        auto found = icons.constFind(name);
        if (found == icons.cend())
            found = icons.insert(name, images->themeIcon(name, pixels));
        if (!found->isNull())
            return *found;
    }
    return {};
}

// One item of the grid: its thumbnail above its name, springing in with the
// stack, with the file's drag source over it.
class StackCell final : public QWidget {
public:
    // The stack is kept as a plain pointer because the cell lives inside the stack's grid;
    // paintEvent() reads the progress of the animation through it.
    StackCell(const FolderContentItem& item, const FolderStackView* stack, QWidget* parent)
        : QWidget(parent), m_name(item.name), m_stack(stack)
    {
        setFixedHeight(cellHeight);
        setAccessibleName(item.name);
    }

    FileDragSource* source = nullptr;
    bool hasThumbnail() const { return m_hasThumbnail; }
    // Called with a thumbnail, a type icon or even a null image; each counts as the cell having
    // its picture. The drag source gets the same image, and quickLook() reads it back from there.
    void setThumbnail(const QImage& image)
    {
        m_hasThumbnail = true;
        m_image = image;
        if (source)
            source->image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double appear = m_stack->appearance();
        // Scaled from 0.65 about the bottom centre, faded in.
        const double scale = 0.65 + 0.35 * appear;
        // The spring can run past 1, which is fine for the scale but not for an opacity. At 1.1
        // the scale is 0.65 + 0.385 = 1.035 while the opacity stays at 1.
        painter.setOpacity(std::clamp(appear, 0.0, 1.0));
        painter.translate(width() / 2.0, height());
        painter.scale(scale, scale);
        painter.translate(-width() / 2.0, -height());
        const QRectF icon((width() - thumbnailSide) / 2.0, 0, thumbnailSide, thumbnailSide);
        if (!m_image.isNull()) {
            // Fits the image into the 52 by 52 square and centres it there: 200 by 100 becomes 52
            // by 26, starting 13 below the top. Images smaller than the square are enlarged.
            const QSizeF fitted = QSizeF(m_image.size()).scaled(icon.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(icon.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), m_image);
        }
        QFont font = this->font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRectF name(0, thumbnailSide + 7, width(), 28);
        const QFontMetricsF metrics(font);
        // The name may wrap onto two lines, so it is shortened to twice the cell's width. One
        // average character is taken off because wrapping rarely fills the first line: with a
        // width of 78 and an average of 6, the text may be 150 wide.
        painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         metrics.elidedText(m_name, Qt::ElideRight, name.width() * 2 - metrics.averageCharWidth()));
    }

private:
    QString m_name;
    QImage m_image;
    const FolderStackView* m_stack;
    bool m_hasThumbnail = false;
};

} // namespace

// Builds the four body pages at once and shows the loading one, since m_loading starts out true.
// No disk is read here: the first listing is queued and starts from the event loop after
// construction.
FolderStackView::FolderStackView(DockShortcut shortcut, bool animationsEnabled, Dependencies dependencies,
                                 QWidget* parent)
    : QWidget(parent), m_shortcut(std::move(shortcut)), m_animations(animationsEnabled),
      m_deps(std::move(dependencies)),
      m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.folder-stack"))),
      m_thumbnailWorker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.folder-stack-thumbnails"))),
      m_iconCache(std::make_shared<QHash<QString, QImage>>())
{
    // Inside this class the name means the constant 390, which hides QWidget::width().
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* name = new QLabel(m_shortcut.name, this);
    QFont headline = name->font();
    headline.setBold(true);
    headline.setPixelSize(15);
    name->setFont(headline);
    header->addWidget(name);
    header->addStretch(1);
    auto* openButton = new QPushButton(desktopText("morvick::FolderStackView", QT_TRANSLATE_NOOP("morvick::FolderStackView", "Open in Finder"),
                                                  QT_TRANSLATE_NOOP("morvick::FolderStackView", "Open in File Manager")), this);
    openButton->setFlat(true);
    openButton->setFocusPolicy(Qt::NoFocus);
    QFont caption = openButton->font();
    caption.setPixelSize(11);
    openButton->setFont(caption);
    connect(openButton, &QPushButton::clicked, this, [this] { openFolder(); });
    header->addWidget(openButton);
    layout->addLayout(header);

    m_body = new QStackedWidget(this);
    auto* progress = new QProgressBar(m_body);
    // An empty range turns the bar into a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    auto* progressFrame = new QWidget(m_body);
    auto* progressLayout = new QVBoxLayout(progressFrame);
    progressLayout->addStretch(1);
    progressLayout->addWidget(progress);
    progressLayout->addStretch(1);
    progressFrame->setFixedHeight(120);
    m_errorLabel = new QLabel(m_body);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFixedHeight(120);
    m_errorLabel->setEnabled(false); // the secondary style
    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget(m_scroll);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 8, 0, 0);
    m_gridLayout->setHorizontalSpacing(12);
    m_gridLayout->setVerticalSpacing(18);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setWidget(m_grid);
    // Two signals are needed. Scrolling changes the value, but when the layout first gives the bar
    // a range, or new cells extend it, the value can stay the same and only the range signal
    // fires.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showMoreWhenNearTheEnd(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { showMoreWhenNearTheEnd(); });
    auto* empty = new QLabel(tr("This folder is empty"), m_body);
    empty->setAlignment(Qt::AlignCenter);
    empty->setFixedHeight(120);
    empty->setEnabled(false);
    // The order of these four calls sets the page indexes 0 to 3 that showBody() selects by
    // number.
    m_body->addWidget(progressFrame); // loading
    m_body->addWidget(m_errorLabel);  // error
    m_body->addWidget(m_scroll);      // grid
    m_body->addWidget(empty);         // empty
    layout->addWidget(m_body);

    FrameClockFactory clocks = m_deps.frameClocks ? m_deps.frameClocks : FrameClockFactory(&makeTimerFrameClock);
    m_clock = clocks();
    // The first frame's timestamp becomes the zero of the animation, so the clock's own origin
    // does not matter.
    connect(m_clock.get(), &FrameClock::frame, this, [this](double timestamp) {
        if (!m_appearStart)
            m_appearStart = timestamp;
        // A spring of response 0.34 s and damping 0.84.
        const double t = timestamp - *m_appearStart;
        m_appear = DockTileAnimations::spring(t, 0.34, 0.84);
        // A spring approaches 1 without landing on it exactly, so after one second the value is
        // set to 1 and the clock stops. The cells still get the update below, which draws them at
        // rest.
        if (t > 1.0) {
            m_appear = 1;
            m_clock->stop();
        }
        for (QWidget* cell : std::as_const(m_cells))
            cell->update();
    });

    showBody();
    // The first load, then the cells spring in.
    QPointer<FolderStackView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->load();
    }, Qt::QueuedConnection);
}

// The preview is a window without a parent, so Qt does not delete it along with the stack.
FolderStackView::~FolderStackView()
{
    if (m_preview)
        m_preview->deleteLater();
}

// The order decides what wins: an error hides items that are still kept from an earlier listing.
// m_loading is cleared by the first answer and not set again, which is why a reload never returns
// to the loading page.
QString FolderStackView::bodyState() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (m_error)
        return QStringLiteral("error");
    return m_items.isEmpty() ? QStringLiteral("empty") : QStringLiteral("grid");
}

// Null also for an item that exists but whose page of cells has not been made yet.
QWidget* FolderStackView::cell(int index) const { return index >= 0 && index < m_cells.size() ? m_cells[index] : nullptr; }

void FolderStackView::showBody()
{
    const QString state = bodyState();
    if (state == QLatin1String("loading"))
        m_body->setCurrentIndex(0);
    else if (state == QLatin1String("error")) {
        m_errorLabel->setText(*m_error);
        m_body->setCurrentIndex(1);
    } else if (state == QLatin1String("grid")) {
        m_body->setCurrentIndex(2);
        // The grid's height, at most 340 points, then it scrolls.
        const int rows = int((m_items.size() + columns - 1) / columns);
        const int height = 8 + rows * cellHeight + std::max(rows - 1, 0) * 18;
        m_scroll->setFixedHeight(std::min(height, gridHeightLimit));
    } else {
        m_body->setCurrentIndex(3);
    }
    // A stacked widget otherwise asks for the height of its tallest page, so the height is pinned
    // to the page showing. The other three pages are 120 high.
    m_body->setFixedHeight(m_body->currentWidget()->sizeHint().height() > 0 && state == QLatin1String("grid")
                               ? m_scroll->height()
                               : 120);
    adjustSize();
}

// Starts again from the first page. The old cells leave the list at once but are destroyed from
// the event loop, so one whose own handler is still running is not deleted under it.
void FolderStackView::rebuildGrid()
{
    for (QWidget* cell : std::as_const(m_cells))
        cell->deleteLater();
    m_cells.clear();
    m_thumbnails = 0;
    for (int column = 0; column < columns; ++column)
        m_gridLayout->setColumnStretch(column, 1);
    showMore();
}

// Continues where the cells made so far end. With 60 items the first call makes 0 to 47 and asks
// for four batches of pictures, the second makes 48 to 59 and asks for one, and a third finds
// nothing to do.
void FolderStackView::showMore()
{
    const int from = int(m_cells.size());
    const int to = int(std::min<qsizetype>(from + pageSize, m_items.size()));
    for (int i = from; i < to; ++i) {
        // A copy, because the callbacks below keep it: a reload replaces m_items, yet this cell
        // must go on opening the item it shows.
        const FolderContentItem item = m_items[i];
        auto* cell = new StackCell(item, this, m_grid);
        auto* source = new FileDragSource(item.url, cell);
        cell->source = source;
        source->setGeometry(0, 0, 80, cellHeight);
        QPointer<FolderStackView> self(this);
        source->open = [self, item] {
            if (self)
                self->open(item);
        };
        source->draggingChanged = [self](bool dragging) {
            if (self && self->draggingChanged)
                self->draggingChanged(dragging);
        };
        // A drag that moved something: list again.
        source->ended = [self] {
            // Queued, so the reload begins after the drag source's own handler has returned.
            if (self)
                QMetaObject::invokeMethod(self, [self] {
                    if (self)
                        self->load();
                }, Qt::QueuedConnection);
        };
        source->menu = [self, item]() -> QMenu* { return self ? self->itemMenu(item) : nullptr; };
        source->present = &popUpDockMenu;
        cell->installEventFilter(this);
        m_gridLayout->addWidget(cell, i / columns, i % columns);
        m_cells.append(cell);
        // The drag source covers the whole cell.
        source->resize(cell->size());
        source->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        source->show();
    }
    for (int start = from; start < to; start += thumbnailBatch)
        requestThumbnails(start, std::min(start + thumbnailBatch, to));
}

void FolderStackView::showMoreWhenNearTheEnd()
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Not laid out yet, or everything made: nothing to add.
    if (bar->maximum() <= 0 || m_cells.size() >= m_items.size())
        return;
    // Adds a page once less than two cell heights, 174 points, remain below. A page of 48 cells is
    // 12 rows or 1250 points high; in a 340 point area the bar ends at 910, so the next page is
    // made once the value passes 736.
    if (bar->maximum() - bar->value() < 2 * cellHeight)
        showMore();
}

QString FolderStackView::thumbnailCache() const
{
    return m_deps.thumbnailCache.isEmpty() ? FileThumbnailService::shared().cacheFolder() : m_deps.thumbnailCache;
}

// Asks the thumbnail worker for the pictures of items `from` up to but not including `to`. The job
// gets copies of what it needs and does not touch the view. The images pointer is used on the
// worker as it is, so its object must stay alive while jobs run.
void FolderStackView::requestThumbnails(int from, int to)
{
    const QList<FolderContentItem> batch = m_items.mid(from, to - from);
    const Images* images = m_deps.images;
    const QString cache = thumbnailCache();
    std::shared_ptr<QHash<QString, QImage>> icons = m_iconCache;
    const quint64 generation = m_generation;
    QPointer<FolderStackView> self(this);
    struct Picture {
        QImage image;
        bool isThumbnail = false; // else the type's icon
    };
    m_thumbnailWorker->run<QList<Picture>>(
        this,
        [batch, images, icons, cache] {
            QList<Picture> pictures;
            pictures.reserve(batch.size());
            for (const FolderContentItem& item : batch) {
                Picture picture;
                picture.image = stackThumbnail(item, images, *icons, cache, &picture.isThumbnail);
                pictures.append(std::move(picture));
            }
            return pictures;
        },
        [self, generation, from, batch](QList<Picture> pictures) {
            // A reload raises the generation when it starts, so batches asked for before it are
            // dropped whole.
            if (!self || generation != self->m_generation)
                return;
            // The cell may belong to another item since: a later batch fills it.
            const auto cellOf = [self, generation](int index, const FolderContentItem& item) -> StackCell* {
                // The generation alone does not settle it: scrolling during a reload asks for
                // pictures of the old items under the new number. Comparing the item at that index
                // keeps such a picture off another file's cell. An index past the end yields a
                // default item from value().
                if (!self || generation != self->m_generation || index >= self->m_cells.size()
                    || self->m_items.value(index) != item)
                    return nullptr;
                // The cast holds because showMore() is the one place that adds to m_cells, and it
                // adds StackCells.
                return static_cast<StackCell*>(self->m_cells[index]);
            };
            for (int i = 0; i < pictures.size(); ++i) {
                StackCell* cell = cellOf(from + i, batch[i]);
                if (!cell)
                    continue;
                // Counts a cell once, at its first picture; a better one arriving later replaces
                // the image without counting again.
                if (!cell->hasThumbnail())
                    ++self->m_thumbnails;
                cell->setThumbnail(pictures[i].image);
                // A document or video the cache has nothing of yet: the
                // desktop's thumbnailing service may draw it.
                if (!pictures[i].isThumbnail && !batch[i].isDirectory && self->m_deps.thumbnailCache.isEmpty())
                    FileThumbnailService::shared().madeThumbnail(
                        batch[i].url, self, [cellOf, index = from + i, item = batch[i]](std::optional<QImage> made) {
                            // The answer may come after a reload, so the cell is looked up afresh.
                            // Without a picture the type icon stays.
                            if (StackCell* later = made ? cellOf(index, item) : nullptr)
                                later->setThumbnail(*made);
                        });
            }
        });
}

// Runs two jobs in order on the listing worker. With 200 items the first job returns the 48 that
// sort first, and the second sorts the full 200 and returns them with those 48 still leading, so
// listed() can compare the two. Raising the generation first makes the answers of an earlier load
// stale.
void FolderStackView::load()
{
    const quint64 generation = ++m_generation;
    const QUrl folder = m_shortcut.url;
    // Points into the view. m_worker is declared after m_service and so is destroyed before it;
    // that order must be kept.
    const FolderContentService* service = &m_service;
    // What sorts after the first page, handed from the first job to the second.
    auto rest = std::make_shared<QList<FolderContentItem>>();
    QPointer<FolderStackView> self(this);
    m_worker->run<Result<QList<FolderContentItem>>>(
        this,
        [service, folder, rest] {
            auto items = service->unsortedContents(folder);
            // A failure or a folder of at most 48 items is finished here, and `rest` stays empty.
            if (!items || items->size() <= pageSize) {
                if (items)
                    FolderContentService::sortByName(*items);
                return items;
            }
            // The first page is picked out before the whole folder is sorted.
            *rest = std::move(*items);
            // Needs at least 48 elements, which the check above guarantees. Beyond the first 48
            // the order is left open until the second job.
            std::partial_sort(rest->begin(), rest->begin() + pageSize, rest->end(), &FolderContentService::sortsBefore);
            return Result<QList<FolderContentItem>>(rest->mid(0, pageSize));
        },
        [self, generation](Result<QList<FolderContentItem>> items) {
            if (self)
                self->listed(generation, std::move(items));
        });
    m_worker->run<QList<FolderContentItem>>(
        this,
        [rest] {
            FolderContentService::sortByName(*rest);
            return std::exchange(*rest, {});
        },
        [self, generation](QList<FolderContentItem> items) {
            // An empty list means the first job has already delivered everything or has failed.
            // Passing it on would replace a small folder's items, or its error, with an empty
            // listing.
            if (self && !items.isEmpty())
                self->listed(generation, std::move(items));
        });
}

// Takes either answer of a load. One from an earlier load is ignored, so a slow listing cannot
// overwrite a newer one.
void FolderStackView::listed(quint64 generation, Result<QList<FolderContentItem>> listed)
{
    if (generation != m_generation)
        return;
    if (listed) {
        // The rest of a listing whose first page shows: those cells stay.
        const qsizetype shown = m_cells.size();
        // True for the second answer of a load when its start equals what the cells show. The
        // first answer of a reload carries a new generation and so rebuilds the grid even if the
        // list is the same, which also fetches the pictures again. The comparison must come before
        // m_items is replaced.
        const bool samePage = !m_loading && shown > 0 && m_listedGeneration == generation
            && listed->mid(0, shown) == m_items.mid(0, shown);
        m_items = std::move(*listed);
        m_error.reset();
        m_listedGeneration = generation;
        // When the cells stay, the user may already be at the end of the first page. No scroll
        // signal would follow then, so the check is made here directly.
        if (!samePage)
            rebuildGrid();
        else
            showMoreWhenNearTheEnd();
    } else {
        // The old items stay, the error shows in their place.
        m_error = listed.error().message;
    }
    m_loading = false;
    showBody();
    appear();
}

// Plays once in the life of the view, on the first answer, even if that is an error. Cells made
// after it has finished are drawn at full size straight away. Without animations the progress goes
// directly to 1.
void FolderStackView::appear()
{
    if (m_started)
        return;
    m_started = true;
    m_visible = true;
    if (m_animations && m_clock) {
        m_appear = 0;
        m_clock->start();
    } else {
        m_appear = 1;
    }
    for (QWidget* cell : std::as_const(m_cells))
        cell->update();
}

void FolderStackView::contentsChanged(const QUrl& folder)
{
    // The trailing slash is left out of the comparison, so a folder written as "/a/b/" matches
    // "/a/b". An empty address never causes a reload.
    if (folder.isEmpty() || folder.adjusted(QUrl::StripTrailingSlash) != m_shortcut.url.adjusted(QUrl::StripTrailingSlash))
        return;
    QPointer<FolderStackView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->load();
    }, Qt::QueuedConnection);
}

// prepareOpen runs before the item is handed over and dismiss runs last, after which nothing here
// uses the view again. Both still run when there is no workspace. reveal() and openFolder() keep
// the same order.
void FolderStackView::open(const FolderContentItem& item)
{
    if (prepareOpen)
        prepareOpen();
    if (m_deps.workspace)
        m_deps.workspace->openURLs({item.url}, QString(), OpenConfiguration{}, m_deps.workspace, [](const auto&) {});
    if (dismiss)
        dismiss();
}

void FolderStackView::quickLook(const FolderContentItem& item)
{
    m_previewURL = item.url;
    if (m_preview)
        m_preview->deleteLater();
    // A plain preview: the picture of an image, the icon of anything else.
    auto* preview = new QLabel(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    // The window has no parent, so closing it also frees it. The pointers kept to it are QPointers
    // and turn null by themselves.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(item.name);
    preview->setAlignment(Qt::AlignCenter);
    preview->setMinimumSize(240, 200);
    // The thumbnail at once, the picture itself once the worker has read it.
    const qsizetype index = m_items.indexOf(item);
    // An item whose cell is not made yet, or has no picture yet, opens with an empty label until
    // the worker answers.
    if (index >= 0 && index < m_cells.size()) {
        if (const FileDragSource* source = static_cast<StackCell*>(m_cells[index])->source; source && !source->image.isNull())
            preview->setPixmap(QPixmap::fromImage(
                source->image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QPointer<QLabel> shown(preview);
    const Images* images = m_deps.images;
    const QString cache = thumbnailCache();
    std::shared_ptr<QHash<QString, QImage>> icons = m_iconCache;
    // Runs on the thumbnail worker because the fallback uses the icon hash, which belongs to that
    // thread. It therefore waits behind picture batches queued earlier.
    m_thumbnailWorker->run<QImage>(
        this,
        [item, images, icons, cache] {
            QImage image;
            if (!item.isDirectory)
                image = Images::decodePictureFile(NativePath::fromUrl(item.url), QSize(900, 700));
            // Directories skip the decoding, and files that are not readable as a picture come
            // back null; both fall back to what the grid shows, fitted into 256 by 256.
            if (image.isNull())
                image = stackThumbnail(item, images, *icons, cache).scaled(256, 256, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation);
            return image;
        },
        [shown](QImage image) {
            // The preview may have been closed in the meantime. A null result leaves the picture
            // set at the start in place.
            if (shown && !image.isNull())
                shown->setPixmap(QPixmap::fromImage(image));
        });
    QPointer<FolderStackView> self(this);
    connect(preview, &QObject::destroyed, this, [self] {
        if (self)
            self->m_previewURL.reset();
    });
    m_preview = preview;
    preview->show();
}

void FolderStackView::reveal(const FolderContentItem& item)
{
    if (prepareOpen)
        prepareOpen();
    if (m_deps.workspace)
        (void)m_deps.workspace->activateFileViewerSelecting({item.url.toLocalFile()});
    if (dismiss)
        dismiss();
}

void FolderStackView::openFolder()
{
    if (prepareOpen)
        prepareOpen();
    if (m_deps.workspace)
        m_deps.workspace->openURLs({m_shortcut.url}, QString(), OpenConfiguration{}, m_deps.workspace,
                                   [](const auto&) {});
    if (dismiss)
        dismiss();
}

// The menu has no parent, so whoever receives it has to delete it; its entries are its children
// and go with it. The entries hold their own copy of the item and do nothing once the stack is
// gone.
QMenu* FolderStackView::itemMenu(const FolderContentItem& item)
{
    auto* menu = new QMenu;
    QPointer<FolderStackView> self(this);
    // Titles arrive untranslated and are looked up here. QT_TRANSLATE_NOOP merely marks them for
    // extraction, so its context must stay equal to the "FileMenu" used in this lookup.
    auto add = [menu](const char* title, std::function<void()> run) {
        menu->addAction(new ActionMenuItem(QCoreApplication::translate("FileMenu", title), std::move(run), menu));
    };
    add(QT_TRANSLATE_NOOP("FileMenu", "Open"), [self, item] {
        if (self)
            self->open(item);
    });
    add(QT_TRANSLATE_NOOP("FileMenu", "Quick Look"), [self, item] {
        if (self)
            self->quickLook(item);
    });
    add(forDesktop(QT_TRANSLATE_NOOP("FileMenu", "Show in Finder"), QT_TRANSLATE_NOOP("FileMenu", "Show in File Manager")),
        [self, item] {
        if (self)
            self->reveal(item);
    });
    return menu;
}

// Goes through the whole listing in its sorted order, including items whose cells have not been
// made.
QList<QUrl> FolderStackView::previewItems() const
{
    QList<QUrl> urls;
    for (const FolderContentItem& item : m_items)
        if (!item.isDirectory)
            urls.append(item.url);
    return urls;
}

} // namespace morvick
