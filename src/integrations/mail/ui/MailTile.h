#pragma once

#include "integrations/mail/MailRecords.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace morvick {

class DockStore;
struct DockApplication;

// The mail tile: the unread count of the item's badge, and the sender and
// subject of the first unread message Mail reported.
class MailTile final : public DockWidgetView::LiveBody {
public:
    struct Content {
        qint64 unread = 0;
        std::optional<MailMessageSummary> featured;
        bool operator==(const Content&) const = default;
    };

    explicit MailTile(Content content);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    // A badge text as a count: an optional sign and digits, else 0.
    static qint64 unreadCount(const std::optional<QString>& badge);
    static std::optional<MailMessageSummary> featuredMessage(const QList<MailMessageSummary>& messages, qint64 unread);
    static QString countText(qint64 unread);

    const Content& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    bool highlighted() const override { return m_content.unread > 0; }

private:
    Content m_content;
};

} // namespace morvick
