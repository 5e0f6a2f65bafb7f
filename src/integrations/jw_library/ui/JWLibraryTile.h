#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QDate>
#include <QString>
#include <memory>

namespace morvick {

class DockStore;
class JWLibraryService;

// The JW Library tile: today's text (its verse over its citation) with a
// check mark when today is marked read; while the text is missing, a
// loading line over today's date.
class JWLibraryTile final : public DockWidgetView::LiveBody {
public:
    struct Content {
        QString passage; // empty while there is no text yet
        QString reference; // the citation, or today's date without a text
        bool read = false;
        bool operator==(const Content&) const = default;
    };

    explicit JWLibraryTile(Content content);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);
    static Content content(const JWLibraryService& service, const QDate& today);
    static QString loadingText();

    const Content& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    // Read again each minute, so a new day's check mark and date show.
    std::optional<double> timelineInterval() const override { return 60.0; }
    QString accessibilityValue() const override;

private:
    Content m_content;
};

} // namespace morvick
