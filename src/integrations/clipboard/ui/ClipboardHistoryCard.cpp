/*
 * Shows the clipboard history as a searchable list and turns clicks into copies, pastes, pins and
 * deletions. The card keeps no history of its own: both services' change signals lead to
 * `refresh`, which updates the header, errors and confirmation and then calls `rebuildRows`. That
 * compares the filtered entries with the rows already there, keeps rows whose entry is unchanged
 * and animates the difference. Row clicks go back to the services, whose next change signal closes
 * the circle. Rows are made in batches as the list scrolls, so a long history does not build all
 * its widgets at once.
 */
#include "integrations/clipboard/ui/ClipboardHistoryCard.h"

#include "foundation/DesktopWords.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/clipboard/ui/ClipboardDockIcon.h"
#include "integrations/files/FileThumbnailService.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "platform/DateTimeFormat.h"
#include "platform/Images.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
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
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// The list and the empty page have different fixed heights; `rebuildRows` sets the stack to the
// one in use, so the card is shorter when there is nothing to list.
constexpr int listHeight = 350;
constexpr int emptyHeight = 190;
constexpr int cardWidth = 400;
constexpr int previewSide = 42;

// Makes a flat, square icon button whose label serves as both tooltip and accessible name, as it
// has no text of its own. The symbol's name is kept as a property because it cannot be read back
// from the icon.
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

// Swaps what a button from `iconButton` shows without touching its size or connections. Symbol,
// label and property change together, so the accessible name keeps matching the picture.
void setButtonSymbol(QToolButton* button, const QString& symbol, double points, const QColor& colour,
                     const QString& label)
{
    button->setIcon(QIcon(dockCardSymbolPixmap(symbol, points, colour, button)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setProperty("symbol", symbol);
}

// A picture drawn into the preview's square.
void showPreview(QLabel* label, const QImage& image)
{
    // The label may be gone by the time a thumbnail arrives, and a null image leaves the present
    // symbol in place.
    if (!label || image.isNull())
        return;
    // Scaled to device pixels and then marked with the ratio, so it stays sharp. A 200 by 100
    // picture at a ratio of 2 becomes 84 by 42 pixels and takes up 42 by 21 points.
    const qreal dpr = label->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(QSize(previewSide, previewSide) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    label->setPixmap(pixmap);
}

// The card's own spring (response 0.22 s, damping 0.85) as an easing curve.
constexpr int springMilliseconds = 400;
QEasingCurve cardSpring()
{
    QEasingCurve curve;
    // An easing curve takes a plain function pointer, so this lambda can capture nothing; the
    // duration is a constant for that reason. It turns progress into seconds: halfway, 0.5, asks
    // the spring for its position at 0.2 s. Animations using the curve must last
    // `springMilliseconds` for the timing to be right.
    curve.setCustomType([](qreal progress) {
        return qreal(DockTileAnimations::spring(progress * springMilliseconds / 1000.0, 0.22, 0.85));
    });
    return curve;
}

// The row's main area: one button holding the preview and the texts, so the
// keyboard (Space, Return) and assistive technology can choose the entry.
class HistoryRowButton final : public QAbstractButton {
public:
    explicit HistoryRowButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // The button is sized by the layout placed inside it; until there is one, the size is invalid,
    // which Qt reads as no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // Draws nothing but the focus ring, since the child widgets show the content. The rectangle is
    // moved in by 1, half the pen's width, so the ring is not cut off at the edge.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(DockCardEnvironment::of(this).accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return and Enter click at once. Repeats from a held key go to the base class instead, so
        // holding Return does not choose the entry again and again.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

// An entry's title as copied, line breaks kept, on at most two lines.
class ClipboardRowTitle final : public QWidget {
public:
    ClipboardRowTitle(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title))
    {
        setFont(dockCardFont(12));
        // The height depends on how the title wraps, so the policy has to announce
        // height-for-width, or layouts would not ask `heightForWidth`.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(lines(width).size() * QFontMetricsF(font()).lineSpacing()));
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    // At this huge width only the title's own line breaks count, so the minimum height is that of
    // the unwrapped lines. A minimum width of 0 lets a long title wrap instead of widening the
    // card.
    QSize minimumSizeHint() const override { return {0, heightForWidth(QWIDGETSIZE_MAX)}; }
    QStringList shownLines() const { return lines(width()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const qreal spacing = QFontMetricsF(font()).lineSpacing();
        // Painting uses the same lines as the height calculation, at the present width, so the
        // text fits the height that the layout granted.
        const QStringList shown = lines(width());
        for (qsizetype i = 0; i < shown.size(); ++i)
            painter.drawText(QRectF(0, i * spacing, width(), spacing),
                             int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine), shown[i]);
    }
    void changeEvent(QEvent* event) override
    {
        // The cached lines were measured with the old font. -1 matches no real width, so the next
        // call lays the title out again, and the layout is told that the height may differ.
        if (event->type() == QEvent::FontChange) {
            m_linesWidth = -1;
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }

private:
    // Remembers the lines for one width, because layouts ask for the height far more often than
    // the width changes. The reference points at that cache, so a call with another width changes
    // what it shows; copy the list to keep it.
    const QStringList& lines(int width) const
    {
        if (width != m_linesWidth) {
            m_lines = ClipboardHistoryCard::titleLines(m_title, font(), width);
            m_linesWidth = width;
        }
        return m_lines;
    }

    QString m_title;
    mutable QStringList m_lines;
    mutable int m_linesWidth = -1;
};

// One entry: its preview, title and where it came from as one button that
// pastes, then its pin and delete buttons. The fill brightens under the pointer.
class HistoryRow final : public QWidget {
public:
    // Builds the row once from a copy of the entry; nothing in it is updated later. When an entry
    // changes, even just its pin, `rebuildRows` makes a new row. The three callbacks belong to the
    // card, so the row itself knows nothing of the services.
    HistoryRow(const ClipboardItem& item, const ClipboardHistoryCard::Previews& previews, bool animates,
               std::function<void()> choose, std::function<void()> togglePin, std::function<void()> remove,
               QWidget* parent)
        : QWidget(parent), m_item(item), m_animates(animates)
    {
        const DockCardEnvironment environment = DockCardEnvironment::of(parent);
        setAttribute(Qt::WA_Hover);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 10, 6, 10);
        layout->setSpacing(6);

        m_button = new HistoryRowButton(this);
        m_button->setAccessibleName(item.title());
        const QString subtitleText
            = item.source ? *item.source
                          : abbreviatedDateTimeText(item.date);
        m_button->setAccessibleDescription(subtitleText);
        connect(m_button, &QAbstractButton::clicked, this, std::move(choose));
        auto* content = new QHBoxLayout(m_button);
        content->setContentsMargins(0, 0, 0, 0);
        content->setSpacing(10);
        auto* preview = new QLabel(m_button);
        preview->setAlignment(Qt::AlignCenter);
        QPointer<QLabel> previewLabel(preview);
        auto showThumbnail = [previewLabel](std::optional<QImage> image) {
            if (image)
                showPreview(previewLabel, *image);
        };
        if (item.image) {
            // The photo symbol until the picture's own thumbnail comes, and
            // for good when the bytes are no picture.
            preview->setFixedSize(previewSide, previewSide);
            preview->setPixmap(dockCardSymbolPixmap(QStringLiteral("photo"), 24, environment.secondary(), this));
            preview->setProperty("preview", QStringLiteral("image"));
            previews.thumbnails.clipboardThumbnail(item.id, *item.image, preview, showThumbnail);
        } else if (item.files && !item.files->isEmpty()) {
            // The file's type icon until (unless) a thumbnail of its content comes.
            preview->setFixedSize(previewSide, previewSide);
            const QImage icon = previews.fileIcon ? previews.fileIcon(item.files->first()) : QImage();
            if (!icon.isNull())
                showPreview(preview, icon);
            else
                preview->setPixmap(dockCardSymbolPixmap(QStringLiteral("doc"), 30, environment.secondary(), this));
            preview->setProperty("preview", QStringLiteral("file"));
            // Only the first file is previewed, however many the entry holds.
            previews.thumbnails.thumbnail(item.files->first(), preview, showThumbnail);
        } else {
            preview->setFixedWidth(30);
            preview->setPixmap(dockCardSymbolPixmap(QStringLiteral("text.alignleft"), 14, environment.secondary(), this));
            preview->setProperty("preview", QStringLiteral("text"));
        }
        content->addWidget(preview);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title = new ClipboardRowTitle(item.title(), m_button);
        title->setObjectName(QStringLiteral("title"));
        texts->addWidget(title);
        auto* subtitle = new QLabel(m_button);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setFont(dockCardFont(10));
        QPalette palette = subtitle->palette();
        palette.setColor(QPalette::WindowText, environment.secondary());
        subtitle->setPalette(palette);
        subtitle->setText(subtitleText);
        texts->addWidget(subtitle);
        content->addLayout(texts, 1);
        // The button takes every click on its area.
        for (QWidget* child : m_button->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_button, 1);

        // Pin and delete are children of the row, not of the main button, so clicking them does
        // not also paste the entry.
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

    const ClipboardItem& item() const { return m_item; }
    QAbstractButton* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The strength runs from 0.04 at rest to 0.07 with the pointer over the row, following
        // `m_hover` from 0 to 1.
        painter.setBrush(DockCardEnvironment::of(this).wash(0.04 + 0.03 * m_hover));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    void enterEvent(QEnterEvent* event) override
    {
        hoverTo(1);
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hoverTo(0);
        QWidget::leaveEvent(event);
    }

private:
    // The fill eases out over 0.12 s to its new strength.
    void hoverTo(double target)
    {
        // Without animation the fill jumps to its target, and no animation object is ever made for
        // the row.
        if (!m_animates) {
            m_hover = target;
            update();
            return;
        }
        if (!m_hoverAnimation) {
            m_hoverAnimation = new QVariantAnimation(this);
            m_hoverAnimation->setDuration(120);
            m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
            connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                m_hover = value.toDouble();
                update();
            });
        }
        // Starts from the present strength rather than from an end point, so a pointer leaving
        // halfway, say at 0.6, fades from 0.6 to 0 without a jump.
        m_hoverAnimation->stop();
        m_hoverAnimation->setStartValue(m_hover);
        m_hoverAnimation->setEndValue(target);
        m_hoverAnimation->start();
    }

    ClipboardItem m_item;
    bool m_animates;
    HistoryRowButton* m_button;
    double m_hover = 0;
    QVariantAnimation* m_hoverAnimation = nullptr;
};

// A widget growing from nothing to its natural height, or shrinking to
// nothing and then `done`, on the card's spring.
void springHeight(QWidget* widget, bool appearing, std::function<void()> done = {})
{
    // An effect already on the widget is reused, since setting a new one would delete it.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    // The larger of the two is taken, because a widget already laid out can be taller than its
    // hint, for instance with wrapped text.
    const int natural = std::max(widget->sizeHint().height(), widget->height());
    auto* animation = new QVariantAnimation(widget);
    animation->setDuration(springMilliseconds);
    animation->setEasingCurve(cardSpring());
    animation->setStartValue(appearing ? 0.0 : 1.0);
    animation->setEndValue(appearing ? 1.0 : 0.0);
    QPointer<QWidget> guarded(widget);
    QPointer<QGraphicsOpacityEffect> fading(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [guarded, fading, natural](const QVariant& value) {
        if (!guarded)
            return;
        // A spring with damping below 1 can run past its end. Below 0 the height is held at 0, as
        // a maximum height must not be negative; slightly above 1 is allowed for the height, but
        // the opacity is clamped to its range. With a natural height of 60, a value of 0.5 gives
        // 30.
        guarded->setMaximumHeight(int(std::lround(natural * std::max(0.0, value.toDouble()))));
        if (fading)
            fading->setOpacity(std::clamp(value.toDouble(), 0.0, 1.0));
    });
    QObject::connect(animation, &QVariantAnimation::finished, widget, [guarded, appearing, done = std::move(done)] {
        if (guarded && appearing) {
            guarded->setMaximumHeight(QWIDGETSIZE_MAX);
            guarded->setGraphicsEffect(nullptr);
        }
        if (done)
            done();
    });
    // Set before the start, so an appearing widget does not flash at full height first.
    widget->setMaximumHeight(appearing ? 0 : natural);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// Builds every part of the card once; later changes only show, hide or reword them, and just the
// rows are made and deleted over time. `refresh` comes last because it touches nearly all of these
// widgets.
ClipboardHistoryCard::ClipboardHistoryCard(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies))
    , m_thumbnails(m_deps.thumbnails ? m_deps.thumbnails : &FileThumbnailService::shared())
{
    // Without an icon source `m_fileIcon` stays empty and rows fall back to the document symbol.
    // The pointer is kept in the callback, so the source has to outlive the card.
    if (const Images* images = m_deps.images) {
        // Each type's icon drawn once for the card.
        auto drawn = std::make_shared<QHash<QString, QImage>>();
        m_fileIcon = [images, drawn](const QUrl& file) {
            const QString path = file.toLocalFile();
            for (const QString& name : FileThumbnailService::typeIconNames(path, QFileInfo(path).isDir())) {
                // Icon names are tried in the order given until one yields a picture. Empty
                // results are stored too, so a name the theme lacks is looked up just once. The
                // size is twice the preview's, 84 pixels, to stay sharp on a display with a ratio
                // of 2.
                auto found = drawn->constFind(name);
                if (found == drawn->cend())
                    found = drawn->insert(name, images->themeIcon(name, QSize(previewSide, previewSide) * 2));
                if (!found->isNull())
                    return *found;
            }
            return QImage();
        };
    }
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
        // The background is the same gold at an alpha of 36 out of 255, about 14 %, so text and
        // fill stay in one hue.
        m_pausedBadge->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 36); border-radius: 8px;")
                                         .arg(gold.name())
                                         .arg(gold.red())
                                         .arg(gold.green())
                                         .arg(gold.blue()));
    }
    header->addWidget(m_pausedBadge);
    header->addStretch(1);
    m_pauseButton = iconButton(QStringLiteral("pause.fill"), 12, 26, environment.primary(), tr("Pause capture"), this);
    // Only the service's state is flipped here; the button's symbol and the badge follow in
    // `refresh`, once the service reports the change.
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
        const qreal dpr = devicePixelRatioF();
        QPixmap badge(QSize(26, 26) * dpr);
        badge.setDevicePixelRatio(dpr);
        {
            // The symbol on a circle of its red at 12 %.
            const QColor red(0xff, 0x3b, 0x30);
            // A new pixmap holds undefined pixels, so it is cleared before the half-transparent
            // circle goes on.
            badge.fill(Qt::transparent);
            QPainter painter(&badge);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            QColor wash = red;
            wash.setAlphaF(0.12f);
            painter.setBrush(wash);
            painter.drawEllipse(QRectF(0, 0, 26, 26));
            const QPixmap symbol = dockCardSymbolPixmap(QStringLiteral("trash.fill"), 13, red, this);
            // The symbol's size is turned into points before centring: 26 pixels at a ratio of 2
            // are 13 points, placed 6.5 from each edge of the 26-point badge.
            const QSizeF size = QSizeF(symbol.size()) / symbol.devicePixelRatio();
            painter.drawPixmap(QRectF(QPointF(13, 13) - QPointF(size.width(), size.height()) / 2, size), symbol,
                               QRectF(symbol.rect()));
        }
        icon->setPixmap(badge);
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
    // Typing rebuilds the rows only; the header, errors and confirmation do not depend on the
    // query.
    connect(m_search, &DockCardSearchField::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuildRows();
    });
    layout->addWidget(m_search);

    // Captures the constructor's local `environment` by reference, so it must not be kept beyond
    // the constructor. Plain text format stops markup in a message or search term from being
    // rendered.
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
    // This page is added first and gets index 0, the empty page index 1; `rebuildRows` switches
    // between them by these numbers.
    auto* scroll = m_scroll = new QScrollArea(m_listArea);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(listHeight);
    m_rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    // The stretch stays the last item and holds a short list at the top. Rows are inserted by
    // index in front of it, and loops over the layout meet it as an item without a widget.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);
    // A long history gets its next rows as the list nears its end.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_made < m_shown.size() && value >= m_scroll->verticalScrollBar()->maximum() - listHeight / 2)
            rebuildRows(true);
    });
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

    // A failed paste reaches the card through the paste service's signal, since
    // `pasteIntoDestination` may already have returned true by then.
    connect(&m_deps.history, &Observable::changed, this, &ClipboardHistoryCard::refresh);
    connect(&m_deps.paste, &Observable::changed, this, &ClipboardHistoryCard::refresh);
    refresh();
}

// Breaks a title into the lines a row draws, measured with the given font and width. Line breaks
// in the text are kept, trailing blanks on each line are dropped, and an ellipsis marks text left
// out. The result has at least one line, empty for an empty title, so a row keeps its height. For
// "a", "b" and "c" on separate lines and a limit of two, it gives "a" and "b…".
QStringList ClipboardHistoryCard::titleLines(const QString& title, const QFont& font, int width)
{
    // Two lines never hold this much, so a long text is laid out no further.
    constexpr qsizetype laidOut = 2000;
    // The cut must not split a surrogate pair: if the 2000th unit is the first half of one, only
    // 1999 are kept.
    qsizetype cut = std::min(title.size(), laidOut);
    if (cut < title.size() && cut > 0 && title.at(cut - 1).isHighSurrogate())
        --cut;
    QString text = title.left(cut);
    const QChar lineSeparator(QChar::LineSeparator);
    // The pair has to go first; otherwise its two characters would each become a break and leave
    // an empty line between. QTextLayout breaks lines at the line separator, not at a newline
    // character.
    text.replace(QStringLiteral("\r\n"), lineSeparator);
    text.replace(QLatin1Char('\r'), lineSeparator);
    text.replace(QLatin1Char('\n'), lineSeparator);
    text.replace(QChar(QChar::ParagraphSeparator), lineSeparator);

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype end = 0;
    layout.beginLayout();
    while (lines.size() < titleLineLimit) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A width of 0 can come up before the first layout, so at least 1 is used.
        line.setLineWidth(std::max(width, 1));
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back() == lineSeparator || part.back().isSpace()))
            part.chop(1);
        lines.append(part);
        // Counted before trimming, so blanks dropped from the end of a line are not mistaken for
        // text left out.
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    // The last line shown ends in an ellipsis when the text goes on.
    if (end < text.size() || cut < title.size()) {
        const QFontMetricsF metrics(font);
        const QString ellipsis(QChar(0x2026));
        // Room for the ellipsis is set aside first. A line that fits the reduced width comes back
        // unchanged and has the ellipsis added; a longer one is shortened and already ends in it.
        QString last = metrics.elidedText(lines.last(), Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
        if (!last.endsWith(ellipsis))
            last += ellipsis;
        lines.last() = last;
    }
    return lines;
}

// Filters by title or source name, ignoring case, and puts pinned entries first. Within both
// groups the incoming order stays: A, pinned B, C becomes B, A, C. An empty query keeps
// everything, and a pinned entry that does not match is left out like the others.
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

// Goes through the search field, whose signal sets `m_query` and rebuilds the rows, so the field
// and the filter cannot drift apart.
void ClipboardHistoryCard::setQuery(const QString& query) { m_search->setText(query); }

// Brings the whole card in line with the two services and `m_confirming`. It can run at any time
// and as often as needed: badge and confirmation are animated only when their state really
// changes, and unchanged rows are left alone.
void ClipboardHistoryCard::refresh()
{
    const ClipboardHistoryService& history = m_deps.history;
    const bool paused = history.paused();
    // `isVisibleTo` asks whether the badge would show if the card did. Plain visibility would be
    // false for the whole time the card is hidden and give the wrong answer then.
    if (paused != m_pausedBadge->isVisibleTo(this))
        showAnimated(m_pausedBadge, paused);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    setButtonSymbol(m_pauseButton, paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), 12,
                    environment.primary(), paused ? tr("Resume capture") : tr("Pause capture"));
    const bool anyUnpinned = std::any_of(history.items().cbegin(), history.items().cend(),
                                         [](const ClipboardItem& item) { return !item.pinned; });
    // While a question is open, neither clearing nor resetting can be asked for, so one
    // confirmation cannot turn into the other under the pointer.
    m_clearButton->setEnabled(anyUnpinned && m_confirming == Confirming::none);
    m_pasteError->setText(m_deps.paste.errorMessage().value_or(QString()));
    m_pasteError->setVisible(m_deps.paste.errorMessage().has_value());
    m_historyError->setText(history.errorMessage().value_or(QString()));
    m_historyError->setVisible(history.errorMessage().has_value());
    m_resetButton->setVisible(history.canReset() && m_confirming == Confirming::none);
    updateConfirmation();
    rebuildRows();
}

// Fits the rows to the filtered history. Rows of unchanged entries are reused by id, changed ones
// replaced, and leftovers removed. `more` adds a batch; otherwise the number of rows made so far
// is kept, so a refresh does not shorten a list that was scrolled down.
void ClipboardHistoryCard::rebuildRows(bool more)
{
    const QList<ClipboardItem> visible = visibleItems(m_deps.history.items(), m_query);
    // With nothing to list it carries on even if nothing changed, because the empty page's words
    // name the current query.
    if (!more && visible == m_shown && !m_rowsById.isEmpty())
        return;
    const bool firstRows = m_rowsById.isEmpty();
    m_shown = visible;
    // Rows for what is in view and a batch beyond it; more as the list scrolls.
    m_made = std::min(visible.size(), std::max<qsizetype>(more ? m_made + rowBatch : m_made, rowBatch));
    // The first rows appear without motion, as do changes made while the card is hidden.
    const bool moving = animates() && isVisible() && !firstRows;

    QHash<QUuid, QWidget*> previous = std::exchange(m_rowsById, {});
    QList<QWidget*> ordered;
    QList<QWidget*> added;
    QPointer<ClipboardHistoryCard> self(this);
    for (qsizetype i = 0; i < m_made; ++i) {
        const ClipboardItem& item = visible[i];
        // The map holds only `HistoryRow` objects, which makes the static cast valid. Taking the
        // row out means that what remains in `previous` at the end are the rows no longer wanted.
        auto* row = static_cast<HistoryRow*>(previous.take(item.id));
        if (row && row->item() != item) {
            m_rowsLayout->removeWidget(row);
            row->hide();
            // Deleted later, not now: the change may come from a click on this very row, whose
            // handler is still running.
            row->deleteLater();
            row = nullptr;
        }
        if (!row) {
            // Each callback holds its own copy of the entry, so it does not depend on the lists
            // here, which may be replaced while it runs. The guarded pointer turns it into a no-op
            // if the card is gone.
            row = new HistoryRow(
                item, Previews{*m_thumbnails, m_fileIcon}, animates(),
                [self, item] { if (self) self->chooseItem(item); },
                [self, item] { if (self) self->m_deps.history.togglePin(item); },
                [self, item] { if (self) self->m_deps.history.remove(item); }, m_rows);
            added.append(row);
        }
        m_rowsById.insert(item.id, row);
        ordered.append(row);
    }
    // Rows whose entry went: collapsing in place while the others keep their
    // order, else at once.
    QList<QWidget*> current;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* widget = m_rowsLayout->itemAt(i)->widget(); widget && widget->isEnabled())
            current.append(widget);
    for (QWidget* leaving : std::as_const(previous))
        current.removeOne(leaving);
    // True only when entries were removed and the rest kept their order. With rows A, B, C and B
    // deleted, `current` and `ordered` are both A, C, so B can shrink where it stands. A new row
    // or a changed order has to rebuild the layout instead.
    const bool inPlace = moving && added.isEmpty() && current == ordered;
    for (QWidget* leaving : std::as_const(previous)) {
        if (inPlace) {
            // Disabling marks the row as leaving: it stays in the layout while it shrinks, but the
            // scan above and `rows` pass over it, and it can no longer be clicked.
            leaving->setEnabled(false);
            springHeight(leaving, false, [leaving] { leaving->deleteLater(); });
        } else {
            m_rowsLayout->removeWidget(leaving);
            leaving->hide();
            leaving->deleteLater();
        }
    }
    // The wanted rows are taken out and put back from index 0 in their new order. Rows still
    // shrinking from an earlier change end up behind them, and the stretch stays last.
    if (!inPlace) {
        for (QWidget* row : std::as_const(ordered))
            m_rowsLayout->removeWidget(row);
        for (qsizetype i = 0; i < ordered.size(); ++i)
            m_rowsLayout->insertWidget(int(i), ordered[i]);
        for (QWidget* row : std::as_const(added)) {
            row->show();
            if (moving)
                springHeight(row, true);
        }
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
    // A stacked widget asks for the height of its tallest page, so without a fixed height the
    // empty page would take up the full 350.
    m_listArea->setFixedHeight(visible.isEmpty() ? emptyHeight : listHeight);
}

// Lists the rows in display order, leaving out the stretch and rows that are on their way out.
QList<QWidget*> ClipboardHistoryCard::rows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* widget = m_rowsLayout->itemAt(i)->widget(); widget && widget->isEnabled() && !widget->isHidden())
            rows.append(widget);
    return rows;
}

// Returns null for a widget that is not a history row, or for a null pointer.
QAbstractButton* ClipboardHistoryCard::chooseButton(QWidget* row)
{
    auto* historyRow = dynamic_cast<HistoryRow*>(row);
    return historyRow ? historyRow->button() : nullptr;
}

// Without a card window or an anchor there is no motion, so the card also works when placed
// elsewhere.
bool ClipboardHistoryCard::animates() const
{
    const DockCardWindow* window = DockCardWindow::of(this);
    return window && window->anchor() && window->anchor()->animationsAllowed();
}

void ClipboardHistoryCard::showAnimated(QWidget* widget, bool shown)
{
    // The direct way also clears the effect and height limit that an earlier animation may have
    // left, which would otherwise keep a shown widget faded or squeezed.
    if (!animates() || !isVisible()) {
        widget->setGraphicsEffect(nullptr);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
        widget->setVisible(shown);
        return;
    }
    if (shown) {
        widget->show();
        springHeight(widget, true);
    } else {
        QPointer<QWidget> guarded(widget);
        springHeight(widget, false, [guarded] {
            if (!guarded)
                return;
            // The widget is used again, so once hidden it gets its normal look back for the next
            // time it is shown.
            guarded->hide();
            guarded->setGraphicsEffect(nullptr);
            guarded->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
}

void ClipboardHistoryCard::chooseItem(const ClipboardItem& item)
{
    // The entry has to be put on the clipboard first, since the paste merely sends the shortcut
    // for whatever is there.
    m_deps.history.choose(item);
    const bool copyOnly = m_deps.copyOnlyHeld ? m_deps.copyOnlyHeld()
                                              : isOptionGesture(QGuiApplication::queryKeyboardModifiers());
    // With the copy-only key held, no paste is tried and the card closes. Otherwise it closes only
    // if the paste could start; on failure it stays open, so that the paste service's message can
    // be read.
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

// Only opens the question; nothing is deleted until `confirm` runs.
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
    // Reset before the service is called, because its change signal leads back to `refresh`, which
    // would otherwise still see the question as open. The local copy remembers which one was
    // answered.
    m_confirming = Confirming::none;
    if (confirming == Confirming::clear)
        m_deps.history.clearUnpinned();
    else if (confirming == Confirming::reset)
        m_deps.history.resetHistory();
    // Closes the confirmation even if the service had nothing to change and sent no signal.
    refresh();
}

void ClipboardHistoryCard::updateConfirmation()
{
    // It fades and slides in from the top, and back out.
    if ((m_confirming != Confirming::none) != m_confirmation->isVisibleTo(this))
        showAnimated(m_confirmation, m_confirming != Confirming::none);
    // With no question open the words are left as they were, so they stay readable while the box
    // shrinks away.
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
    // Called directly because `m_confirming` belongs to the card, and no service signals its
    // change.
    refresh();
    QWidget::hideEvent(event);
}

void ClipboardHistoryCard::keyPressEvent(QKeyEvent* event)
{
    // Escape answers an open question with Keep and goes no further, so the same key press does
    // not also close the card. Without a question, the base class handles the key.
    if (event->key() == Qt::Key_Escape && m_confirming != Confirming::none) {
        keep();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace morvick
