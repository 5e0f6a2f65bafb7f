#pragma once

#include "foundation/Observable.h"
#include "integrations/calendar/CalendarTileContent.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <functional>
#include <memory>

namespace morvick {

class DockStore;
class CalendarEventsService;
class RemindersService;
class Scheduler;

// What the calendar tiles' join button shows after a click: whether the
// meeting opened, for 1.5 s when it did and 3 s when it did not. Each click
// clears after its own pause and none is cancelled, so the earliest pending
// one clears what shows. One per store; the tiles are drawn from it.
class CalendarTileJoinFeedback final : public Observable {
    Q_OBJECT
public:
    static constexpr double openedSeconds = 1.5;
    static constexpr double failedSeconds = 3.0;

    CalendarTileJoinFeedback(Scheduler& scheduler, QObject* parent = nullptr);
    static CalendarTileJoinFeedback& of(DockStore& store);

    // Opens `link` with `open` and shows the answer.
    bool join(const MeetingLink& link, const std::function<bool(const MeetingLink&)>& open);
    // The outcome shown on the button of `link`: none while idle.
    std::optional<bool> outcome(const MeetingLink& link) const;

private:
    Scheduler& m_scheduler;
    std::optional<QUrl> m_link;
    std::optional<bool> m_outcome;
};

// The calendar tile: the countdown of the event on now or next, filling the
// tile from the leading edge in the event's colour, with a join button for a
// meeting; else a date badge beside the rest of today.
class CalendarTile final : public DockWidgetView::LiveBody {
public:
    CalendarTile(CalendarTileContent content, std::function<bool(const MeetingLink&)> join,
        std::function<void()> openCalendar = {}, std::optional<bool> joinOutcome = std::nullopt);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const CalendarTileContent& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    // What the tile reads out, part by part: the countdown's event and time
    // left, or the date beside today's next event or the message.
    QString accessibilityValue() const override;
    // Joining the meeting of the countdown; opening Calendar from the date badge.
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override { return 60; }
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    // The join button's feedback fades in and out even with the dock's animations off.
    bool answersClickFrom(const LiveBody& earlier) const override;
    std::optional<bool> joinOutcome() const { return m_joinOutcome; }

    // How long a growing fill glides, a shrinking one, and a change of
    // event or layout (spring-like, keyed on the event).
    static constexpr double fillGrowSeconds = 1.5;
    static constexpr double fillShrinkSeconds = 0.3;
    static constexpr double layoutSeconds = 0.5;

    // How long the join button's feedback fades in.
    static constexpr double joinFeedbackSeconds = 0.15;

    // Where the join button sits in the body; empty without one.
    QRectF joinButtonRect(const QRectF& body, const DockWidgetView::Face& face) const;
    // Where the date badge sits in the body; empty in the countdown layout.
    QRectF dateBadgeRect(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    void paintFill(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face, double progress,
        double opacity) const;
    void paintContent(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;
    // The earlier tile of a change that is playing, if any.
    const CalendarTile* earlierOf(const DockWidgetView::Face& face) const;

    CalendarTileContent m_content;
    std::function<bool(const MeetingLink&)> m_join;
    std::function<void()> m_openCalendar;
    std::optional<bool> m_joinOutcome;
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
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override { return 60; }

    QRectF completeButtonRect(const QRectF& body, const DockWidgetView::Face& face) const;
    // The count's capsule; empty below two open reminders.
    QRectF badgeRect(const QRectF& body, const DockWidgetView::Face& face) const;
    // The state line as drawn: two lines at most, the second elided.
    QStringList stateLines(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    ReminderTileContent m_content;
    std::function<void()> m_complete;
};

} // namespace morvick
