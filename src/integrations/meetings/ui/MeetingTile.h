#pragma once

#include "integrations/calendar/CalendarRecords.h"
#include "integrations/meetings/MeetingLink.h"
#include "integrations/meetings/MeetingService.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DockInteractionState;
class DockStore;
struct CalendarUpcoming;
struct DockApplication;

// What a meeting tile keeps while it stands in a dock: its identity towards
// the meeting service, which counts it as shown while the dock is on screen
// (that keeps Zoom's microphone state fresh), and its last microphone click.
class MeetingTileState final : public DockWidgetView::LiveState {
public:
    MeetingTileState(DockStore& store, DockInteractionState* interaction);
    ~MeetingTileState() override;
    const QUuid& token() const { return m_token; }
    // The tile's application, from its first face on: a failure of its
    // microphone soon after the tile's own click opens its card.
    void follow(const DockApplication& application);
    void noteClick();
    const std::optional<QDateTime>& lastClick() const { return m_lastClick; }
    // The system asks for less motion (as the dock the tile stands in knows).
    bool reduceMotion() const;

private:
    void failuresChanged();

    QUuid m_token = QUuid::createUuid();
    QPointer<DockStore> m_store;
    QPointer<DockInteractionState> m_interaction;
    QPointer<MeetingService> m_service;
    std::unique_ptr<QObject> m_watch;
    std::optional<QString> m_applicationID;
    QString m_key;
    std::optional<QString> m_failure;
    std::optional<QDateTime> m_lastClick;
};

// The meeting tile of a Zoom or Teams item. In a call: "On a call", its
// duration and microphone, and the microphone button. Otherwise the next
// meeting of the same service from the calendar within 12 hours, with its
// countdown and, shortly before and during it, a join button; else "No
// meeting". The application's new-messages badge shows as a line of its own.
class MeetingTile final : public DockWidgetView::LiveBody {
public:
    static constexpr double calendarLead = 43200;
    // A failure within this long after the tile's own click opens the card.
    static constexpr double clickFailureWindow = 5;

    struct Meeting {
        QString title;
        CalendarTint tint;
        QString countdown;
        std::optional<MeetingLink> join; // present while the join button shows
        bool operator==(const Meeting&) const = default;
    };
    struct Content {
        std::optional<MeetingService::Call> call;
        QString duration; // with the microphone detail
        std::optional<QString> messages;
        std::optional<Meeting> meeting;
        bool motion = true; // the dock's animations preference
        // How far the pending ring has turned (0…1), while a toggle is in flight.
        double ringTurn = 0;
        std::optional<bool> joinOutcome;
        bool operator==(const Content&) const = default;
    };

    MeetingTile(Content content, std::function<void()> toggle, std::function<bool(const MeetingLink&)> join);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application,
        const std::shared_ptr<DockWidgetView::LiveState>& state);
    static std::shared_ptr<DockWidgetView::LiveState> makeState(DockStore& store, DockInteractionState* interaction);
    // The tile's content from the service, the calendar's events and the badge.
    static Content content(const std::optional<MeetingService::Call>& call, const QString& bundleIdentifier,
        const QList<CalendarEventSummary>& events, const std::optional<QString>& badge, const QDateTime& now);
    // The meeting row of a countdown, its countdown text included.
    static Meeting meetingRow(const CalendarUpcoming& upcoming);

    const Content& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    bool highlighted() const override { return m_content.call.has_value(); }
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    bool hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // A turning pending ring redraws 30 times a second; otherwise a call's
    // duration is checked every second (it changes on its own minute), the
    // calendar face every minute.
    std::optional<double> timelineInterval() const override;
    // The pending ring turns once in this long, redrawn at most 30 times a second.
    static constexpr double ringTurnSeconds = 0.9;
    static constexpr double ringFrameSeconds = 1.0 / 30;
    static double ringTurnAt(const QDateTime& time);
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;

    QRectF microphoneRect(const QRectF& body, const DockWidgetView::Face& face) const;
    QRectF joinRect(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    // The face as it stands, its microphone button drawn at `microphoneScale`.
    void paintFace(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face, double microphoneScale) const;

    Content m_content;
    std::function<void()> m_toggle;
    std::function<bool(const MeetingLink&)> m_join;
};

} // namespace morvick
