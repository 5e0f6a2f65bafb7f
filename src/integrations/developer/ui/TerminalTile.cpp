/*
 * Shows what runs in a terminal application in two places: a dock tile painted from a fixed copy
 * of the activity, and a card of widgets that keeps itself up to date. Both ask the store's
 * terminal service for the activity by bundle identifier and running state. A tile never changes
 * once made, and sameAs() compares two of them. The card listens to the service's change signal
 * instead and sends each reading through rebuild(), which leaves the rows alone when the reading
 * equals the one shown.
 */
#include "integrations/developer/ui/TerminalTile.h"

#include "dock/model/DockStore.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "model/DockApplication.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {


// An application without a bundle identifier is looked up under an empty string. The tile keeps
// the reading it gets here, so a newer state needs another call.
std::shared_ptr<const DockWidgetView::LiveBody> TerminalTile::make(DockStore& store, const DockApplication& application)
{
    return std::make_shared<TerminalTile>(
        store.terminal().activity(application.bundleIdentifier.value_or(QString()), application.isRunning));
}

// Only running commands bring the code glyph; open windows without a command still give the plain
// terminal.
QString TerminalTile::symbol(const TerminalActivity& activity)
{
    return activity.commands.isEmpty() ? QStringLiteral("terminal")
                                       : QStringLiteral("chevron.left.forwardslash.chevron.right");
}

bool TerminalTile::sameAs(const LiveBody& other) const
{
    // A body of another type gives null here and so counts as different.
    const auto* tile = dynamic_cast<const TerminalTile*>(&other);
    return tile && tile->m_activity == m_activity;
}

void TerminalTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont headlineFont = DockWidgetFont{12, QFont::DemiBold}.font(m);
    const QFont summaryFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double headlineHeight = QFontMetricsF(headlineFont).height();
    const double summaryHeight = QFontMetricsF(summaryFont).height();
    const double spacing = m.scaled(4);
    // The two lines and their gap are centred as one block: with heights of 15 and 12 and a gap of
    // 4, the top lies 15.5 above the body's middle.
    const double top = body.center().y() - (headlineHeight + spacing + summaryHeight) / 2;
    painter.save();
    DeveloperTilePaint::drawLine(painter, QRectF(body.left(), top, body.width(), headlineHeight), m_activity.headline(), headlineFont,
             DeveloperTilePaint::primary(face.dark));
    const double symbolSide = summaryHeight * 0.8;
    const QRectF line(body.left(), top + headlineHeight + spacing, body.width(), summaryHeight);
    DeveloperTilePaint::drawSymbol(painter, symbol(m_activity), QRectF(line.left(), line.top(), symbolSide, line.height()),
               DeveloperTilePaint::secondary(face.dark), face.displayScale);
    const double textLeft = line.left() + symbolSide + m.scaled(5);
    // In a body narrower than the symbol and its gap the width would turn negative, so it stops at
    // zero.
    DeveloperTilePaint::drawLine(painter, QRectF(textLeft, line.top(), std::max(line.right() - textLeft, 0.0), line.height()),
             m_activity.summary(), summaryFont, DeveloperTilePaint::secondary(face.dark));
    painter.restore();
}

void TerminalTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    QRectF glyph(0, 0, 0.42 * face.iconSize, 0.42 * face.iconSize);
    glyph.moveCenter(tile.center());
    // The accent colour tells that at least one command runs, which the compact form has no text
    // to say.
    DeveloperTilePaint::drawSymbol(painter, symbol(m_activity), glyph, m_activity.commands.isEmpty() ? DeveloperTilePaint::secondary(face.dark) : face.accent,
               face.displayScale);
}

QString TerminalTile::accessibilityValue() const
{
    return m_activity.headline() + QStringLiteral(", ") + m_activity.summary();
}

// --- Card ---

struct TerminalActivityCard::Parts {
    DockStore* store = nullptr;
    DockApplication application;
    QVBoxLayout* layout = nullptr;
    QLabel* caption = nullptr;
    QWidget* groups = nullptr;
    TerminalActivity shown;
    // Tells the first rebuild from later ones: a first reading equal to the empty default must
    // still be laid out.
    bool built = false;
};

TerminalActivityCard::TerminalActivityCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    m_parts->store = &store;
    m_parts->application = application;
    m_parts->layout = new QVBoxLayout(this);
    m_parts->layout->setContentsMargins(0, 0, 0, 0);
    m_parts->layout->setSpacing(14);
    const auto header
        = DeveloperCardParts::header(QCoreApplication::translate("TerminalActivityCard", "Terminal activity"), this);
    m_parts->caption = header.caption;
    m_parts->layout->addWidget(header.widget);
    // The connections below end with the card, but the pointers they hold keep nothing alive, so
    // the store and its service must outlast it.
    TerminalActivityService* service = &store.terminal();
    connect(header.refresh, &QToolButton::clicked, this, [service] { service->refresh(); });
    m_parts->groups = new QWidget(this);
    auto* groupsLayout = new QVBoxLayout(m_parts->groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(14);
    m_parts->layout->addWidget(m_parts->groups);
    m_parts->layout->addWidget(new DockCardRowDivider(this));
    DockStore* storePointer = &store;
    m_parts->layout->addWidget(DeveloperCardParts::footer(
        QCoreApplication::translate("TerminalActivityCard", "Open terminal"),
        [storePointer, application] { storePointer->launchApplication(application); }, this));
    connect(service, &Observable::changed, this, [this] { rebuild(); });
    // The signal reports later changes only, so the first filling is done by hand.
    rebuild();
}

TerminalActivityCard::~TerminalActivityCard() = default;

void TerminalActivityCard::rebuild()
{
    Parts& p = *m_parts;
    const TerminalActivity activity = p.store->terminal().activity(
        p.application.bundleIdentifier.value_or(QString()), p.application.isRunning);
    if (p.built && activity == p.shown)
        return;
    p.built = true;
    p.shown = activity;
    p.caption->setText(activity.summary());
    auto* groupsLayout = static_cast<QVBoxLayout*>(p.groups->layout());
    // takeAt() hands over the layout item but not its widget. The item is deleted here, the widget
    // once control is back in the event loop.
    while (QLayoutItem* item = groupsLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // An empty list adds no group, so no blank box is left. Dividers stand between rows: three
    // texts give three rows and two dividers.
    const auto addGroup = [&](const QStringList& texts, const QString& symbol, bool monospaced) {
        if (texts.isEmpty())
            return;
        auto* group = new DockCardGroup(p.groups);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0)
                group->addRow(new DockCardRowDivider(group));
            group->addRow(DeveloperCardParts::activityRow(symbol, texts[i], monospaced, group));
        }
        groupsLayout->addWidget(group);
    };
    // mid() takes a shorter list as it is. Of ten commands the first eight get rows, while the
    // caption still sums up the whole activity.
    addGroup(activity.commands.mid(0, maximumCommandRows), QStringLiteral("chevron.left.forwardslash.chevron.right"),
             true);
    addGroup(activity.windowTitles, QStringLiteral("macwindow"), false);
    p.groups->setVisible(!activity.commands.isEmpty() || !activity.windowTitles.isEmpty());
}

} // namespace morvick
