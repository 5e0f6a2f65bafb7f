#pragma once

#include "integrations/developer/TerminalActivity.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QWidget>
#include <memory>

namespace morvick {

class DockStore;
class TerminalActivityService;
struct DockApplication;

// The terminal tile's live face: its headline (the first running command,
// else the first window's title) over the summary of its shells.
class TerminalTile final : public DockWidgetView::LiveBody {
public:
    explicit TerminalTile(TerminalActivity activity) : m_activity(std::move(activity)) {}
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);

    const TerminalActivity& activity() const { return m_activity; }
    static QString symbol(const TerminalActivity& activity);

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;

private:
    TerminalActivity m_activity;
};

// The terminal card: what runs in the terminal's shells and the titles of its
// windows, with Refresh and "Open terminal". Follows the service in place.
class TerminalActivityCard final : public QWidget {
    Q_OBJECT
public:
    TerminalActivityCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~TerminalActivityCard() override;
    static constexpr int maximumCommandRows = 8;

private:
    void rebuild();

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace morvick
