#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/developer/XcodeSession.h"
#include "system/workspace/ApplicationActionService.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QPainter;

namespace morvick {

class DockStore;
struct DockApplication;

// A change of the build band's width under way: from the width on screen when
// the change came to the new one, over its own time on its own curve. Times
// are wall-clock seconds, the clock the dock's timeline entries keep.
struct XcodeBandGlide {
    static constexpr double growSeconds = 1.9;
    static constexpr double confirmSeconds = 0.35;
    static constexpr double shrinkSeconds = 0.3;
    // How far a change has come after `fraction` of its time: a quick start
    // that settles softly.
    static double curve(double fraction);

    double from = 0;
    double to = 0;
    double start = 0;
    double seconds = 0; // 0: the new width shows at once
    // The width on screen at `now`.
    double at(double now) const;
    bool runningAt(double now) const { return seconds > 0 && now < start + seconds; }
    bool operator==(const XcodeBandGlide&) const = default;
};

// The Xcode tile's timed parts, one per store: the badge's flash of a build's
// outcome, the build band's confirmation and fade, and the user's last act
// in the tile. Follows the session; the tiles are drawn from it.
class XcodeTileFeedback final : public Observable {
    Q_OBJECT
public:
    static constexpr double successFlashSeconds = 2.6;
    static constexpr double failureFlashSeconds = 5.0;
    static constexpr double successHoldSeconds = 0.9;
    static constexpr double failureHoldSeconds = 1.6;
    static constexpr double fadeSeconds = 0.5;
    static constexpr double removeSeconds = 0.55;
    // A new error this soon after the user's last act in the tile opens the card.
    static constexpr double errorShowsCardSeconds = 5.0;

    XcodeTileFeedback(XcodeSession& session, Scheduler& scheduler, QObject* parent = nullptr);
    static XcodeTileFeedback& of(DockStore& store);

    // The badge: the outcome being flashed, none when nothing is.
    std::optional<bool> outcome() const { return m_outcome; }
    // The band: its width (0…1), whether it confirms an outcome (a failed
    // one in red) and whether it is fading away.
    double displayedProgress() const { return m_displayedProgress; }
    bool completing() const { return m_completing; }
    bool failed() const { return m_failed; }
    bool fading() const { return m_fading; }
    // How the band's width moves to `displayedProgress`, and whether it still does.
    const XcodeBandGlide& glide() const { return m_glide; }
    bool gliding() const;

    // The user clicked an action in the tile (its symbol answers).
    void clicked(XcodeSession::Action action);
    int clicks(XcodeSession::Action action) const { return m_clicks.value(int(action)); }
    // The user acted in the tile: an action or a choice of target.
    void acted();

signals:
    // An error came soon after the user's act: the card shows it.
    void showCardRequested();

private:
    void sessionChanged();
    void flash(bool succeeded);
    void finish(bool failed);
    // A new width for the band: it glides there from the width on screen
    // when a fill is `shown`, else it shows at once. Whether anything changed.
    bool glideTo(double target, bool shown);

    XcodeSession& m_session;
    Scheduler& m_scheduler;
    std::optional<bool> m_outcome;
    double m_displayedProgress = 0;
    bool m_completing = false;
    bool m_failed = false;
    bool m_fading = false;
    bool m_wasBusy = false;
    bool m_filled = false; // this busy period's band has shown a measured fill
    XcodeBandGlide m_glide;
    int m_completions = 0;
    int m_failures = 0;
    std::optional<QString> m_error;
    std::optional<double> m_actedAt;
    QHash<int, int> m_clicks;
    ScopedTask m_outcomeTask;
    ScopedTask m_completionTask;
};

// What names the build target and lets the user change it.
namespace XcodeTargetPicker {

// The name without its ".xcodeproj" or ".xcworkspace" ending.
QString displayName(const QString& name);
// "Scheme", or "Project › Scheme" while several projects are open.
QString title(const XcodeSession& session);
// The picker's menu: connect, the projects (with several open), the schemes, refresh.
// Every choice first calls `acted`.
void fill(QMenu& menu, XcodeSession& session, const std::function<void()>& acted);
// The chevron after the title: a heavy glyph of 7.5 points at the tile's zoom.
// Its width on the tile, and its drawing centred in `slot`.
double chevronWidth(double zoom);
void paintChevron(QPainter& painter, const QRectF& slot, double zoom, const QColor& colour);

} // namespace XcodeTargetPicker

// The action service's own name of an Xcode action.
ApplicationActionService::Action serviceAction(XcodeSession::Action action);
// The buttons of the tile, by the session's run state.
QList<XcodeSession::Action> tileActions(const XcodeSession& session);
// The buttons of the card, row by row.
QList<XcodeSession::Action> cardActions(const XcodeSession& session);

// What the Xcode tile shows.
struct XcodeTileContent {
    QString target;
    bool hasError = false;
    XcodeSession::RunState state = XcodeSession::RunState::idle;
    XcodeSession::Activity activity = XcodeSession::Activity::idle;
    std::optional<bool> outcome;
    // The count behind the outcome shown (builds that succeeded, or failed):
    // a new one makes the badge bounce.
    int outcomeCount = 0;
    QList<XcodeSession::Action> actions;
    // How often each action was clicked in the tile, in the order of `actions`.
    QList<int> clicks;
    bool actionsEnabled = true;
    // The band behind: shown while busy or confirming; no progress (and not
    // confirming) is the shimmer.
    bool band = false;
    std::optional<double> fill;
    bool completing = false;
    bool failed = false;
    bool fading = false;
    // The fill's way to its width, while it is under way.
    XcodeBandGlide glide;
    bool gliding = false;
    bool operator==(const XcodeTileContent&) const = default;

    static XcodeTileContent of(DockStore& store, const DockApplication& application);
    static XcodeTileContent of(const XcodeSession& session, const XcodeTileFeedback& feedback, bool actionsEnabled);
};

// The Xcode tile: the target and the status badge over the action buttons,
// with the build band behind.
class XcodeTile final : public DockWidgetView::LiveBody {
public:
    struct Controls {
        std::function<void(XcodeSession::Action)> perform;
        std::function<void()> pickTarget;
    };
    static constexpr double growSeconds = XcodeBandGlide::growSeconds;
    static constexpr double confirmSeconds = XcodeBandGlide::confirmSeconds;
    static constexpr double shrinkSeconds = XcodeBandGlide::shrinkSeconds;
    static constexpr double shimmerPeriod = 1.6;
    // The band's moving parts (the shimmer, a glide) redraw at most this often.
    static constexpr double bandFrameSeconds = 1.0 / 30;
    static double glideCurve(double fraction) { return XcodeBandGlide::curve(fraction); }
    static constexpr double bounceSeconds = 0.45;
    // An action button held down: its symbol's opacity and, with motion, its size.
    static constexpr double heldOpacity = 0.65;
    static constexpr double heldScale = 0.88;
    // Each part of a change keeps its own curve over the change's time: the
    // buttons slide, come and go on a spring; the badge's outcome comes and
    // goes on a bouncier one; its run state fades with an ease-out; the band
    // trades the shimmer for the fill with an ease-in-out.
    static constexpr double actionsResponse = 0.25;
    static constexpr double actionsDamping = 0.85;
    static constexpr double outcomeResponse = 0.35;
    static constexpr double outcomeDamping = 0.65;
    static constexpr double outcomeFromScale = 0.4;
    static constexpr double stateSeconds = 0.2;
    static constexpr double bandSwitchSeconds = 0.3;
    static constexpr double bounceLift = 0.25;

    XcodeTile(XcodeTileContent content, Controls controls);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    const XcodeTileContent& content() const { return m_content; }

    struct Layout {
        QRectF target, error, badge;
        QList<QRectF> buttons;
    };
    Layout layout(const QRectF& body, const DockWidgetView::Face& face) const;

    bool sameAs(const LiveBody& other) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override;
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    bool answersClickFrom(const LiveBody& earlier) const override;
    int clicks(XcodeSession::Action action) const;

    // The badge's symbol and colour name ("green", "secondary", "red"); none while idle.
    static std::optional<std::pair<QString, QString>> badgeSymbol(const XcodeTileContent& content);
    // The status badge in `slot`, `elapsed` seconds into its change from
    // `before` (none: as it stands). The tile and the card draw it alike.
    static void paintBadge(QPainter& painter, const QRectF& slot, const XcodeTileContent& now,
                           const XcodeTileContent* before, double elapsed, const QColor& secondary, double displayScale);
    // How long the badge's change from `before` to `now` plays; none when it shows at once.
    static std::optional<double> badgeTransition(const XcodeTileContent& before, const XcodeTileContent& now);
    // The band's width (0…1) on a face `points` wide: where its glide has
    // come at the face's timeline entry, the target where it does not move.
    double bandWidth(const DockWidgetView::Face& face, double points) const;

private:
    void paintBand(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face, double width,
                   double opacity) const;

    XcodeTileContent m_content;
    Controls m_controls;
};

// The row under an application's actions: the last error, and the way to the
// missing permission.
class ApplicationActionFeedback final : public QWidget {
    Q_OBJECT
public:
    ApplicationActionFeedback(const DockApplication& application, ApplicationActionService& service,
                              std::function<void(const QUrl&)> openURL, QWidget* parent = nullptr);
    ~ApplicationActionFeedback() override;
    // The privacy pane the button opens, none when no permission is missing.
    static std::optional<QUrl> settingsAddress(const ApplicationActionService& service, const QString& id);
    // Where the desktop grants Accessibility trust.
    static QUrl accessibilitySettingsAddress();

private:
    void rebuild();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The Xcode card: the badge, the target picker, the activity with its
// progress, the session's error, the actions and their feedback.
class XcodeApplicationCard final : public QWidget {
    Q_OBJECT
public:
    XcodeApplicationCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~XcodeApplicationCard() override;
    // For tests: the buttons in order, by action.
    QList<XcodeSession::Action> shownActions() const;
    // Whether the activity, the actions or the badge are moving to a change.
    bool springing() const;

private:
    void rebuild();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace morvick
