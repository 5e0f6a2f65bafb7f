/*
 * Puts Xcode's builds and runs on the dock as a painted tile and as a card of widgets, both
 * driving one session. Session changes flow into XcodeTileFeedback, which turns them into timed
 * states: an outcome's flash, a progress band and its fading. XcodeTileContent::of() copies
 * session and feedback into a plain value; the tile draws from that copy and compares it with an
 * earlier tile's to play a transition. Clicks go back through performXcodeAction() to the session
 * and then the action service. The card listens to the session, the action service and the
 * feedback, and updates its widgets in place.
 */
#include "integrations/developer/ui/XcodeViews.h"

#include "dock/model/DockStore.h"
#include "foundation/Clock.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "model/DockApplication.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Translations are keyed by context and source text, so changing either one falls back to the
// untranslated words.
QString xcodeText(const char* text)
{
    return QCoreApplication::translate("XcodeViews", text);
}

QColor dockPaleGold()
{
    return QColor::fromRgbF(0.94f, 0.83f, 0.58f);
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// The badge's colours: green for a running app or a success, red for a failure.
QColor badgeColour(const QString& name, const QColor& secondary)
{
    if (name == QLatin1String("green"))
        return QColor(52, 199, 89);
    if (name == QLatin1String("red"))
        return QColor(Qt::red);
    return secondary;
}

// The target picker's title: small and regular, so the actions below lead.
constexpr DockWidgetFont xcodePickerFont{9, QFont::Normal};

// Finds the store's own id for Xcode, by which busy actions and card requests are keyed, from the
// bundle identifier. The first match wins, and nothing comes back while Xcode isn't among the
// applications.
std::optional<QString> xcodeApplicationID(DockStore& store)
{
    for (const DockApplication& application : store.applications()) {
        if (application.bundleIdentifier == QLatin1String(XcodeSession::bundleIdentifier))
            return application.id;
    }
    return std::nullopt;
}

} // namespace

// --- Feedback ---

XcodeTileFeedback::XcodeTileFeedback(XcodeSession& session, Scheduler& scheduler, QObject* parent)
    : Observable(parent)
    , m_session(session)
    , m_scheduler(scheduler)
    , m_wasBusy(XcodeSession::isBusy(session.activity()))
    , m_completions(session.completionCount())
    , m_failures(session.failureCount())
    , m_error(session.error())
{
    // The counts and the error above start at the session's present values, so a result from
    // before this object existed doesn't flash. The first measure is set without motion, as the
    // glide's two ends are equal.
    m_displayedProgress = std::clamp(session.progress().value_or(0), 0.0, 1.0);
    m_glide.from = m_glide.to = m_displayedProgress;
    // A measure already there while Xcode works counts as shown, so the next one glides on from it
    // instead of jumping.
    m_filled = m_wasBusy && session.progress();
    connect(&session, &Observable::changed, this, [this] { sessionChanged(); });
}

// The first call for a session creates the feedback and wires it up; later calls find it as the
// session's direct child. The two connections are therefore made once for each session and not
// once for each tile.
XcodeTileFeedback& XcodeTileFeedback::of(DockStore& store)
{
    // It lives and goes with the session it follows (the store frees a
    // session nothing holds).
    XcodeSession& session = store.xcode();
    auto* feedback = session.findChild<XcodeTileFeedback*>(QString(), Qt::FindDirectChildrenOnly);
    if (!feedback) {
        feedback = new XcodeTileFeedback(session, store.scheduler(), &session);
        // Once an action of Xcode has ended, Xcode is read again at once.
        DockStore* owner = &store;
        // The lambda needs a memory between signals, as only the step from busy to not busy causes
        // a read. A change that concerns another application leaves both values equal and does
        // nothing. Xcode leaving the store's list while busy counts as an end too.
        auto wasBusy = std::make_shared<bool>(false);
        connect(&store.appActions(), &Observable::changed, feedback, [owner, wasBusy] {
            const std::optional<QString> id = xcodeApplicationID(*owner);
            const bool busy = id && owner->appActions().busy().contains(*id);
            if (*wasBusy && !busy)
                owner->xcode().refresh(false, true);
            *wasBusy = busy;
        });
        // The id is looked up when the request comes, since Xcode may have joined or left the list
        // in the meantime. Without an id no card is asked for.
        connect(feedback, &XcodeTileFeedback::showCardRequested, &store, [owner] {
            if (const std::optional<QString> id = xcodeApplicationID(*owner))
                owner->requestApplicationCard(*id);
        });
    }
    return *feedback;
}

// The signal doesn't say what changed, so the session is compared with the values remembered from
// the last call. The start of a busy period is handled before the counts: finish() sets
// m_completing, and in the reverse order a build that starts in the same signal would clear that
// confirmation at once.
void XcodeTileFeedback::sessionChanged()
{
    bool changed = false;
    // Assigns on a difference only and remembers that there was one, so several changed fields
    // lead to one notification and unchanged ones to none.
    const auto update = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    const bool busy = XcodeSession::isBusy(m_session.activity());
    if (busy && !m_wasBusy) {
        // A new busy period: any confirmation still showing gives way.
        const bool confirming = m_completing;
        // Without the cancel, the timer of the last confirmation would go off during the new build
        // and set its fading state.
        m_completionTask.cancel();
        update(m_completing, false);
        update(m_failed, false);
        update(m_fading, false);
        // glideTo() stands before the || on purpose: the other way round it would be skipped
        // whenever something had already changed.
        changed = glideTo(m_session.progress().value_or(0), confirming) || changed;
        // The new period has shown no measure yet. If its first one comes with a later signal, the
        // band appears there at once rather than growing from the reset value.
        m_filled = false;
    }
    m_wasBusy = busy;
    if (const auto progress = m_session.progress(); progress && busy) {
        changed = glideTo(std::clamp(*progress, 0.0, 1.0), m_filled) || changed;
        m_filled = true;
    }
    if (changed)
        notifyChanged();
    // A count, unlike a flag, also tells two successes in a row apart, so each of them starts its
    // own flash and confirmation.
    if (m_session.completionCount() != m_completions) {
        m_completions = m_session.completionCount();
        flash(true);
        finish(false);
    }
    if (m_session.failureCount() != m_failures) {
        m_failures = m_session.failureCount();
        flash(false);
        finish(true);
    }
    // A new error asks for the card only within errorShowsCardSeconds of the user's last act, so
    // one that turns up in the background doesn't interrupt. The error is remembered either way,
    // its clearing included, so the same text coming back later counts as new.
    if (m_session.error() != m_error) {
        m_error = m_session.error();
        if (m_error && m_actedAt
            && m_scheduler.clock().continuousSeconds() - *m_actedAt < errorShowsCardSeconds)
            emit showCardRequested();
    }
}

// Sets where the band is heading and tells whether that is a change. With shown false both ends
// are the target and the band jumps. For example, a band on its way from 0.2 to 0.6 that now
// stands at 0.5 goes from 0.5 to 0.8 for a target of 0.8, and shrinks from 0.5 to 0.3 for a target
// of 0.3.
bool XcodeTileFeedback::glideTo(double target, bool shown)
{
    if (target == m_displayedProgress)
        return false;
    // Glides run on wall-clock time because painting measures them against the face's time, which
    // counts from the same epoch. The window for errors uses the continuous clock instead.
    const double now = m_scheduler.clock().unixSeconds();
    XcodeBandGlide next;
    next.to = target;
    next.start = now;
    next.from = target;
    if (shown) {
        // From wherever the band is now, not from where it was heading.
        next.from = m_glide.at(now);
        if (target >= next.from)
            next.seconds = m_completing ? XcodeBandGlide::confirmSeconds : XcodeBandGlide::growSeconds;
        else
            next.seconds = XcodeBandGlide::shrinkSeconds;
    }
    m_displayedProgress = target;
    m_glide = next;
    return true;
}

bool XcodeTileFeedback::gliding() const
{
    return m_glide.runningAt(m_scheduler.clock().unixSeconds());
}

// Opens the window in which a new error brings up the card, see sessionChanged(). Choices from the
// tile's target menu count as well as clicks on its buttons.
void XcodeTileFeedback::acted()
{
    m_actedAt = m_scheduler.clock().continuousSeconds();
}

void XcodeTileFeedback::flash(bool succeeded)
{
    set(m_outcome, std::optional<bool>(succeeded));
    // A new outcome replaces the pending reset, so it gets its full flash time even when it
    // arrives during the flash of the one before.
    m_outcomeTask.replace(m_scheduler.after(this, succeeded ? successFlashSeconds : failureFlashSeconds,
                                            [this] { set(m_outcome, std::optional<bool>()); }));
}

// Starts a confirmation that passes through three stages: hold, fade, gone. A failure doesn't move
// the band, which stays at its last measure while it is shown as failed.
void XcodeTileFeedback::finish(bool failed)
{
    m_failed = failed;
    // Set before glideTo(), which reads it to choose the confirmation's glide time over the normal
    // growing time.
    m_completing = true;
    m_fading = false;
    // A success runs the band to its end: from where it stood when the
    // build showed a measure, else at once as the band turns to a fill.
    if (!failed)
        glideTo(1, m_filled || m_completing);
    notifyChanged();
    // Both timed steps share m_completionTask: the second is scheduled from within the first and
    // takes its place. Cancelling that one task in sessionChanged() therefore stops the sequence
    // at whichever stage it stands.
    m_completionTask.replace(m_scheduler.after(this, failed ? failureHoldSeconds : successHoldSeconds, [this] {
        set(m_fading, true);
        // The band needs this time to fade before it is dropped. The three flags are then cleared
        // together with a single notification, so no listener sees a half-ended confirmation.
        m_completionTask.replace(m_scheduler.after(this, removeSeconds, [this] {
            m_completing = false;
            m_failed = false;
            m_fading = false;
            notifyChanged();
        }));
    }));
}

void XcodeTileFeedback::clicked(XcodeSession::Action action)
{
    acted();
    // The count only grows. A tile bounces a symbol when its count is higher than in the tile
    // before, so nothing has to be reset after the motion.
    m_clicks[int(action)] += 1;
    notifyChanged();
}

// --- Target picker ---

QString XcodeTargetPicker::displayName(const QString& name)
{
    // One suffix at most is cut, and its case has to match: App.xcodeproj becomes App, while a
    // name with neither ending stays whole.
    for (const char* suffix : {".xcodeproj", ".xcworkspace"}) {
        if (name.endsWith(QLatin1String(suffix)))
            return name.chopped(qsizetype(qstrlen(suffix)));
    }
    return name;
}

// Joins the current project and the active scheme, the project only where several workspaces are
// open. With two open, App.xcodeproj current and the scheme Debug active, the title is the project
// App, an angle mark and Debug; a scheme that is itself called App gives just App. Without an
// active scheme, Select Target takes the scheme's place.
QString XcodeTargetPicker::title(const XcodeSession& session)
{
    const XcodeWorkspaceSnapshot& snapshot = session.snapshot();
    QString scheme;
    for (const XcodeScheme& s : snapshot.schemes) {
        if (s.id == snapshot.activeSchemeID) {
            scheme = s.name;
            break;
        }
    }
    if (scheme.isEmpty())
        //: Xcode target
        scheme = xcodeText("Select Target");
    const auto current = session.currentWorkspace();
    if (snapshot.workspaces.size() > 1 && current) {
        const QString project = displayName(current->name);
        return project == scheme ? scheme : project + QStringLiteral(" \u203a ") + scheme;
    }
    return scheme;
}

// Appends to the menu without clearing it. The entries hold the session by raw pointer, so it must
// outlive the menu, but they hold copies of their workspace or scheme, as the snapshot may be
// replaced while the menu is open.
void XcodeTargetPicker::fill(QMenu& menu, XcodeSession& session, const std::function<void()>& acted)
{
    XcodeSession* s = &session;
    // The callback may be empty, as it is for the card's menu; the entries can then call this
    // wrapper without testing for it.
    const auto act = [acted] {
        if (acted)
            acted();
    };
    const XcodeWorkspaceSnapshot& snapshot = session.snapshot();
    if (!session.connected())
        menu.addAction(xcodeText("Connect Xcode"), [s, act] {
            act();
            s->refresh(true, true);
        });
    const auto checked = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
    };
    // With fewer than two workspaces there is nothing to choose between, so the section and the
    // entry for following are both left out.
    if (snapshot.workspaces.size() >= 2) {
        menu.addSection(xcodeText("Project"));
        for (const XcodeWorkspace& workspace : snapshot.workspaces) {
            QAction* item = menu.addAction(displayName(workspace.name), [s, act, workspace] {
                act();
                s->chooseWorkspace(workspace);
            });
            checked(item, workspace.id == snapshot.workspace);
        }
        QAction* follow = menu.addAction(xcodeText("Follow Xcode's active project"), [s, act] {
            act();
            s->chooseWorkspace(std::nullopt);
        });
        // This tick can stand beside one on a workspace. The workspace's tick shows which project
        // is in use, and this one that it wasn't chosen by hand.
        checked(follow, !session.chosenWorkspace());
    }
    menu.addSection(xcodeText("Scheme"));
    for (const XcodeScheme& scheme : snapshot.schemes) {
        QAction* item = menu.addAction(scheme.name, [s, act, scheme] {
            act();
            s->selectScheme(scheme);
        });
        checked(item, scheme.id == snapshot.activeSchemeID);
    }
    menu.addSeparator();
    menu.addAction(xcodeText("Refresh"), [s, act] {
        act();
        s->refresh(true, true);
    });
}

namespace {
// A chevron glyph's proportions to its point size at a heavy weight.
constexpr double chevronPoints = 7.5;
// These are shares of the point size. At zoom 1 the size is 7.5, so the lines are 4.65 wide and
// 2.55 high with a stroke of 1.2.
constexpr double chevronInkWidth = 0.62;
constexpr double chevronInkHeight = 0.34;
constexpr double chevronHeavyStroke = 0.16;
} // namespace

// Half of the stroke juts out on either side of the lines, so it is added once: (0.62 + 0.16) x
// 7.5 = 5.85 at zoom 1. Callers take this width off the room for the title before they cut it.
double XcodeTargetPicker::chevronWidth(double zoom)
{
    return (chevronInkWidth + chevronHeavyStroke) * chevronPoints * zoom;
}

void XcodeTargetPicker::paintChevron(QPainter& painter, const QRectF& slot, double zoom, const QColor& colour)
{
    const double size = chevronPoints * zoom;
    const double w = chevronInkWidth * size;
    const double h = chevronInkHeight * size;
    const QPointF c = slot.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, chevronHeavyStroke * size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Three points form a V about the slot's centre. As y grows downwards, the middle point is the
    // lowest.
    const QPointF points[3] = {{c.x() - w / 2, c.y() - h / 2}, {c.x(), c.y() + h / 2}, {c.x() + w / 2, c.y() - h / 2}};
    painter.drawPolyline(points, 3);
    painter.restore();
}

// --- Actions ---

ApplicationActionService::Action serviceAction(XcodeSession::Action action)
{
    using A = ApplicationActionService::Action;
    // There is no default case, so a compiler can warn when a new action isn't handled. Test
    // leaves the switch for the return below, which also gives the function a value at its end.
    switch (action) {
    case XcodeSession::Action::build: return A::build;
    case XcodeSession::Action::archive: return A::archive;
    case XcodeSession::Action::organizer: return A::organizer;
    case XcodeSession::Action::run: return A::run;
    case XcodeSession::Action::pause: return A::pause;
    case XcodeSession::Action::resume: return A::resume;
    case XcodeSession::Action::stop: return A::stop;
    case XcodeSession::Action::test: break;
    }
    return A::test;
}

// Idle gives four buttons, any other state three, with runAction() choosing the last one. The
// order is that of the tile from left to right, and paintBody() finds a button's former place by
// its index in this list.
QList<XcodeSession::Action> tileActions(const XcodeSession& session)
{
    using A = XcodeSession::Action;
    if (session.state() == XcodeSession::RunState::idle)
        return {A::build, A::archive, A::organizer, A::run};
    return {A::build, A::stop, session.runAction()};
}

// The order differs from the tile's because the card fills two columns row by row: when idle,
// build and run stand above archive and organizer. Both states give four entries, so the grid
// keeps two full rows.
QList<XcodeSession::Action> cardActions(const XcodeSession& session)
{
    using A = XcodeSession::Action;
    if (session.state() == XcodeSession::RunState::idle)
        return {A::build, A::run, A::archive, A::organizer};
    return {A::build, session.runAction(), A::stop, A::organizer};
}

namespace {

// The shared way to start an action from tile and card. The session hears of it first, so it knows
// what is coming before anything the service does can reach it.
void performXcodeAction(DockStore& store, const DockApplication& application, XcodeSession::Action action)
{
    store.xcode().willPerform(action);
    store.appActions().perform(serviceAction(action), application);
}

QString actionTitle(XcodeSession::Action action)
{
    return ApplicationActionService::localizedTitle(serviceAction(action));
}

QString actionSymbol(XcodeSession::Action action)
{
    return ApplicationActionService::symbolName(serviceAction(action));
}

} // namespace

// --- Tile ---

XcodeTileContent XcodeTileContent::of(DockStore& store, const DockApplication& application)
{
    // Actions are offered only while the service doesn't list this application as busy.
    return of(store.xcode(), XcodeTileFeedback::of(store), !store.appActions().busy().contains(application.id));
}

XcodeTileContent XcodeTileContent::of(const XcodeSession& session, const XcodeTileFeedback& feedback, bool actionsEnabled)
{
    XcodeTileContent content;
    content.target = XcodeTargetPicker::title(session);
    content.hasError = session.error().has_value();
    content.state = session.state();
    content.activity = session.activity();
    content.outcome = feedback.outcome();
    // The count tells one success from the next. With the outcome alone, a second success during
    // the first one's flash would look the same and the badge wouldn't bounce.
    if (content.outcome)
        content.outcomeCount = *content.outcome ? session.completionCount() : session.failureCount();
    content.actions = tileActions(session);
    // Appended in the order of the actions, so clicks[i] belongs to actions[i];
    // XcodeTile::clicks() relies on that.
    for (const XcodeSession::Action action : content.actions)
        content.clicks.append(feedback.clicks(action));
    content.actionsEnabled = actionsEnabled;
    const bool busy = XcodeSession::isBusy(session.activity());
    content.completing = feedback.completing();
    content.band = busy || content.completing;
    // The band outlasts the build while the result is being confirmed, and then it has a fill even
    // if no measure was ever given. Busy without a measure leaves the fill empty, which
    // paintBand() takes as the sign for the shimmer.
    if (content.band && (session.progress() || content.completing))
        content.fill = feedback.displayedProgress();
    // These two are tied to a confirmation, so a running build can't take on the red or the fading
    // of the one before it.
    content.failed = content.completing && feedback.failed();
    content.fading = content.completing && feedback.fading();
    // Without a fill the glide keeps its default, so motion nobody would see can't make two
    // contents differ.
    if (content.fill) {
        content.glide = feedback.glide();
        content.gliding = feedback.gliding();
    }
    return content;
}

XcodeTile::XcodeTile(XcodeTileContent content, Controls controls)
    : m_content(std::move(content)), m_controls(std::move(controls))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> XcodeTile::make(DockStore& store, const DockApplication& application)
{
    Controls controls;
    DockStore* owner = &store;
    // The controls hold the store by raw pointer and the application as a copy. The feedback is
    // looked up on each click and not kept, because it goes away with its session.
    controls.perform = [owner, application](XcodeSession::Action action) {
        // Counted before the action starts, so the window for showing an error is already open if
        // the action fails at once.
        XcodeTileFeedback::of(*owner).clicked(action);
        performXcodeAction(*owner, application, action);
    };
    controls.pickTarget = [owner] {
        // The menu goes when closed; every choice goes to the session.
        auto* menu = new QMenu;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        XcodeTargetPicker::fill(*menu, owner->xcode(), [owner] { XcodeTileFeedback::of(*owner).acted(); });
        // popup() returns while the menu is still open. That is why the menu lives on the heap and
        // its entries may not refer to anything local to this function.
        menu->popup(QCursor::pos());
    };
    return std::make_shared<XcodeTile>(XcodeTileContent::of(store, application), std::move(controls));
}

// Splits the body into a row for the target and one for the buttons, centred together. The upper
// row is filled from the right: the badge, the error mark if there is an error, then the target
// with what is left. The badge's place is kept even when there is no badge, so the title doesn't
// shift when one appears.
XcodeTile::Layout XcodeTile::layout(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    Layout parts;
    const double rowHeight = QFontMetricsF(xcodePickerFont.font(m)).height();
    const double buttonHeight = m.scaled(26);
    const double top = body.center().y() - (rowHeight + buttonHeight) / 2;
    const double gap = m.scaled(4);
    const double badgeSide = m.textSize(11);
    double right = body.right();
    parts.badge = QRectF(right - badgeSide, top + (rowHeight - badgeSide) / 2, badgeSide, badgeSide);
    right = parts.badge.left() - gap;
    if (m_content.hasError) {
        parts.error = QRectF(right - badgeSide, parts.badge.top(), badgeSide, badgeSide);
        right = parts.error.left() - gap;
    }
    parts.target = QRectF(body.left(), top, std::max(right - body.left(), 0.0), rowHeight);
    const qsizetype count = m_content.actions.size();
    const double spacing = m.scaled(8);
    // The gaps are taken off first and the rest is shared: 200 wide with four buttons and gaps of
    // 8 gives (200 - 24) / 4 = 44 each. The test of the count keeps out a division by zero.
    const double width = count > 0 ? (body.width() - spacing * double(count - 1)) / double(count) : 0;
    for (qsizetype i = 0; i < count; ++i)
        parts.buttons.append(QRectF(body.left() + double(i) * (width + spacing), top + rowHeight, std::max(width, 0.0), buttonHeight));
    return parts;
}

bool XcodeTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&other);
    // Only the content is compared, as the controls are functions and std::function has no such
    // comparison.
    return tile && tile->m_content == m_content;
}

// A fresh outcome covers the run state until its flash ends. The second string is a colour name
// for badgeColour(), where secondary stands for the caller's own text colour. An idle session
// without an outcome has no badge.
std::optional<std::pair<QString, QString>> XcodeTile::badgeSymbol(const XcodeTileContent& content)
{
    if (content.outcome)
        return *content.outcome ? std::pair(QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"))
                                : std::pair(QStringLiteral("xmark.octagon.fill"), QStringLiteral("red"));
    if (content.state == XcodeSession::RunState::running)
        return std::pair(QStringLiteral("play.circle.fill"), QStringLiteral("green"));
    if (content.state == XcodeSession::RunState::paused)
        return std::pair(QStringLiteral("pause.circle.fill"), QStringLiteral("secondary"));
    return std::nullopt;
}

// Paints the band of this one tile; paintBackground() may call it on two tiles in turn to blend
// them. The opacity is multiplied into the painter's own, so a fade set from outside still holds.
void XcodeTile::paintBand(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face, double width,
                          double opacity) const
{
    if (!m_content.band || opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const QColor tint = m_content.failed ? QColor(Qt::red) : face.accent;
    if (m_content.fill) {
        const double w = frame.width() * std::clamp(width, 0.0, 1.0);
        painter.fillRect(QRectF(frame.left(), frame.top(), w, frame.height()), withAlpha(tint, m_content.completing ? 0.25 : 0.17));
        // The strip along the lower edge turns gold for a success only. During a build it keeps
        // the accent colour, and after a failure the red of the fill.
        const QColor line = m_content.completing && !m_content.failed ? dockPaleGold() : tint;
        painter.fillRect(QRectF(frame.left(), frame.bottom() - 2 * face.zoom, w, 2 * face.zoom), withAlpha(line, 0.65));
    } else {
        // No measurable progress: a soft light travels across the tile.
        const double period = shimmerPeriod * 1000;
        // The phase comes from the clock and not from a stored start, so a repaint needs no state
        // and several tiles would move in step. Without a valid time it is 0.5, which puts the
        // light in the middle.
        const double phase = face.time.isValid() ? std::fmod(double(face.time.toMSecsSinceEpoch()), period) / period : 0.5;
        // The light is 0.6 of the frame wide and its centre runs from -0.3 to 1.3 of the width. At
        // both ends of the period it lies just outside the frame, so the jump back to the start
        // isn't seen.
        const double centre = frame.left() + (phase * 1.6 - 0.3) * frame.width();
        QLinearGradient gradient(centre - frame.width() * 0.3, 0, centre + frame.width() * 0.3, 0);
        gradient.setColorAt(0, withAlpha(tint, 0));
        gradient.setColorAt(0.5, withAlpha(tint, 0.22));
        gradient.setColorAt(1, withAlpha(tint, 0));
        painter.fillRect(frame, gradient);
    }
    painter.restore();
}

void XcodeTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    if (face.inCard)
        return;
    const double opacity = m_content.fading ? 0 : 1;
    const double width = bandWidth(face, frame.width());
    // The transition may start from a body of another type or from none. Either leaves this null,
    // and the band is painted as it stands now.
    const auto* earlier = face.transition && face.transition->liveFrom
        ? dynamic_cast<const XcodeTile*>(face.transition->liveFrom.get())
        : nullptr;
    if (!earlier) {
        paintBand(painter, frame, face, width, opacity);
        return;
    }
    // The width keeps its own glide; the confirmation fades out with an
    // ease-out, and the band comes, goes or trades the shimmer for the fill
    // with an ease-in-out.
    const double elapsed = face.transition->elapsed;
    // What the earlier tile was heading for: a full band, one faded out, or none at all.
    const double fromOpacity = earlier->m_content.band ? (earlier->m_content.fading ? 0 : 1) : 0;
    // With a fill on both sides one band is painted, as two laid over each other would show two
    // widths at once. When a confirmation begins to fade, the opacity goes from 1 to 0: halfway
    // through fadeSeconds the eased share is 0.75, which leaves 0.25.
    if (earlier->m_content.fill && m_content.fill) {
        const double x = std::clamp(elapsed / XcodeTileFeedback::fadeSeconds, 0.0, 1.0);
        const double eased = 1 - (1 - x) * (1 - x);
        paintBand(painter, frame, face, width, fromOpacity + (opacity - fromOpacity) * eased);
        return;
    }
    static const QEasingCurve switchCurve(QEasingCurve::InOutQuad);
    const double t = switchCurve.valueForProgress(std::clamp(elapsed / bandSwitchSeconds, 0.0, 1.0));
    // Here the two looks differ, so both are painted with shares that add up to one: at t = 0.25
    // the earlier band keeps 0.75 of its opacity and the new one has 0.25. A tile without a band
    // adds nothing, as paintBand() returns early.
    earlier->paintBand(painter, frame, face, earlier->bandWidth(face, frame.width()), fromOpacity * (1 - t));
    paintBand(painter, frame, face, width, opacity * t);
}

// Gives the width as a share from 0 to 1. The points are the frame's full width and serve only to
// judge the distance: from 0.5 to 0.502 across 200 points is 0.4 of a point, so the band jumps.
double XcodeTile::bandWidth(const DockWidgetView::Face& face, double points) const
{
    const double target = std::clamp(m_content.fill.value_or(0), 0.0, 1.0);
    const XcodeBandGlide& glide = m_content.glide;
    // Without motion, or for less than half a point, the band jumps.
    if (!m_content.gliding || !face.animates || !face.time.isValid() || std::abs(glide.to - glide.from) * points < 0.5)
        return target;
    // The face's time is in milliseconds and the glide's in seconds, hence the division.
    return std::clamp(glide.at(double(face.time.toMSecsSinceEpoch()) / 1000), 0.0, 1.0);
}

double XcodeBandGlide::curve(double fraction)
{
    // Built on the first call and then reused, as the curve is asked for on each frame of a glide.
    static const QEasingCurve made = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.3, 0.2), QPointF(0.4, 1.0), QPointF(1, 1));
        return bezier;
    }();
    // Fractions outside 0 to 1 are held at the ends, so at() may be asked about a time before the
    // start or long after the end.
    return made.valueForProgress(std::clamp(fraction, 0.0, 1.0));
}

double XcodeBandGlide::at(double now) const
{
    // A glide without a duration stands at its end, which also keeps the division below away from
    // zero.
    if (seconds <= 0)
        return to;
    return from + (to - from) * curve((now - start) / seconds);
}

// Nothing comes back for a body of another type or when none of the parts below has changed. The
// tests have to match what the paint methods animate: a part missing here would have its motion
// cut short or never played.
std::optional<double> XcodeTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    const XcodeTileContent& before = tile->m_content;
    // The change plays as long as its slowest part; a new width glides by
    // itself on the band's own rhythm.
    double seconds = 0;
    if (before.fading != m_content.fading)
        seconds = std::max(seconds, XcodeTileFeedback::fadeSeconds);
    if (before.band != m_content.band || before.fill.has_value() != m_content.fill.has_value())
        seconds = std::max(seconds, bandSwitchSeconds);
    if (answersClickFrom(earlier))
        seconds = std::max(seconds, bounceSeconds);
    if (const std::optional<double> badge = badgeTransition(before, m_content))
        seconds = std::max(seconds, *badge);
    if (before.actions != m_content.actions)
        seconds = std::max(seconds, DockTileAnimations::springSettlingDuration(actionsResponse, actionsDamping));
    if (seconds <= 0)
        return std::nullopt;
    return seconds;
}

// The count is found by the action's place, which differs from tile to tile. An action this tile
// doesn't show gives zero.
int XcodeTile::clicks(XcodeSession::Action action) const
{
    const qsizetype index = m_content.actions.indexOf(action);
    return index >= 0 && index < m_content.clicks.size() ? m_content.clicks[index] : 0;
}

bool XcodeTile::answersClickFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&earlier);
    if (!tile)
        return false;
    return std::ranges::any_of(m_content.actions, [&](XcodeSession::Action action) { return tile->clicks(action) < clicks(action); });
}

std::optional<double> XcodeTile::timelineInterval() const
{
    // The shimmer moves while Xcode works without a measurable progress, and
    // the fill while it glides to a new width.
    if (m_content.band && (!m_content.fill || m_content.gliding))
        return bandFrameSeconds;
    // A band at rest needs no frames of its own. The badge and the buttons move within a
    // transition, whose length transitionFrom() gives.
    return std::nullopt;
}

// Paints the target, the badge and then the buttons. During a transition the earlier tile's layout
// is worked out for the present body and face, so its slots and the new ones share one set of
// coordinates and can be blended.
void XcodeTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face);
    const QFont targetFont = xcodePickerFont.font(m);
    const QColor primary = DockWidgetView::primaryText(face.dark);
    const QColor secondary = DockWidgetView::secondaryText(face.dark);
    painter.save();
    painter.setFont(targetFont);
    painter.setPen(primary);
    // The picker's label: padded 3 before and 5 after, 2 between the title
    // and its chevron, all at the tile's zoom.
    const double chevron = XcodeTargetPicker::chevronWidth(face.zoom);
    const double leading = parts.target.left() + 3 * face.zoom;
    // What is left for the title after the paddings, the gap and the chevron: a target 120 wide at
    // zoom 1 leaves 120 - 10 - 5.85 = 104.15.
    const double textWidth = std::max(parts.target.width() - (3 + 2 + 5) * face.zoom - chevron, 0.0);
    const QString title = QFontMetricsF(targetFont).elidedText(m_content.target, Qt::ElideMiddle, textWidth);
    // The chevron follows the text as it was cut and not the room it had, so it stays close to a
    // short title.
    const double drawn = std::min(QFontMetricsF(targetFont).horizontalAdvance(title), textWidth);
    painter.drawText(QRectF(leading, parts.target.top(), textWidth, parts.target.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    XcodeTargetPicker::paintChevron(painter, QRectF(leading + drawn + 2 * face.zoom, parts.target.top(), chevron, parts.target.height()),
                                    face.zoom, primary);
    if (m_content.hasError)
        DeveloperTilePaint::drawSymbol(painter, QStringLiteral("exclamationmark.circle"), parts.error, secondary, face.displayScale);
    const auto* earlierTile = face.transition && face.transition->liveFrom
        ? dynamic_cast<const XcodeTile*>(face.transition->liveFrom.get())
        : nullptr;
    const double elapsed = earlierTile ? face.transition->elapsed : 0;
    paintBadge(painter, parts.badge, m_content, earlierTile ? &earlierTile->m_content : nullptr, elapsed, secondary,
               face.displayScale);
    const double side = m.baseFontSize();
    // One action's symbol in its slot, grown or shrunk about its centre.
    const auto drawButton = [&](XcodeSession::Action action, const QRectF& slot, double scale, double opacity) {
        // A button that has just begun to come, or is fully gone, has no opacity and is left out.
        if (opacity <= 0 || scale <= 0)
            return;
        QColor colour = action == XcodeSession::Action::stop ? withAlpha(QColor(Qt::red), 0.9) : primary;
        if (!m_content.actionsEnabled)
            colour = withAlpha(colour, colour.alphaF() * 0.4);
        // The alphas multiply: stop at 0.9, dimmed to 0.4 while disabled and half faded, ends at
        // 0.9 x 0.4 x 0.5 = 0.18.
        colour = withAlpha(colour, colour.alphaF() * opacity);
        const double width = side * (action == XcodeSession::Action::build ? 0.88 : 1.0);
        QRectF box(0, 0, width * scale, side * scale);
        box.moveCenter(slot.center());
        if (action == XcodeSession::Action::archive) {
            // A stylised letter A: two slanted strokes and a cross bar.
            QPen pen(colour, m.scaled(1.8) * scale);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // The strokes are given in shares of the box, so the letter grows and shrinks with it;
            // the pen's width takes the same scale.
            const auto at = [&box](double x, double y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
            painter.drawLine(at(0.2, 0.85), at(0.59, 0.15));
            painter.drawLine(at(0.44, 0.15), at(0.82, 0.85));
            painter.drawLine(at(0.14, 0.65), at(0.7, 0.65));
        } else {
            DeveloperTilePaint::drawSymbol(painter, actionSymbol(action), box, colour, face.displayScale);
        }
    };
    const XcodeTile* earlier = earlierTile;
    // The buttons slide, come and go on their spring (which may carry them a
    // touch past); a clicked symbol bounces over its own time.
    const double t = earlier ? DockTileAnimations::spring(elapsed, actionsResponse, actionsDamping) : 1.0;
    // Places and sizes follow t even past 1, which gives the spring its swing. Opacity takes this
    // clamped copy, as it has no meaning outside 0 to 1.
    const double shown = std::clamp(t, 0.0, 1.0);
    // Half a sine wave: zero at the start, 1 at half of bounceSeconds and zero again at the end.
    // The symbol thus leaves its normal size and returns to it without a jump.
    const double bounced = earlier ? std::sin(M_PI * std::clamp(elapsed / bounceSeconds, 0.0, 1.0)) : 0.0;
    const Layout before = earlier ? earlier->layout(body, face) : Layout{};
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        const XcodeSession::Action action = m_content.actions[i];
        // -1 stands for a new button as well as for no transition at all; the test of earlier that
        // follows tells the two apart.
        const qsizetype was = earlier ? earlier->m_content.actions.indexOf(action) : -1;
        if (earlier && was < 0) {
            // A button that comes grows from 0.6 as it fades in.
            drawButton(action, parts.buttons[i], 0.6 + 0.4 * t, shown);
            // A button still arriving takes no part in the press, the slide and the bounce below.
            continue;
        }
        // The press is judged by the final slot, which controlAt() tests too, and so before the
        // slot is moved along its slide.
        QRectF slot = parts.buttons[i];
        // A held button dims to 65 % and, where the dock moves, shrinks to 88 %.
        const double held = face.pressedControl && slot.contains(*face.pressedControl) ? std::clamp(face.pressDepth, 0.0, 1.0) : 0.0;
        double scale = face.pressShrinks ? 1 - (1 - heldScale) * held : 1;
        const double opacity = 1 - (1 - heldOpacity) * held;
        if (was >= 0 && was < before.buttons.size()) {
            const QRectF from = before.buttons[was];
            // Only the centre travels, and the slot has its new width from the start. A button
            // whose centre goes from 50 to 90 stands at 70 when t is 0.5.
            slot.moveCenter(from.center() + (slot.center() - from.center()) * t);
            // A click the user just made: the symbol bounces.
            if (earlier->clicks(action) < clicks(action))
                scale *= 1 + bounceLift * bounced;
        }
        drawButton(action, slot, scale, opacity);
    }
    if (earlier) {
        // A button that goes shrinks to 0.6 as it fades out.
        for (qsizetype i = 0; i < before.buttons.size(); ++i) {
            // A button that left has no slot in the new layout, so it fades where it last stood.
            // It is painted after the others and lies above them while they slide into its place.
            const XcodeSession::Action action = earlier->m_content.actions[i];
            if (!m_content.actions.contains(action))
                drawButton(action, before.buttons[i], 1 - 0.4 * t, 1 - shown);
        }
    }
    painter.restore();
}

// Works from its arguments alone, because the tile and the card's badge widget both paint with it.
// A null earlier content means a badge at rest.
void XcodeTile::paintBadge(QPainter& painter, const QRectF& slot, const XcodeTileContent& content,
                           const XcodeTileContent* earlier, double elapsed, const QColor& secondary, double displayScale)
{
    const auto draw = [&](const std::pair<QString, QString>& badge, double scale, double opacity) {
        if (opacity <= 0 || scale <= 0)
            return;
        QRectF box(0, 0, slot.width() * scale, slot.height() * scale);
        box.moveCenter(slot.center());
        painter.save();
        painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
        DeveloperTilePaint::drawSymbol(painter, badge.first, box, badgeColour(badge.second, secondary), displayScale);
        painter.restore();
    };
    const auto now = badgeSymbol(content);
    // Without an earlier content the badge counts as unchanged, which leads to the plain drawing
    // below.
    const auto before = earlier ? badgeSymbol(*earlier) : now;
    const double bounce = earlier ? bounceLift * std::sin(M_PI * std::clamp(elapsed / bounceSeconds, 0.0, 1.0)) : 0;
    if (now == before) {
        if (!now)
            return;
        // A new outcome of the same kind: the symbol bounces.
        const bool again = earlier && content.outcome && content.outcomeCount != earlier->outcomeCount;
        // Only the count can show this, as the symbol stays the same: the fourth success after the
        // third bounces, while a mere repaint doesn't.
        draw(*now, again ? 1 + bounce : 1, 1);
        return;
    }
    // An outcome comes and goes scaling from and to 0.4 on its spring as it
    // fades, and bounces as it lands; a run state only fades.
    const double sprung = DockTileAnimations::spring(elapsed, outcomeResponse, outcomeDamping);
    const double x = std::clamp(elapsed / stateSeconds, 0.0, 1.0);
    // An ease-out: after half of stateSeconds the fade has covered 1 - 0.5 x 0.5 = 0.75 of its
    // way.
    const double faded = 1 - (1 - x) * (1 - x);
    // Old and new badge share the slot, and each moves after its own kind. When a success gives
    // way to a running app, the checkmark shrinks on its spring while the play symbol only fades
    // in.
    if (before) {
        if (earlier->outcome)
            draw(*before, 1 - (1 - outcomeFromScale) * sprung, 1 - std::clamp(sprung, 0.0, 1.0));
        else
            draw(*before, 1, 1 - faded);
    }
    if (now) {
        if (content.outcome)
            draw(*now, (outcomeFromScale + (1 - outcomeFromScale) * sprung) * (1 + bounce), std::clamp(sprung, 0.0, 1.0));
        else
            draw(*now, 1, faded);
    }
}

// Has to cover what paintBadge() plays for the same two contents. A new outcome lasts as long as
// its spring, or as its bounce if that is longer; an outcome that merely leaves has no bounce. The
// outcome is tested first, because its motion leads when the run state changes along with it.
std::optional<double> XcodeTile::badgeTransition(const XcodeTileContent& before, const XcodeTileContent& now)
{
    if (before.outcome != now.outcome || before.outcomeCount != now.outcomeCount)
        return std::max(DockTileAnimations::springSettlingDuration(outcomeResponse, outcomeDamping), now.outcome ? bounceSeconds : 0.0);
    if (before.state != now.state)
        return stateSeconds;
    return std::nullopt;
}

void XcodeTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    QRectF icon(0, 0, 0.6 * s, 0.6 * s);
    icon.moveCenter(tile.center());
    painter.drawImage(icon, face.icon);
    if (const auto badge = badgeSymbol(m_content)) {
        QRectF mark(0, 0, 0.26 * s, 0.26 * s);
        // The mark hangs over the icon's lower right corner. At an icon size of 100 it is 26 wide
        // and ends 6 to the right of and 4 below the icon, which is 60 wide.
        mark.moveBottomRight(icon.bottomRight() + QPointF(0.06 * s, 0.04 * s));
        DeveloperTilePaint::drawSymbol(painter, badge->first, mark,
                                       badgeColour(badge->second, DockWidgetView::secondaryText(face.dark)), face.displayScale);
    }
}

QString XcodeTile::accessibilityValue() const
{
    QString state = XcodeSession::activityText(m_content.activity);
    if (m_content.outcome)
        state = *m_content.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed");
    // The percentage is left out during a confirmation, when the fill no longer measures any work.
    // A fill of 0.426 is given as 43%.
    if (m_content.fill && m_content.band && !m_content.completing)
        state += QStringLiteral(" ") + QString::number(int(std::lround(*m_content.fill * 100))) + QStringLiteral("%");
    return m_content.target + QStringLiteral(", ") + state;
}

QList<DockWidgetView::LiveBody::Action> XcodeTile::actions() const
{
    QList<Action> list;
    list.append({QStringLiteral("XcodeTarget"), xcodeText("Select Target"), m_controls.pickTarget});
    // While an action runs, the target picker is all that is offered.
    if (!m_content.actionsEnabled)
        return list;
    for (const XcodeSession::Action action : m_content.actions) {
        // The function is copied into the entry, which can then still be called after a newer tile
        // has taken this one's place.
        const auto perform = m_controls.perform;
        list.append({QStringLiteral("Xcode.") + ApplicationActionService::rawValue(serviceAction(action)), actionTitle(action),
                     [perform, action] {
                         if (perform)
                             perform(action);
                     }});
    }
    return list;
}

// Looks the point up in the same layout() that paintBody() draws, without the offsets of a
// transition. The result carries copies of what it needs and doesn't refer to the tile.
std::function<void()> XcodeTile::controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.target.contains(point))
        return m_controls.pickTarget;
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        if (!parts.buttons[i].contains(point))
            continue;
        if (!m_content.actionsEnabled)
            return [] {}; // taken, but nothing starts while an action runs
        const auto perform = m_controls.perform;
        const XcodeSession::Action action = m_content.actions[i];
        return [perform, action] {
            if (perform)
                perform(action);
        };
    }
    // The error button and everything else open the card.
    return {};
}

QList<std::pair<QString, QRectF>> XcodeTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const Layout parts = layout(body, face);
    QList<std::pair<QString, QRectF>> rects{{QStringLiteral("target"), parts.target}};
    // Without an error layout() leaves this rectangle empty, and no control of that name is
    // listed.
    if (!parts.error.isEmpty())
        rects.append({QStringLiteral("error"), parts.error});
    for (qsizetype i = 0; i < parts.buttons.size() && i < m_content.actions.size(); ++i)
        rects.append({ApplicationActionService::rawValue(serviceAction(m_content.actions[i])), parts.buttons[i]});
    return rects;
}

QString XcodeTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.error.contains(point))
        return xcodeText("Show Controls");
    // The badge's place is kept when there is no badge, hence the second test: an empty place has
    // no tip.
    if (parts.badge.contains(point) && badgeSymbol(m_content)) {
        if (m_content.outcome)
            return *m_content.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed");
        return XcodeSession::activityText(m_content.activity);
    }
    if (parts.target.contains(point))
        return xcodeText("Select Target");
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        if (parts.buttons[i].contains(point))
            return actionTitle(m_content.actions[i]);
    }
    return {};
}

// --- Feedback row ---

struct ApplicationActionFeedback::Parts {
    DockApplication application;
    ApplicationActionService* service = nullptr;
    std::function<void(const QUrl&)> openURL;
    QLabel* message = nullptr;
    QPushButton* settings = nullptr;
};

// The row keeps a pointer to the service, which has to outlive it. Opening an address is left to
// the caller's function, so the row needs no store.
ApplicationActionFeedback::ApplicationActionFeedback(const DockApplication& application, ApplicationActionService& service,
                                                     std::function<void(const QUrl&)> openURL, QWidget* parent)
    : QWidget(parent), m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.application = application;
    p.service = &service;
    p.openURL = std::move(openURL);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    p.message = new QLabel(this);
    p.message->setWordWrap(true);
    p.message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    p.message->setFont(dockCardFont(11));
    DeveloperCardParts::setTextColour(p.message, DockCardEnvironment::of(parent).secondary());
    layout->addWidget(p.message);
    p.settings = new QPushButton(xcodeText("Open System Settings"), this);
    p.settings->setFlat(true);
    p.settings->setFont(dockCardFont(11));
    p.settings->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(p.settings, 0, Qt::AlignLeft);
    // The address is worked out anew at the click, as the permission that is missing may have
    // changed since the button was shown.
    connect(p.settings, &QPushButton::clicked, this, [this] {
        if (const auto address = settingsAddress(*m_parts->service, m_parts->application.id); address && m_parts->openURL)
            m_parts->openURL(*address);
    });
    connect(&service, &Observable::changed, this, [this] { rebuild(); });
    rebuild();
}

ApplicationActionFeedback::~ApplicationActionFeedback() = default;

namespace {
// The scheme belongs to the System Settings of macOS. The name of the privacy pane goes after the
// question mark.
const char* const privacySettingsAddress = "x-apple.systempreferences:com.apple.preference.security?";
}

QUrl ApplicationActionFeedback::accessibilitySettingsAddress()
{
    return QUrl(QLatin1String(privacySettingsAddress) + QStringLiteral("Privacy_Accessibility"));
}

// Accessibility comes first: an application that needs both permissions is led there, and to
// automation once accessibility is no longer listed. Nothing comes back when neither is needed,
// and rebuild() then hides the button.
std::optional<QUrl> ApplicationActionFeedback::settingsAddress(const ApplicationActionService& service, const QString& id)
{
    const bool accessibility = service.accessibilityRequired().contains(id);
    if (!accessibility && !service.automationRequired().contains(id))
        return std::nullopt;
    const QUrl url = accessibility ? accessibilitySettingsAddress()
                                   : QUrl(QLatin1String(privacySettingsAddress) + QStringLiteral("Privacy_Automation"));
    return url.isValid() ? std::optional(url) : std::nullopt;
}

void ApplicationActionFeedback::rebuild()
{
    Parts& p = *m_parts;
    // An application without an entry gives an empty text, which hides the message.
    const QString error = p.service->errors().value(p.application.id);
    p.message->setText(error);
    p.message->setVisible(!error.isEmpty());
    p.settings->setVisible(settingsAddress(*p.service, p.application.id).has_value());
}

// --- Card ---

namespace {

// The card's target picker: the tile's label (the title in 9-point regular
// type, cut in the middle, then the heavy chevron) padded 10 by 4 on a faint
// rounded fill; a press opens the menu.
class XcodeCardPicker final : public QToolButton {
public:
    explicit XcodeCardPicker(QWidget* parent)
        : QToolButton(parent)
    {
        // The menu opens at the press itself, so the button needs no click handler.
        setPopupMode(QToolButton::InstantPopup);
        setFont(dockCardFont(9));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    // Rounded up so that a fraction of a point doesn't cut the title. A title 80.3 wide needs 80.3
    // + 15.85 for the label's padding + 20 for the outer padding = 116.15, which makes 117.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + labelPadding() + 2 * outerHorizontal)),
                     int(std::ceil(metrics.height() + 2 * outerVertical)));
    }
    // Leaves no room for the title at all, so a long one is cut while painting instead of forcing
    // the card wider.
    QSize minimumSizeHint() const override { return QSize(int(labelPadding() + 2 * outerHorizontal), sizeHint().height()); }

protected:
    // Draws the whole button without the style's own frame and menu arrow. The paddings used here
    // have to agree with sizeHint(), or the title would be cut in a button of the suggested size.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(fill, environment.wash(isDown() ? 0.1 : 0.05));
        const QRectF label = QRectF(rect()).adjusted(outerHorizontal + 3, outerVertical, -outerHorizontal - 5, -outerVertical);
        const double chevron = XcodeTargetPicker::chevronWidth(1);
        const QFontMetricsF metrics(font());
        // The label rectangle has already lost the paddings of 3 and 5, so only the gap of 2 and
        // the chevron are still to be taken off.
        const double room = std::max(label.width() - 2 - chevron, 0.0);
        const QString title = metrics.elidedText(text(), Qt::ElideMiddle, room);
        const double drawn = std::min(metrics.horizontalAdvance(title), room);
        painter.setFont(font());
        painter.setPen(environment.primary());
        painter.drawText(QRectF(label.left(), label.top(), room, label.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        XcodeTargetPicker::paintChevron(painter, QRectF(label.left() + drawn + 2, label.top(), chevron, label.height()), 1,
                                        environment.primary());
    }

private:
    static constexpr double outerHorizontal = 10;
    static constexpr double outerVertical = 4;
    // The label's own padding (3 before, 5 after), the gap of 2 and the chevron.
    static double labelPadding() { return 3 + 5 + 2 + XcodeTargetPicker::chevronWidth(1); }
};

} // namespace

namespace {

// The card's status badge: the tile's, drawn at 16 points, moving to each
// change as the tile's does while the card moves.
class XcodeCardBadge final : public QWidget {
public:
    explicit XcodeCardBadge(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        // The animation serves as a clock. Its values from 0 to 1 aren't used; each one only asks
        // for a repaint, and paintEvent() reads the time that has passed.
        m_clock.setStartValue(0.0);
        m_clock.setEndValue(1.0);
        connect(&m_clock, &QVariantAnimation::valueChanged, this, [this] { update(); });
        // Dropping the earlier content ends the transition, and the last repaint shows the badge
        // at rest.
        connect(&m_clock, &QVariantAnimation::finished, this, [this] {
            m_before.reset();
            update();
        });
    }
    // Takes over the next content and plays the change from the one shown now. If the card doesn't
    // move, or the difference has no motion of its own, the new badge stands there at once.
    void present(const XcodeTileContent& content, bool moves)
    {
        const std::optional<double> seconds = XcodeTile::badgeTransition(m_now, content);
        // The same content again returns before the clock is stopped, so a signal about something
        // else doesn't break off a running motion.
        if (!seconds && content == m_now)
            return;
        // An animation stopped midway doesn't emit finished, so the earlier content has to be
        // dropped by hand.
        m_clock.stop();
        m_before.reset();
        if (seconds && moves) {
            // Copied before m_now is overwritten below, as it is the state the motion starts from.
            m_before = m_now;
            // Rounded up to whole milliseconds, so the last bit of the motion isn't lost.
            m_clock.setDuration(int(std::ceil(*seconds * 1000)));
            m_clock.start();
        }
        m_now = content;
        update();
    }
    bool moving() const { return m_clock.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double elapsed = m_before ? m_clock.currentTime() / 1000.0 : 0;
        XcodeTile::paintBadge(painter, QRectF(rect()), m_now, m_before ? &*m_before : nullptr, elapsed,
                              DockCardEnvironment::of(this).secondary(), devicePixelRatioF());
    }

private:
    XcodeTileContent m_now;
    std::optional<XcodeTileContent> m_before;
    QVariantAnimation m_clock;
};

} // namespace

// The widgets belong to the card through their Qt parents, so the raw pointers delete nothing. The
// progress glide is held by value and goes with this struct, before the bar it moves.
struct XcodeApplicationCard::Parts {
    DockStore* store = nullptr;
    DockApplication application;
    XcodeCardBadge* badge = nullptr;
    QToolButton* picker = nullptr;
    QWidget* activityBlock = nullptr;
    QLabel* activitySymbol = nullptr;
    QLabel* activityText = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* error = nullptr;
    QLabel* note = nullptr;
    QWidget* grid = nullptr;
    DeveloperCardSpring* activitySpring = nullptr;
    DeveloperCardSpring* gridSpring = nullptr;
    QVariantAnimation progressGlide;
    // The actions for which the grid's buttons were made; they stay as long as this list does.
    QList<XcodeSession::Action> shown;
    // Empty until the first rebuild, which is how that one knows to place the activity block
    // without a spring.
    std::optional<XcodeSession::Activity> activity;
    bool built = false;
};

XcodeApplicationCard::XcodeApplicationCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent), m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.store = &store;
    p.application = application;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(xcodeText("Developer Actions"), this);
    title->setFont(dockCardFont(13, QFont::DemiBold));
    header->addWidget(title);
    header->addStretch(1);
    p.badge = new XcodeCardBadge(this);
    header->addWidget(p.badge);
    layout->addLayout(header);

    p.picker = new XcodeCardPicker(this);
    p.picker->setAccessibleName(xcodeText("Select Target"));
    auto* menu = new QMenu(p.picker);
    XcodeSession* session = &store.xcode();
    // Filled just before it opens, so it lists the snapshot of that moment. It is cleared first,
    // or the entries would pile up with each opening.
    connect(menu, &QMenu::aboutToShow, menu, [menu, session] {
        menu->clear();
        XcodeTargetPicker::fill(*menu, *session, {});
    });
    p.picker->setMenu(menu);
    layout->addWidget(p.picker);

    p.activityBlock = new QWidget(this);
    auto* activityLayout = new QVBoxLayout(p.activityBlock);
    activityLayout->setContentsMargins(0, 0, 0, 0);
    activityLayout->setSpacing(8);
    auto* activityLine = new QHBoxLayout;
    activityLine->setSpacing(6);
    p.activitySymbol = new QLabel(p.activityBlock);
    p.activitySymbol->setFixedSize(14, 14);
    p.activityText = new QLabel(p.activityBlock);
    p.activityText->setFont(dockCardFont(12));
    activityLine->addWidget(p.activitySymbol);
    activityLine->addWidget(p.activityText, 1);
    activityLayout->addLayout(activityLine);
    p.progress = new QProgressBar(p.activityBlock);
    p.progress->setTextVisible(false);
    p.progress->setMaximumHeight(6);
    p.progressGlide.setDuration(600);
    p.progressGlide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&p.progressGlide, &QVariantAnimation::valueChanged, p.progress,
            [bar = p.progress](const QVariant& value) { bar->setValue(value.toInt()); });
    activityLayout->addWidget(p.progress);
    layout->addWidget(p.activityBlock);
    p.activitySpring = new DeveloperCardSpring(p.activityBlock);

    // The activity, the error and the note read as captions to the controls.
    const QColor secondary = DockCardEnvironment::of(this).secondary();
    DeveloperCardParts::setTextColour(p.activityText, secondary);
    p.error = new QLabel(this);
    p.error->setWordWrap(true);
    p.error->setFont(dockCardFont(11));
    DeveloperCardParts::setTextColour(p.error, secondary);
    layout->addWidget(p.error);
    p.note = new QLabel(this);
    p.note->setWordWrap(true);
    p.note->setFont(dockCardFont(11));
    DeveloperCardParts::setTextColour(p.note, secondary);
    layout->addWidget(p.note);

    p.grid = new QWidget(this);
    auto* grid = new QGridLayout(p.grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(10);
    layout->addWidget(p.grid);
    p.gridSpring = new DeveloperCardSpring(p.grid);

    layout->addWidget(new ApplicationActionFeedback(
        application, store.appActions(), [owner = &store](const QUrl& url) { owner->openLink(url); }, this));

    connect(session, &Observable::changed, this, [this] { rebuild(); });
    connect(&store.appActions(), &Observable::changed, this, [this] { rebuild(); });
    // The badge shows the feedback's outcome, and that is taken back by a timer of the feedback
    // and not by a change of the session.
    connect(&XcodeTileFeedback::of(store), &Observable::changed, this, [this] { rebuild(); });
    // Comes last because rebuild() touches the widgets and springs made above.
    rebuild();
}

XcodeApplicationCard::~XcodeApplicationCard() = default;

QList<XcodeSession::Action> XcodeApplicationCard::shownActions() const
{
    return m_parts->shown;
}

// Covers the two springs and the badge; the glide of the progress bar isn't counted.
bool XcodeApplicationCard::springing() const
{
    return m_parts->activitySpring->playing() || m_parts->gridSpring->playing() || m_parts->badge->moving();
}

// Runs on each signal of three sources, so unchanged input has to leave motions and buttons alone.
// Texts are simply set again, while the badge, the bar, the activity block and the grid first
// compare with what they show.
void XcodeApplicationCard::rebuild()
{
    Parts& p = *m_parts;
    XcodeSession& session = p.store->xcode();
    const QColor accent = DockCardEnvironment::of(this).accent;
    const QColor secondary = palette().color(QPalette::PlaceholderText);

    // Only what the badge depends on is filled in. Anything more, such as the progress, would make
    // present() see a difference where the badge has none.
    XcodeTileContent badgeContent;
    badgeContent.state = session.state();
    badgeContent.outcome = XcodeTileFeedback::of(*p.store).outcome();
    if (badgeContent.outcome)
        badgeContent.outcomeCount = *badgeContent.outcome ? session.completionCount() : session.failureCount();
    p.badge->present(badgeContent, DeveloperCardParts::cardMoves(this, p.store->preferences().animationsEnabled));
    if (XcodeTile::badgeSymbol(badgeContent)) {
        const QString help = badgeContent.outcome
            ? (*badgeContent.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed"))
            : XcodeSession::activityText(session.activity());
        p.badge->setToolTip(help);
        p.badge->setAccessibleName(help);
    } else {
        p.badge->setToolTip({});
        p.badge->setAccessibleName({});
    }

    p.picker->setText(XcodeTargetPicker::title(session));

    const XcodeSession::Activity activity = session.activity();
    const bool moves = DeveloperCardParts::cardMoves(this, p.store->preferences().animationsEnabled);
    // Read before the text and the bar change below, since the spring starts from the height the
    // block has now.
    const int activityFrom = p.activitySpring->standingHeight();
    const QString symbol = session.state() == XcodeSession::RunState::running ? QStringLiteral("play.fill")
        : session.state() == XcodeSession::RunState::paused                   ? QStringLiteral("pause.fill")
                                                                               : QStringLiteral("hammer.fill");
    DeveloperCardParts::setSymbol(p.activitySymbol, symbol, 12, secondary);
    p.activityText->setText(XcodeSession::activityText(activity));
    const bool busy = XcodeSession::isBusy(activity);
    p.progress->setVisible(busy);
    if (busy) {
        QPalette bar = p.progress->palette();
        bar.setColor(QPalette::Highlight, accent);
        p.progress->setPalette(bar);
        if (const auto progress = session.progress()) {
            // The bar counts in whole numbers, so the share is given in thousandths: 0.4567
            // becomes 457.
            const int value = int(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000));
            // Read before setRange() changes it: a maximum of 1000 means the bar already showed a
            // measure. Coming from the indeterminate range it has no value to glide from, and the
            // new one is set at once.
            const bool determinate = p.progress->maximum() == 1000;
            p.progress->setRange(0, 1000);
            // A new value glides there with an ease-out over 0.6 s.
            if (moves && determinate && p.progress->isVisible() && value != p.progress->value()) {
                // A glide already on its way to this value goes on. Starting it again on each
                // signal would begin its 0.6 s anew and hold the bar back.
                if (p.progressGlide.endValue().toInt() != value || p.progressGlide.state() != QAbstractAnimation::Running) {
                    p.progressGlide.stop();
                    p.progressGlide.setStartValue(p.progress->value());
                    p.progressGlide.setEndValue(value);
                    p.progressGlide.start();
                }
            } else if (p.progressGlide.state() != QAbstractAnimation::Running || p.progressGlide.endValue().toInt() != value) {
                // Reached when the value can't or needn't glide. A glide already heading for this
                // very value has been left to finish by the test above.
                p.progressGlide.stop();
                p.progress->setValue(value);
            }
        } else {
            p.progressGlide.stop();
            p.progress->setRange(0, 0); // indeterminate
        }
    }
    const bool showsActivity = activity != XcodeSession::Activity::idle;
    // A changed activity springs the block to its new height, except on the first run or when the
    // card doesn't move. Otherwise the block settles at once, unless a spring is already playing
    // towards the same state, so a signal in the middle of the motion doesn't cut it off.
    if (p.activity && *p.activity != activity && moves)
        p.activitySpring->play(activityFrom, showsActivity, false);
    else if (!p.activitySpring->playing() || p.activitySpring->showing() != showsActivity)
        p.activitySpring->settle(showsActivity);
    p.activity = activity;

    p.error->setText(session.error().value_or(QString()));
    p.error->setVisible(session.error().has_value());
    p.note->setText(session.snapshot().workspaces.size() < 2
                        ? xcodeText("Uses the active project, scheme and destination in Xcode.")
                        : xcodeText("Uses the project chosen above, with its active scheme and destination."));

    const QList<XcodeSession::Action> actions = cardActions(session);
    const bool enabled = !p.store->appActions().busy().contains(p.application.id);
    // Done before the early return below, because an action can start or end without changing the
    // list of buttons.
    p.grid->setEnabled(enabled);
    if (p.built && actions == p.shown)
        return;
    // The first build has no earlier grid to spring from, so its buttons simply appear.
    const bool springs = p.built && moves;
    // The height has to be taken while the old buttons are still in the layout.
    const int gridFrom = p.gridSpring->standingHeight();
    p.built = true;
    p.shown = actions;
    auto* grid = static_cast<QGridLayout*>(p.grid->layout());
    // The layout items are deleted here, but the buttons through deleteLater(), so one that is
    // still handling its own click can finish first.
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    DockStore* store = p.store;
    const DockApplication application = p.application;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const XcodeSession::Action action = actions[i];
        // Whether the card moves is passed as a function and not as a value, so the button can ask
        // for the preference as it is at that time.
        auto* button = new DeveloperPressButton(actionTitle(action), [this, store] {
            return DeveloperCardParts::cardMoves(this, store->preferences().animationsEnabled);
        }, p.grid);
        button->setObjectName(QStringLiteral("xcode-action:") + ApplicationActionService::rawValue(serviceAction(action)));
        const bool stop = action == XcodeSession::Action::stop;
        // The tile draws archive as a letter made of strokes, but an icon is made from a symbol's
        // name, so the card uses one of its own.
        const QString symbolName = action == XcodeSession::Action::archive ? QStringLiteral("archivebox.fill") : actionSymbol(action);
        button->setIcon(QIcon(dockCardSymbolPixmap(symbolName, 13, stop ? QColor(Qt::red) : palette().color(QPalette::WindowText), button)));
        button->setFont(dockCardFont(13, QFont::Medium));
        // Full width, the label at the leading edge, on a faint rounded fill; Stop in red.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px;"
                                             " padding: 12px; text-align: left; %2 }")
                                  .arg(DeveloperCardParts::styleColour(DockCardEnvironment::of(this).wash(0.05)),
                                       stop ? QStringLiteral("color: red;") : QString()));
        connect(button, &QPushButton::clicked, this, [store, application, action] { performXcodeAction(*store, application, action); });
        // Two to a row: the fourth button, with i = 3, goes to row 1 and column 1.
        grid->addWidget(button, int(i / 2), int(i % 2));
    }
    if (springs)
        p.gridSpring->play(gridFrom, true, true);
}

} // namespace morvick
