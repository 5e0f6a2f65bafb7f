/*
 * Paints a mail tile from a snapshot of the unread count and one featured message. make() takes
 * the count from the application's badge and the message from the mail service, and the painting
 * methods read only that snapshot. sameAs() compares two snapshots, so a caller can tell whether
 * anything shown has changed.
 */
#include "integrations/mail/ui/MailTile.h"

#include "dock/model/DockStore.h"
#include "integrations/mail/MailService.h"
#include "system/workspace/DockNotificationService.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/DockWidgetMetrics.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace morvick {

namespace {

QColor primaryInk(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor secondaryInk(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

QString seeMessagesText() { return QCoreApplication::translate("Mail", "See messages"); }

} // namespace

MailTile::MailTile(Content content) : m_content(std::move(content)) {}

// Accepts a whole number with an optional sign and nothing else: "12" gives 12, while "new",
// "1,204" or a missing badge give 0. Digits that overflow 64 bits pass the pattern but fail the
// conversion, and also give 0.
qint64 MailTile::unreadCount(const std::optional<QString>& badge)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!badge || !number.match(*badge).hasMatch())
        return 0;
    bool fits = false;
    const qint64 value = badge->toLongLong(&fits);
    return fits ? value : 0;
}

// The first unread message wins, even if the badge says 0. If all are marked read but the badge
// still counts some, the list may lag behind, so its first entry stands in. Otherwise there is
// nothing to feature.
std::optional<MailMessageSummary> MailTile::featuredMessage(const QList<MailMessageSummary>& messages, qint64 unread)
{
    for (const MailMessageSummary& message : messages)
        if (!message.read)
            return message;
    if (unread != 0 && !messages.isEmpty())
        return messages.first();
    return std::nullopt;
}

QString MailTile::countText(qint64 unread)
{
    if (unread == 0)
        return QCoreApplication::translate("Mail", "All caught up");
    return QCoreApplication::translate("Mail", "%1 unread").arg(unread);
}

std::shared_ptr<const DockWidgetView::LiveBody> MailTile::make(DockStore& store, const DockApplication& application)
{
    MailService& mail = store.mail();
    Content content;
    // The count is read first, because featuredMessage() needs it to choose.
    content.unread = unreadCount(store.notificationBadges().badgeLabel(application));
    content.featured = featuredMessage(mail.messages(), content.unread);
    // A new count means new mail: read the list again (never asking for permission).
    mail.noteUnreadCount(content.unread);
    return std::make_shared<MailTile>(content);
}

bool MailTile::sameAs(const LiveBody& other) const
{
    // A body of another type makes the cast null and counts as different.
    const auto* tile = dynamic_cast<const MailTile*>(&other);
    return tile && tile->m_content == m_content;
}

void MailTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont countFont = DockWidgetFont{12, QFont::DemiBold}.font(m);
    const QFont senderFont = DockWidgetFont{10, QFont::Medium}.font(m);
    const QFont subjectFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double spacing = m.scaled(2);
    // The count is always there. A featured message adds sender and subject, three lines in all; a
    // count without a message adds one hint; neither leaves a single line.
    QList<std::tuple<QString, QFont, QColor>> lines{{countText(m_content.unread), countFont, primaryInk(face.dark)}};
    if (m_content.featured) {
        lines.append({m_content.featured->sender, senderFont, face.accent});
        lines.append({m_content.featured->subject, subjectFont, secondaryInk(face.dark)});
    } else if (m_content.unread >= 1) {
        lines.append({seeMessagesText(), subjectFont, secondaryInk(face.dark)});
    }
    double height = spacing * (lines.size() - 1);
    for (const auto& line : lines)
        height += QFontMetricsF(std::get<1>(line)).height();
    double y = body.top() + std::max(0.0, (body.height() - height) / 2);
    painter.save();
    for (const auto& [text, font, colour] : lines) {
        const double lineHeight = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(body.left(), y, body.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(text, Qt::ElideRight, body.width()));
        y += lineHeight + spacing;
    }
    painter.restore();
}

// Shows the number when there is unread mail and the tray symbol otherwise; no message text
// appears at this size.
void MailTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    painter.save();
    if (m_content.unread > 0) {
        painter.setFont(DockWidgetFont{15, QFont::DemiBold, DockFontDesign::rounded}.font(m));
        painter.setPen(face.accent);
        painter.drawText(tile, Qt::AlignCenter, QString::number(m_content.unread));
    } else {
        const double side = 0.42 * face.iconSize;
        QRectF box(0, 0, side, side);
        box.moveCenter(tile.center());
        // The symbol is rendered in device pixels and drawn into a box in logical units to stay
        // sharp: an icon size of 50 gives a side of 21, rendered at 42 pixels for a display scale
        // of 2.
        painter.drawImage(box, dockCardSymbol(QStringLiteral("tray"), int(std::lround(side * face.displayScale)), face.accent));
    }
    painter.restore();
}

// Speaks the count and any featured message in the order they are painted, but unshortened, such
// as "3 unread, Sender, Subject".
QString MailTile::accessibilityValue() const
{
    QString value = countText(m_content.unread);
    if (m_content.featured)
        value += QStringLiteral(", ") + m_content.featured->sender + QStringLiteral(", ") + m_content.featured->subject;
    return value;
}

} // namespace morvick
