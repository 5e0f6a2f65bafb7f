#pragma once

#include "integrations/calendar/CalendarTileContent.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <functional>
#include <memory>

namespace morvick {

class DockStore;
class CalendarEventsService;
class RemindersService;

// The calendar tile: the countdown of the event on now or next, filling the
// tile from the leading edge in the event's colour, with a join button for a
// meeting; else a date badge beside the rest of today.
class CalendarTile final : public DockWidgetView::LiveBody {
public:
    CalendarTile(CalendarTileContent content, std::function<bool(const MeetingLink&)> join);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const CalendarTileContent& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override { return m_content.accessibilityLabel; }
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override { return 60; }
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;

    // How long a growing fill glides, a shrinking one, and a change of
    // event or layout (spring-like, keyed on the event).
    static constexpr double fillGrowSeconds = 1.5;
    static constexpr double fillShrinkSeconds = 0.3;
    static constexpr double layoutSeconds = 0.5;

    // Where the join button sits in the body; empty without one.
    QRectF joinButtonRect(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    void paintFill(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face, double progress,
        double opacity) const;
    void paintContent(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;
    // The earlier tile of a change that is playing, if any.
    const CalendarTile* earlierOf(const DockWidgetView::Face& face) const;

    CalendarTileContent m_content;
    std::function<bool(const MeetingLink&)> m_join;
};

// The week strip: the seven days of this week with today on an accent disc
// and up to three dots per day.
class CalendarWeekTile final : public DockWidgetView::LiveBody {
public:
    explicit CalendarWeekTile(QList<CalendarWeekColumn> columns);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const QList<CalendarWeekColumn>& columns() const { return m_columns; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    std::optional<double> timelineInterval() const override { return 60; }

private:
    QList<CalendarWeekColumn> m_columns;
};

// The reminders tile: the first open reminder with its done button, its due
// line and the count; else connect, loading or all done.
class ReminderTile final : public DockWidgetView::LiveBody {
public:
    ReminderTile(ReminderTileContent content, std::function<void()> complete);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const ReminderTileContent& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override { return 60; }

    QRectF completeButtonRect(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    ReminderTileContent m_content;
    std::function<void()> m_complete;
};

} // namespace morvick
