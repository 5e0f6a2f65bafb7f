/*
 * Draws a card with a header and either a grid of window tiles or a line of text when there are
 * none. The service's changed signal drives rebuild, which compares the new previews with those
 * last shown and does nothing, updates the tiles in place, or replaces the whole body. A tile
 * paints its thumbnail, hover border and title itself, and fades the thumbnail when a picture
 * arrives or goes. A click hands the tile's current preview to the select callback.
 */
#include "system/windows/ui/WindowPreviewCard.h"

#include "model/DockApplication.h"
#include "platform/Images.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace morvick {

namespace {

constexpr double previewAreaWidth = WindowPreviewService::thumbnailWidth;
constexpr double previewAreaHeight = WindowPreviewService::thumbnailHeight;
constexpr int previewTitleHeight = 18;

} // namespace

// --- Tile ---

WindowPreviewTile::WindowPreviewTile(const WindowPreview& preview, const QString& fallbackTitle,
                                     const QColor& accent, const QColor& primary, const QImage& minimizedMarker,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_preview(preview)
    , m_fallbackTitle(fallbackTitle)
    , m_accent(accent)
    , m_primary(primary)
    , m_marker(minimizedMarker)
{
    // The tile takes no keyboard focus, so clicking it does not move the focus within the window.
    // The fixed size means that a new title or picture never shifts the grid.
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(label(preview, fallbackTitle));
    setAccessibleName(label(preview, fallbackTitle));
    setAccessibleDescription(hint(preview));
    setFixedSize(sizeHint());
}

QString WindowPreviewTile::shownTitle(const WindowPreview& preview, const QString& fallbackTitle)
{
    return preview.title.isEmpty() ? fallbackTitle : preview.title;
}

QString WindowPreviewTile::label(const WindowPreview& preview, const QString& fallbackTitle)
{
    const QString title = shownTitle(preview, fallbackTitle);
    if (!preview.minimized)
        return title;
    return title + QStringLiteral(" — ") + QCoreApplication::translate("WindowPreviewCard", "Minimized");
}

QString WindowPreviewTile::hint(const WindowPreview& preview)
{
    return preview.minimized ? QCoreApplication::translate("WindowPreviewCard", "Restores this window")
                             : QCoreApplication::translate("WindowPreviewCard", "Brings this window forward");
}

void WindowPreviewTile::setPreview(const WindowPreview& preview, bool animated)
{
    const bool had = !m_preview.image.isNull();
    const bool has = !preview.image.isNull();
    // The old picture is kept because m_preview is about to be overwritten, and a fade-out still
    // needs something to draw.
    if (had && !has)
        m_outgoing = m_preview.image;
    m_preview = preview;
    setToolTip(label(preview, m_fallbackTitle));
    setAccessibleName(label(preview, m_fallbackTitle));
    setAccessibleDescription(hint(preview));
    // Only a picture appearing or disappearing touches the fade. Replacing one picture with
    // another just repaints, at whatever strength the fade has reached.
    if (had != has) {
        // A fade under way turns back from where it has got to.
        const bool fading = m_fadeAnimation && m_fadeAnimation->state() == QAbstractAnimation::Running;
        // Stopping part-way does not emit finished, so the picture just saved in m_outgoing
        // survives for the fade that starts below.
        if (m_fadeAnimation)
            m_fadeAnimation->stop();
        if (animated) {
            if (!m_fadeAnimation) {
                m_fadeAnimation = new QVariantAnimation(this);
                m_fadeAnimation->setDuration(thumbnailFadeMs);
                m_fadeAnimation->setEasingCurve(QEasingCurve::OutCubic);
                connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                    m_fade = value.toDouble();
                    update();
                });
                // Once a fade has run to its end the old picture is not needed, so its memory is
                // released.
                connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] { m_outgoing = QImage(); });
            }
            // A picture lost when its fade-in has reached 0.4 fades from 0.4 to 0, not from 1,
            // which would flash. With no fade running, the start is the opposite end: 0 for a
            // picture arriving, 1 for one leaving.
            m_fadeAnimation->setStartValue(fading ? m_fade : has ? 0.0 : 1.0);
            m_fadeAnimation->setEndValue(has ? 1.0 : 0.0);
            if (has)
                m_outgoing = QImage();
            m_fadeAnimation->start();
        } else {
            // Without animation the fade jumps to its end value, and the old picture is dropped
            // since it will not be drawn again.
            m_fade = has ? 1 : 0;
            m_outgoing = QImage();
        }
    }
    update();
}

QSize WindowPreviewTile::sizeHint() const
{
    // The thumbnail area, a gap of 6, and the title row. paintEvent uses the same gap to place the
    // row, so the two must change together.
    return QSize(int(previewAreaWidth), int(previewAreaHeight) + 6 + previewTitleHeight);
}

void WindowPreviewTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowPreviewTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void WindowPreviewTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(0, 0, previewAreaWidth, previewAreaHeight);
    QPainterPath placeholder;
    // The faint panel is painted whether or not there is a picture, so the tile keeps its shape
    // while a thumbnail is awaited or fading.
    placeholder.addRoundedRect(area, 8, 8);
    QColor fill = m_primary;
    fill.setAlphaF(0.06);
    painter.fillPath(placeholder, fill);

    // During a fade-out the preview has no image any more, so the saved one is drawn in its place.
    const QImage& shown = m_preview.image.isNull() ? m_outgoing : m_preview.image;
    if (!shown.isNull() && m_fade > 0) {
        const QSizeF box = WindowPreviewService::thumbnailSize(m_preview.frame.size());
        QRectF frame(QPointF(), box);
        frame.moveCenter(area.center());
        // The picture keeps its own proportions inside the thumbnail's frame.
        QSizeF picture = shown.size();
        // An image of 400 by 300 in a box of 200 by 100 becomes about 133 by 100 and is centred,
        // with the panel showing at both sides.
        picture.scale(box, Qt::KeepAspectRatio);
        QRectF target(QPointF(), picture);
        target.moveCenter(frame.center());
        QPainterPath clip;
        clip.addRoundedRect(frame, 6, 6);
        // The clip and the opacity are undone by restore; otherwise they would also cut and dim
        // the border and the title.
        painter.save();
        painter.setClipPath(clip);
        painter.setOpacity(thumbnailOpacity() * m_fade);
        painter.drawImage(target, shown);
        painter.restore();
    }
    if (m_hovered) {
        QPainterPath border;
        // Moved in by 1 for a pen of 2, the stroke covers the outer 2 units of the area and is not
        // cut off at the widget's edge. The radius drops from 8 to 7 to stay parallel with the
        // panel's corner.
        border.addRoundedRect(area.adjusted(1, 1, -1, -1), 7, 7);
        painter.setPen(QPen(m_accent, 2));
        painter.drawPath(border);
    }

    // The title row: a minimised window's marker, then its title, truncated
    // in the middle.
    QColor text = m_primary;
    if (!m_hovered)
        text.setAlphaF(0.6);
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(text);
    const QString title = shownTitle(m_preview, m_fallbackTitle);
    const double rowTop = previewAreaHeight + 6;
    // Both the side and the spacing are 0 when there is no marker to draw, so the sums below hold
    // in either case.
    const double markerSide = m_preview.minimized && !m_marker.isNull() ? 10 : 0;
    const double spacing = markerSide > 0 ? 3 : 0;
    const QFontMetricsF metrics(font);
    // The marker and its gap take 13 off the room for the title, so the two together never exceed
    // the thumbnail's width.
    const QString elided = metrics.elidedText(title, Qt::ElideMiddle, previewAreaWidth - markerSide - spacing);
    const double width = markerSide + spacing + metrics.horizontalAdvance(elided);
    // Marker, gap and title are centred as one group: a title 100 wide with a marker makes a group
    // of 113, and the title starts 13 after the marker.
    double x = (previewAreaWidth - width) / 2;
    if (markerSide > 0) {
        painter.drawImage(QRectF(x, rowTop + (previewTitleHeight - markerSide) / 2, markerSide, markerSide),
                          m_marker);
        x += markerSide + spacing;
    }
    painter.drawText(QRectF(x, rowTop, width, previewTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, elided);
}

// --- Card ---

WindowPreviewCard::WindowPreviewCard(const DockApplication& application, WindowPreviewService& service,
                                     std::function<void(const WindowPreview&)> select, Appearance appearance,
                                     QWidget* parent)
    : QWidget(parent)
    , m_name(application.name)
    , m_service(service)
    , m_select(std::move(select))
    , m_appearance(std::move(appearance))
{
    // Made once and passed to each tile. At 20 by 20 it has twice the pixels per side of the
    // 10-unit square it is drawn in. Without an image source the marker stays null and tiles leave
    // it out.
    if (m_appearance.images)
        m_marker = m_appearance.images->symbol(QStringLiteral("minus.circle"), QSize(20, 20),
                                               m_appearance.secondary);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(12);
    // Keeps the card at its layout's size hint, so it grows and shrinks by itself when rebuild
    // swaps the body.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setFixedSize(20, 20);
    if (!m_appearance.icon.isNull())
        icon->setPixmap(QPixmap::fromImage(m_appearance.icon.scaled(40, 40, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation))
                            .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    header->addWidget(icon);
    auto* name = new QLabel(application.name, this);
    // Plain text, so that an application name containing markup is shown as it is and not
    // interpreted.
    name->setTextFormat(Qt::PlainText);
    QFont headline = name->font();
    headline.setBold(true);
    name->setFont(headline);
    header->addWidget(name);
    header->addSpacing(12);
    header->addStretch(1);
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    QFont small = m_count->font();
    small.setPixelSize(11);
    m_count->setFont(small);
    m_count->setStyleSheet(QStringLiteral("color: %1").arg(m_appearance.secondary.name(QColor::HexArgb)));
    header->addWidget(m_count);
    m_layout->addLayout(header);

    connect(&m_service, &Observable::changed, this, &WindowPreviewCard::rebuild);
    // Builds the first body at once. There is none yet, so neither shortcut in rebuild applies.
    rebuild();
}

QString WindowPreviewCard::countText(int count)
{
    // An empty text leaves the header without a count for no window or a single one; 3 windows
    // give a text with the number 3.
    if (count < 2)
        return {};
    // %Ln: the number in the digits of the interface's locale, and the
    // plural form its language asks for (the count is never below 2 here).
    return QCoreApplication::translate("WindowPreviewCard", "%Ln windows", "Window previews", count);
}

QString WindowPreviewCard::headerCount() const { return m_count->text(); }

QList<WindowPreviewTile*> WindowPreviewCard::tiles() const
{
    // The tiles come in the order they were created, which is the order of the previews. rebuild
    // relies on this to pair them by index.
    return m_body ? m_body->findChildren<WindowPreviewTile*>() : QList<WindowPreviewTile*>();
}

QString WindowPreviewCard::emptyText() const
{
    if (!m_body)
        return {};
    // Tiles are buttons, so a body with windows holds no label and the result is empty. Without
    // windows, the only label is the message.
    const QLabel* label = m_body->findChild<QLabel*>();
    return label ? label->text() : QString();
}

void WindowPreviewCard::rebuild()
{
    const QList<WindowPreview>& previews = m_service.previews();
    if (m_body && previews == m_shown && m_service.loading() == m_shownLoading)
        return;
    // The same windows as shown: their tiles take the news in place, so a
    // hovered tile stays hovered and a thumbnail fades in where it belongs.
    const auto sameWindows = [&] {
        // An empty list never counts as the same windows. When loading ends with nothing found,
        // the body must be rebuilt to change its message.
        if (previews.isEmpty() || previews.size() != m_shown.size())
            return false;
        // The order counts too: the same windows in another order fail here and get a new grid.
        for (qsizetype i = 0; i < previews.size(); ++i)
            if (previews[i].id != m_shown[i].id)
                return false;
        return true;
    };
    if (m_body && sameWindows()) {
        const QList<WindowPreviewTile*> shownTiles = tiles();
        for (qsizetype i = 0; i < previews.size() && i < shownTiles.size(); ++i)
            shownTiles[i]->setPreview(previews[i], m_appearance.animated);
        // The count in the header is left alone, as the number of windows has not changed.
        m_shown = previews;
        m_shownLoading = m_service.loading();
        return;
    }
    m_shown = previews;
    m_shownLoading = m_service.loading();
    m_count->setText(countText(int(previews.size())));
    // Deleting the body deletes its tiles or message with it, and Qt takes it out of the layout.
    // On the first build the pointer is null and this does nothing.
    delete m_body;
    m_body = new QWidget(this);
    if (previews.isEmpty()) {
        auto* row = new QHBoxLayout(m_body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_body->setMinimumSize(220, 28);
        if (m_shownLoading) {
            auto* progress = new QProgressBar(m_body);
            // A range of 0 to 0 makes Qt show a busy indicator instead of a share of work done.
            progress->setRange(0, 0);
            progress->setFixedSize(16, 16);
            progress->setTextVisible(false);
            row->addWidget(progress);
        }
        auto* text = new QLabel(m_shownLoading
                                    ? QCoreApplication::translate("WindowPreviewCard", "Looking for windows…")
                                    : QCoreApplication::translate("WindowPreviewCard", "No windows on this desktop"),
                                m_body);
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        text->setStyleSheet(QStringLiteral("color: %1").arg(m_appearance.secondary.name(QColor::HexArgb)));
        row->addWidget(text);
        row->addStretch(1);
    } else {
        auto* grid = new QGridLayout(m_body);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(10);
        for (int i = 0; i < previews.size(); ++i) {
            auto* tile = new WindowPreviewTile(previews[i], m_name, m_appearance.accent, m_appearance.primary,
                                               m_marker, m_body);
            // The preview is read from the tile at the click, not captured here, because
            // setPreview may have replaced it since the grid was built.
            connect(tile, &QAbstractButton::clicked, this, [this, tile] {
                if (m_select)
                    m_select(tile->preview());
            });
            // Fills row by row: if columns were 3, index 4 would go to row 1, column 1, counting
            // from 0.
            grid->addWidget(tile, i / columns, i % columns, Qt::AlignCenter);
        }
    }
    m_layout->addWidget(m_body);
}

} // namespace morvick
