/*
 * Shows release notes as a column of cards and animates their opening, closing and first
 * appearance. New notes, a language or palette change make rebuild replace the whole column from
 * the stored notes, address and set of collapsed kinds. A click on a header goes through toggle,
 * which updates that set first and then lets moveSection animate the existing widgets, or rebuilds
 * when they are gone. The map of section parts describes the latest build and is cleared with it.
 * Whether motion is allowed is asked anew whenever a motion would start.
 */
#include "updates/ui/ReleaseNotesView.h"

#include "platform/Images.h"
#include "settings/ui/SettingsKit.h"
#include "updates/ui/UpdateMotion.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace morvick {

namespace {

QString releaseSymbol(MorvickReleaseSection::Kind kind)
{
    switch (kind) {
    case MorvickReleaseSection::Kind::New:
        return QStringLiteral("sparkles");
    case MorvickReleaseSection::Kind::Improvements:
        return QStringLiteral("wand.and.stars");
    case MorvickReleaseSection::Kind::Fixes:
        return QStringLiteral("wrench.and.screwdriver");
    case MorvickReleaseSection::Kind::Other:
        break;
    }
    return QStringLiteral("list.bullet");
}

// The colour goes in through the palette's WindowText role, which a label draws its text with, and
// may be translucent.
QLabel* releaseLabel(const QString& text, double points, int weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QPixmap releaseSymbolPixmap(const Images& images, const QString& name, int points, const QColor& color,
                            const QWidget* widget)
{
    const double scale = widget->devicePixelRatioF();
    // Rendered in device pixels and then marked with the scale, so the symbol stays sharp at its
    // logical size: 14 points at a scale of 1.5 gives 21 pixels, drawn as 14 points.
    QImage image = images.symbol(name, QSize(int(points * scale), int(points * scale)), color);
    image.setDevicePixelRatio(scale);
    return QPixmap::fromImage(image);
}

QFrame* releaseHairline(const QColor& color, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // The HexArgb form keeps the alpha, which the plain colour name would drop.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
    return line;
}

} // namespace

// A section's chevron: pointing down while open, turned a quarter to the
// trailing side while collapsed.
class ReleaseChevron final : public QWidget {
public:
    ReleaseChevron(QPixmap pixmap, double angle, QWidget* parent) : QWidget(parent), m_pixmap(std::move(pixmap))
    {
        setObjectName(QStringLiteral("ReleaseSectionChevron"));
        setFixedSize(14, 14);
        setAngle(angle);
    }
    void setAngle(double angle)
    {
        // Turned towards the end of the line, whichever way the text runs.
        setProperty("angle", angle);
        m_angle = layoutDirection() == Qt::RightToLeft ? -angle : angle;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // With the origin moved to the centre, the rotation turns the pixmap about its own middle.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_angle);
        const QSizeF size = m_pixmap.deviceIndependentSize();
        painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), m_pixmap);
    }

private:
    QPixmap m_pixmap;
    // Degrees as painted, already mirrored for right-to-left layouts.
    double m_angle = 0;
};

// The images are held by reference and must outlive the view. The column stays empty until the
// first build.
ReleaseNotesView::ReleaseNotesView(const Images& images, std::function<void(const QUrl&)> openURL, QWidget* parent)
    : QWidget(parent)
    , m_images(images)
    , m_openURL(std::move(openURL))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(30, 0, 30, 16);
    m_column->setSpacing(10);
}

QString ReleaseNotesView::title(MorvickReleaseSection::Kind kind)
{
    switch (kind) {
    case MorvickReleaseSection::Kind::New:
        return tr("New Features");
    case MorvickReleaseSection::Kind::Improvements:
        return tr("Improvements");
    case MorvickReleaseSection::Kind::Fixes:
        return tr("Fixes");
    case MorvickReleaseSection::Kind::Other:
        break;
    }
    return tr("Other Changes");
}

void ReleaseNotesView::show(const MorvickReleaseNotes& notes, const std::optional<QUrl>& notesURL)
{
    // The count test lets the first call through even when its notes equal the empty initial ones.
    // After a build the column holds at least its stretch, so the same notes again cost nothing
    // and leave a running motion alone.
    if (notes == m_notes && notesURL == m_notesURL && m_column->count() > 0)
        return;
    m_notes = notes;
    m_notesURL = notesURL;
    rebuild();
}

bool ReleaseNotesView::isCollapsed(MorvickReleaseSection::Kind kind) const
{
    return m_collapsed.contains(MorvickReleaseSection::rawValue(kind));
}

void ReleaseNotesView::toggle(MorvickReleaseSection::Kind kind)
{
    const QString id = MorvickReleaseSection::rawValue(kind);
    // Removal both tests and changes the set. If the kind was there, it is taken out and the
    // section opens; if not, remove returns false and the kind is inserted, so the section closes.
    const bool collapse = !m_collapsed.remove(id);
    if (collapse)
        m_collapsed.insert(id);
    const auto parts = m_sections.constFind(id);
    // The kind may have no card in the current notes. The set is already updated, so a rebuild
    // shows the new state without a motion.
    if (parts == m_sections.cend() || !parts->items || !parts->chevron || !parts->header) {
        rebuild();
        return;
    }
    moveSection(id, collapse);
}

void ReleaseNotesView::moveSection(const QString& id, bool collapse)
{
    // The caller has checked that the entry exists and its widgets are alive. Jumping a running
    // motion to its end also runs its own settle, which would otherwise come later and undo the
    // new motion's effect and visibility.
    SectionParts& parts = m_sections[id];
    // A motion still running ends where it was going before the new one starts.
    if (parts.motion && parts.motion->state() == QAbstractAnimation::Running)
        parts.motion->setCurrentTime(parts.motion->duration());
    QWidget* items = parts.items;
    auto* chevron = static_cast<ReleaseChevron*>(parts.chevron.data());
    parts.header->setAccessibleDescription(collapse ? tr("Collapsed") : tr("Expanded"));
    // The resting state, reached at once without motion or when the animation finishes. Lifting
    // the height limit lets the text rewrap freely when the view's width changes later; clearing
    // the effect also deletes it.
    auto settle = [items, chevron, collapse] {
        items->setGraphicsEffect(nullptr);
        items->setMaximumHeight(QWIDGETSIZE_MAX);
        items->setVisible(!collapse);
        chevron->setAngle(collapse ? -90 : 0);
    };
    if (!motionAllowed() || !isVisible()) {
        settle();
        return;
    }
    items->show();
    // The items hold wrapped text, so their full height depends on the width. Items not yet laid
    // out have no width and fall back on their size hint.
    const int width = items->width() > 0 ? items->width() : items->sizeHint().width();
    const int full = items->hasHeightForWidth() ? items->heightForWidth(width) : items->sizeHint().height();
    auto* fade = new QGraphicsOpacityEffect(items);
    items->setGraphicsEffect(fade);
    auto* motion = new QVariantAnimation(items);
    const int settleMs = UpdateMotion::settlingMilliseconds(UpdateMotion::sectionResponse, UpdateMotion::sectionDamping);
    // The value runs linearly from 0 to the duration, so it equals the elapsed milliseconds and
    // the spring alone shapes the movement. With the section constants this is 285 ms.
    motion->setStartValue(0);
    motion->setEndValue(settleMs);
    motion->setDuration(settleMs);
    const QPointer<QGraphicsOpacityEffect> guarded(fade);
    connect(motion, &QVariantAnimation::valueChanged, items, [items, chevron, guarded, full, collapse](const QVariant& value) {
        const double p = DockTileAnimations::spring(value.toInt() / 1000.0, UpdateMotion::sectionResponse,
                                                    UpdateMotion::sectionDamping);
        // The shown share drives height, opacity and chevron together in both directions. Closing
        // a section 200 high at p = 0.25 gives a share of 0.75: height limit 150, opacity 0.75,
        // angle -22.5.
        const double shown = collapse ? 1 - p : p;
        items->setMaximumHeight(std::max(0, int(std::lround(full * std::max(0.0, shown)))));
        if (guarded)
            guarded->setOpacity(std::clamp(shown, 0.0, 1.0));
        chevron->setAngle(-90 * (1 - shown));
    });
    connect(motion, &QVariantAnimation::finished, items, settle);
    // The animation deletes itself when it stops, which clears this guarded pointer; hence the
    // null test before its state is read above.
    parts.motion = motion;
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

void ReleaseNotesView::playEntrance()
{
    // The flag is set before motion is checked, so a first appearance without motion uses up the
    // entrance too.
    if (std::exchange(m_appeared, true))
        return;
    if (!motionAllowed())
        return;
    // Each card fades in and rises into place, one after another.
    int index = 0;
    // The cards are found by the object name that rebuild gives them. Delays grow by 50 ms: 50,
    // 100, 150.
    for (QFrame* card : findChildren<QFrame*>(QStringLiteral("ReleaseSectionCard"), Qt::FindDirectChildrenOnly))
        UpdateMotion::comeIn(card, UpdateMotion::entranceOffset, (index++ + 1) * 50);
}

void ReleaseNotesView::changeEvent(QEvent* event)
{
    // Translated titles, and colours baked into style sheets and pixmaps, do not follow these
    // changes by themselves.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        rebuild();
    QWidget::changeEvent(event);
}

void ReleaseNotesView::rebuild()
{
    // Taking an item from the layout frees neither the item nor its widget, so both are handled
    // here. Deletion of the widget must wait because toggle can lead here from a header's own
    // click signal.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide(); // gone from the view now, deleted once its events are done
            widget->deleteLater();
        }
        delete item;
    }
    // The old widgets live on until their deferred deletion, so their pointers are not null yet.
    // Left in the map, they would let toggle animate hidden widgets.
    m_sections.clear();
    const SettingsPalette colors = SettingsPalette::of(this);
    const QColor gold = settingsBrandColor();
    const QColor text = palette().color(QPalette::WindowText);
    // The weaker tones are the text colour with less alpha, so they follow light and dark
    // palettes.
    QColor secondary = text;
    secondary.setAlphaF(0.62f);
    QColor tertiary = text;
    tertiary.setAlphaF(0.4f);

    if (!m_notes.summary.isEmpty()) {
        QLabel* summary = releaseLabel(m_notes.summary, 9.5, QFont::Normal, secondary, this);
        summary->setWordWrap(true);
        // Markup in the notes is shown as typed instead of being interpreted as rich text.
        summary->setTextFormat(Qt::PlainText);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summary->setContentsMargins(4, 0, 4, 0);
        m_column->addWidget(summary);
    }

    for (const MorvickReleaseSection& section : std::as_const(m_notes.sections)) {
        const bool highlighted = section.kind == MorvickReleaseSection::Kind::New;
        const bool collapsed = isCollapsed(section.kind);
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("ReleaseSectionCard"));
        // The selector confines the border and background to the card; a bare rule would pass to
        // its children as well.
        card->setStyleSheet(QStringLiteral("#ReleaseSectionCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                                .arg(colors.card.name(QColor::HexArgb), colors.cardBorder.name(QColor::HexArgb)));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);

        auto* header = new QPushButton(card);
        header->setObjectName(QStringLiteral("ReleaseSectionHeader"));
        header->setFlat(true);
        header->setCursor(Qt::PointingHandCursor);
        // A push button takes its size from its own text and icon, not from a layout placed inside
        // it, so the height is set by hand.
        header->setMinimumHeight(50);
        header->setStyleSheet(QStringLiteral("#ReleaseSectionHeader { border: none; background: transparent; }"));
        // The button itself has no text, so assistive tools need the name from here. moveSection
        // keeps the description in step.
        header->setAccessibleName(title(section.kind));
        header->setAccessibleDescription(collapsed ? tr("Collapsed") : tr("Expanded"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(12);
        auto* tile = new QLabel(header);
        tile->setFixedSize(28, 28);
        tile->setAlignment(Qt::AlignCenter);
        QColor tileFill = highlighted ? gold : text;
        tileFill.setAlphaF(highlighted ? 0.14f : 0.06f);
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(tileFill.name(QColor::HexArgb)));
        tile->setPixmap(releaseSymbolPixmap(m_images, releaseSymbol(section.kind), 14, highlighted ? gold : secondary, this));
        row->addWidget(tile);
        row->addWidget(releaseLabel(title(section.kind), 10, QFont::DemiBold, text, header));
        QLabel* count = releaseLabel(QLocale().toString(qlonglong(section.items.size())), 7.5, QFont::Bold, secondary,
                                     header);
        QColor badge = text;
        badge.setAlphaF(0.06f);
        count->setAlignment(Qt::AlignCenter);
        count->setMinimumWidth(20);
        // A height of 18 with a radius of 9 gives the badge fully rounded ends.
        count->setFixedHeight(18);
        count->setContentsMargins(2, 0, 2, 0);
        count->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px;").arg(badge.name(QColor::HexArgb)));
        row->addWidget(count, 0, Qt::AlignVCenter);
        row->addStretch(1);
        auto* chevron = new ReleaseChevron(releaseSymbolPixmap(m_images, QStringLiteral("chevron.down"), 10, tertiary, this),
                                           collapsed ? -90 : 0, header);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron);
        // Clicks on the labels have to reach the button beneath. The item labels further down are
        // not affected, so their text stays selectable.
        for (QLabel* label : header->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        const MorvickReleaseSection::Kind kind = section.kind;
        connect(header, &QPushButton::clicked, this, [this, kind] { toggle(kind); });
        cardColumn->addWidget(header);

        // Keyed by kind, like the collapsed set, so the notes are expected to hold one section per
        // kind.
        SectionParts& parts = m_sections[MorvickReleaseSection::rawValue(kind)];
        parts.header = header;
        parts.chevron = chevron;
        {
            auto* items = new QWidget(card);
            items->setObjectName(QStringLiteral("ReleaseSectionItems"));
            parts.items = items;
            auto* itemColumn = new QVBoxLayout(items);
            itemColumn->setContentsMargins(0, 0, 0, 4);
            itemColumn->setSpacing(0);
            // This divider belongs to the items, so it disappears with them when the section
            // closes.
            auto* top = new QWidget(items);
            auto* topRow = new QHBoxLayout(top);
            topRow->setContentsMargins(14, 0, 14, 0);
            topRow->addWidget(releaseHairline(colors.divider, top));
            itemColumn->addWidget(top);
            for (qsizetype i = 0; i < section.items.size(); ++i) {
                auto* itemRow = new QWidget(items);
                auto* line = new QHBoxLayout(itemRow);
                // The text starts at 26 + 5 for the bullet + 12 spacing = 43, the same inset the
                // separators between items use.
                line->setContentsMargins(26, 9, 16, 9);
                line->setSpacing(12);
                // The bullet sits beside the first line of the text.
                auto* bulletBox = new QWidget(itemRow);
                bulletBox->setFixedWidth(5);
                auto* bulletColumn = new QVBoxLayout(bulletBox);
                bulletColumn->setContentsMargins(0, 6, 0, 0);
                auto* bullet = new QLabel(bulletBox);
                bullet->setFixedSize(5, 5);
                bulletColumn->addWidget(bullet);
                bulletColumn->addStretch(1);
                QColor bulletColor = highlighted ? gold : secondary;
                // Scales the alpha the colour already has: 0.6 of 0.62 is about 0.37.
                if (!highlighted)
                    bulletColor.setAlphaF(0.6f * bulletColor.alphaF());
                bullet->setStyleSheet(
                    QStringLiteral("background: %1; border-radius: 2px;").arg(bulletColor.name(QColor::HexArgb)));
                line->addWidget(bulletBox);
                QColor itemColor = text;
                itemColor.setAlphaF(0.85f);
                QLabel* label = releaseLabel(section.items.at(i), 9.5, QFont::Normal, itemColor, itemRow);
                label->setWordWrap(true);
                label->setTextFormat(Qt::PlainText);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                line->addWidget(label, 1);
                itemColumn->addWidget(itemRow);
                // Separators go between items, not after the last: three items get two.
                if (i + 1 < section.items.size()) {
                    auto* between = new QWidget(items);
                    auto* betweenRow = new QHBoxLayout(between);
                    betweenRow->setContentsMargins(43, 0, 0, 0);
                    QColor faint = colors.divider;
                    faint.setAlphaF(0.7f * faint.alphaF());
                    betweenRow->addWidget(releaseHairline(faint, between));
                    itemColumn->addWidget(between);
                }
            }
            cardColumn->addWidget(items);
            // Built closed as well, so a section opens in place.
            items->setVisible(!collapsed);
        }
        m_column->addWidget(card);
    }

    if (m_notesURL) {
        auto* link = new QPushButton(tr("Read release notes") + QStringLiteral(" \u2197"), this);
        link->setObjectName(QStringLiteral("ReleaseNotesLink"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("#ReleaseNotesLink { border: none; color: %1; text-align: left; "
                                           "padding: 2px 4px 0 4px; font-weight: 500; }")
                                .arg(gold.name()));
        // The handler keeps its own copy, independent of later changes to the stored address.
        const QUrl url = *m_notesURL;
        connect(link, &QPushButton::clicked, this, [this, url] {
            if (m_openURL)
                m_openURL(url);
        });
        m_column->addWidget(link, 0, Qt::AlignLeft);
    }
    // Takes up spare height so the cards stay at the top, and keeps the column from being empty,
    // which show relies on.
    m_column->addStretch(1);
    // Shown now rather than on the next turn of the event loop, so the view
    // is never caught between its old and new contents.
    for (int i = 0; i < m_column->count(); ++i) {
        // The stretch has no widget. In a hidden view the new children need no call, as they
        // appear together with it.
        if (QWidget* widget = m_column->itemAt(i)->widget(); widget && isVisible())
            widget->show();
    }
}

} // namespace morvick
