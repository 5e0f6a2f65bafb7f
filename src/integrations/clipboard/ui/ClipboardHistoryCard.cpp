#include "integrations/clipboard/ui/ClipboardHistoryCard.h"

#include "foundation/DesktopWords.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/clipboard/ui/ClipboardDockIcon.h"
#include "integrations/files/FileThumbnailService.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace morvick {

namespace {

constexpr int listHeight = 350;
constexpr int emptyHeight = 190;
constexpr int cardWidth = 400;
constexpr int previewSide = 42;

QToolButton* iconButton(const QString& symbol, double points, int side, const QColor& colour, const QString& label,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(side, side);
    button->setIcon(QIcon(dockCardSymbolPixmap(symbol, points, colour, parent)));
    button->setIconSize(QSize(int(points), int(points)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setProperty("symbol", symbol);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setButtonSymbol(QToolButton* button, const QString& symbol, double points, const QColor& colour,
                     const QString& label)
{
    button->setIcon(QIcon(dockCardSymbolPixmap(symbol, points, colour, button)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setProperty("symbol", symbol);
}

// A thumbnail drawn into the preview's square.
void showPreview(QLabel* label, const std::optional<QImage>& image)
{
    if (!label || !image)
        return;
    const qreal dpr = label->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(image->scaled(QSize(previewSide, previewSide) * dpr, Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    label->setPixmap(pixmap);
}

// One entry: the preview, its title and where it came from; a click pastes.
class HistoryRow final : public QWidget {
public:
    HistoryRow(const ClipboardItem& item, std::function<void()> choose, std::function<void()> togglePin,
               std::function<void()> remove, QWidget* parent)
        : QWidget(parent), m_choose(std::move(choose))
    {
        const DockCardEnvironment environment = DockCardEnvironment::of(parent);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(item.title());
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 10, 6, 10);
        layout->setSpacing(6);
        auto* preview = new QLabel(this);
        preview->setAlignment(Qt::AlignCenter);
        QPointer<QLabel> previewLabel(preview);
        if (item.image) {
            preview->setFixedSize(previewSide, previewSide);
            preview->setProperty("preview", QStringLiteral("image"));
            FileThumbnailService::shared().clipboardThumbnail(
                item.id, *item.image, preview, [previewLabel](std::optional<QImage> image) { showPreview(previewLabel, image); });
        } else if (item.files && !item.files->isEmpty()) {
            preview->setFixedSize(previewSide, previewSide);
            preview->setPixmap(dockCardSymbolPixmap(QStringLiteral("doc"), 30, environment.secondary(), this));
            preview->setProperty("preview", QStringLiteral("file"));
            FileThumbnailService::shared().thumbnail(item.files->first(), preview,
                                                     [previewLabel](std::optional<QImage> image) { showPreview(previewLabel, image); });
        } else {
            preview->setFixedWidth(30);
            preview->setPixmap(dockCardSymbolPixmap(QStringLiteral("text.alignleft"), 14, environment.secondary(), this));
            preview->setProperty("preview", QStringLiteral("text"));
        }
        layout->addWidget(preview);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title = new QLabel(this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(dockCardFont(12));
        // At most two lines of the title.
        const QString shown = item.title().left(400);
        title->setText(title->fontMetrics().elidedText(shown.simplified(), Qt::ElideRight, 2 * 280));
        title->setWordWrap(true);
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(title);
        auto* subtitle = new QLabel(this);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setFont(dockCardFont(10));
        QPalette palette = subtitle->palette();
        palette.setColor(QPalette::WindowText, environment.secondary());
        subtitle->setPalette(palette);
        subtitle->setText(item.source ? *item.source
                                      : QLocale().toString(item.date.toLocalTime(), QLocale::ShortFormat));
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);

        auto* pin = iconButton(item.pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"), 11, 24,
                               item.pinned ? ClipboardDockIcon::gold() : environment.secondary(),
                               item.pinned ? ClipboardHistoryCard::tr("Unpin item") : ClipboardHistoryCard::tr("Pin item"),
                               this);
        connect(pin, &QToolButton::clicked, this, [togglePin = std::move(togglePin)] { togglePin(); });
        layout->addWidget(pin);
        auto* del = iconButton(QStringLiteral("xmark"), 11, 24, environment.secondary(),
                               ClipboardHistoryCard::tr("Delete item"), this);
        connect(del, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
        layout->addWidget(del);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DockCardEnvironment::of(this).wash(underMouse() ? 0.07 : 0.04));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_choose();
    }

private:
    std::function<void()> m_choose;
};

} // namespace

ClipboardHistoryCard::ClipboardHistoryCard(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies))
{
    setFixedWidth(cardWidth);
    setFocusPolicy(Qt::StrongFocus);
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(dockCardSymbolPixmap(QStringLiteral("clipboard"), 14, environment.primary(), this));
    header->addWidget(symbol);
    auto* title = new QLabel(tr("Clipboard History"), this);
    title->setFont(dockCardFont(13, QFont::DemiBold));
    header->addWidget(title);
    m_pausedBadge = new QLabel(tr("Paused"), this);
    m_pausedBadge->setFont(dockCardFont(10, QFont::DemiBold));
    m_pausedBadge->setContentsMargins(7, 3, 7, 3);
    {
        const QColor gold = ClipboardDockIcon::gold();
        m_pausedBadge->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 36); border-radius: 8px;")
                                         .arg(gold.name())
                                         .arg(gold.red())
                                         .arg(gold.green())
                                         .arg(gold.blue()));
    }
    header->addWidget(m_pausedBadge);
    header->addStretch(1);
    m_pauseButton = iconButton(QStringLiteral("pause.fill"), 12, 26, environment.primary(), tr("Pause capture"), this);
    connect(m_pauseButton, &QToolButton::clicked, this,
            [this] { m_deps.history.setPaused(!m_deps.history.paused()); });
    header->addWidget(m_pauseButton);
    m_clearButton = iconButton(QStringLiteral("trash"), 12, 26, environment.primary(), tr("Clear unpinned history"), this);
    connect(m_clearButton, &QToolButton::clicked, this, &ClipboardHistoryCard::askToClear);
    header->addWidget(m_clearButton);
    layout->addLayout(header);

    // The inline confirmation of clearing, or of resetting an unreadable history.
    m_confirmation = new QWidget(this);
    m_confirmation->setObjectName(QStringLiteral("clipboardConfirmation"));
    m_confirmation->setStyleSheet(QStringLiteral(
        "#clipboardConfirmation { background: rgba(255, 59, 48, 18); border: 1px solid rgba(255, 59, 48, 46);"
        " border-radius: 12px; }"));
    {
        auto* box = new QVBoxLayout(m_confirmation);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(10);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        auto* icon = new QLabel(m_confirmation);
        icon->setPixmap(dockCardSymbolPixmap(QStringLiteral("trash.fill"), 13, QColor(0xff, 0x3b, 0x30), this));
        icon->setFixedSize(26, 26);
        icon->setAlignment(Qt::AlignCenter);
        top->addWidget(icon, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        m_confirmationTitle = new QLabel(m_confirmation);
        m_confirmationTitle->setFont(dockCardFont(12, QFont::DemiBold));
        words->addWidget(m_confirmationTitle);
        m_confirmationText = new QLabel(m_confirmation);
        m_confirmationText->setFont(dockCardFont(11));
        m_confirmationText->setWordWrap(true);
        words->addWidget(m_confirmationText);
        top->addLayout(words, 1);
        box->addLayout(top);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* keepButton = new QPushButton(tr("Keep"), m_confirmation);
        connect(keepButton, &QPushButton::clicked, this, &ClipboardHistoryCard::keep);
        buttons->addWidget(keepButton);
        m_confirmButton = new QPushButton(m_confirmation);
        dockCardMakeProminent(m_confirmButton);
        connect(m_confirmButton, &QPushButton::clicked, this, &ClipboardHistoryCard::confirm);
        buttons->addWidget(m_confirmButton);
        box->addLayout(buttons);
    }
    layout->addWidget(m_confirmation);

    m_search = new DockCardSearchField(tr("Search clipboard"), this);
    connect(m_search, &DockCardSearchField::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuildRows();
    });
    layout->addWidget(m_search);

    auto message = [this, &environment] {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(dockCardFont(11));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, environment.secondary());
        label->setPalette(palette);
        return label;
    };
    m_pasteError = message();
    layout->addWidget(m_pasteError);
    m_historyError = message();
    layout->addWidget(m_historyError);
    m_resetButton = new QPushButton(tr("Reset Saved History…"), this);
    connect(m_resetButton, &QPushButton::clicked, this, &ClipboardHistoryCard::askToReset);
    layout->addWidget(m_resetButton, 0, Qt::AlignLeft);

    // The list, or what stands in its place.
    m_listArea = new QStackedWidget(this);
    auto* scroll = new QScrollArea(m_listArea);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(listHeight);
    m_rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);
    m_listArea->addWidget(scroll);
    auto* empty = new QWidget(m_listArea);
    empty->setFixedHeight(emptyHeight);
    {
        auto* box = new QVBoxLayout(empty);
        box->addStretch(1);
        auto* icon = new QLabel(empty);
        icon->setPixmap(dockCardSymbolPixmap(QStringLiteral("clipboard"), 28, environment.secondary(), this));
        icon->setAlignment(Qt::AlignCenter);
        box->addWidget(icon);
        m_emptyTitle = new QLabel(empty);
        m_emptyTitle->setFont(dockCardFont(13, QFont::DemiBold));
        m_emptyTitle->setAlignment(Qt::AlignCenter);
        m_emptyTitle->setTextFormat(Qt::PlainText);
        box->addWidget(m_emptyTitle);
        m_emptyText = message();
        m_emptyText->setAlignment(Qt::AlignCenter);
        box->addWidget(m_emptyText);
        box->addStretch(1);
    }
    m_listArea->addWidget(empty);
    layout->addWidget(m_listArea);

    auto* hint = message();
    // The desktop's window manager may take Alt-click: Shift does the same there.
    hint->setText(desktopWords() == DesktopWords::thisDesktop
                      ? tr("Click to paste in the previous app. Shift-click to copy only.")
                      : tr("Click to paste in the previous app. Alt-click to copy only."));
    layout->addWidget(hint);

    connect(&m_deps.history, &Observable::changed, this, &ClipboardHistoryCard::refresh);
    connect(&m_deps.paste, &Observable::changed, this, &ClipboardHistoryCard::refresh);
    refresh();
}

QList<ClipboardItem> ClipboardHistoryCard::visibleItems(const QList<ClipboardItem>& items, const QString& query)
{
    QList<ClipboardItem> pinned;
    QList<ClipboardItem> others;
    for (const ClipboardItem& item : items) {
        if (!query.isEmpty() && !item.title().contains(query, Qt::CaseInsensitive)
            && !(item.source && item.source->contains(query, Qt::CaseInsensitive)))
            continue;
        (item.pinned ? pinned : others).append(item);
    }
    return pinned + others;
}

void ClipboardHistoryCard::setQuery(const QString& query) { m_search->setText(query); }

void ClipboardHistoryCard::refresh()
{
    const ClipboardHistoryService& history = m_deps.history;
    const bool paused = history.paused();
    m_pausedBadge->setVisible(paused);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    setButtonSymbol(m_pauseButton, paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), 12,
                    environment.primary(), paused ? tr("Resume capture") : tr("Pause capture"));
    const bool anyUnpinned = std::any_of(history.items().cbegin(), history.items().cend(),
                                         [](const ClipboardItem& item) { return !item.pinned; });
    m_clearButton->setEnabled(anyUnpinned && m_confirming == Confirming::none);
    m_pasteError->setText(m_deps.paste.errorMessage().value_or(QString()));
    m_pasteError->setVisible(m_deps.paste.errorMessage().has_value());
    m_historyError->setText(history.errorMessage().value_or(QString()));
    m_historyError->setVisible(history.errorMessage().has_value());
    m_resetButton->setVisible(history.canReset() && m_confirming == Confirming::none);
    updateConfirmation();
    rebuildRows();
}

void ClipboardHistoryCard::rebuildRows()
{
    const QList<ClipboardItem> visible = visibleItems(m_deps.history.items(), m_query);
    if (visible == m_shown && !m_shown.isEmpty())
        return;
    m_shown = visible;
    while (m_rowsLayout->count() > 1) {
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    QPointer<ClipboardHistoryCard> self(this);
    for (const ClipboardItem& item : visible) {
        auto* row = new HistoryRow(
            item, [self, item] { if (self) self->chooseItem(item); },
            [self, item] { if (self) self->m_deps.history.togglePin(item); },
            [self, item] { if (self) self->m_deps.history.remove(item); }, m_rows);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
    if (!visible.isEmpty()) {
        m_listArea->setCurrentIndex(0);
    } else {
        m_listArea->setCurrentIndex(1);
        if (m_query.isEmpty()) {
            m_emptyTitle->setText(tr("No copied items"));
            m_emptyText->setText(tr("Copied text, files and images appear here."));
        } else {
            m_emptyTitle->setText(tr("No Results for “%1”").arg(m_query));
            m_emptyText->setText(tr("Check the spelling or try a new search."));
        }
    }
    m_listArea->setFixedHeight(visible.isEmpty() ? emptyHeight : listHeight);
}

QList<QWidget*> ClipboardHistoryCard::rows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* widget = m_rowsLayout->itemAt(i)->widget())
            rows.append(widget);
    return rows;
}

void ClipboardHistoryCard::chooseItem(const ClipboardItem& item)
{
    m_deps.history.choose(item);
    const bool copyOnly = m_deps.copyOnlyHeld ? m_deps.copyOnlyHeld()
                                              : isOptionGesture(QGuiApplication::queryKeyboardModifiers());
    if (copyOnly || m_deps.paste.pasteIntoDestination())
        dismiss();
}

void ClipboardHistoryCard::dismiss()
{
    if (m_deps.dismiss)
        m_deps.dismiss();
    else
        DockCardWindow::dismiss(this);
}

void ClipboardHistoryCard::askToClear()
{
    m_confirming = Confirming::clear;
    refresh();
}

void ClipboardHistoryCard::askToReset()
{
    m_confirming = Confirming::reset;
    refresh();
}

void ClipboardHistoryCard::keep()
{
    m_confirming = Confirming::none;
    refresh();
}

void ClipboardHistoryCard::confirm()
{
    const Confirming confirming = m_confirming;
    m_confirming = Confirming::none;
    if (confirming == Confirming::clear)
        m_deps.history.clearUnpinned();
    else if (confirming == Confirming::reset)
        m_deps.history.resetHistory();
    refresh();
}

void ClipboardHistoryCard::updateConfirmation()
{
    m_confirmation->setVisible(m_confirming != Confirming::none);
    if (m_confirming == Confirming::clear) {
        m_confirmationTitle->setText(tr("Clear unpinned history?"));
        m_confirmationText->setText(tr("Pinned items stay. This can't be undone."));
        m_confirmButton->setText(tr("Clear"));
    } else if (m_confirming == Confirming::reset) {
        m_confirmationTitle->setText(tr("Delete the saved history?"));
        m_confirmationText->setText(
            tr("The saved file and its key are deleted; what this card lists now is kept and saved afresh."));
        m_confirmButton->setText(tr("Delete"));
    }
}

void ClipboardHistoryCard::hideEvent(QHideEvent* event)
{
    // A confirmation never outlives the card.
    m_confirming = Confirming::none;
    QWidget::hideEvent(event);
}

void ClipboardHistoryCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_confirming != Confirming::none) {
        keep();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace morvick
